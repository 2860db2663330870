/*
 * Turns a list of shared report entries into the tree a wxDataViewCtrl asks for. SetReports groups
 * the entries once and prepares case-folded filter texts. Rebuild then makes Node lines for the
 * filter in a deque whose element addresses serve as the control's item ids. Every query
 * (GetValue, GetParent, GetChildren, Compare, Entry, ItemOf) turns an item back into its Node and
 * reads the entry or organisation by index. SetReports must run before Rebuild, which reads the
 * grouped table and the filter texts, and after each Rebuild the items handed out earlier point at
 * destroyed nodes.
 */
#include "RQFolderModel.h"

#include <glib.h>
#include <wx/datetime.h>
#include <wx/filename.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace fs = tarvik::folder;

namespace {

// Converts the UTF-8 text of the entries to wxString for every text cell.
wxString U(const std::string& text) {
    return wxString::FromUTF8(text);
}

// The text as the filter and the sorting compare it: case folded by GLib,
// not by the process's locale (which may know no Cyrillic letters).
std::string Folded(const std::string& text) {
    // A null result from GLib gives an empty string; the GLib buffer is freed once it is copied.
    gchar* folded = g_utf8_casefold(text.data(), gssize(text.size()));
    std::string result = folded ? folded : "";
    g_free(folded);
    return result;
}

wxString FileDate(const fs::ReportEntry& entry) {
    // mtimeNs is in nanoseconds, so dividing by 10^9 gives whole seconds, e.g. 1500000000123456789
    // gives 1500000000. A stamp of zero or below shows an empty cell instead of a date.
    const time_t seconds = time_t(entry.stamp.mtimeNs / 1000000000);
    return seconds > 0 ? wxDateTime(seconds).Format("%d.%m.%Y %H:%M") : wxString();
}

wxString FileName(const fs::ReportEntry& entry) {
    // Only the last component of the path is kept.
    return wxFileName(U(entry.path)).GetFullName();
}

}  // namespace

void RQFolderModel::SetReports(std::vector<Report> reports) {
    // The keys of indexOf_ are views of the paths held by the old entries, so they are dropped
    // before reports_ lets those entries go.
    indexOf_.clear();
    reports_ = std::move(reports);
    std::vector<const fs::ReportEntry*> entries;
    entries.reserve(reports_.size());
    // GroupReports gets the pointers in the order of reports_, and the indices in the table it
    // returns are read with At, i.e. as indices into reports_.
    for (const Report& report : reports_) entries.push_back(report.get());
    table_ = fs::GroupReports(entries);

    // The texts of a period or a state made once each: the thousands of
    // readable reports have a few dozen of them. Text 0 is the empty one,
    // so 0 in the maps marks a text not made yet.
    folded_ = FilterTexts();
    folded_.period.resize(reports_.size());
    folded_.state.resize(reports_.size());
    // Appends a folded text and returns its index in folded_.texts.
    const auto add = [this](const std::string& text) {
        folded_.texts.push_back(Folded(text));
        return std::uint32_t(folded_.texts.size() - 1);
    };
    std::map<std::pair<int, int>, std::uint32_t> periods;
    std::map<std::tuple<int, int, bool>, std::uint32_t> states;
    indexOf_.reserve(reports_.size());
    // Called first, so the empty text gets index 0, the "not made yet" mark in periods and states.
    const std::uint32_t none = add(std::string());
    for (std::size_t i = 0; i < reports_.size(); ++i) {
        const fs::ReportEntry& entry = At(i);
        indexOf_.emplace(entry.path, i);
        // An unreadable entry has no period; its state text also carries its path, so the filter
        // can find a broken file by its name.
        if (!entry.readable) {
            folded_.period[i] = none;
            folded_.state[i] = add(entry.path + " " + fs::StateText(entry));
            continue;
        }
        // try_emplace leaves an existing index untouched, while a new key gets 0 and only then is
        // its text folded and stored. E.g. fifty entries of one year and quarter share one stored
        // period text.
        auto period = periods.try_emplace({entry.year, entry.quarter}, 0).first;
        if (period->second == 0) period->second = add(fs::PeriodText(entry.year, entry.quarter));
        folded_.period[i] = period->second;
        auto state =
            states.try_emplace({entry.errors, entry.warnings, entry.tablesChecked}, 0).first;
        if (state->second == 0) state->second = add(fs::StateText(entry));
        folded_.state[i] = state->second;
    }
    // One text per organisation, in the order of table_.organisations, with name, registration
    // number and INN joined by spaces, so a filter can match any of them.
    for (const fs::FolderTable::Organisation& org : table_.organisations)
        folded_.organisations.push_back(Folded(org.name + " " + org.regNum + " " + org.inn));
}

