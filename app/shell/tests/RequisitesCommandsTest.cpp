// The commands that go through the requisites dialog: a new report from
// the start dialog to a saved file opened again, and the SKE tab following
// the changed requisites.
#include <wx/checkbox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <filesystem>

#include "CTarvikApp.h"
#include "NumberText.h"
#include "RQCommandIds.h"
#include "RQCreateForm4Dlg.h"
#include "RQGuiHarness.h"
#include "RQPageView.h"
#include "RQSimulatedUser.h"
#include "RQStartDialog.h"
#include "ShellFixture.h"

namespace Id = RQCommandId;

namespace {

// Fills the dialog the hook holds (it is not on the screen) and presses
// "Продолжить": the dialog's own rules decide.
struct Requisites {
    // An empty ceo or workers string leaves that field as the dialog loaded it, because the text
    // lambda skips empty values.
    std::string ceo;
    std::string workers;
    bool ske = false;
    // Unlike the text fields, skeCount is always written, even when empty, so an empty string
    // clears the count field.
    std::string skeCount;

    // The script calls this with the dialog it intercepted, and the returned id acts as the
    // dialog's result. TransferDataToWindow runs first so the controls hold the dialog's data
    // before these edits overwrite some of them.
    int operator()(RQCreateForm4Dlg& dialog) const {
        dialog.TransferDataToWindow();
        auto text = [&](int id, const std::string& value) {
            auto* edit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(id));
            EXPECT_NE(edit, nullptr) << id;
            // ChangeValue sends no text-changed event, so only the values typed here reach
            // TransferDataFromWindow.
            if (edit && !value.empty()) edit->ChangeValue(wxString::FromUTF8(value));
        };
        text(RQCreateForm4Dlg::ID_CEO, ceo);
        text(RQCreateForm4Dlg::ID_WORKERS, workers);
        auto* box = dynamic_cast<wxCheckBox*>(dialog.FindWindow(RQCreateForm4Dlg::ID_SKE));
        EXPECT_NE(box, nullptr);
        // Setting the box's value in code sends no click event, so the count field's enabled state
        // is set by hand below.
        if (box) box->SetValue(ske);
        auto* count = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(RQCreateForm4Dlg::ID_SKE_COUNT));
        // The count field is optional here, and a missing one is not a failure.
        if (count) {
            count->Enable(ske);
            count->ChangeValue(wxString::FromUTF8(skeCount));
        }
        // The dialog's validators decide: if they reject the values, the dialog counts as
        // cancelled.
        return dialog.TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
    }
};

}  // namespace

class RequisitesCommandsTest : public ShellTest {
protected:
    size_t Tabs() const { return view_->Notebook()->GetPageCount(); }

    // Clicks into the page's cell, types and leaves it with Tab.
    void TypeInto(RQPageSlot slot, const std::string& id, const std::string& text) {
        // The page's tab is selected first so its cells are on screen to click.
        view_->Notebook()->SetSelection(view_->FindTab(slot));
        RQSimulatedUser user(view_->Page(slot));
        ASSERT_TRUE(user.Click(id)) << id;
        // Ctrl+A selects what the cell holds so the typed text replaces it.
        user.Key('A', wxMOD_CONTROL);
        user.Type(text);
        ASSERT_TRUE(user.LeaveWithTab(id)) << id;
        // An amount left is shown in the Russian form: the same amount.
        const std::string shown = user.Value(id);
        if (shown == text) return;
        // When the shown text differs, both strings are read as amounts and must give the same
        // value.
        const auto typed = tarvik::numbers::ReadTypedAmount(text);
        const auto read = tarvik::numbers::ReadTypedAmount(shown);
        ASSERT_TRUE(typed && read && typed->value == read->value) << id << ": " << shown;
    }
};

