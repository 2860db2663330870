// RQCorrection: the open report compared with another, cell by cell: the
// correction ("уточненный расчет") with the filed report it was made from,
// or any report with one the user chose. The view owns one; it keeps the
// other report, lists the changes in "Изменения" beside the findings and
// marks each changed cell on its page (RQCellBatch::SetCellChanged).
//
// The commands:
// - "Создать уточненный расчет…": from the open report, or from a file
//   chosen when none is open; the correction number asked
//   (RQCorrectionNumberDlg), the correction shown as a changed report
//   without a file of its own. The filed report's file is never replaced
//   unasked: "Сохранить" proposes a name beside it that does not collide
//   (ProposedReportFileName), and saving over it asks first.
// - "Сравнить с отчетом…": a file chosen to compare the open report with;
//   reports of different organisations or periods are compared when the
//   user says so.
//
// The page "Перечень изменений" ends the check protocol (WithChangeList),
// the preview of the form and, when the user says so, its PDF
// (ChangeListPage, AskChangeListInPdf).
//
// The list and the marks follow the report: after each check and save
// (AfterCheck) and when the pages were collected after a cell was left
// (Compare). A report shown anew (opened, created) ends the comparison
// (Forget).
#pragma once

#include <wx/string.h>

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "RQChangeListPage.h"
#include "RQFileChooser.h"
#include "RQPageFactory.h"
#include "TarvikDocument.h"
#include "TarvikReportChanges.h"

class CTarvikView;
class RQChangesPane;
class RQSettings;
class wxDataViewEvent;
class wxNotebook;
class wxWindow;

class RQCorrection {
public:
    // Adds the page "Изменения" to the notebook of the findings.
    RQCorrection(CTarvikView& view, wxNotebook* lists);
    ~RQCorrection();
    RQCorrection(const RQCorrection&) = delete;
    RQCorrection& operator=(const RQCorrection&) = delete;

    RQChangesPane* Pane() const { return pane_; }

    // --- Commands
    // From the open report, or a file chosen; from the file given, when
    // one is, without asking which.
    void OnCreateCorrection(const wxString& fromFile = wxString());
    void OnCompareWithReport();
    // "Сверить с предыдущим отчетом…": the previous quarter's report file
    // chosen; from then on each check of this report adds the warnings of
    // CheckAgainstPrevious to the findings, naming that file.
    void OnCheckWithPrevious();

    // After a correction was saved by the user's command: the same
    // organisation's later reports of the year (beside the correction, beside
    // the filed report, among the recent reports) are offered their
    // corrections, which follow from this one; each with its changes, all
    // made before any is written, written only when the user says so. Once
    // a correction.
    void OfferLaterQuarters();

    // --- What the view tells
    // Another report is shown: nothing compared any more.
    void Forget();
    // The report was checked (and maybe saved); the list and the marks
    // follow the pages, the warnings against the previous quarter's report
    // join the findings. quiet: no message was shown (the findings tab is
    // not brought forward).
    void AfterCheck(bool quiet);
    // The pages were collected into shown: the list and the marks follow
    // when the changes differ from those listed.
    void Compare(const RQForm4& shown);
    // "Сохранить" of a correction: the name proposed beside the filed
    // report, in its folder.
    void PrepareSave(RQFileRequest& request, const RQForm4TitleList& title) const;
    // Saving onto the filed report's file: asked first (Write or Cancel /
    // ChooseAnother); nothing for any other file.
    std::optional<RQFileChooser::Verdict> ConfirmSaveOver(const wxString& path);
    // The check protocol's page with "Перечень изменений" at its end while
    // the report is compared with another; as it is otherwise.
    std::string WithChangeList(std::string protocol) const;
    // The page "Перечень изменений" of report (the pages collected and
    // calculated) for the preview and the PDF of its print form; none while
    // the open report is compared with nothing.
    std::optional<RQChangeListPage> ChangeListPage(const RQForm4& report) const;
    // Before the PDF of a compared report's form: whether to add the page
    // of its count changes (Да/Нет), the last answer the default and
    // remembered; none when the user cancelled.
    static std::optional<bool> AskChangeListInPdf(wxWindow* parent, RQSettings& settings,
                                                  size_t count);

    // --- State
    // Whether the open report is compared with another.
    bool Active() const { return original_ != nullptr; }
    // Whether it is a correction of the filed report it was made from.
    bool IsCorrection() const { return Active() && correction_; }
    // The report compared with (null: none) and its file (may be empty).
    const RQForm4* Original() const;
    const wxString& OriginalPath() const { return originalPath_; }
    const std::vector<RQReportChange>& Changes() const;
    // Takes the user to the cell of the change in the row of the list.
    void FollowChange(int row);

private:
    // The report for a correction: the open one as the pages show it, or a
    // file chosen. False when cancelled or it could not be had (told).
    bool ChooseFiled(RQTarvikDocument& filed, wxString& path, const wxString& given);
    // A report file read and calculated; false (the user told) when it
    // does not load.
    bool LoadReport(const wxString& path, RQTarvikDocument& report);
    // The pages collected into a copy and compared; false when a page did
    // not answer.
    bool CompareShown();
    // The warnings of the report against previous_ added to its findings.
    void AddPreviousFindings();
    void Show(std::vector<RQReportChange> changes, bool remark);
    // Puts the marks of the changes on the pages, clearing the others.
    void MarkPages();
    void ClearMarks();
    void OnActivated(wxDataViewEvent& event);
    // FollowChange as the user asks for it: after a recovery pass under
    // way, refused while busy.
    void RequestFollow(int row);
    void BringForward();
    wxString SummaryText() const;
    // The report compared with as the change list names it: "«file.xml»",
    // empty without a file.
    std::string ComparedWithName() const;

    CTarvikView& view_;
    wxNotebook* lists_ = nullptr;
    RQChangesPane* pane_ = nullptr;
    std::unique_ptr<RQTarvikDocument> original_;
    // The previous quarter's report the checks compare with, and its file.
    std::unique_ptr<RQTarvikDocument> previous_;
    wxString previousPath_;
    // How many warnings the last check had against it.
    size_t previousWarnings_ = 0;
    // Whether the later quarters were offered for this correction.
    bool laterOffered_ = false;
    wxString originalPath_;
    bool correction_ = false;
    // The cells marked on each page.
    std::array<std::set<std::string>, SlotCount> marked_;
};
