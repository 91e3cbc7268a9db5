// The window's side of design files: the entries of the "File" menu (Open...,
// Save, Save As..., the last five designs), the file dialogs, the questions
// before unsaved changes or another program's changes to the file are lost, and
// the caption with the file name.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QAction;
class QMainWindow;
class QMenu;

namespace juv {

class DesignDocument;
class DesignWorkflow;

class DesignFileCommands : public QObject {
    Q_OBJECT
public:
    // Adds the entries to `fileMenu` in front of `before` ("Cancel").
    DesignFileCommands(QMainWindow& window, DesignWorkflow& workflow, DesignDocument& document,
                       QMenu& fileMenu, QAction* before);
    ~DesignFileCommands() override;

    enum class Answer { Save, Discard, Cancel };
    // Before unsaved changes could be lost: asks Save / Discard / Cancel and, for
    // Save, saves. True when the caller may go on.
    bool mayLeaveDesign();
    // Whether the last question was answered "Discard".
    bool changesDiscarded() const { return discarded_; }
    // Before a restart: the arguments that carry the design over it (see
    // carryOverArguments); after "Discard" only the design as last saved goes over.
    std::optional<QStringList> restartArguments();

    bool openDesign(const QString& path);
    // At start-up: "--restore FILE [--as PATH] [--modified]" takes over the design
    // a restart carried (and removes FILE); a plain argument is a design to open.
    void startWith(const QStringList& arguments);
    bool save();
    bool saveAs();

    QAction* openAction() const { return open_; }
    QAction* saveAction() const { return save_; }
    QAction* saveAsAction() const { return saveAs_; }
    const QStringList& recentDesigns() const { return recent_; }
    QList<QAction*> recentActions() const { return recentActions_; }

    // The file that keeps the last designs, in the user's configuration folder.
    static QString recentDesignsFile();

    // The dialogs, replaceable for tests: the question, and the file to open
    // (saving: false) or to save to (saving: true); an empty path is cancel.
    std::function<Answer()> ask;
    std::function<QString(bool saving)> chooseFile;
    // Before a save over the design's file that changed on disk since it was opened or
    // saved: Overwrite, Save As... or Cancel.
    enum class Changed { Overwrite, SaveAs, Cancel };
    std::function<Changed()> askChanged;

signals:
    // The caption or the mark may have changed.
    void captionChanged();

private:
    void rememberRecent(const QString& path);
    void forgetRecent(const QString& path);
    void loadRecent();
    void storeRecent();
    void showRecent();
    Answer askWithBox();
    Changed askChangedWithBox();
    QString chooseWithDialog(bool saving);
    QString userText(const char* designed) const;

    QMainWindow& window_;
    DesignWorkflow& workflow_;
    DesignDocument& document_;
    QMenu& fileMenu_;
    QAction* open_ = nullptr;
    QAction* save_ = nullptr;
    QAction* saveAs_ = nullptr;
    QAction* recentSeparator_ = nullptr;
    QList<QAction*> recentActions_;
    QStringList recent_;
    QString lastFolder_;
    int listenerKey_ = 0;
    bool captionPending_ = false;
    bool discarded_ = false;
};

// Before a restart: writes the design to a file in the user's runtime (or
// temporary) folder and returns the arguments with which the new program takes
// it over; an empty list when there is nothing to carry. Nothing when the copy
// cannot be written (its message shown): the restart should not happen. With
// `discardChanges` the unsaved changes stay behind: the new program opens the design's
// file as it was saved, or starts untitled.
std::optional<QStringList> carryOverArguments(DesignDocument& document,
                                              bool discardChanges = false);

}  // namespace juv
