// The correction of a later report of the year made from the corrected
// quarter before it (TarvikCorrection.h).
#include <new>
#include <type_traits>
#include <utility>

#include "CheckSupport.h"
#include "RowMatch.h"
#include "TarvikCorrection.h"
#include "TarvikNextQuarter.h"
#include "YearFields.h"

using namespace tarvik::year;

namespace {

// Prefix of every reason this file gives for not making the correction, whether the periods or
// organisation are refused or an allocation fails.
constexpr const char* kNotMade = "Уточненный расчет не создан: ";

// The SKE rows' values counted from the start of the year without months.
inline constexpr Fields<RQForm4TableSKE, double> kSkeYearToDate = {
    {"NC", &RQForm4TableSKE::NC},
    {"RECKON", &RQForm4TableSKE::RECKON},
};

using tarvik::check::Kopecks;

// to := later + (corrected - filed), field by field: this report's own
// part stays, what the correction changed is added.
template <class R, class T>
void Move(Fields<R, T> fields, R& to, const R& later, const R& corrected, const R& filed) {
    for (const auto& field : fields) {
        // Each field gets the later report's own value plus the change the correction made to the
        // earlier quarter: later 500, corrected 120 and filed 100 give 520. Only double fields go
        // through Kopecks; the if constexpr keeps the int counts exact.
        const T moved = later.*field.second + (corrected.*field.second - filed.*field.second);
        if constexpr (std::is_same_v<T, double>)
            to.*field.second = Kopecks(moved);
        else
            to.*field.second = moved;
    }
}

// The row of rows at index, or an empty one for -1.
template <class R>
const R& RowAt(const R* rows, int index) {
    // One default-constructed row is shared by every call for this R and returned as const, so a
    // row without a counterpart reads the same values each time.
    static const R none;
    return index >= 0 ? rows[index] : none;
}

template <class R>
int Count(const std::unique_ptr<R[]>& rows, int count) {
    // A count whose row array was never allocated is read as no rows, so a null array is treated
    // as empty.
    return rows ? count : 0;
}

// The later report's rows, then the rows of the corrected quarter it
// lacks, their months empty. paired[i]: the corrected quarter's row of
// the result's row i, or -1.
template <class R, class EmptyMonths>
std::vector<R> JoinRows(const R* later, int laterCount, const R* corrected, int correctedCount,
                        std::vector<int>& paired, EmptyMonths emptyMonths) {
    std::vector<R> rows(later, later + laterCount);
    // Match gives, for each later row, the index of its corrected row or -1; the rows appended
    // below push their own index, so paired stays aligned with rows.
    paired = tarvik::rows::Match(later, laterCount, corrected, correctedCount);
    // Marks the corrected rows that already have a later partner, so each corrected row is
    // appended at most once, even if two later rows matched it.
    std::vector<bool> taken(static_cast<std::size_t>(correctedCount), false);
    for (const int at : paired)
        if (at >= 0) taken[static_cast<std::size_t>(at)] = true;
    for (int i = 0; i < correctedCount; ++i) {
        if (taken[static_cast<std::size_t>(i)]) continue;
        R row = corrected[i];
        // A row the later report lacks keeps its identity and other figures from the corrected
        // quarter, but its month columns are emptied.
        emptyMonths(row);
        rows.push_back(std::move(row));
        paired.push_back(i);
    }
    return rows;
}

bool Table6_1(const RQForm4Chapter2& later, const RQForm4Chapter2& corrected, RQForm4Chapter2& to) {
    std::vector<int> paired;
    const std::vector<RQForm4Table6_1> rows = JoinRows(
        later.Table6_1Rows.get(), Count(later.Table6_1Rows, later.Table6_1Count),
        corrected.Table6_1Rows.get(), Count(corrected.Table6_1Rows, corrected.Table6_1Count),
        paired, [](RQForm4Table6_1& r) { r.C1 = r.C2 = r.C3 = r.I1 = r.I2 = r.I3 = 0; });
    to.Table6_1Count = static_cast<int>(rows.size());
    // The count is set before AllocTable6_1 is called; a false result is turned by the caller into
    // the out-of-memory refusal.
    if (!to.AllocTable6_1()) return false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        RQForm4Table6_1& row = to.Table6_1Rows[i];
        row = rows[i];
        const RQForm4Table6_1& from = RowAt(corrected.Table6_1Rows.get(), paired[i]);
        // The carried figures come from the corrected quarter's matching row, or from the default
        // row when this row has no counterpart there.
        row.FOT_P_CARRIED = from.FOT_P;
        row.FOTINV_P_CARRIED = from.FOTINV_P;
    }
    return true;
}

