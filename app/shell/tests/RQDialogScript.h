// The answers of a test to the modal dialogs the program shows, in order,
// through wx's modal dialog hook: no dialog waits for a person. A message
// box is answered by its text, a file dialog with a path, any other dialog
// by a function. A dialog that the script does not expect, and an expected
// one that never came, fail the test.
#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

class RQDialogScript : public wxModalDialogHook {
public:
    RQDialogScript();
    ~RQDialogScript() override;

    // A message box whose text (UTF-8) is exactly text, answered with a
    // wxID_... value.
    RQDialogScript& Message(const std::string& text, int answer = wxID_OK);
    // A message box whose text starts with prefix.
    RQDialogScript& MessageStarting(const std::string& prefix, int answer = wxID_OK);
    // A file dialog, answered with the path (and OK) or cancelled (empty).
    RQDialogScript& File(const std::string& path, int answer = wxID_OK);
    // A folder dialog, answered with the folder (and OK) or cancelled.
    RQDialogScript& Folder(const std::string& path, int answer = wxID_OK);
    // A dialog of type T (by dynamic_cast), answered by what answer returns.
    template <class T>
    RQDialogScript& Dialog(std::function<int(T&)> answer) {
        steps_.push_back({typeid(T).name(), [answer](wxDialog* dialog) -> std::optional<int> {
                              T* typed = dynamic_cast<T*>(dialog);
                              if (!typed) return std::nullopt;
                              return answer(*typed);
                          }});
        return *this;
    }

    // Whether every expected dialog was shown.
    bool Done() const { return steps_.empty(); }
    // Texts of the message boxes shown, in order.
    const std::vector<std::string>& Messages() const { return messages_; }
    // The captions of the message boxes shown, in order.
    const std::vector<std::string>& Captions() const { return captions_; }
    // The file dialogs shown: their proposed file names.
    const std::vector<std::string>& ProposedNames() const { return proposed_; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}

private:
    struct Step {
        std::string what;
        std::function<std::optional<int>(wxDialog*)> answer;
    };
    std::deque<Step> steps_;
    std::vector<std::string> messages_;
    std::vector<std::string> captions_;
    std::vector<std::string> proposed_;
};
