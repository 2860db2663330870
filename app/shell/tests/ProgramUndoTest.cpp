// "Правка → Отменить" and "Повторить" in the program as the user starts it:
// amounts typed into cells of two pages and left, a block of SKE rows
// pasted through the desktop's clipboard, each taken back with Ctrl+Z and
// made again with Ctrl+Shift+Z or Ctrl+Y, the totals and the "*" of the
// title following.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/config.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/notebook.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "CMainFrame.h"
#include "CTarvikApp.h"
#include "CTarvikView.h"
#include "ProgramFixture.h"
#include "RQCommandIds.h"
#include "RQDialogScript.h"
#include "RQEditHistory.h"
#include "RQGuiHarness.h"
#include "RQPageView.h"
#include "RQSettings.h"
#include "RQSimulatedUser.h"
#include "RQTarvikSKEView.h"
#include "TempDir.h"

namespace Id = RQCommandId;

namespace {

const std::string kExample = TARVIK_SOURCE_DIR "/examples/7701234567_2017_03.xml";

}  // namespace

class ProgramUndoTest : public ProgramFixture {
protected:
    // The program started with the report's file.
    void Start(const std::string& path = kExample) {
        RQDialogScript script;
        ASSERT_TRUE(CTarvikApp::StartUp(frame_, wxString::FromUTF8(path)));
        ASSERT_TRUE(view_->WaitForPages());
        ASSERT_TRUE(script.Done());
        ASSERT_FALSE(Starred());
    }
    // The simulated user on the page of the slot, its tab in front.
    RQSimulatedUser& On(RQPageSlot slot) {
        view_->Notebook()->SetSelection(size_t(view_->FindTab(slot)));
        user_.SetView(view_->Page(slot));
        return user_;
    }
    // Clicks into the cell, types the text and leaves the cell with Tab.
    void TypeInto(RQPageSlot slot, const std::string& cell, const std::string& text) {
        RQSimulatedUser& user = On(slot);
        ASSERT_TRUE(user.Click(cell));
        user.Key('A', wxMOD_CONTROL);
        user.Type(text);
        ASSERT_TRUE(user.LeaveWithTab(cell));
    }
    // The cell's value, its tab left where it is.
    std::string ValueOf(RQPageSlot slot, const std::string& cell) {
        return RQSimulatedUser(view_->Page(slot)).Value(cell);
    }
    // The value of the cell once it shows it (or, after a while, as it is).
    std::string Awaited(RQPageSlot slot, const std::string& cell, const std::string& value) {
        RQSimulatedUser user(view_->Page(slot));
        user.WaitForValue(cell, value);
        return user.Value(cell);
    }
    // Presses the keys and waits until the history has one step less (or
    // more) to take back and the view is idle again.
    void Press(int key, int modifiers, int undoStepsChange) {
        const auto before = int(view_->History().Stack().UndoCount());
        user_.Key(key, modifiers);
        EXPECT_TRUE(RQGuiHarness::PumpUntil([&] {
            return int(view_->History().Stack().UndoCount()) == before + undoStepsChange &&
                   !view_->IsBusy();
        })) << "key "
            << key << " with " << modifiers;
    }
    // Whether the title marks the report as changed, once the view has
    // looked again (the pages are collected soon after a cell is left).
    bool Starred(bool expected = false) {
        RQGuiHarness::PumpUntil(
            [&] { return frame_->GetTitle().StartsWith("*") == expected && !view_->IsBusy(); },
            5000);
        return frame_->GetTitle().StartsWith("*");
    }
    // The menu's command once the view is idle, as a user's click after the
    // busy cursor is gone (a click on a busy view only rings the bell).
    bool RunWhenIdle(int id) {
        EXPECT_TRUE(RQGuiHarness::PumpUntil([&] { return !view_->IsBusy(); }));
        return frame_->RunCommand(id);
    }
    bool MenuEnabled(int id) {
        frame_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return frame_->GetMenuBar()->IsEnabled(Id::ToWx(id));
    }

    RQSimulatedUser user_;
};

