// juv-catalogue run as a designer runs it, from the build's bin folder.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QString>
#include <QStringList>

namespace juv::fixtures {

struct ToolRun {
    int status;
    QStringList lines;  // standard output
    QString errors;
};

inline ToolRun tool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(JUV_BIN_DIR "/juv-catalogue"), arguments);
    // A guard against a tool that hangs, not a measure: a sanitized copy of the whole grid on a
    // busy machine takes minutes.
    EXPECT_TRUE(process.waitForFinished(600000));
    return {process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts),
            QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace juv::fixtures
