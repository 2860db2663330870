// Answers every message box with OK (or the answer given: "Да" for a
// question) while it lives (a command's questions and notices), so that a
// benchmark measures the command, not a person.
#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>

class AnswerOk : public wxModalDialogHook {
public:
    explicit AnswerOk(int answer = wxID_OK) : answer_(answer) { Register(); }
    ~AnswerOk() override { Unregister(); }

protected:
    int Enter(wxDialog*) override { return answer_; }
    void Exit(wxDialog*) override {}

private:
    int answer_;
};
