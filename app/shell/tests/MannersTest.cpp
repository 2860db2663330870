// How the program behaves as a desktop program, in the real main window:
// the title names the report and says whether it has unsaved changes;
// "Сохранить" writes a report back to its own file, "Сохранить как…" asks;
// recent reports of the same name are told apart in the menu and open from
// the start dialog; the names of the chief accountant and the author come
// back for the organisation; a cancelled create leaves everything as it was.
#include <wx/filedlg.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <filesystem>
#include <fstream>

#include "CTarvikApp.h"
#include "RQCommandIds.h"
#include "RQCreateForm4Dlg.h"
#include "RQGuiHarness.h"
#include "RQHyperLink.h"
#include "RQPageView.h"
#include "RQRecentReports.h"
#include "RQRecoveryKeeper.h"
#include "RQSimulatedUser.h"
#include "RQStartDialog.h"
#include "ShellFixture.h"

namespace fs = std::filesystem;
namespace Id = RQCommandId;
using RQGuiHarness::PumpUntil;

namespace {

constexpr const char* kName = "7701234567_2017_03.xml";
constexpr const char* kQuestion = "Сохранить изменения в отчете?";

std::string Utf8(const wxString& text) {
    return text.utf8_string();
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

wxTextCtrl* Edit(wxDialog& dialog, int id) {
    return dynamic_cast<wxTextCtrl*>(dialog.FindWindow(id));
}

}  // namespace

class MannersTest : public ShellTest {
protected:
    // The example report as a file of the test in the folder (made when
    // missing), its registration number replaced when one is given.
    std::string Report(const std::string& folder, const std::string& regNum = {}) {
        const fs::path dir = fs::path(temp_) / folder;
        fs::create_directories(dir);
        std::string text = ReadFile(Example(kName));
        if (!regNum.empty()) text = Replace(text, "7701234567", regNum);
        const std::string path = (dir / kName).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    bool Open(const std::string& path) {
        return view_->OpenReportFile(wxString::FromUTF8(path)) && view_->WaitForPages();
    }
    std::string Title() const { return Utf8(frame_->GetTitle()); }
    std::string Status() const { return Utf8(frame_->GetStatusBar()->GetStatusText()); }
    // Types the text over the cell of the slot's page as the user does:
    // a click, the keys, Tab.
    void TypeInto(RQPageSlot slot, const std::string& cell, const std::string& text) {
        view_->Notebook()->SetSelection(view_->FindTab(slot));
        frame_->Raise();
        Settle();
        RQSimulatedUser user(view_->Page(slot));
        ASSERT_TRUE(user.Click(cell)) << cell;
        view_->Page(slot)->RunScript("document.activeElement.select(); 1", nullptr);
        user.Type(text);
        ASSERT_TRUE(user.LeaveWithTab(cell)) << cell;
        ASSERT_EQ(user.Value(cell), text) << cell;
    }
    // The labels and help strings of the recent files in the report menu,
    // and whether they all stand above "Выход".
    struct MenuFiles {
        std::vector<std::string> labels;
        std::vector<std::string> helps;
        bool aboveExit = true;
    };
    MenuFiles RecentInMenu() const {
        MenuFiles files;
        wxMenu* menu = frame_->ReportMenu();
        size_t exit = 0;
        menu->FindChildItem(Id::ToWx(Id::Exit), &exit);
        for (int id = wxID_FILE1; id <= wxID_FILE9; ++id) {
            size_t at = 0;
            wxMenuItem* item = menu->FindChildItem(id, &at);
            if (!item) break;
            files.labels.push_back(Utf8(item->GetItemLabelText()));
            files.helps.push_back(Utf8(item->GetHelp()));
            files.aboveExit = files.aboveExit && at < exit;
        }
        return files;
    }
};

// The title before and after a change, after "Сохранить" (no dialog: the
// report's own file) and after "Сохранить как…" (the dialog, the name
// proposed; the title and the recent files follow the new name).
TEST_F(MannersTest, TheTitleNamesTheReportAndSaysItIsChangedUntilSaved) {
    EXPECT_EQ(Title(), "Tarvik");
    const std::string path = Report("a");
    ASSERT_TRUE(Open(path));
    EXPECT_EQ(Title(), std::string(kName) + " — Tarvik");

    ASSERT_NO_FATAL_FAILURE(TypeInto(SlotTable8_9, "T6R3C1", "12"));
    // The change shows within a pass of the recovery copy.
    ASSERT_TRUE(PumpUntil([&] { return Title() == std::string("*") + kName + " — Tarvik"; },
                          10 * CTarvikView::RecoveryPeriodMs))
        << Title() << (view_->IsModified() ? " modified" : " unchanged")
        << (view_->IsBusy() ? " busy" : "") << (view_->PagesReady() ? "" : " loading");

    {
        RQDialogScript script;  // no file dialog
        EXPECT_TRUE(frame_->RunCommand(Id::SaveReport));
        EXPECT_TRUE(script.ProposedNames().empty());
    }
    EXPECT_EQ(Title(), std::string(kName) + " — Tarvik");
    EXPECT_EQ(Status(), "Отчет сохранен: " + path);
    RQTarvikDocument saved;
    ASSERT_EQ(saved.LoadXML(RQTarvikDocument::XML_EXTENDED, path.c_str()), 0);
    EXPECT_EQ(saved.GetForm4Struct()->Chapter2.Table8.T6R3C1, 12);

    const std::string other = TempPath("copy.xml");
    {
        RQDialogScript script;
        script.File(other);
        EXPECT_TRUE(frame_->RunCommand(Id::SaveReportAs));
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.ProposedNames(), std::vector<std::string>{kName});
    }
    EXPECT_EQ(Title(), "copy.xml — Tarvik");
    EXPECT_EQ(Utf8(view_->FilePath()), other);
    EXPECT_EQ(Utf8(settings_->RecentPaths().at(0)), other);
    EXPECT_TRUE(fs::exists(other));
    // "Сохранить" now goes to the new file.
    ASSERT_TRUE(view_->Page(SlotTitle)->SetText("CEO", "Sidorov"));
    {
        RQDialogScript script;
        EXPECT_TRUE(frame_->RunCommand(Id::SaveReport));
        EXPECT_TRUE(script.ProposedNames().empty());
    }
    ASSERT_EQ(saved.LoadXML(RQTarvikDocument::XML_EXTENDED, other.c_str()), 0);
    EXPECT_EQ(saved.GetForm4Struct()->TitleList.CEO, "Sidorov");
    ASSERT_EQ(saved.LoadXML(RQTarvikDocument::XML_EXTENDED, path.c_str()), 0);
    EXPECT_NE(saved.GetForm4Struct()->TitleList.CEO, "Sidorov");
}

TEST_F(MannersTest, ANewReportIsCalledSoUntilItsFirstSaveWhichAsksForTheName) {
    {
        RQDialogScript script;
        script.Dialog<RQCreateForm4Dlg>([](RQCreateForm4Dlg& dialog) {
            dialog.TransferDataToWindow();
            Edit(dialog, RQCreateForm4Dlg::ID_CEO)->ChangeValue("Ivanov");
            Edit(dialog, RQCreateForm4Dlg::ID_WORKERS)->ChangeValue("10");
            return dialog.TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
        });
        EXPECT_TRUE(frame_->RunCommand(Id::CreateReport));
        EXPECT_TRUE(script.Done());
    }
    EXPECT_EQ(Title(), "Новый отчет — Tarvik");
    // The required fields of the title page are empty: refused, nothing
    // asked about a file.
    RQDialogScript script;
    script.MessageStarting("Невозможно сохранить файл");
    EXPECT_TRUE(frame_->RunCommand(Id::SaveReport));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(Title(), "Новый отчет — Tarvik");
}

TEST(RecentReportLabels, TellApartTheNamesThatTwoPathsShareByTheFewestFolders) {
    struct Case {
        std::vector<const char*> paths;
        std::vector<const char*> labels;
    };
    const Case cases[] = {
        {{"/r/a/x.xml", "/r/b/y.xml"}, {"x.xml", "y.xml"}},
        {{"/r/a/x.xml", "/r/b/x.xml", "/r/b/y.xml"}, {"x.xml — a", "x.xml — b", "y.xml"}},
        {{"/r/a/2017/x.xml", "/r/b/2017/x.xml"}, {"x.xml — a/2017", "x.xml — b/2017"}},
        {{"/a/x.xml", "/x.xml"}, {"x.xml — a", "x.xml — /"}},
        {{"/r/2017/x.xml", "/s/2017/x.xml", "/s/2018/x.xml"},
         {"x.xml — r/2017", "x.xml — s/2017", "x.xml — s/2018"}},
    };
    for (const Case& c : cases) {
        std::vector<wxString> paths(c.paths.begin(), c.paths.end());
        std::vector<std::string> labels;
        for (const wxString& label : RQRecentReports::Labels(paths)) labels.push_back(Utf8(label));
        EXPECT_EQ(labels, std::vector<std::string>(c.labels.begin(), c.labels.end())) << c.paths[0];
    }
    const wxString home = wxFileName::GetHomeDir();
    std::vector<wxString> paths = {home + "/x.xml", "/srv/x.xml"};
    EXPECT_EQ(Utf8(RQRecentReports::Labels(paths)[0]), "x.xml — ~");
}

// Two reports of the same name in two folders, and one whose file is gone:
// the menu tells the two apart above "Выход" (the full path as the help
// string); the start dialog lists all three (the gone one greyed, opening
// nothing) and opens the one chosen.
TEST_F(MannersTest, RecentReportsOfOneNameAreToldApartAndOpenFromTheStartDialog) {
    const std::string gone = TempPath("gone/" + std::string(kName));
    settings_->NoteReportFile(wxString::FromUTF8(gone));
    const std::string first = Report("2017/first");
    const std::string second = Report("2017/second", "7709876543");
    ASSERT_TRUE(Open(first));
    ASSERT_TRUE(Open(second));

    const MenuFiles menu = RecentInMenu();
    EXPECT_EQ(menu.labels, (std::vector<std::string>{std::string("1 ") + kName + " — second",
                                                     std::string("2 ") + kName + " — first",
                                                     std::string("3 ") + kName + " — gone"}));
    EXPECT_EQ(menu.helps, (std::vector<std::string>{second, first, gone}));
    EXPECT_TRUE(menu.aboveExit);

    // The next start of the program.
    NewFrame();
    EXPECT_EQ(RecentInMenu().labels.size(), 3u);
    RQDialogScript script;
    script.Dialog<RQStartDialog>([&](RQStartDialog& start) {
        wxListCtrl* list = start.RecentList();
        EXPECT_NE(list, nullptr);
        if (!list || list->GetItemCount() != 3) return int(RQStartResult::Leave);
        EXPECT_EQ(Utf8(list->GetItemText(0, 0)), std::string(kName) + " — second");
        EXPECT_EQ(Utf8(list->GetItemText(0, 1)), "1 квартал 2017");
        EXPECT_EQ(Utf8(list->GetItemText(1, 0)), std::string(kName) + " — first");
        EXPECT_EQ(Utf8(list->GetItemText(2, 1)), "файл не найден");
        EXPECT_EQ(list->GetItemTextColour(2), wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
        EXPECT_NE(list->GetItemTextColour(1), list->GetItemTextColour(2));
        EXPECT_FALSE(list->GetItemText(1, 2).empty());
        auto activate = [&](long row) {
            wxListEvent event(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
            event.SetEventObject(list);
            event.m_itemIndex = row;
            list->GetEventHandler()->ProcessEvent(event);
        };
        activate(2);
        EXPECT_TRUE(start.ChosenFile().empty());
        activate(1);
        EXPECT_EQ(Utf8(start.ChosenFile()), first);
        return start.GetReturnCode();
    });
    ASSERT_TRUE(CTarvikApp::StartUp(frame_, wxString()));
    EXPECT_TRUE(script.Done());
    ASSERT_TRUE(view_->WaitForPages());
    EXPECT_EQ(Utf8(view_->FilePath()), first);
    EXPECT_EQ(Title(), std::string(kName) + " — Tarvik");
    EXPECT_EQ(RecentInMenu().helps.at(0), first);
}

// Enter on a recent report in the shown dialog opens it, as the user
// presses it.
TEST_F(MannersTest, EnterOnARecentReportInTheStartDialogChoosesIt) {
    const std::string first = Report("one");
    const std::string second = Report("two");
    settings_->NoteReportFile(wxString::FromUTF8(first));
    settings_->NoteReportFile(wxString::FromUTF8(second));
    RQStartDialog start(frame_, settings_->RecentPaths());
    start.Show();
    wxListCtrl* list = start.RecentList();
    ASSERT_NE(list, nullptr);
    list->SetFocus();
    list->SetItemState(1, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    Settle(300);
    wxUIActionSimulator sim;
    sim.Char(WXK_RETURN);
    EXPECT_TRUE(PumpUntil([&] { return !start.ChosenFile().empty(); }, 5000));
    EXPECT_EQ(Utf8(start.ChosenFile()), first);
    EXPECT_EQ(start.GetReturnCode(), RQStartResult::OpenRecent);
    // The links stay as they were.
    for (int id : {RQStartDialog::IdCreate, RQStartDialog::IdOpen, RQStartDialog::IdLeave})
        EXPECT_NE(start.Link(id), nullptr) << id;
    start.Hide();
}

// The names typed in "Содержание формы" are kept for the organisation,
// not in the exchange file, and come back in a later run for a report of
// the same registration number, also one created from its file; another
// organisation does not get them.
TEST_F(MannersTest, TheChiefAccountantAndTheAuthorComeBackForTheOrganisation) {
    const std::string report = Report("a");
    const std::string another = Report("b", "7709876543");
    ASSERT_TRUE(Open(report));
    {
        RQDialogScript script;
        script.Dialog<RQCreateForm4Dlg>([](RQCreateForm4Dlg& dialog) {
            dialog.TransferDataToWindow();
            EXPECT_EQ(Edit(dialog, RQCreateForm4Dlg::ID_CFO)->GetValue(), "");
            Edit(dialog, RQCreateForm4Dlg::ID_CFO)->ChangeValue(wxString::FromUTF8("Бухова"));
            Edit(dialog, RQCreateForm4Dlg::ID_AUTHOR)->ChangeValue(wxString::FromUTF8("Делов"));
            return dialog.TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
        });
        EXPECT_TRUE(frame_->RunCommand(Id::EditRequisites));
        EXPECT_TRUE(script.Done());
    }
    const std::string saved = TempPath("saved.xml");
    {
        RQDialogScript script;
        script.File(saved);
        EXPECT_TRUE(frame_->RunCommand(Id::SaveReportAs));
    }
    RQTarvikDocument exchanged;
    ASSERT_EQ(exchanged.LoadXML(RQTarvikDocument::XML_EXTENDED, saved.c_str()), 0);
    EXPECT_EQ(exchanged.GetForm4Struct()->TitleList.CFO, "");
    EXPECT_EQ(exchanged.GetForm4Struct()->TitleList.AUTHOR, "");

    // A later run.
    NewFrame();
    auto shown = [&](const std::string& path, std::string& cfo, std::string& author) {
        ASSERT_TRUE(Open(path));
        RQDialogScript script;
        script.Dialog<RQCreateForm4Dlg>([&](RQCreateForm4Dlg& dialog) {
            dialog.TransferDataToWindow();
            cfo = Utf8(Edit(dialog, RQCreateForm4Dlg::ID_CFO)->GetValue());
            author = Utf8(Edit(dialog, RQCreateForm4Dlg::ID_AUTHOR)->GetValue());
            return wxID_CANCEL;
        });
        EXPECT_TRUE(frame_->RunCommand(Id::EditRequisites));
        EXPECT_TRUE(script.Done());
    };
    std::string cfo, author;
    shown(saved, cfo, author);
    EXPECT_EQ(cfo, "Бухова");
    EXPECT_EQ(author, "Делов");
    shown(another, cfo, author);
    EXPECT_EQ(cfo, "");
    EXPECT_EQ(author, "");

    // A new report whose requisites are loaded from a report of the
    // organisation.
    RQDialogScript script;
    script
        .Dialog<RQCreateForm4Dlg>([&](RQCreateForm4Dlg& dialog) {
            wxCommandEvent click(wxEVT_BUTTON, RQCreateForm4Dlg::ID_LOAD_FILE);
            dialog.FindWindow(RQCreateForm4Dlg::ID_LOAD_FILE)->ProcessWindowEvent(click);
            cfo = Utf8(Edit(dialog, RQCreateForm4Dlg::ID_CFO)->GetValue());
            author = Utf8(Edit(dialog, RQCreateForm4Dlg::ID_AUTHOR)->GetValue());
            return wxID_CANCEL;
        })
        .File(report);
    EXPECT_TRUE(frame_->RunCommand(Id::CreateReport));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(cfo, "Бухова");
    EXPECT_EQ(author, "Делов");
}

// "Создать" on a changed report, "Не сохранять", then "Отмена" in the
// requisites dialog: the report stays as it was, changed, with its
// recovery copy; nothing else is asked; closing still asks about it.
TEST_F(MannersTest, ACancelledCreateLeavesTheChangedReportAsItWas) {
    const std::string path = Report("a");
    ASSERT_TRUE(Open(path));
    ASSERT_TRUE(view_->Page(SlotTitle)->SetText("CEO", "Changed"));
    ASSERT_TRUE(PumpUntil([&] { return view_->Recovery().HasCopy() && Title()[0] == '*'; },
                          10 * CTarvikView::RecoveryPeriodMs));
    const std::string copy = view_->Recovery().CopyPath();
    {
        RQDialogScript script;
        script.Message(kQuestion, wxID_NO).Dialog<RQCreateForm4Dlg>([](RQCreateForm4Dlg&) {
            return wxID_CANCEL;
        });
        EXPECT_TRUE(frame_->RunCommand(Id::CreateReport));
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.Messages().size(), 1u);
    }
    EXPECT_EQ(view_->Notebook()->GetPageCount(), 6u);
    std::string ceo;
    view_->Page(SlotTitle)->GetValue("CEO", ceo);
    EXPECT_EQ(ceo, "Changed");
    EXPECT_EQ(Utf8(view_->FilePath()), path);
    EXPECT_TRUE(frame_->SaveFlag());
    EXPECT_EQ(view_->Recovery().CopyPath(), copy);
    EXPECT_TRUE(fs::exists(copy));
    EXPECT_TRUE(view_->IsModified());
    EXPECT_EQ(Title(), std::string("*") + kName + " — Tarvik");
    {
        RQDialogScript script;
        script.Message(kQuestion, wxID_CANCEL);
        frame_->Close();
        EXPECT_TRUE(script.Done());
    }
    EXPECT_TRUE(frame_->IsShown());
}
