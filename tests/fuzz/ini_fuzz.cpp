// An INI file of arbitrary bytes: reading never fails hard, and a value written into
// it reads back (names without regard to case) while the file stays readable.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "textfiles/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // In memory where the system offers it: the writer syncs the file to disk.
    static const QString file =
        QDir(QDir("/dev/shm").exists() ? "/dev/shm" : QDir::tempPath())
            .filePath(QString("juv_ini_fuzz_%1.ini").arg(QCoreApplication::applicationPid()));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        out.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    juv::readIniValue(file, "LanguageOf", "Language");
    juv::readIniValue(file, "Catalogue", "File");
    if (!juv::writeIniValue(file, "LanguageOf", "Language", "936")) std::abort();
    if (juv::readIniValue(file, "languageof", "LANGUAGE") != QString("936")) std::abort();
    return 0;
}