RQFolderModel::Node* RQFolderModel::Add(Kind kind, Node* parent, std::size_t index) {
    // A deque keeps earlier elements in place as it grows, so pointers held by parents, top_ and
    // the control stay valid until nodes_ is cleared.
    Node& node = nodes_.emplace_back();
    node.kind = kind;
    node.parent = parent;
    node.index = index;
    (parent ? parent->children : top_).push_back(&node);
    // Only report lines are recorded in lineOf_, under their entry index, and counted.
    // Organisation and group lines carry no entry index.
    if (kind != Kind::Organisation && kind != Kind::Unreadable) {
        lineOf_[index] = &node;
        ++reportLines_;
    }
    return &node;
}

void RQFolderModel::Rebuild(const wxString& filter) {
    // Clearing the nodes makes every item given out earlier dangle; Cleared at the end tells the
    // control to drop them and ask again.
    nodes_.clear();
    top_.clear();
    // Every entry starts as not shown; Add fills in the ones that get a line.
    lineOf_.assign(reports_.size(), nullptr);
    reportLines_ = 0;
    // The filter is folded the same way as the stored texts, so matching is a plain substring
    // search on UTF-8 bytes; an empty filter matches everything.
    const std::string wanted = Folded(filter.utf8_string());
    const auto matches = [&wanted](const std::string& text) {
        return wanted.empty() || text.find(wanted) != std::string::npos;
    };
    for (std::size_t o = 0; o < table_.organisations.size(); ++o) {
        const bool orgMatches = matches(folded_.organisations[o]);
        Node* orgNode = nullptr;
        for (const fs::FolderTable::Period& period : table_.organisations[o].periods) {
            // The first report of a period is the one its line shows; the others are listed under
            // it as older corrections.
            const std::size_t newest = period.reports.front();
            // A matching organisation shows all its periods; otherwise a period stays only when
            // the period or state text of its first report matches. E.g. a filter that matches the
            // state of one period out of three gives one organisation line, one period line and
            // that period's older corrections.
            if (!orgMatches && !matches(folded_.texts[folded_.period[newest]]) &&
                !matches(folded_.texts[folded_.state[newest]]))
                continue;
            // The organisation line is made only once one of its periods survives, so an
            // organisation with nothing shown has no line.
            if (!orgNode) orgNode = Add(Kind::Organisation, nullptr, o);
            Node* line = Add(Kind::Period, orgNode, newest);
            for (std::size_t k = 1; k < period.reports.size(); ++k)
                Add(Kind::Older, line, period.reports[k]);
        }
    }
    Node* group = nullptr;
    // Broken files are matched on their state text, which holds the path. The group line is made
    // on the first match and, being added last to top_, comes after the organisations.
    for (std::size_t index : table_.unreadable) {
        if (!matches(folded_.texts[folded_.state[index]])) continue;
        if (!group) group = Add(Kind::Unreadable, nullptr, 0);
        Add(Kind::Broken, group, index);
    }
    Cleared();
}

const fs::ReportEntry* RQFolderModel::Entry(const wxDataViewItem& item) const {
    const Node* node = NodeOf(item);
    if (!node || node->kind == Kind::Organisation || node->kind == Kind::Unreadable) return nullptr;
    return &At(node->index);
}

void RQFolderModel::CollectPaths(const wxDataViewItem& item,
                                 std::vector<std::string>& paths) const {
    // Recurses through the children, so an organisation yields the path of every period and older
    // correction under it, and the group yields every broken file; a line's own path comes before
    // those under it.
    if (const fs::ReportEntry* entry = Entry(item)) paths.push_back(entry->path);
    if (const Node* node = NodeOf(item))
        for (Node* child : node->children) CollectPaths(wxDataViewItem(child), paths);
}

wxDataViewItem RQFolderModel::ItemOf(const std::string& path) const {
    const auto found = indexOf_.find(path);
    // An unknown path, or a known one whose report the filter hid, gives the null item.
    return wxDataViewItem(found == indexOf_.end() ? nullptr : lineOf_[found->second]);
}

std::vector<wxDataViewItem> RQFolderModel::TopLines() const {
    std::vector<wxDataViewItem> items;
    items.reserve(top_.size());
    for (Node* node : top_) items.emplace_back(node);
    return items;
}

