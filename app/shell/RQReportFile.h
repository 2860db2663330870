// RQReportFile: the life of the report's file beside the report shown, with
// no window of its own: which file the report has (opened from, saved to,
// restored with), the stamp of that file when the program last read or
// wrote it, the lock that tells other running programs the report is open
// here, the report's text as last opened, created or saved (the unchanged
// state), and the recovery copy kept while the report differs from it.
//
// The tab view reads the pages and asks: whether a file may be opened as
// the report's own, where "Сохранить" goes and under what name, whether a
// save target is the report's own file, a file changed on disk since, or
// one another running program has open (a verdict the view turns into its
// questions), whether a text is the unchanged one, whether the recovery
// copy is kept or removed. Dialogs, tabs and pages stay in the view.
//
// The lock is the report file's own (RQReportLock: an flock on the file
// itself); the recovery folder holds only the copies and their locks.
// Paths are UTF-8.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "RQFileStamp.h"
#include "RQRecoveryKeeper.h"
#include "RQReportLock.h"
#include "TarvikDocument.h"

// The document's text in the dialect: 0 or the library's status.
int DocumentText(RQTarvikDocument& document, RQTarvikDocument::XML_TYPE type, std::string& text);
// The same, empty when it cannot be written.
std::string DocumentText(RQTarvikDocument& document, RQTarvikDocument::XML_TYPE type);

class RQReportFile {
public:
    // What a save onto a file meets.
    enum class Target {
        // The report's own file as it was opened or last saved: written.
        OwnFile,
        // The report's own file, changed by another program since: the
        // user decides.
        ChangedOnDisk,
        // A file another running program has open: refused.
        HeldElsewhere,
        // Any other file: written, once the user agrees to replace one
        // that exists.
        OtherFile,
    };

    // A file about to be opened as the report's own: its lock taken when
    // it could be, or the word that another running program has it.
    struct Claim {
        RQReportLock lock;
        bool heldElsewhere = false;
    };

    // changed hears that Path or ShownModified changed. The recovery copy
    // is kept in recoveryFolder.
    explicit RQReportFile(std::function<void()> changed = {},
                          std::string recoveryFolder = RQRecoveryCopy::DefaultFolder());

    // --- The file

    // The file the report was last opened from or saved to (empty: none).
    const std::string& Path() const { return path_; }
    // Whether "Сохранить" writes the report back to its file without a
    // file dialog: it has one, and was not restored from a recovery copy
    // (which is offered its name in the dialog first).
    bool SavesInPlace() const { return !path_.empty() && restoredName_.empty(); }
    // Whether the report was restored from a recovery copy and not saved
    // since.
    bool IsRestored() const { return !restoredName_.empty(); }
    // The name the file dialog of a save proposes: the restored report's
    // own file's, else ProposedFileName.
    std::string ProposedName(const RQForm4TitleList& title) const;
    // "%s_%d_%02d.xml" of the registration number, the year and the
    // quarter.
    static std::string ProposedFileName(const RQForm4TitleList& title);

    // Before a file is opened: takes its lock, unless the report holds it
    // already (then the claim is empty and not held elsewhere).
    Claim ClaimFile(const std::string& path) const;
    // The file opened is the report's own now, with the claim's lock (or
    // the one held already); the claim was for the same path.
    void TakeOpened(const std::string& path, Claim claim);
    // The report has no file of its own (a new report, a copy of a report
    // open elsewhere); its lock goes.
    void DropFile();

    // What a save onto the file at path meets.
    Target CheckTarget(const std::string& path) const;
    // Writes the document in the exchange dialect to the file at path (the
    // new content aside, then renamed over it): the file is the report's
    // own then, locked and stamped, and the text written the unchanged
    // one. 0 or the library's status.
    int Save(const std::string& path, RQTarvikDocument& document);

    // --- Changed or not

    // Remembers the report's exchange text as the unchanged state; the
    // recovery copy goes. An empty text (a page that could not be read)
    // leaves nothing to compare with: the report counts as changed.
    void MarkUnchanged(std::string text);
    // Whether the report whose exchange text this is equals the unchanged
    // one; never without an unchanged text.
    bool IsUnchanged(const std::string& text) const {
        return !unchangedText_.empty() && text == unchangedText_;
    }
    const std::string& UnchangedText() const { return unchangedText_; }
    // Whether the report was changed when the view last looked; the
    // changed hook hears when this turns.
    bool ShownModified() const { return shownModified_; }
    void NoteModified(bool modified);

    // --- The recovery copy

    // Keeps the report's extended text as the recovery copy; info names
    // the report (its file and stamp are filled in here). Nothing is
    // written when it is the text written last. 0 or errno.
    int KeepCopy(RQRecoveryInfo info, std::string_view text);
    // The report equals its unchanged state, or the user gave the changes
    // up: the copy goes.
    void DiscardCopy() { recovery_.Discard(); }
    // The report of a recovery copy claimed at start: its own file again
    // (unless another running program has that file open now), whose name
    // "Сохранить" proposes; changed until saved. The copy goes on as this
    // program's; text is the report's text in it.
    void Restore(RQRecoveryCopy copy, const RQRecoveryInfo& info, std::string text);
    RQRecoveryKeeper& Recovery() { return recovery_; }

private:
    void TakeFile(const std::string& path, std::optional<RQFileStamp> stamp);
    void Changed() const;

    std::function<void()> changed_;
    std::string path_;
    // The file as it was when opened or last saved.
    std::optional<RQFileStamp> stamp_;
    RQReportLock lock_;
    // The name "Сохранить" proposes for a restored report: its own file's.
    std::string restoredName_;
    std::string unchangedText_;
    bool shownModified_ = false;
    RQRecoveryKeeper recovery_;
};
