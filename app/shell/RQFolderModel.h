// RQFolderModel: the lines of "Отчеты в папке…" as the list asks for them.
// The reports are grouped once when they change (GroupReports); the filter
// only picks which of those groups are lines, so that typing never makes
// thousands of the control's items: the control is told once that all its
// lines changed and asks for the few it shows.
//
// The tree: an organisation (its name, рег. номер, ИНН), under it one line
// per period with the newest correction, under that the older corrections
// of the period; at the end "Не читаются" with the files that cannot be
// read.
#pragma once

#include <wx/dataview.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ReportFolder.h"

class RQFolderModel : public wxDataViewModel {
public:
    enum Column {
        ColWhat,
        ColRegNum,
        ColInn,
        ColCorrection,
        ColState,
        ColDate,
        ColFile,
        ColumnCount
    };

    using Report = std::shared_ptr<const tarvik::folder::ReportEntry>;
    // The reports known (shared with their owner, who replaces rather than
    // changes one); grouped here, shown by Rebuild.
    void SetReports(std::vector<Report> reports);
    // The lines made anew for the filter (matched in any letter case, the
    // same whatever the process's locale, against the organisation, its
    // numbers, the period and the state) and the control told. The items
    // given before are gone.
    void Rebuild(const wxString& filter);

    // The report on a line; null for an organisation's line and the group
    // of files that cannot be read.
    const tarvik::folder::ReportEntry* Entry(const wxDataViewItem& item) const;
    // The paths of the reports on a line and the lines under it.
    void CollectPaths(const wxDataViewItem& item, std::vector<std::string>& paths) const;
    // The line of a report among those shown; invalid when it is not shown.
    wxDataViewItem ItemOf(const std::string& path) const;
    // The lines at the top: the organisations and "Не читаются".
    std::vector<wxDataViewItem> TopLines() const;
    // The lines of reports shown: periods, older corrections, broken files.
    std::size_t ReportLines() const { return reportLines_; }

    unsigned GetColumnCount() const override { return ColumnCount; }
    wxString GetColumnType(unsigned) const override { return "string"; }
    void GetValue(wxVariant& value, const wxDataViewItem& item, unsigned column) const override;
    bool SetValue(const wxVariant&, const wxDataViewItem&, unsigned) override { return false; }
    wxDataViewItem GetParent(const wxDataViewItem& item) const override;
    bool IsContainer(const wxDataViewItem& item) const override;
    bool HasContainerColumns(const wxDataViewItem&) const override { return true; }
    unsigned GetChildren(const wxDataViewItem& item, wxDataViewItemArray& children) const override;
    int Compare(const wxDataViewItem& first, const wxDataViewItem& second, unsigned column,
                bool ascending) const override;

private:
    enum class Kind { Organisation, Period, Older, Unreadable, Broken };
    struct Node {
        Kind kind;
        Node* parent = nullptr;
        std::size_t index = 0;  // of the organisation, or of the report's entry
        std::vector<Node*> children;
    };
    // What the filter looks at, case folded (UTF-8), made once per
    // grouping; the many lines share the few texts of periods and states.
    struct FilterTexts {
        std::vector<std::string> organisations;  // name, рег. номер, ИНН
        std::vector<std::string> texts;
        std::vector<std::uint32_t> period;  // per entry: its period's text
        std::vector<std::uint32_t> state;   // per entry: its state's (the path too when broken)
    };

    Node* NodeOf(const wxDataViewItem& item) const { return static_cast<Node*>(item.GetID()); }
    Node* Add(Kind kind, Node* parent, std::size_t index);
    wxString Text(const Node& node, unsigned column) const;

    const tarvik::folder::ReportEntry& At(std::size_t index) const { return *reports_[index]; }

    std::vector<Report> reports_;
    tarvik::folder::FolderTable table_;
    FilterTexts folded_;
    std::deque<Node> nodes_;  // stable addresses: the items are pointers to them
    std::vector<Node*> top_;
    // The line of each entry (null: not shown) and the entry of each path.
    std::vector<Node*> lineOf_;
    std::unordered_map<std::string_view, std::size_t> indexOf_;
    std::size_t reportLines_ = 0;
};