TEST_F(ProgramUndoTest, TypedAmountsAreTakenBackAcrossCellsAndPagesAndMadeAgain) {
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_FALSE(MenuEnabled(Id::Undo));
    EXPECT_FALSE(MenuEnabled(Id::Redo));
    RQSimulatedUser& table1 = On(SlotTable6_7);
    const std::string month = table1.Value("C2"), total = table1.Value("SUM_R1C5");
    const std::string ske = On(SlotSKE).Value("C2_1");

    // Table 1's second month, whose total follows; then a month of the
    // SKE table's first row.
    TypeInto(SlotTable6_7, "C2", "100");
    ASSERT_EQ(Awaited(SlotTable6_7, "C2", "100,00"), "100,00");
    const std::string typedTotal = ValueOf(SlotTable6_7, "SUM_R1C5");
    ASSERT_NE(typedTotal, total);
    TypeInto(SlotSKE, "C2_1", "7");
    ASSERT_EQ(Awaited(SlotSKE, "C2_1", "7,00"), "7,00");
    EXPECT_TRUE(Starred(true));
    EXPECT_TRUE(MenuEnabled(Id::Undo));
    EXPECT_FALSE(MenuEnabled(Id::Redo));

    // In the SKE page's next cell, not typed into: Ctrl+Z goes back over
    // the cell left, then over the other page's.
    Press('Z', wxMOD_CONTROL, -1);
    EXPECT_EQ(Awaited(SlotSKE, "C2_1", ske), ske);
    EXPECT_EQ(ValueOf(SlotTable6_7, "C2"), "100,00");
    Press('Z', wxMOD_CONTROL, -1);
    EXPECT_EQ(view_->Notebook()->GetSelection(), view_->FindTab(SlotTable6_7));
    EXPECT_EQ(Awaited(SlotTable6_7, "C2", month), month);
    EXPECT_EQ(Awaited(SlotTable6_7, "SUM_R1C5", total), total);
    // Back to what the file holds: no "*", nothing more to take back.
    EXPECT_FALSE(Starred(false));
    EXPECT_FALSE(MenuEnabled(Id::Undo));
    EXPECT_TRUE(MenuEnabled(Id::Redo));

    // Made again: Ctrl+Shift+Z, then Ctrl+Y.
    user_.SetView(view_->Page(SlotTable6_7));
    Press('Z', wxMOD_CONTROL | wxMOD_SHIFT, +1);
    EXPECT_EQ(Awaited(SlotTable6_7, "C2", "100,00"), "100,00");
    EXPECT_EQ(Awaited(SlotTable6_7, "SUM_R1C5", typedTotal), typedTotal);
    Press('Y', wxMOD_CONTROL, +1);
    EXPECT_EQ(Awaited(SlotSKE, "C2_1", "7,00"), "7,00");
    EXPECT_TRUE(Starred(true));
    EXPECT_FALSE(MenuEnabled(Id::Redo));

    // The collected report holds what the cells show.
    RQTarvikDocument& document = view_->Document();
    ASSERT_TRUE(view_->SaveAllPages(document));
    EXPECT_DOUBLE_EQ(document.GetForm4Struct()->Chapter2.Table6.C2, 100);
    EXPECT_DOUBLE_EQ(document.GetForm4Struct()->SKERows[0].C2, 7);
}

// Typing in the cell the user is still in is taken back by the editor
// first; once the cell is back to its text at focus, the program's undo
// goes on with the cells left before.
TEST_F(ProgramUndoTest, CtrlZInACellTakesItsTypingBackFirst) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::string first = On(SlotTable6_7).Value("C1"), second = user_.Value("C2");
    TypeInto(SlotTable6_7, "C1", "5");
    ASSERT_TRUE(user_.Click("C2"));
    user_.Key('A', wxMOD_CONTROL);
    user_.Type("9");
    ASSERT_TRUE(user_.WaitForValue("C2", "9"));
    Press('Z', wxMOD_CONTROL, 0);
    EXPECT_EQ(Awaited(SlotTable6_7, "C2", second), second);
    EXPECT_EQ(user_.Value("C1"), "5,00");
    EXPECT_EQ(user_.ActiveId(), "C2");
    Press('Z', wxMOD_CONTROL, -1);
    EXPECT_EQ(Awaited(SlotTable6_7, "C1", first), first);

    // From the menu with typing not left, that typing is the step taken.
    ASSERT_TRUE(user_.Click("C2"));
    user_.Key('A', wxMOD_CONTROL);
    user_.Type("8");
    ASSERT_TRUE(user_.WaitForValue("C2", "8"));
    ASSERT_TRUE(RunWhenIdle(Id::Undo));
    EXPECT_EQ(Awaited(SlotTable6_7, "C2", second), second);
    ASSERT_TRUE(RunWhenIdle(Id::Redo));
    EXPECT_EQ(Awaited(SlotTable6_7, "C2", "8,00"), "8,00");
}

