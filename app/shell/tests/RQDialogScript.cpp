/*
 * Answers each modal dialog the program opens with the next queued step, in the order the test
 * queued them. The builder methods each append a Step. A Step holds a description and a matcher
 * that returns an answer when the dialog is of the expected kind and content, or nothing
 * otherwise. Enter runs through the wx hook that the constructor registers. It records message
 * texts, captions and proposed file names, takes the front step and returns that step's answer. On
 * a mismatch or an empty queue it fails the test and cancels the dialog. The destructor
 * unregisters the hook and fails the test once for each step still queued.
 */
#include "RQDialogScript.h"

#include <gtest/gtest.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>

#include <optional>

#include "RQGuiHarness.h"

// From here to destruction, every modal dialog shown anywhere in the process passes through Enter.
RQDialogScript::RQDialogScript() {
    Register();
}

// Unregistering first means that dialogs shown later reach the toolkit unanswered instead of
// reaching a half-destroyed script.
RQDialogScript::~RQDialogScript() {
    Unregister();
    for (const Step& step : steps_) ADD_FAILURE() << "expected dialog not shown: " << step.what;
}

// The comparison is byte for byte on UTF-8. Any other dialog type, or a box with other text, makes
// this step report a mismatch.
RQDialogScript& RQDialogScript::Message(const std::string& text, int answer) {
    steps_.push_back(
        {"message \"" + text + "\"", [text, answer](wxDialog* dialog) -> std::optional<int> {
             auto* box = dynamic_cast<wxMessageDialog*>(dialog);
             if (!box || box->GetMessage().utf8_string() != text) return std::nullopt;
             return answer;
         }});
    return *this;
}

RQDialogScript& RQDialogScript::MessageStarting(const std::string& prefix, int answer) {
    steps_.push_back({"message starting \"" + prefix + "\"",
                      [prefix, answer](wxDialog* dialog) -> std::optional<int> {
                          auto* box = dynamic_cast<wxMessageDialog*>(dialog);
                          // rfind at position 0 checks only the start, so this is a prefix test.
                          // An empty prefix matches any message box.
                          if (!box || box->GetMessage().utf8_string().rfind(prefix, 0) != 0)
                              return std::nullopt;
                          return answer;
                      }});
    return *this;
}

RQDialogScript& RQDialogScript::File(const std::string& path, int answer) {
    steps_.push_back({"file dialog", [path, answer](wxDialog* dialog) -> std::optional<int> {
                          auto* files = dynamic_cast<wxFileDialog*>(dialog);
                          if (!files) return std::nullopt;
                          // A cancelling answer leaves the dialog untouched.
                          if (answer == wxID_OK) {
                              wxString wanted = wxString::FromUTF8(path);
                              // If the path never settles within 3000 ms, the answer is still
                              // returned and the program reads whatever path the chooser has.
                              files->SetPath(wanted);
                              // GTK's chooser selects an existing file only
                              // once it has read its folder.
                              RQGuiHarness::PumpUntil([&] { return files->GetPath() == wanted; },
                                                      3000);
                          }
                          return answer;
                      }});
    return *this;
}

RQDialogScript& RQDialogScript::Folder(const std::string& path, int answer) {
    steps_.push_back({"folder dialog", [path, answer](wxDialog* dialog) -> std::optional<int> {
                          auto* folders = dynamic_cast<wxDirDialog*>(dialog);
                          if (!folders) return std::nullopt;
                          if (answer == wxID_OK) {
                              // GTK's chooser gives its path only once it has
                              // been shown; the toolkit's own record takes it.
                              folders->SetPath(wxString::FromUTF8(path));
                              // The qualified call bypasses the override, so the base class stores
                              // the path as well.
                              folders->wxDirDialogBase::SetPath(wxString::FromUTF8(path));
                          }
                          return answer;
                      }});
    return *this;
}

int RQDialogScript::Enter(wxDialog* dialog) {
    // Recording happens before any matching, so Messages, Captions and ProposedNames also list
    // dialogs that fail the script.
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
        messages_.push_back(box->GetMessage().utf8_string());
        captions_.push_back(box->GetTitle().utf8_string());
    }
    if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
        proposed_.push_back(files->GetFilename().utf8_string());
    // The description is used only in failure texts. Boxes appear by their text; other dialogs
    // appear by their implementation-defined type name and their title.
    std::string shown =
        dynamic_cast<wxMessageDialog*>(dialog)
            ? "message \"" + messages_.back() + "\""
            : std::string(typeid(*dialog).name()) + " \"" + dialog->GetTitle().utf8_string() + "\"";
    if (steps_.empty()) {
        ADD_FAILURE() << "unexpected dialog: " << shown;
        return wxID_CANCEL;
    }
    // The step is consumed even when it does not match, so one wrong dialog shifts every later
    // one. With Message("A").Message("B") and "B" shown first, B fails against step A, and a
    // following "A" fails against step B.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    std::optional<int> answer = step.answer(dialog);
    if (!answer) {
        ADD_FAILURE() << "expected " << step.what << ", shown " << shown;
        return wxID_CANCEL;
    }
    return *answer;
}
