// The open design as a document: its file, whether it has unsaved changes, and
// saving and opening. Opening plays the file's entries through the page
// handlers in page order, exactly as a designer typing them would.
#pragma once

#include <string>
#include <vector>

#include "engine/ports.h"
#include "workflow/design_file.h"
#include "workflow/design_workflow.h"

namespace juv {

class DesignDocument {
public:
    // Follows the workflow's start-up and "New Design": a new design is untitled.
    DesignDocument(DesignWorkflow& workflow, Catalogue& catalogue, Messages& messages);
    DesignDocument(const DesignDocument&) = delete;
    DesignDocument& operator=(const DesignDocument&) = delete;
    ~DesignDocument();

    // What the designer has entered now, with the catalogue's key data.
    DesignEntries entries() const;

    // Writes the design to `path`. On failure one message says why, and the
    // document keeps its file and its unsaved mark.
    bool save(const std::string& path);
    // Writes the design to `path` as save does, but the document keeps its own
    // file and mark (the copy that carries the design over a restart).
    bool saveCopy(const std::string& path);
    // Opens `path`: on any problem of the file one message names the file and
    // the problem and the open design stays exactly as it was.
    bool open(const std::string& path);

    // The design file, empty while the design is untitled.
    const std::string& path() const { return path_; }
    bool modified() const;
    // After a restart that carried the design over: its own file and mark.
    void restoredAs(const std::string& path, bool modified);

    // The file name, or "Untitled".
    std::string displayName() const;
    // The window caption: the workflow's caption, the file name and "*" for
    // unsaved changes.
    std::string windowCaption() const;

private:
    bool write(const std::string& path, bool adopt);
    void play(const DesignEntries& design, std::vector<std::string>& missing);
    std::string findCatalogueChanges(const DesignEntries& design,
                                     const std::vector<std::string>& missing) const;
    std::string checkAgainstPage(const DesignEntries& design) const;
    void markSaved(const std::string& path);
    std::string openFailed(const std::string& path, const std::string& problem) const;

    DesignWorkflow& workflow_;
    Catalogue& catalogue_;
    Messages& messages_;
    std::string path_;
    DesignEntries baseline_;  // the entries as last saved or opened
    bool forcedModified_ = false;
};

}  // namespace juv
