/*
 * Wraps wxFileDialog for opening and for saving. The start folder comes from the request, or else
 * from the settings under the request's key, and the folder of the file chosen is stored back
 * under that key. Save loops: each pass shows the dialog, adds the request's extension, and gets a
 * verdict from the caller's check or, by default, from the question about an existing file. The
 * verdict either returns the path, shows the dialog again at that path, or returns empty.
 */
#include "RQFileChooser.h"

#include <wx/filedlg.h>
#include <wx/filename.h>

#include "RQMessage.h"
#include "RQSettings.h"

using RQText::U8;

RQFileChooser::RQFileChooser(wxWindow* parent, RQSettings* settings)
    : parent_(parent), settings_(settings) {}

wxString RQFileChooser::StartFolder(const RQFileRequest& request) const {
    if (!request.folder.empty()) return request.folder;
    // An explicit folder in the request wins; without settings or a key, an empty folder is given
    // to the dialog.
    return settings_ && request.folderKey ? settings_->Folder(request.folderKey) : wxString();
}

void RQFileChooser::Remember(const RQFileRequest& request, const wxString& path) const {
    if (settings_ && request.folderKey)
        settings_->SetFolder(request.folderKey, wxFileName(path).GetPath());
}

wxString RQFileChooser::Open(const RQFileRequest& request) const {
    wxFileDialog dialog(parent_, request.title, StartFolder(request), request.name, request.filter,
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // A cancelled dialog returns empty and remembers no folder.
    if (dialog.ShowModal() != wxID_OK) return wxString();
    Remember(request, dialog.GetPath());
    return dialog.GetPath();
}

wxString RQFileChooser::Save(const RQFileRequest& request, const SaveCheck& check) const {
    wxString folder = StartFolder(request);
    wxString name = request.name;
    for (;;) {
        // No overwrite question from the dialog: it would not see the
        // extension added below; the question comes after it.
        wxFileDialog dialog(parent_, request.title, folder, name, request.filter, wxFD_SAVE);
        if (dialog.ShowModal() != wxID_OK) return wxString();
        wxFileName target(dialog.GetPath());
        // A name typed without an extension gets the request's.
        if (!target.HasExt() && !request.extension.empty()) target.SetExt(request.extension);
        const wxString path = target.GetFullPath();
        // Without a check, every path is treated as AskIfExists.
        Verdict verdict = check ? check(path) : Verdict::AskIfExists;
        if (verdict == Verdict::AskIfExists) {
            verdict = Verdict::Write;
            // Declining to replace the file becomes Cancel, so Save returns empty rather than
            // showing the dialog again.
            if (wxFileName::FileExists(path) &&
                RQMessage::Show(parent_,
                                wxString::Format(U8("Файл «%s» уже существует.\nЗаменить его?"),
                                                 target.GetFullName()),
                                request.caption, wxYES_NO | wxICON_EXCLAMATION) != wxID_YES)
                verdict = Verdict::Cancel;
        }
        switch (verdict) {
            case Verdict::Write:
                Remember(request, path);
                return path;
            case Verdict::ChooseAnother:
                // The dialog reopens in the folder of the path just judged, proposing its full
                // name with the added extension, e.g. "report.xml".
                folder = target.GetPath();
                name = target.GetFullName();
                break;
            // Cancel, and any verdict not handled above, ends Save with an empty path and
            // remembers no folder.
            default:
                return wxString();
        }
    }
}