bool Ske(const RQForm4& filed, const RQForm4& corrected, const RQForm4& later, RQForm4& to) {
    std::vector<int> paired;
    const int correctedCount = Count(corrected.SKERows, corrected.SKECount);
    const int laterCount = Count(later.SKERows, later.SKECount);
    const int filedCount = Count(filed.SKERows, filed.SKECount);
    const std::vector<RQForm4TableSKE> rows = JoinRows(
        later.SKERows.get(), laterCount, corrected.SKERows.get(), correctedCount, paired,
        [](RQForm4TableSKE& r) { r.C1 = r.C2 = r.C3 = r.I1 = r.I2 = r.I3 = r.NC = r.RECKON = 0; });
    // The filed quarter's row of each: by the later row, or for a row added
    // by the corrected one's.
    std::vector<int> filedOfLater =
        tarvik::rows::Match(later.SKERows.get(), laterCount, filed.SKERows.get(), filedCount);
    const std::vector<int> filedOfCorrected = tarvik::rows::Match(
        corrected.SKERows.get(), correctedCount, filed.SKERows.get(), filedCount);
    to.SKECount = static_cast<int>(rows.size());
    if (!to.AllocTableSKE()) return false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        RQForm4TableSKE& row = to.SKERows[i];
        row = rows[i];
        const RQForm4TableSKE& from = RowAt(corrected.SKERows.get(), paired[i]);
        // Rows below the later count are the later report's own and use their match in the filed
        // report; appended rows come from the corrected quarter, whose paired index is never -1,
        // so they use the corrected row's match instead.
        const int filedAt = i < filedOfLater.size()
                                ? filedOfLater[i]
                                : filedOfCorrected[static_cast<std::size_t>(paired[i])];
        // The running totals are rebuilt as the corrected quarter's year-to-date value plus this
        // quarter's three months: 180000 + 3 × 60000 = 360000. An appended row has empty months
        // and keeps the corrected total.
        row.FOT = Kopecks(from.FOT + row.C1 + row.C2 + row.C3);
        row.FOTINV = Kopecks(from.FOTINV + row.I1 + row.I2 + row.I3);
        // NC and RECKON have no months. They get the later value plus the corrected-minus-filed
        // change, and a row with no filed counterpart subtracts the default row.
        Move(kSkeYearToDate, row, rows[i], from, RowAt(filed.SKERows.get(), filedAt));
    }
    return true;
}

void Table7(const RQForm4Table7& filed, const RQForm4Table7& corrected, RQForm4Table7& to) {
    for (const auto& field : kYearOpening) to.*field.second = corrected.*field.second;
    // T7R3C1, T7R21C1 and T7R27C1 take the corrected quarter's column-3 totals T7_SUMR2C3,
    // T7_SUMR11C3 and T7_SUMR12C3, so the later quarter's year-to-date chain starts from the
    // corrected figures.
    to.T7R3C1 = corrected.T7_SUMR2C3;
    to.T7R21C1 = corrected.T7_SUMR11C3;
    to.T7R27C1 = corrected.T7_SUMR12C3;
    // Snapshot of the values after the opening lines are set, passed to Move as the later report's
    // own part.
    const RQForm4Table7 later = to;
    Move(kYearToDate, to, later, corrected, filed);
}

// The balances at the end of the period as table 2 gives them: line 9 what
// the Fund owes, line 19 what the insurer owes, the arrears not above it.
void Balances(RQForm4Table7& t) {
    const bool fundOwes = tarvik::check::Greater(t.T7_SUMR18C3, t.T7_SUMR8C3);
    t.T7R18C1 = fundOwes ? Kopecks(t.T7_SUMR18C3 - t.T7_SUMR8C3) : 0.0;
    const bool insurerOwes = tarvik::check::Greater(t.T7_SUMR8C3, t.T7_SUMR18C3);
    t.T7R34C1 = insurerOwes ? Kopecks(t.T7_SUMR8C3 - t.T7_SUMR18C3) : 0.0;
    // The arrears are capped at the insurer's debt, so when T7R34C1 is 0 any arrears become 0.
    if (tarvik::check::Greater(t.T7R35C1, t.T7R34C1)) t.T7R35C1 = t.T7R34C1;
}

