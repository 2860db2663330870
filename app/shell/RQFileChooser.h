// RQFileChooser: the one file dialog of the program, for opening a file
// and for saving one. Every dialog starts in the folder its request names
// (the report's own folder) or else in the folder remembered under its
// settings key, and remembers the folder of the file chosen under that
// key. A save proposes a name, gives a name typed without an extension the
// request's extension, and then asks itself whether to replace a file that
// exists (after the extension was added, which the toolkit's own question
// would not see); the caller may decide about a path first (its own file,
// a file another program holds).
//
// The dialogs are wxFileDialog, so tests answer them through wx's modal
// dialog hook.
#pragma once

#include <wx/string.h>

#include <functional>

#include "RQShellText.h"

class RQSettings;
class wxWindow;

// What a file dialog is for.
struct RQFileRequest {
    wxString title;
    // wx's filter: "Описание (*.xml)|*.xml|...".
    wxString filter;
    // The settings key of the folder remembered (RQSettings::ReportFolder...).
    const char* folderKey = nullptr;
    // The folder to start in instead of the remembered one (empty: that).
    wxString folder;
    // Save: the name proposed, the extension without the dot, the caption
    // of the question about an existing file.
    wxString name;
    wxString extension;
    RQCaption caption = RQCaption::Program;
};

class RQFileChooser {
public:
    // The caller's word on a path chosen to save to.
    enum class Verdict {
        AskIfExists,    // the usual: an existing file is replaced when the user agrees
        Write,          // write it, no question
        ChooseAnother,  // the dialog again, at that path
        Cancel,
    };
    using SaveCheck = std::function<Verdict(const wxString& path)>;

    // settings may be null: no folder is remembered then.
    RQFileChooser(wxWindow* parent, RQSettings* settings);

    // The existing file chosen, or empty when cancelled.
    wxString Open(const RQFileRequest& request) const;
    // The path to write, or empty when cancelled.
    wxString Save(const RQFileRequest& request, const SaveCheck& check = {}) const;

private:
    wxString StartFolder(const RQFileRequest& request) const;
    void Remember(const RQFileRequest& request, const wxString& path) const;

    wxWindow* parent_;
    RQSettings* settings_;
};
