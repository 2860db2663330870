/*
 * Checks the requisites dialog's entries and moves them into a report record. Small helpers build
 * the year and quarter lists and test an e-mail address. ApplyRequisites runs its checks in a
 * fixed order over a working RQForm4, writing each value as it goes. CopyRequisites fills that
 * working record from a report. StoreRequisites writes it back, reallocating the SKE rows when
 * their count changed.
 */
#include "RQRequisites.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "NumberText.h"

namespace tarvik::requisites {

namespace {

// Plain ASCII ranges only, so any byte of a Cyrillic UTF-8 letter fails here.
bool IsLatinLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Only Latin letters, digits and the given other characters.
bool ConsistsOf(std::string_view part, std::string_view others) {
    // Tests each byte on its own; an empty part passes, because all_of over no elements is true.
    return std::all_of(part.begin(), part.end(), [others](char c) {
        return IsLatinLetterOrDigit(c) || others.find(c) != std::string_view::npos;
    });
}

// The verdict comes by value, so flags already set (cfoFromCeo, authorFromCeo) stay in the failed
// result the dialog receives.
RQRequisitesVerdict Failed(RQRequisitesVerdict verdict, const char* message) {
    verdict.accepted = false;
    verdict.message = message;
    return verdict;
}

}  // namespace

// Newest first: currentYear 2024 gives 2024, 2023, …, 2015.
std::vector<int> ReportYears(int currentYear) {
    std::vector<int> years;
    for (int i = 0; i < kYearCount; ++i) years.push_back(currentYear - i);
    return years;
}

std::string YearItemText(int year) {
    return numbers::IntText(year) + " год";
}

// Example: month 2 gives 3, the "Годовой" item. Any month outside 4..12, including an invalid one,
// also falls through to 3.
int QuarterIndexForMonth(int month) {
    if (month >= 4 && month <= 6) return 0;
    if (month >= 7 && month <= 9) return 1;
    if (month >= 10 && month <= 12) return 2;
    return 3;
}

// Example: 9 is at position 2 of kQuarterNums, so it gives 2.
int QuarterIndexForNum(int quartNum) {
    auto found = std::find(kQuarterNums.begin(), kQuarterNums.end(), quartNum);
    return found == kQuarterNums.end() ? -1 : static_cast<int>(found - kQuarterNums.begin());
}

std::string RemoveSpaces(std::string_view text) {
    std::string result;
    std::copy_if(text.begin(), text.end(), std::back_inserter(result),
                 [](char c) { return c != ' '; });
    return result;
}

bool IsValidEmail(std::string_view address) {
    const std::size_t at = address.find('@');
    const std::size_t lastDot = address.rfind('.');
    if (at == std::string_view::npos || lastDot == std::string_view::npos) return false;
    if (lastDot < at) return false;
    // A second "@" anywhere after the first one rejects the address.
    if (address.find('@', at + 1) != std::string_view::npos) return false;
    const char first = address.front();
    const char last = address.back();
    if (first == '.' || first == '@' || last == '.' || last == '@') return false;
    if (address.find("..") != std::string_view::npos) return false;
    // The last part can never hold a "." because it starts after the last dot, yet "." is also
    // left out of its allowed characters.
    return ConsistsOf(address.substr(0, at), "-_.|") &&
           ConsistsOf(address.substr(at + 1, lastDot - at - 1), "-_.|") &&
           ConsistsOf(address.substr(lastDot + 1), "-_|");
}

RQRequisitesVerdict ApplyRequisites(const RQRequisitesEntry& entry, RQForm4& working,
                                    int currentYear) {
    RQRequisitesVerdict verdict;
    RQForm4TitleList& title = working.TitleList;

    // Tests only whether the raw texts are empty; the numbers inside them are read further down.
    if (entry.ceo.empty() || entry.workers.empty() || entry.year.empty())
        return Failed(verdict, kFieldsMissing);

    title.CEO = entry.ceo;
    title.CFO = entry.cfo;
    title.AUTHOR = entry.author;
    // The manager's name fills an empty chief accountant or author field; the flag tells the
    // dialog to show that name in the edit.
    if (title.CFO.empty()) {
        title.CFO = entry.ceo;
        verdict.cfoFromCeo = true;
    }
    if (title.AUTHOR.empty()) {
        title.AUTHOR = entry.ceo;
        verdict.authorFromCeo = true;
    }

    title.EMAIL = RemoveSpaces(entry.email);
    // An empty address after the spaces are removed is allowed; only a non-empty one must pass
    // IsValidEmail.
    if (!title.EMAIL.empty() && !IsValidEmail(title.EMAIL)) return Failed(verdict, kBadEmail);

    title.T1R1C2 = numbers::ReadInt(entry.workers);
    title.T1R4C2 = numbers::ReadInt(entry.disabled);
    title.T1R6C2 = numbers::ReadInt(entry.harmful);
    // A negative result of reading the workers text counts as "not filled".
    if (title.T1R1C2 < 0) return Failed(verdict, kWorkersMissing);
    // In 64 bits: two counts near the int limit must not wrap into a pass.
    if (title.T1R1C2 < std::int64_t{title.T1R4C2} + title.T1R6C2)
        return Failed(verdict, kSumExceedsWorkers);
    // These single checks still matter after the sum check when one count is negative. Example:
    // workers 10, disabled −20, harmful 15 gives a sum of −5, which passes the sum check, but 15 >
    // 10 fails here as kHarmfulExceedWorkers.
    if (title.T1R1C2 < title.T1R4C2) return Failed(verdict, kDisabledExceedWorkers);
    if (title.T1R1C2 < title.T1R6C2) return Failed(verdict, kHarmfulExceedWorkers);

    // A negative count (only a paste can bring a "-" into the edit) is no
    // count either.
    working.SKECount = entry.ske ? numbers::ReadInt(entry.skeCount) : 0;
    if (entry.ske && working.SKECount <= 0) return Failed(verdict, kSkeCountMissing);

    title.YEAR_NUM = numbers::ReadInt(entry.year);
    // The year must lie in 1901..currentYear, and the quarter must be a valid index into
    // kQuarterNums (0..3).
    if (title.YEAR_NUM <= 1900 || title.YEAR_NUM > currentYear || entry.quarter < 0 ||
        entry.quarter >= static_cast<int>(kQuarterNums.size()))
        return Failed(verdict, kBadPeriod);

    // Example: quarter index 1 ("Полугодие") stores QUART_NUM 6.
    title.QUART_NUM = kQuarterNums[static_cast<std::size_t>(entry.quarter)];
    title.LIKV = entry.liquidation ? 1 : 0;
    verdict.accepted = true;
    return verdict;
}

// Copies only the title list and the count; the working record's SKE rows are not touched.
void CopyRequisites(const RQForm4& source, RQForm4& working) {
    working.TitleList.Set(&source.TitleList);
    working.SKECount = source.SKECount;
}

// The old rows are moved aside before AllocTableSKE so that a failed allocation can put back both
// the count and the rows.
bool StoreRequisites(const RQForm4& working, RQForm4& target) {
    if (working.SKECount != target.SKECount) {
        const int oldCount = target.SKECount;
        std::unique_ptr<RQForm4TableSKE[]> oldRows = std::move(target.SKERows);
        target.SKECount = working.SKECount;
        if (!target.AllocTableSKE()) {
            target.SKECount = oldCount;
            target.SKERows = std::move(oldRows);
            return false;
        }
        // Example: old 5 rows and new 3 moves rows 0..2. Old 2 and new 4 moves two rows and leaves
        // rows 2..3 as AllocTableSKE made them. With no old rows, nothing is moved.
        const int kept = oldRows ? std::min(oldCount, target.SKECount) : 0;
        for (int i = 0; i < kept; ++i) target.SKERows[i] = std::move(oldRows[i]);
    }
    // The title list is copied only after the rows succeed, so a failed allocation leaves the
    // title untouched as well.
    target.TitleList.Set(&working.TitleList);
    return true;
}

}  // namespace tarvik::requisites
