// The window's design-file commands, offscreen: the "File" menu, the caption
// with the file name and the unsaved mark, the question before unsaved changes
// are lost, the last five designs and the design carried over a restart.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <memory>

#include "tests/workflow/harness.h"
#include "tests/workflow/message_log.h"
#include "ui/design_file_commands.h"
#include "ui/main_window.h"
#include "workflow/design_document.h"

namespace juv {
namespace {

using Answer = DesignFileCommands::Answer;

class DesignFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QApplication::instance() == nullptr) {
            static int argc = 1;
            static char name[] = "ui_tests";
            static char* argv[] = {name, nullptr};
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            new QApplication(argc, argv);
        }
        // The list of last designs goes to a test folder of this process only: ctest runs
        // the tests of this suite side by side, each in its own process.
        static QTemporaryDir home;
        qputenv("HOME", home.path().toLocal8Bit());
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(DesignFileCommands::recentDesignsFile());
        start();
    }
    void TearDown() override {
        stop();
        QFile::remove(DesignFileCommands::recentDesignsFile());
    }

    // A new run of the program: workflow, document and window.
    void start() {
        app.VersionText = "1.2.0";
        workflow = std::make_unique<DesignWorkflow>(catalogue, texts, messages, app);
        document = std::make_unique<DesignDocument>(*workflow, catalogue, messages);
        window = std::make_unique<MainWindow>(*workflow);
        window->attachDocument(*document);
        files()->ask = [this] {
            ++questions;
            return answer;
        };
        files()->chooseFile = [this](bool) { return chosen; };
        window->show();
        QApplication::processEvents();
    }
    void stop() {
        window.reset();
        document.reset();
        workflow.reset();
    }

    DesignFileCommands* files() { return window->designFiles(); }
    PageModel& page() { return workflow->page(); }
    void choose(const std::string& list, const std::string& item) {
        const auto& items = page().control(list).items;
        page().userChoose(
            list, static_cast<int>(std::find(items.begin(), items.end(), item) - items.begin()));
        QApplication::processEvents();  // the caption follows on the next turn
    }
    std::string title() const { return window->windowTitle().toStdString(); }
    QString file(const char* name) const { return folder.filePath(QString::fromLatin1(name)); }

    testing::MemoryCatalogue catalogue{testing::standardCatalogue()};
    DesignedTexts texts;
    testing::MessageLog messages;
    ApplicationState app;
    std::unique_ptr<DesignWorkflow> workflow;
    std::unique_ptr<DesignDocument> document;
    std::unique_ptr<MainWindow> window;
    QTemporaryDir folder;
    Answer answer = Answer::Cancel;
    QString chosen;
    int questions = 0;
};