wxString RQFolderModel::Text(const Node& node, unsigned column) const {
    if (node.kind == Kind::Unreadable) return column == ColWhat ? U("Не читаются") : wxString();
    if (node.kind == Kind::Organisation) {
        const fs::FolderTable::Organisation& org = table_.organisations[node.index];
        switch (column) {
            case ColWhat:
                return U(org.name.empty() ? org.regNum : org.name);
            case ColRegNum:
                return U(org.regNum);
            case ColInn:
                return U(org.inn);
            default:
                return wxString();
        }
    }
    // Every other kind is a report line, whose index is an entry index.
    const fs::ReportEntry& entry = At(node.index);
    switch (column) {
        case ColWhat:
            if (node.kind == Kind::Period) return U(fs::PeriodText(entry.year, entry.quarter));
            // An older correction shows a fixed label, a broken file its file name.
            return node.kind == Kind::Older ? U("корректировка ранее") : FileName(entry);
        case ColRegNum:
            return U(entry.regNum);
        case ColInn:
            return U(entry.inn);
        case ColCorrection:
            return wxString::Format("%d", entry.correction);
        case ColState:
            return U(fs::StateText(entry));
        case ColDate:
            return FileDate(entry);
        case ColFile:
            return FileName(entry);
        default:
            return wxString();
    }
}

void RQFolderModel::GetValue(wxVariant& value, const wxDataViewItem& item, unsigned column) const {
    const Node* node = NodeOf(item);
    // A null item gives an empty string.
    value = node ? Text(*node, column) : wxString();
}

wxDataViewItem RQFolderModel::GetParent(const wxDataViewItem& item) const {
    const Node* node = NodeOf(item);
    return wxDataViewItem(node ? node->parent : nullptr);
}

bool RQFolderModel::IsContainer(const wxDataViewItem& item) const {
    const Node* node = NodeOf(item);
    // The null item is the invisible root and is always a container. A line is one only when it
    // has children, so a period without older corrections gets no expander.
    return !node || !node->children.empty();
}

unsigned RQFolderModel::GetChildren(const wxDataViewItem& item,
                                    wxDataViewItemArray& children) const {
    const Node* node = NodeOf(item);
    // The null item asks for the top lines.
    const std::vector<Node*>& lines = node ? node->children : top_;
    children.reserve(children.size() + lines.size());
    for (Node* line : lines) children.Add(wxDataViewItem(line));
    return unsigned(lines.size());
}

int RQFolderModel::Compare(const wxDataViewItem& first, const wxDataViewItem& second,
                           unsigned column, bool ascending) const {
    const Node* a = NodeOf(first);
    const Node* b = NodeOf(second);
    // Null or identical items compare equal.
    if (!a || !b || a == b) return 0;
    // "Не читаются" stays under the organisations whichever way they go.
    if ((a->kind == Kind::Unreadable) != (b->kind == Kind::Unreadable))
        return a->kind == Kind::Unreadable ? 1 : -1;
    int order = 0;
    const bool reports = a->kind != Kind::Organisation && b->kind != Kind::Organisation;
    // Report lines compare by value under ColWhat, ColCorrection and ColDate. Organisations, and
    // every other column, compare by folded text.
    if (reports && (column == ColWhat || column == ColCorrection || column == ColDate)) {
        // Periods, correction numbers and dates by value, not as text.
        const fs::ReportEntry& x = At(a->index);
        const fs::ReportEntry& y = At(b->index);
        const auto key = [column](const fs::ReportEntry& e) {
            // All three branches return pairs of int64 so the lambda has one return type; e.g.
            // year 2017 quarter 4 sorts before 2018 quarter 1.
            if (column == ColWhat) return std::tuple(std::int64_t(e.year), std::int64_t(e.quarter));
            if (column == ColCorrection)
                return std::tuple(std::int64_t(e.correction), std::int64_t(0));
            return std::tuple(e.stamp.mtimeNs, std::int64_t(0));
        };
        order = key(x) < key(y) ? -1 : key(y) < key(x) ? 1 : 0;
    } else {
        // Byte order of the folded UTF-8, brought to -1, 0 or 1.
        order =
            Folded(Text(*a, column).utf8_string()).compare(Folded(Text(*b, column).utf8_string()));
        order = order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    if (order == 0) order = a->index < b->index ? -1 : 1;  // a stable order for equal keys
    // Descending order only flips the sign, the tie-break by index included.
    return ascending ? order : -order;
}
