// Answers every message box with OK while it lives (a command's questions
// and notices), so that a benchmark measures the command, not a person.
#pragma once

#include <wx/dialog.h>
#include <wx/modalhook.h>

class AnswerOk : public wxModalDialogHook {
public:
    AnswerOk() { Register(); }
    ~AnswerOk() override { Unregister(); }

protected:
    int Enter(wxDialog*) override { return wxID_OK; }
    void Exit(wxDialog*) override {}
};