TEST_F(ProgramUndoTest, APastedBlockOfSkeRowsIsTakenBackWhole) {
    ASSERT_NO_FATAL_FAILURE(Start());
    auto* ske = dynamic_cast<RQTarvikSKEView*>(view_->Page(SlotSKE));
    ASSERT_NE(ske, nullptr);
    ASSERT_EQ(ske->RowCount(), 2);
    RQSimulatedUser& user = On(SlotSKE);
    const std::string okved = user.Value("OKVED_2"), month = user.Value("C1_2");
    {
        wxClipboardLocker locker;
        ASSERT_TRUE(!!locker);
        wxTheClipboard->SetData(new wxTextDataObject(
            wxString::FromUTF8("85.11\t3\t0,2\t0\t0\t\t1 000,10\t2 000,00\t3 000,00\n"
                               "85.12\t4\t0,2\t0\t0\t\t1 000,20\t2 000,00\t3 000,00\n"
                               "85.13\t5\t0,2\t0\t0\t\t1 000,30\t2 000,00\t3 000,00\n")));
        wxTheClipboard->Flush();
    }
    {
        RQDialogScript script;
        script.Message("Вставить 3 строки в таблицу СКЕ?", wxID_OK);
        ASSERT_TRUE(user.Click("OKVED_2"));
        const unsigned pasted = ske->NoticesHandled().blocksPasted;
        user.Key('V', wxMOD_CONTROL);
        ASSERT_TRUE(RQGuiHarness::PumpUntil(
            [&] { return ske->NoticesHandled().blocksPasted > pasted && !view_->IsBusy(); }));
        ASSERT_TRUE(script.Done());
    }
    ASSERT_EQ(ske->RowCount(), 4);
    ASSERT_EQ(user.Value("C1_4"), "1\u202F000,30");
    EXPECT_EQ(view_->History().Stack().UndoCount(), 1u);
    EXPECT_TRUE(Starred(true));

    // One step: the rows added go, the row pasted over is as it was.
    Press('Z', wxMOD_CONTROL, -1);
    EXPECT_EQ(ske->RowCount(), 2);
    EXPECT_EQ(Awaited(SlotSKE, "OKVED_2", okved), okved);
    EXPECT_EQ(user.Value("C1_2"), month);
    EXPECT_FALSE(Starred(false));

    Press('Z', wxMOD_CONTROL | wxMOD_SHIFT, +1);
    EXPECT_EQ(ske->RowCount(), 4);
    EXPECT_EQ(Awaited(SlotSKE, "OKVED_2", "85.11"), "85.11");
    EXPECT_EQ(user.Value("C1_4"), "1\u202F000,30");
    RQTarvikDocument& document = view_->Document();
    ASSERT_TRUE(view_->SaveAllPages(document));
    ASSERT_EQ(document.GetForm4Struct()->SKECount, 4);
    EXPECT_DOUBLE_EQ(document.GetForm4Struct()->SKERows[3].C1, 1000.30);
}

// "Подставить расчетное значение" is one step: taken back, the cell holds
// what the file holds, and the findings stay as the check after it left
// them.
TEST_F(ProgramUndoTest, AnExpectedValuePutInIsTakenBack) {
    // The fund's debt one rouble off: rows 8 and 9 of table 2 give 4 728,00.
    std::ifstream in(kExample, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = text.find("T7R18C1=\"4728.00\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 17, "T7R18C1=\"4729.00\"");
    const std::string path = (dir_.path() / "7701234567_2017_03.xml").string();
    std::ofstream(path, std::ios::binary) << text;
    ASSERT_NO_FATAL_FAILURE(Start(path));

    view_->RunCheck(true);
    const int row = view_->FixableFindingOfCell(SlotTable6_7, "T7R18C1");
    ASSERT_GE(row, 0);
    ASSERT_TRUE(view_->ApplyExpected(row));
    ASSERT_EQ(Awaited(SlotTable6_7, "T7R18C1", "4\u202F728,00"), "4\u202F728,00");
    EXPECT_TRUE(Starred(true));
    const int findings = view_->Document().GetErrorCells()->Size();
    EXPECT_LT(view_->FixableFindingOfCell(SlotTable6_7, "T7R18C1"), 0);

    ASSERT_TRUE(RunWhenIdle(Id::Undo));
    EXPECT_EQ(Awaited(SlotTable6_7, "T7R18C1", "4\u202F729,00"), "4\u202F729,00");
    EXPECT_FALSE(Starred(false));
    EXPECT_EQ(view_->Document().GetErrorCells()->Size(), findings);
    ASSERT_TRUE(RunWhenIdle(Id::Redo));
    EXPECT_EQ(Awaited(SlotTable6_7, "T7R18C1", "4\u202F728,00"), "4\u202F728,00");
}

// Another report shown starts without steps.
TEST_F(ProgramUndoTest, AReportOpenedAnewHasNothingToTakeBack) {
    ASSERT_NO_FATAL_FAILURE(Start());
    TypeInto(SlotTable6_7, "C2", "100");
    ASSERT_TRUE(MenuEnabled(Id::Undo));
    RQDialogScript script;
    ASSERT_TRUE(view_->OpenReportFile(wxString::FromUTF8(kExample)));
    ASSERT_TRUE(view_->WaitForPages());
    EXPECT_TRUE(script.Done());
    EXPECT_FALSE(MenuEnabled(Id::Undo));
    EXPECT_FALSE(MenuEnabled(Id::Redo));
}