TEST_F(RequisitesCommandsTest, ANewReportTypedCheckedSavedAndOpenedAgainKeepsItsRecord) {
    {
        RQDialogScript script;
        script.Dialog<RQStartDialog>([](RQStartDialog&) { return RQStartResult::Create; })
            .Dialog<RQCreateForm4Dlg>(Requisites{"Иванов Иван Иванович", "10", false, ""});
        // StartUp runs inside the script's scope, so both scripted dialogs must come up during it.
        ASSERT_TRUE(CTarvikApp::StartUp(frame_, wxString()));
    }
    ASSERT_TRUE(view_->WaitForPages());
    // A report without SKE has five tabs; turning SKE on adds a sixth.
    ASSERT_EQ(Tabs(), 5u);
    EXPECT_TRUE(frame_->SaveFlag());
    const RQForm4TitleList& title = view_->Document().GetForm4Struct()->TitleList;
    EXPECT_GT(title.CRE_DATE, 0);
    EXPECT_EQ(title.CEO, "Иванов Иван Иванович");
    EXPECT_FALSE(view_->IsModified());

    // Three pages typed into.
    TypeInto(SlotTitle, "REG_NUM", "7701234567");
    TypeInto(SlotTitle, "KPS_NUM", "77011");
    TypeInto(SlotTitle, "INN", "7701234567");
    TypeInto(SlotTitle, "KPP", "770101001");
    TypeInto(SlotTitle, "NAME", "Romashka");
    TypeInto(SlotTable6_7, "NC1", "1000");
    TypeInto(SlotTable8_9, "T6R3C1", "10");
    EXPECT_TRUE(view_->IsModified());

    {
        RQDialogScript script;
        script.MessageStarting("Результат проверки: ");
        EXPECT_TRUE(frame_->RunCommand(Id::CheckReport));
    }
    // The error count decides whether saving will first ask about format-logic errors.
    int errors = 0, warnings = 0;
    view_->Document().GetErrorCells()->GetCountInfo(errors, warnings);

    std::string path = TempPath("7701234567_" + std::to_string(title.YEAR_NUM) + ".xml");
    {
        RQDialogScript script;
        // Only with errors does the script expect that question, and it answers Yes to go on
        // saving.
        if (errors > 0)
            script.MessageStarting("В отчете найдены ошибки форматно-логического контроля",
                                   wxID_YES);
        script.File(path);
        EXPECT_TRUE(frame_->RunCommand(Id::SaveReport));
        ASSERT_EQ(script.ProposedNames().size(), 1u);
        // rfind at position 0 checks that the proposed name starts with the registration number.
        EXPECT_EQ(script.ProposedNames()[0].rfind("7701234567_", 0), 0u);
    }
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(view_->IsModified());
    // The record is copied because opening the file again replaces the document's record.
    RQForm4 saved = *view_->Document().GetForm4Struct();

    ASSERT_TRUE(view_->OpenReportFile(wxString::FromUTF8(path)));
    const RQForm4& again = *view_->Document().GetForm4Struct();
    EXPECT_EQ(again.TitleList.REG_NUM, "7701234567");
    EXPECT_EQ(again.TitleList.KPS_NUM, "77011");
    // KPP is typed as text but kept as a number.
    EXPECT_EQ(again.TitleList.KPP, 770101001);
    EXPECT_EQ(again.TitleList.NAME, "Romashka");
    EXPECT_EQ(again.TitleList.CEO, "Иванов Иван Иванович");
    EXPECT_EQ(again.TitleList.T1R1C2, 10);
    EXPECT_EQ(again.Chapter2.Table6.NC1, 1000.0);
    EXPECT_EQ(again.Chapter2.Table8.T6R3C1, 10);
    // The whole record as the exchange file has it.
    RQTarvikDocument before, after;
    *before.GetForm4Struct() = saved;
    *after.GetForm4Struct() = again;
    char* a = nullptr;
    char* b = nullptr;
    int la = 0, lb = 0;
    // GetXML fills a buffer that is freed with Form4Document_Delete. Comparing the two exchange
    // texts checks every field, not just the ones listed above.
    ASSERT_EQ(before.GetXML(RQTarvikDocument::XML_EXCHANGE, a, la), 0);
    ASSERT_EQ(after.GetXML(RQTarvikDocument::XML_EXCHANGE, b, lb), 0);
    EXPECT_EQ(std::string(a, la), std::string(b, lb));
    Form4Document_Delete(a);
    Form4Document_Delete(b);
}

TEST_F(RequisitesCommandsTest, TheSkeTabFollowsTheRequisites) {
    {
        RQDialogScript script;
        script.Dialog<RQStartDialog>([](RQStartDialog&) { return RQStartResult::Create; })
            .Dialog<RQCreateForm4Dlg>(Requisites{"Иванов Иван Иванович", "10", false, ""});
        ASSERT_TRUE(CTarvikApp::StartUp(frame_, wxString()));
    }
    ASSERT_EQ(Tabs(), 5u);
    {
        RQDialogScript script;
        // Empty ceo and workers keep the values loaded from the report, while SKE is switched on
        // with three rows.
        script.Dialog<RQCreateForm4Dlg>(Requisites{"", "", true, "3"});
        EXPECT_TRUE(frame_->RunCommand(Id::EditRequisites));
    }
    ASSERT_TRUE(view_->WaitForPages());
    ASSERT_EQ(Tabs(), 6u);
    EXPECT_EQ(view_->Notebook()->GetPageText(5).utf8_string(), "Таблица СКЕ");
    EXPECT_EQ(view_->Document().GetForm4Struct()->SKECount, 3);

    // The SKE tab is selected so the test can show that removing it brings the selection back to
    // the title page.
    view_->Notebook()->SetSelection(5);
    {
        RQDialogScript script;
        script.Dialog<RQCreateForm4Dlg>(Requisites{"", "", false, ""});
        EXPECT_TRUE(frame_->RunCommand(Id::EditRequisites));
    }
    EXPECT_EQ(Tabs(), 5u);
    // The tabs are shown anew from the title page.
    EXPECT_EQ(view_->Notebook()->GetSelection(), 0);
    EXPECT_EQ(view_->Document().GetForm4Struct()->SKECount, 0);

    // Cancelled: the report stays as it is.
    {
        RQDialogScript script;
        // Cancelling returns at once, without filling the dialog or transferring its data.
        script.Dialog<RQCreateForm4Dlg>([](RQCreateForm4Dlg&) { return wxID_CANCEL; });
        EXPECT_TRUE(frame_->RunCommand(Id::EditRequisites));
    }
    EXPECT_EQ(Tabs(), 5u);
    EXPECT_TRUE(frame_->RequisitesFlag());
}