TEST_F(DesignFilesTest, TheFileMenuHoldsTheCommandsInOrderWithTheirKeys) {
    QMenu* menu = qobject_cast<QMenu*>(window->menuAction("Cancel")->parent());
    ASSERT_NE(menu, nullptr);
    QStringList shown;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) shown << action->text();
    EXPECT_EQ(shown, (QStringList{"New Design", "Open...", "Save", "Save As...", "Cancel"}));
    EXPECT_EQ(window->menuAction("New Design")->shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(files()->openAction()->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(files()->saveAction()->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(files()->saveAsAction()->shortcut(), QKeySequence("Ctrl+Shift+S"));
}

TEST_F(DesignFilesTest, TheCaptionNamesTheFileAndMarksUnsavedChanges) {
    EXPECT_EQ(title(), "Inverter Selection Software of JUV V1.2.0 - Untitled");
    choose("ComboBox1", "Testland");
    EXPECT_EQ(title(), "Inverter Selection Software of JUV V1.2.0 - Untitled *");

    // Save on an untitled design asks for a file; the extension is added.
    chosen = file("berlin-roof");
    files()->saveAction()->trigger();
    EXPECT_TRUE(QFile::exists(file("berlin-roof.juvd")));
    EXPECT_EQ(title(), "Inverter Selection Software of JUV V1.2.0 - berlin-roof.juvd");
    choose("ComboBox2", "Alpha");
    EXPECT_EQ(title(), "Inverter Selection Software of JUV V1.2.0 - berlin-roof.juvd *");
    // Save then writes the same file without asking.
    chosen.clear();
    files()->saveAction()->trigger();
    EXPECT_EQ(title(), "Inverter Selection Software of JUV V1.2.0 - berlin-roof.juvd");
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front();
}

TEST_F(DesignFilesTest, UnsavedChangesAreAskedAboutBeforeTheyAreLost) {
    choose("ComboBox1", "Testland");
    choose("ComboBox2", "Alpha");

    // Cancel: New Design, "Cancel" and closing do nothing.
    answer = Answer::Cancel;
    window->menuAction("New Design")->trigger();
    EXPECT_EQ(page().text("ComboBox2"), "Alpha");
    window->menuAction("Cancel")->trigger();
    EXPECT_FALSE(workflow->closed());
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    files()->openAction()->trigger();
    EXPECT_EQ(questions, 4);

    // Save, with the file dialog cancelled: still nothing happens.
    answer = Answer::Save;
    chosen.clear();
    window->menuAction("New Design")->trigger();
    EXPECT_EQ(page().text("ComboBox2"), "Alpha");

    // Save into a file: saved, then the new design.
    chosen = file("kept.juvd");
    window->menuAction("New Design")->trigger();
    EXPECT_TRUE(QFile::exists(file("kept.juvd")));
    EXPECT_EQ(page().text("ComboBox2"), "");
    EXPECT_EQ(title(), "Inverter Selection Software of JUV V1.2.0 - Untitled");

    // Discard: the change goes. No changes: no question.
    choose("ComboBox1", "Testland");
    answer = Answer::Discard;
    const int before = questions;
    window->menuAction("New Design")->trigger();
    EXPECT_EQ(questions, before + 1);
    window->menuAction("New Design")->trigger();
    EXPECT_EQ(questions, before + 1);
    EXPECT_TRUE(window->close());
}

TEST_F(DesignFilesTest, TheLastFiveDesignsAreKeptForTheNextRun) {
    for (const char* name : {"a.juvd", "b.juvd", "c.juvd", "d.juvd", "e.juvd", "f.juvd"}) {
        choose("ComboBox1", "Testland");
        chosen = file(name);
        files()->saveAsAction()->trigger();
        window->menuAction("New Design")->trigger();
    }
    stop();
    start();
    QStringList names;
    for (QAction* action : files()->recentActions()) names << action->text();
    EXPECT_EQ(names,
              (QStringList{"&1 f.juvd", "&2 e.juvd", "&3 d.juvd", "&4 c.juvd", "&5 b.juvd"}));
    files()->recentActions()[1]->trigger();
    EXPECT_EQ(document->path(), QDir::toNativeSeparators(file("e.juvd")).toStdString());
    EXPECT_EQ(page().text("ComboBox1"), "Testland");
    EXPECT_EQ(files()->recentActions()[0]->text(), "&1 e.juvd");

    // A design that is gone leaves the list when it fails to open.
    QFile::remove(file("d.juvd"));
    messages.clear();
    files()->recentActions()[2]->trigger();
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(files()->recentActions().size(), 4);
}

TEST_F(DesignFilesTest, ARestartCarriesTheDesignWithItsFileAndMark) {
    choose("ComboBox1", "Testland");
    chosen = file("roof.juvd");
    files()->saveAction()->trigger();
    choose("ComboBox2", "Alpha");
    const auto arguments = carryOverArguments(*document);
    ASSERT_TRUE(arguments.has_value());
    ASSERT_GE(arguments->size(), 2);
    const QString carried = (*arguments)[1];
    EXPECT_TRUE(QFile::exists(carried));
    EXPECT_EQ(title(), "Inverter Selection Software of JUV V1.2.0 - roof.juvd *");

    stop();
    start();
    files()->startWith(QStringList{"juv"} + *arguments);
    QApplication::processEvents();
    EXPECT_EQ(page().text("ComboBox2"), "Alpha");
    EXPECT_EQ(document->path(), QDir::toNativeSeparators(file("roof.juvd")).toStdString());
    EXPECT_EQ(title(), "Inverter Selection Software of JUV V1.2.0 - roof.juvd *");
    EXPECT_FALSE(QFile::exists(carried));

    // A design named on the command line opens at start-up.
    stop();
    start();
    files()->startWith({"juv", file("roof.juvd")});
    QApplication::processEvents();
    EXPECT_EQ(page().text("ComboBox1"), "Testland");
    EXPECT_EQ(page().text("ComboBox2"), "Choose city!");
    EXPECT_EQ(title(), "Inverter Selection Software of JUV V1.2.0 - roof.juvd");
}

// "Discard" before a language switch: the restarted program shows the design as saved
// (or a new one), without the discarded changes and without the unsaved mark.
TEST_F(DesignFilesTest, ALanguageSwitchAfterDiscardLeavesTheChangesBehind) {
    std::optional<QStringList> carried;
    const auto installSwitch = [&] {
        workflow->onLanguage = [&](int) {
            carried = files()->restartArguments();
            workflow->requestClose();
        };
    };
    installSwitch();
    choose("ComboBox1", "Testland");
    chosen = file("roof.juvd");
    files()->saveAction()->trigger();
    choose("ComboBox2", "Alpha");
    answer = Answer::Discard;
    window->menuAction("Chinese")->trigger();
    EXPECT_EQ(questions, 1);
    ASSERT_TRUE(carried.has_value());
    EXPECT_EQ(*carried, QStringList{QDir::toNativeSeparators(file("roof.juvd"))});
    stop();
    start();
    files()->startWith(QStringList{"juv"} + *carried);
    QApplication::processEvents();
    EXPECT_EQ(page().text("ComboBox1"), "Testland");
    EXPECT_EQ(page().text("ComboBox2"), "Choose city!");
    EXPECT_EQ(title(), "Inverter Selection Software of JUV V1.2.0 - roof.juvd");

    // An untitled design: the restart starts a new one.
    stop();
    start();
    installSwitch();
    choose("ComboBox1", "Testland");
    window->menuAction("English")->trigger();
    EXPECT_EQ(questions, 2);
    ASSERT_TRUE(carried.has_value());
    EXPECT_TRUE(carried->isEmpty());
    // "Save" carries the saved design; the answer of an earlier question does not linger.
    stop();
    start();
    installSwitch();
    choose("ComboBox1", "Testland");
    answer = Answer::Save;
    chosen = file("second.juvd");
    window->menuAction("Chinese")->trigger();
    ASSERT_TRUE(carried.has_value());
    EXPECT_FALSE(files()->changesDiscarded());
    EXPECT_EQ(carried->value(0), QStringLiteral("--restore"));
    EXPECT_FALSE(carried->contains(QStringLiteral("--modified")));
    QFile::remove(carried->value(1));
}

// Save over a file that another program changed since it was opened asks first; Save
// As... chooses another file, and each answer leaves the other's file as its answer says.
TEST_F(DesignFilesTest, ASaveOverAFileChangedOnDiskAsksFirst) {
    using Changed = DesignFileCommands::Changed;
    int asked = 0;
    Changed reply = Changed::Cancel;
    files()->askChanged = [&] {
        ++asked;
        return reply;
    };
    choose("ComboBox1", "Testland");
    chosen = file("roof.juvd");
    ASSERT_TRUE(files()->save());
    EXPECT_EQ(asked, 0);
    const auto theirs = [this](const char* name) {
        QFile other(file(name));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly | QIODevice::Truncate));
        other.write("another designer's design");
    };
    const auto onDisk = [this](const char* name) {
        QFile saved(file(name));
        return saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray();
    };
    choose("ComboBox2", "Alpha");
    theirs("roof.juvd");

    reply = Changed::Cancel;
    EXPECT_FALSE(files()->save());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(onDisk("roof.juvd"), "another designer's design");
    EXPECT_TRUE(document->modified());

    reply = Changed::SaveAs;
    chosen = file("mine.juvd");
    EXPECT_TRUE(files()->save());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(onDisk("roof.juvd"), "another designer's design");
    EXPECT_TRUE(onDisk("mine.juvd").contains("Alpha"));
    EXPECT_EQ(document->path(), QDir::toNativeSeparators(file("mine.juvd")).toStdString());

    choose("ComboBox2", "Beta");
    theirs("mine.juvd");
    reply = Changed::Overwrite;
    EXPECT_TRUE(files()->save());
    EXPECT_EQ(asked, 3);
    EXPECT_TRUE(onDisk("mine.juvd").contains("Beta"));
    // Its own save is no change by another: no question.
    choose("ComboBox2", "Alpha");
    EXPECT_TRUE(files()->save());
    EXPECT_EQ(asked, 3);
}

// The list of last designs is read only from a plain file, and only its first 64 KB: a
// pipe in its place does not hold up the start, nor does a list of 100 MB fill memory.
TEST_F(DesignFilesTest, TheListOfLastDesignsIsReadOnlyFromAPlainFileOfReasonableSize) {
    stop();
    const QString list = DesignFileCommands::recentDesignsFile();
    QDir().mkpath(QFileInfo(list).absolutePath());
    ASSERT_EQ(mkfifo(QFile::encodeName(list).constData(), 0600), 0);
    start();  // would wait for a writer for ever
    EXPECT_TRUE(files()->recentDesigns().isEmpty());
    stop();
    QFile::remove(list);

    // Paths only beyond the first 64 KB; and one cut in two by the limit.
    QFile big(list);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    const QByteArray cut = QFile::encodeName(file("cut-in-two.juvd"));
    big.write(QByteArray(64 * 1024 - cut.size() / 2, '\n'));
    big.write(cut + "\n");
    big.write(QFile::encodeName(file("far.juvd")) + "\n");
    big.close();
    start();
    EXPECT_TRUE(files()->recentDesigns().isEmpty())
        << files()->recentDesigns().join(" ").toStdString();
}

}  // namespace
}  // namespace juv
