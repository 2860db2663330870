// The reports of a folder grouped by organisation and period, and the texts
// of a line.
#include <algorithm>
#include <map>
#include <tuple>

#include "ReportFolder.h"

namespace tarvik::folder {

std::string StateText(const ReportEntry& entry) {
    // An unreadable entry shows only its reason. "Успешно" needs no errors, no warnings and the
    // tables checked.
    if (!entry.readable) return "не читается: " + entry.reason;
    if (entry.errors == 0 && entry.warnings == 0 && entry.tablesChecked) return "Успешно";
    std::string text = "ошибок " + std::to_string(entry.errors) + ", предупреждений " +
                       std::to_string(entry.warnings);
    if (!entry.tablesChecked) text += ", таблицы не проверены";
    return text;
}

int StateCode(const ReportEntry& entry) {
    // The checks run from worst to best, so errors together with warnings give 2. For example, 0
    // errors, 2 warnings and checked tables give 1, and unchecked tables alone give 2.
    if (!entry.readable) return 3;
    if (entry.errors > 0 || !entry.tablesChecked) return 2;
    return entry.warnings > 0 ? 1 : 0;
}

std::string PeriodText(int year, int quarter) {
    const std::string y = std::to_string(year);
    switch (quarter) {
        case 3:
            return "1 квартал " + y;
        case 6:
            return "полугодие " + y;
        case 9:
            return "9 месяцев " + y;
        case 12:
            return y + " год";
        // Any other quarter value is shown as it is: 5 gives "период 5, " followed by the year.
        default:
            return "период " + std::to_string(quarter) + ", " + y;
    }
}

namespace {

// entry(i): the entry of index i, of count entries.
template <class Entry>
FolderTable Group(std::size_t count, const Entry& entry) {
    // Indices in the result refer to positions in the caller's sequence, which lets both overloads
    // share this code.
    FolderTable table;
    // The organisation's key: its registration number, or its ИНН when the
    // report gives none ("#" keeps the two apart).
    std::map<std::string, std::vector<std::size_t>> byOrganisation;
    for (std::size_t i = 0; i < count; ++i) {
        const ReportEntry& e = entry(i);
        if (!e.readable) {
            table.unreadable.push_back(i);
            continue;
        }
        // The std::map orders organisations by this key string, so table.organisations comes out
        // in ascending key order.
        byOrganisation[e.regNum.empty() ? "#" + e.inn : e.regNum].push_back(i);
    }
    std::sort(table.unreadable.begin(), table.unreadable.end(),
              [&](std::size_t a, std::size_t b) { return entry(a).path < entry(b).path; });

    // Newest first: the later period, then the higher correction number,
    // then the later file.
    const auto newer = [&](std::size_t a, std::size_t b) {
        const ReportEntry& x = entry(a);
        const ReportEntry& y = entry(b);
        // The comparison takes y before x, so the sort is descending. The path breaks ties between
        // equal stamps so that the order is always the same. For example, of two reports of one
        // period, correction 1 comes before correction 0.
        return std::tie(y.year, y.quarter, y.correction, y.stamp.mtimeNs, y.path) <
               std::tie(x.year, x.quarter, x.correction, x.stamp.mtimeNs, x.path);
    };
    for (auto& [key, indices] : byOrganisation) {
        std::sort(indices.begin(), indices.end(), newer);
        FolderTable::Organisation organisation;
        // The organisation's number, ИНН and name are those of its newest report.
        const ReportEntry& newest = entry(indices.front());
        organisation.regNum = newest.regNum;
        organisation.inn = newest.inn;
        organisation.name = newest.name;
        for (const std::size_t i : indices) {
            const ReportEntry& e = entry(i);
            // The indices are sorted by period first, so the reports of one period are adjacent. A
            // new period starts only when the year or quarter changes, and the reports inside it
            // keep their newest-first order.
            if (organisation.periods.empty() || organisation.periods.back().year != e.year ||
                organisation.periods.back().quarter != e.quarter)
                organisation.periods.push_back({e.year, e.quarter, {}});
            organisation.periods.back().reports.push_back(i);
        }
        table.organisations.push_back(std::move(organisation));
    }
    return table;
}

}  // namespace

FolderTable GroupReports(const std::vector<ReportEntry>& entries) {
    return Group(entries.size(),
                 [&entries](std::size_t i) -> const ReportEntry& { return entries[i]; });
}

FolderTable GroupReports(const std::vector<const ReportEntry*>& entries) {
    return Group(entries.size(),
                 [&entries](std::size_t i) -> const ReportEntry& { return *entries[i]; });
}

}  // namespace tarvik::folder
