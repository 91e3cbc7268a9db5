/*
 * Ties the "File" menu to the DesignDocument: Open, Save, Save As and each recent design first
 * pass through mayLeaveDesign or chooseFile, then call the document's open or save, update the
 * recent list and emit captionChanged. The three std::function members default to message boxes
 * and file dialogs. The recent list lives in recent_, is mirrored to a text file in the user's
 * configuration folder, and is rebuilt as menu actions after recentSeparator_ on every change. A
 * page listener folds bursts of page changes into one captionChanged. For restarts,
 * carryOverArguments writes a copy and builds the arguments that startWith reads back.
 */
#include "ui/design_file_commands.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include "textfiles/setting_folders.h"
#include "workflow/design_document.h"
#include "workflow/design_file.h"
#include "workflow/design_workflow.h"

namespace juv {

namespace {

constexpr int kRecentDesigns = 5;
// The most bytes read from the recent list file (64 KiB).
constexpr qint64 kRecentListBytes = 64 * 1024;

QString fromStd(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

DesignFileCommands::DesignFileCommands(QMainWindow& window, DesignWorkflow& workflow,
                                       DesignDocument& document, QMenu& fileMenu, QAction* before)
    : QObject(&window),
      window_(window),
      workflow_(workflow),
      document_(document),
      fileMenu_(fileMenu) {
    // The defaults are set before anything can call them; tests replace them after construction.
    ask = [this] { return askWithBox(); };
    askChanged = [this] { return askChangedWithBox(); };
    chooseFile = [this](bool saving) { return chooseWithDialog(saving); };

    open_ = new QAction(userText("Open..."), this);
    open_->setShortcut(QKeySequence::Open);
    save_ = new QAction(userText("Save"), this);
    save_->setShortcut(QKeySequence::Save);
    saveAs_ = new QAction(userText("Save As..."), this);
    saveAs_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    fileMenu_.insertActions(before, {open_, save_, saveAs_});
    // The recent entries go between this separator and the next one, which comes just before
    // `before`.
    recentSeparator_ = fileMenu_.insertSeparator(before);
    fileMenu_.insertSeparator(before);

    connect(open_, &QAction::triggered, this, [this] {
        if (!mayLeaveDesign()) return;
        const QString path = chooseFile(false);
        if (!path.isEmpty()) openDesign(path);
    });
    connect(save_, &QAction::triggered, this, &DesignFileCommands::save);
    connect(saveAs_, &QAction::triggered, this, &DesignFileCommands::saveAs);

    // The mark follows every change of the page; one refresh per burst of changes.
    listenerKey_ = workflow_.page().addListener([this](const std::string&) {
        // captionPending_ stays true until the zero-delay timer runs, so ten page changes in one
        // pass of the event loop give one captionChanged.
        if (captionPending_) return;
        captionPending_ = true;
        QTimer::singleShot(0, this, [this] {
            captionPending_ = false;
            emit captionChanged();
        });
    });

    loadRecent();
    showRecent();
}

// The listener captures `this`, so it is removed here by the key it was given.
DesignFileCommands::~DesignFileCommands() { workflow_.page().removeListener(listenerKey_); }

QString DesignFileCommands::userText(const char* designed) const {
    return fromStd(workflow_.tr(designed));
}

bool DesignFileCommands::mayLeaveDesign() {
    // Reset on every call, so changesDiscarded reports only this question; an unmodified design
    // passes without a question.
    discarded_ = false;
    if (!document_.modified()) return true;
    switch (ask()) {
        case Answer::Save:
            // save may fall into saveAs, where a cancelled file dialog gives false and the caller
            // stops.
            return save();
        case Answer::Discard:
            discarded_ = true;
            return true;
        case Answer::Cancel:
        default:
            return false;
    }
}

bool DesignFileCommands::openDesign(const QString& path) {
    const bool opened = document_.open(QDir::toNativeSeparators(path).toStdString());
    // On failure, a path that no longer exists is dropped from the recent list; a file that exists
    // but failed to open stays listed.
    if (opened)
        rememberRecent(path);
    else if (!QFileInfo::exists(path))
        forgetRecent(path);
    emit captionChanged();
    return opened;
}

bool DesignFileCommands::save() {
    // An untitled design always goes through Save As.
    if (document_.path().empty()) return saveAs();
    if (document_.changedOnDisk()) {
        switch (askChanged()) {
            case Changed::Overwrite:
                break;
            case Changed::SaveAs:
                return saveAs();
            case Changed::Cancel:
            default:
                return false;
        }
    }
    const bool saved = document_.save(document_.path());
    if (saved) rememberRecent(fromStd(document_.path()));
    emit captionChanged();
    return saved;
}

bool DesignFileCommands::saveAs() {
    QString path = chooseFile(true);
    if (path.isEmpty()) return false;
    // Without a suffix the design extension is added, so "plan" is saved as "plan" plus
    // kDesignFileExtension; any other suffix is kept as typed.
    if (QFileInfo(path).suffix().isEmpty()) path += QString::fromLatin1(kDesignFileExtension);
    const bool saved = document_.save(QDir::toNativeSeparators(path).toStdString());
    if (saved) rememberRecent(path);
    emit captionChanged();
    return saved;
}

DesignFileCommands::Answer DesignFileCommands::askWithBox() {
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kProgramName),
                    userText("The design has unsaved changes. Do you want to save them?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, &window_);
    box.setDefaultButton(QMessageBox::Save);
    box.button(QMessageBox::Save)->setText(userText("Save"));
    box.button(QMessageBox::Discard)->setText(userText("Discard"));
    box.button(QMessageBox::Cancel)->setText(userText("Cancel"));
    switch (box.exec()) {
        case QMessageBox::Save:
            return Answer::Save;
        case QMessageBox::Discard:
            return Answer::Discard;
        default:
            return Answer::Cancel;
    }
}

DesignFileCommands::Changed DesignFileCommands::askChangedWithBox() {
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kProgramName),
                    userText("The file was changed since you opened it."), QMessageBox::NoButton,
                    &window_);
    QPushButton* overwrite = box.addButton(userText("Overwrite"), QMessageBox::DestructiveRole);
    QPushButton* saveAs = box.addButton(userText("Save As…"), QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(userText("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(saveAs);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == overwrite) return Changed::Overwrite;
    if (box.clickedButton() == saveAs) return Changed::SaveAs;
    return Changed::Cancel;
}

QString DesignFileCommands::chooseWithDialog(bool saving) {
    // Starting folder: the last one chosen in this session, else the current design's folder, else
    // Documents.
    QString folder = lastFolder_;
    if (folder.isEmpty() && !document_.path().empty())
        folder = QFileInfo(fromStd(document_.path())).absolutePath();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString filter = userText("Design files (*.juvd)");
    QString path;
    if (saving) {
        // Suggested name: the current file's name, or "design.juvd" for an untitled design.
        const QString name = document_.path().empty()
                                 ? QStringLiteral("design.juvd")
                                 : QFileInfo(fromStd(document_.path())).fileName();
        path = QFileDialog::getSaveFileName(&window_, userText("Save Design As"),
                                            QDir(folder).filePath(name), filter);
    } else {
        path = QFileDialog::getOpenFileName(&window_, userText("Open Design"), folder, filter);
    }
    if (!path.isEmpty()) lastFolder_ = QFileInfo(path).absolutePath();
    return path;
}

void DesignFileCommands::startWith(const QStringList& arguments) {
    const qsizetype restore = arguments.indexOf(QStringLiteral("--restore"));
    // The index must be above 0, because argument 0 is the program, and a value must follow;
    // "--as" is checked the same way.
    if (restore > 0 && restore + 1 < arguments.size()) {
        const QString carried = arguments[restore + 1];
        const qsizetype as = arguments.indexOf(QStringLiteral("--as"));
        const QString original =
            as > 0 && as + 1 < arguments.size() ? arguments[as + 1] : QString();
        if (document_.open(carried.toStdString()))
            document_.restoredAs(original.toStdString(),
                                 arguments.contains(QStringLiteral("--modified")));
        // The carried file is removed whether or not it opened.
        QFile::remove(carried);
        emit captionChanged();
        return;
    }
    // Otherwise only the first argument not starting with "--" is opened, without asking, as
    // nothing is loaded yet.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i].startsWith(QStringLiteral("--"))) continue;
        openDesign(arguments[i]);
        return;
    }
}

std::optional<QStringList> DesignFileCommands::restartArguments() {
    return carryOverArguments(document_, discarded_);
}

std::optional<QStringList> carryOverArguments(DesignDocument& document, bool discardChanges) {
    // With discardChanges no copy is written: the new program reopens the file as saved, or starts
    // untitled with an empty list.
    if (discardChanges)
        return document.path().empty() ? QStringList{} : QStringList{fromStd(document.path())};
    const bool modified = document.modified();
    // An untitled, unmodified design has nothing to carry.
    if (document.path().empty() && !modified) return QStringList{};
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    // The process id in the name keeps two running programs from writing the same carry file.
    const QString carried = QDir(folder).filePath(
        QStringLiteral("juv-restart-%1.juvd").arg(QCoreApplication::applicationPid()));
    // Nothing is returned, which tells the caller not to restart.
    if (!document.saveCopy(QDir::toNativeSeparators(carried).toStdString())) return std::nullopt;
    QStringList arguments{QStringLiteral("--restore"), carried};
    if (!document.path().empty()) arguments << QStringLiteral("--as") << fromStd(document.path());
    if (modified) arguments << QStringLiteral("--modified");
    return arguments;
}

// ---------------------------------------------------------------------------
// The last designs: one absolute path a line, newest first.

QString DesignFileCommands::recentDesignsFile() {
    return userConfigFile(QStringLiteral("recent-designs.txt"));
}

void DesignFileCommands::loadRecent() {
    recent_.clear();
    // A pipe or a device in its place would never end; five paths fit in far less.
    if (!QFileInfo(recentDesignsFile()).isFile()) return;
    QFile file(recentDesignsFile());
    if (!file.open(QIODevice::ReadOnly)) return;
    QByteArray bytes = file.read(kRecentListBytes);
    // A list cut off by the limit: its last line may be part of a path.
    if (!file.atEnd() && bytes.contains('\n')) bytes.truncate(bytes.lastIndexOf('\n'));
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString path = line.trimmed();
        // Blank lines and repeats are skipped, and only the first five paths are kept, in the
        // file's newest-first order.
        if (!path.isEmpty() && !recent_.contains(path) && recent_.size() < kRecentDesigns)
            recent_ << path;
    }
}

void DesignFileCommands::storeRecent() {
    const QString file = recentDesignsFile();
    // Creates the configuration folder on the first write.
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Losing the list is no loss of work: a failed write is not reported.
    writeFileAtomically(file.toStdString(), (recent_.join(QLatin1Char('\n')) + "\n").toStdString());
}

void DesignFileCommands::rememberRecent(const QString& path) {
    // Stored as absolute paths, so one file reached by a relative and by an absolute path stays a
    // single entry; opening it again moves it to the front.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recent_.removeAll(absolute);
    recent_.prepend(absolute);
    while (recent_.size() > kRecentDesigns) recent_.removeLast();
    storeRecent();
    showRecent();
}

void DesignFileCommands::forgetRecent(const QString& path) {
    // A path that was not listed needs no write.
    if (recent_.removeAll(QFileInfo(path).absoluteFilePath()) == 0) return;
    storeRecent();
    showRecent();
}

void DesignFileCommands::showRecent() {
    for (QAction* action : recentActions_) {
        fileMenu_.removeAction(action);
        // deleteLater, because this can run inside the triggered handler of one of these actions,
        // through openDesign and rememberRecent.
        action->deleteLater();
    }
    recentActions_.clear();
    QAction* before = nullptr;
    const QList<QAction*> actions = fileMenu_.actions();
    const qsizetype at = actions.indexOf(recentSeparator_);
    // With the separator last in the menu, `before` stays null and insertAction appends.
    if (at >= 0 && at + 1 < actions.size()) before = actions[at + 1];
    for (qsizetype i = 0; i < recent_.size(); ++i) {
        const QString path = recent_[i];
        auto* action =
            new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()), this);
        action->setToolTip(QDir::toNativeSeparators(path));
        action->setStatusTip(QDir::toNativeSeparators(path));
        connect(action, &QAction::triggered, this, [this, path] {
            if (mayLeaveDesign()) openDesign(path);
        });
        fileMenu_.insertAction(before, action);
        recentActions_ << action;
    }
    // The separator is hidden while the list is empty.
    recentSeparator_->setVisible(!recent_.isEmpty());
}

}  // namespace juv
