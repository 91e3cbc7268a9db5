// The open design as a document: its file, whether it has unsaved changes, and
// saving and opening. Opening plays the file's entries through the page
// handlers in page order, exactly as a designer typing them would.
#pragma once

#include <optional>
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

    // What the designer has entered now, with the key data of the catalogue rows the
    // design was computed with (or, for a part not loaded, those its file held).
    // Never reads the catalogue.
    DesignEntries entries() const;

    // Writes the design to `path`. On failure one message says why, and the
    // document keeps its file and its unsaved mark. A read-only file is not replaced.
    // A successful save removes the program's stale temporary files of that folder.
    bool save(const std::string& path);
    // Whether the design's file changed on disk since it was opened or last saved
    // here (its size, time or content): another program or designer wrote it, and a
    // save would lose that. False while untitled or when the file is gone.
    bool changedOnDisk() const;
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
    void play(const DesignEntries& design, std::vector<std::string>& missing,
              std::vector<std::string>& kept);
    std::string findCatalogueChanges(const DesignEntries& design,
                                     const std::vector<std::string>& missing) const;
    std::string checkAgainstPage(const DesignEntries& design) const;
    void markSaved(const std::string& path);
    std::string openFailed(const std::string& path, const std::string& problem) const;

    DesignWorkflow& workflow_;
    Catalogue& catalogue_;
    Messages& messages_;
    std::string path_;
    DesignEntries baseline_;          // the entries as last saved or opened
    DesignEntries keySource_;         // the design as last read or written, with its key data
    std::optional<FileStamp> stamp_;  // the file as last read or written
    bool forcedModified_ = false;
};

}  // namespace juv
