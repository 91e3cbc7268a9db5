#include "textfiles/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

namespace juv {

namespace {

// Settings files are 8-bit or UTF-8 text. A NUL byte or a UTF-16 byte-order mark means
// another encoding, whose bytes would be misread and, once a line is added, mixed with
// ours: such a file counts as one that cannot be read.
bool isPlainText(const QByteArray& content) {
    return !content.contains('\0') && !content.startsWith("\xFF\xFE") &&
           !content.startsWith("\xFE\xFF");
}

const QByteArray kUtf8Mark("\xEF\xBB\xBF");

// The file's lines without their line ends; `lineEnd` is what the file uses, `mark` the
// UTF-8 byte-order mark it starts with (or nothing).
QList<QByteArray> readLines(const QString& path, QByteArray& lineEnd, QByteArray& mark,
                            bool& readable) {
    // Only a plain file (or a link to one): a pipe in its place would block the
    // program for good, a device never end.
    QFile file(path);
    readable = QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly);
    QByteArray content = readable ? file.readAll() : QByteArray();
    if (readable && !isPlainText(content)) {
        readable = false;
        content.clear();
    }
    mark = content.startsWith(kUtf8Mark) ? kUtf8Mark : QByteArray();
    content.remove(0, mark.size());
    lineEnd = content.contains("\r\n") || content.isEmpty() ? QByteArray("\r\n") : QByteArray("\n");
    QList<QByteArray> lines = content.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();  // the final line end
    for (QByteArray& line : lines) {
        if (line.endsWith('\r')) line.chop(1);
    }
    return lines;
}

// The section name of a "[name]" line.
std::optional<QString> sectionOf(const QByteArray& line) {
    const QByteArray t = line.trimmed();
    if (!t.startsWith('[')) return std::nullopt;
    const qsizetype close = t.indexOf(']');
    if (close < 0) return std::nullopt;
    return QString::fromUtf8(t.mid(1, close - 1)).trimmed();
}

// Splits a "key=value" line; false for other lines (blank, comment, no '=').
bool keyValueOf(const QByteArray& line, QString& key, QByteArray& value) {
    const QByteArray t = line.trimmed();
    if (t.isEmpty() || t.startsWith(';')) return false;
    const qsizetype eq = t.indexOf('=');
    if (eq < 0) return false;
    key = QString::fromUtf8(t.left(eq)).trimmed();
    value = t.mid(eq + 1).trimmed();
    return true;
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

std::optional<QString> readIniValue(const QString& file, const QString& section,
                                    const QString& key) {
    QByteArray lineEnd;
    QByteArray mark;
    bool readable = false;
    const QList<QByteArray> lines = readLines(file, lineEnd, mark, readable);
    bool inSection = false;
    for (const QByteArray& line : lines) {
        if (const auto name = sectionOf(line)) {
            inSection = sameName(*name, section);
            continue;
        }
        QString k;
        QByteArray v;
        if (inSection && keyValueOf(line, k, v) && sameName(k, key)) {
            if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"')) v = v.mid(1, v.size() - 2);
            return QString::fromUtf8(v);
        }
    }
    return std::nullopt;
}

bool writeIniValue(const QString& file, const QString& section, const QString& key,
                   const QString& value) {
    QByteArray lineEnd;
    QByteArray mark;
    bool readable = false;
    // A file that cannot be read is written anew: what it held cannot be kept anyway, and
    // its value counts as none.
    QList<QByteArray> lines = readLines(file, lineEnd, mark, readable);

    const QByteArray entry = key.toUtf8() + '=' + value.toUtf8();
    qsizetype sectionLine = -1;  // the header of the section
    qsizetype insertAt = -1;     // after the last key line of the section
    bool done = false;
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        if (const auto name = sectionOf(lines[i])) {
            if (sectionLine >= 0) break;  // the section ended without the key
            if (sameName(*name, section)) sectionLine = insertAt = i;
            continue;
        }
        if (sectionLine < 0) continue;
        QString k;
        QByteArray v;
        if (keyValueOf(lines[i], k, v)) {
            insertAt = i;
            if (sameName(k, key)) {
                lines[i] = entry;
                done = true;
            }
        }
    }
    if (!done && sectionLine >= 0) {
        lines.insert(insertAt + 1, entry);
    } else if (!done) {
        lines.append('[' + section.toUtf8() + ']');
        lines.append(entry);
    }

    // Written beside the old file and moved over it, so that a failed write leaves the old
    // file whole. A folder where no second file can be made is not written in place: a
    // write that stops half-way there would lose the file.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(mark);
    for (const QByteArray& line : lines) {
        out.write(line);
        out.write(lineEnd);
    }
    return out.commit();
}

}  // namespace juv