// Why later cannot be corrected from this quarter; empty when it can.
std::string Refusal(const RQForm4& filed, const RQForm4& corrected, const RQForm4& later) {
    const RQForm4TitleList &f = filed.TitleList, &c = corrected.TitleList, &l = later.TitleList;
    // The filed and corrected reports must cover the same quarter of the same year.
    if (f.QUART_NUM != c.QUART_NUM || f.YEAR_NUM != c.YEAR_NUM)
        return std::string(kNotMade) + "исходный расчет за " + PeriodName(f.QUART_NUM, f.YEAR_NUM) +
               ", а уточненный — за " + PeriodName(c.QUART_NUM, c.YEAR_NUM);
    // The later report has to match the organisation of only one of the two earlier title lists,
    // the corrected one or the filed one.
    if (!SameOrganisation(l, c) && !SameOrganisation(l, f))
        return std::string(kNotMade) + tarvik::check::OrganisationsDifferText(c, l);
    // The later report must be the next quarter of the same year, with QUART_NUM exactly 3 higher.
    // A corrected 3 accepts only a later 6, and a corrected 12 has no follower.
    if (!tarvik::check::IsPeriod(c.QUART_NUM, c.YEAR_NUM) || l.YEAR_NUM != c.YEAR_NUM ||
        l.QUART_NUM != c.QUART_NUM + 3)
        return std::string(kNotMade) + "расчет за " + PeriodName(l.QUART_NUM, l.YEAR_NUM) +
               " не следует за уточненным расчетом за " + PeriodName(c.QUART_NUM, c.YEAR_NUM) +
               " того же года.";
    return {};
}

}  // namespace

bool MakeFollowingCorrection(const RQForm4& earlierFiled, const RQForm4& earlierCorrected,
                             const RQForm4& later, time_t today, RQFollowingCorrection& result,
                             std::string& reason) {
    // A refusal is reported before anything is built, so reason carries only the refusal text.
    if (std::string refusal = Refusal(earlierFiled, earlierCorrected, later); !refusal.empty()) {
        reason = std::move(refusal);
        return false;
    }
    RQForm4 made;
    // The result starts as an ordinary correction of the later report; if that fails, the function
    // returns with whatever reason MakeCorrection set.
    if (!MakeCorrection(later, today, 0, made, reason)) return false;
    try {
        const RQForm4Chapter2 &filed = earlierFiled.Chapter2,
                              &corrected = earlierCorrected.Chapter2;
        RQForm4Chapter2& to = made.Chapter2;
        RQForm4Table6& t6 = to.Table6;
        // Table 6's carried figures are the corrected quarter's values.
        t6.NC_CARRIED = corrected.Table6.NC;
        t6.T1R3C2_CARRIED = corrected.Table6.T1R3C2;
        t6.T1R5C2_CARRIED = corrected.Table6.T1R5C2;
        // Both row builders report a failed allocation by returning false. Throwing bad_alloc
        // sends that case to the same catch as allocation failures of the vectors and copies.
        if (!Table6_1(later.Chapter2, corrected, to) ||
            !Ske(earlierFiled, earlierCorrected, later, made))
            throw std::bad_alloc();
        Table7(filed.Table7, corrected.Table7, to.Table7);
        // The fields of Table8, Table9 and Table10 all count from the start of the year, so each
        // gets the corrected-minus-filed change added.
        Move(kTable8Counts, to.Table8, later.Chapter2.Table8, corrected.Table8, filed.Table8);
        Move(kTable8Amounts, to.Table8, later.Chapter2.Table8, corrected.Table8, filed.Table8);
        Move(kTable9, to.Table9, later.Chapter2.Table9, corrected.Table9, filed.Table9);
        Move(kTable10, to.Table10, later.Chapter2.Table10, corrected.Table10, filed.Table10);

        to.RunningTotals = 1;
        CalculateRunningTotals(&to);
        RQTarvikDocument::CalculateTable7(&to);
        RQTarvikDocument::CalculateTable8(&to.Table8);
        RQTarvikDocument::CalculateTable9(&to.Table9);
        Balances(to.Table7);
        RQTarvikDocument::CalculateTable7(&to);

        // The changes are compared against the later report before made is moved away. The result
        // is written only after every step has succeeded.
        std::vector<RQReportChange> changes = CompareReports(later, made);
        result.Report = std::move(made);
        result.Changes = std::move(changes);
    } catch (const std::bad_alloc&) {
        reason = std::string(kNotMade) + "недостаточно памяти.";
        return false;
    }
    // On success reason is left empty, whatever MakeCorrection put in it.
    reason.clear();
    return true;
}
