// The next quarter's report made from the previous one: what each field of
// the new report takes over, by the captions of the form.
#include <array>
#include <concepts>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "TarvikNextQuarter.h"
#include "YearFields.h"

namespace {

using namespace tarvik::year;

// The group values serve as indices 0 to CARRIED_TABLE10, both here and in RQ_CARRIED_GROUP(g) in
// Groups.
constexpr std::size_t kGroupCount = CARRIED_TABLE10 + 1;

// Indexed by group value, so the order must follow the enum; the entry at CARRIED_RUNNING is
// replaced by RunningCaption when shown.
constexpr std::array<const char*, kGroupCount> kCaptions = {
    "реквизиты, численность и адрес страхователя (титульный лист)",
    "страховой тариф, скидка и надбавка (таблица 1)",
    "строки таблицы 1.1: принимающие организации, численность и тарифы",
    "строки таблицы СКЕ: коды ОКВЭД, классы риска и тарифы",
    "задолженность и суммы на начало периода (таблица 2)",
    "суммы с начала года в строках 3, 4, 5, 6, 7 и 17 (таблица 2)",
    "суммы с начала расчетного периода (таблицы 1, 1.1 и СКЕ)",
    "расходы с начала года (таблица 3)",
    "численность пострадавших с начала года (таблица 4)",
    "сведения на начало года (таблица 5)",
};

// Title page: the insurer's requisites, head counts and address. The period,
// the correction number, the date of signing, the page counts, the number of
// the request for funds and the liquidation mark belong to one report only.
constexpr Fields<RQForm4TitleList, std::string> kTitleTexts = {
    {"REG_NUM", &RQForm4TitleList::REG_NUM},
    {"KPS_NUM", &RQForm4TitleList::KPS_NUM},
    {"INN", &RQForm4TitleList::INN},
    {"OGRN", &RQForm4TitleList::OGRN},
    {"OKVED", &RQForm4TitleList::OKVED},
    {"NAME", &RQForm4TitleList::NAME},
    {"CEO", &RQForm4TitleList::CEO},
    {"CFO", &RQForm4TitleList::CFO},
    {"AUTHOR", &RQForm4TitleList::AUTHOR},
    {"PHONE", &RQForm4TitleList::PHONE},
    {"CADDR", &RQForm4TitleList::CADDR},
    {"EMAIL", &RQForm4TitleList::EMAIL},
    {"POST_INDEX", &RQForm4TitleList::POST_INDEX},
    {"ADDRESS_1", &RQForm4TitleList::ADDRESS_1},
    {"ADDRESS_2", &RQForm4TitleList::ADDRESS_2},
    {"ADDRESS_3", &RQForm4TitleList::ADDRESS_3},
    {"ADDRESS_4", &RQForm4TitleList::ADDRESS_4},
    {"ADDRESS_5", &RQForm4TitleList::ADDRESS_5},
    {"HOUSE", &RQForm4TitleList::HOUSE},
    {"KORPUS", &RQForm4TitleList::KORPUS},
    {"OFFICE", &RQForm4TitleList::OFFICE},
    {"UpolnDoc", &RQForm4TitleList::UpolnDoc},
};
// The title page's numbers are carried as they are; a zero is copied but not listed.
constexpr Fields<RQForm4TitleList, int> kTitleInts = {
    {"KPP", &RQForm4TitleList::KPP},       {"T1R1C2", &RQForm4TitleList::T1R1C2},
    {"T1R4C2", &RQForm4TitleList::T1R4C2}, {"T1R6C2", &RQForm4TitleList::T1R6C2},
    {"BO_IF", &RQForm4TitleList::BO_IF},   {"Upoln", &RQForm4TitleList::Upoln},
};

// Table 1.1 and SKE rows: what identifies a row and its tariff; the worker
// count goes with them, as the head counts of the title page do.
constexpr Fields<RQForm4Table6_1, std::string> kRowTexts = {
    {"REG_NUM_P", &RQForm4Table6_1::REG_NUM_P},
    {"INN_P", &RQForm4Table6_1::INN_P},
    {"OKVED_P", &RQForm4Table6_1::OKVED_P},
};
// A row's worker count, like its texts above and tariffs below, is carried into the next report
// whatever the year.
constexpr Fields<RQForm4Table6_1, int> kRowInts = {{"WRK_P", &RQForm4Table6_1::WRK_P}};
constexpr Fields<RQForm4Table6_1, double> kRowTariffs = {
    {"RATE_MIS_P", &RQForm4Table6_1::RATE_MIS_P},
    {"MIS_ALL_P", &RQForm4Table6_1::MIS_ALL_P},
};
// SKE rows carry these identifying and tariff fields whatever the year; their running sums come
// from kSKERunning, and only within one year.
constexpr Fields<RQForm4TableSKE, std::string> kSKETexts = {{"OKVED", &RQForm4TableSKE::OKVED}};
constexpr Fields<RQForm4TableSKE, int> kSKEInts = {
    {"ID_RISC", &RQForm4TableSKE::ID_RISC},
    {"RATE_DEC", &RQForm4TableSKE::RATE_DEC},
    {"RATE_INC", &RQForm4TableSKE::RATE_INC},
};
constexpr Fields<RQForm4TableSKE, double> kSKETariffs = {{"RATE_MIS", &RQForm4TableSKE::RATE_MIS}};
// Filled decides only whether a carried field is listed: an empty text is copied but not named.
bool Filled(const std::string& value) {
    return !value.empty();
}
// Counts, flags and dates.
template <std::integral T>
bool Filled(T value) {
    return value != 0;
}
// Compared after rounding, so a value that rounds to zero is not listed.
bool Filled(double value) {
    return CompareRounded(value, 0.0) != 0;
}

// The fields taken over so far, by group.
class CarriedFields {
public:
    // to := from; the field is listed under the group when it got a value.
    template <class T>
    void Take(RQ_CARRIED_GROUP group, std::string name, T& to, const T& from) {
        // The value is always copied, empty or not; only the listing depends on Filled.
        to = from;
        if (Filled(from)) fields_[group].push_back(std::move(name));
    }
    // The same for every field of a table; row > 0 names the row's cells.
    template <class R, class T>
    void TakeAll(RQ_CARRIED_GROUP group, Fields<R, T> fields, R& to, const R& from, int row = 0) {
        // With row 2, "OKVED_P" is listed as "OKVED_P_2"; with row 0 the name stays as it is.
        for (const auto& [name, field] : fields)
            Take(group, row > 0 ? std::string(name) + "_" + std::to_string(row) : name, to.*field,
                 from.*field);
    }

    // Groups come in enum order, and a group with no listed field is left out.
    std::vector<RQCarriedGroup> Groups() const {
        std::vector<RQCarriedGroup> groups;
        for (std::size_t g = 0; g < kGroupCount; ++g) {
            if (fields_[g].empty()) continue;
            groups.push_back({RQ_CARRIED_GROUP(g),
                              g == CARRIED_RUNNING ? RunningCaption(fields_[g]) : kCaptions[g],
                              fields_[g]});
        }
        return groups;
    }

private:
    // The running totals' caption names the tables they were carried in:
    // table 1's cells have no row number, table 1.1's are FOT_P_n and
    // FOTINV_P_n, the SKE table's the others with a row number.
    static std::string RunningCaption(const std::vector<std::string>& fields) {
        // For example, NC and T1R3C2 mark table 1, and FOTINV_P_2 marks table 1.1.
        bool table1 = false, table11 = false, ske = false;
        for (const std::string& name : fields) {
            if (name.find('_') == std::string::npos || name.rfind("T1R", 0) == 0)
                table1 = true;
            else if (name.rfind("FOT_P_", 0) == 0 || name.rfind("FOTINV_P_", 0) == 0)
                table11 = true;
            else
                ske = true;
        }
        std::vector<std::string> tables;
        if (table1) tables.push_back("1");
        if (table11) tables.push_back("1.1");
        if (ske) tables.push_back("СКЕ");
        // One table takes the singular word. The names are joined with ", " and a last " и ", so
        // all three give "таблицы 1, 1.1 и СКЕ".
        std::string list = tables.size() == 1 ? "таблица " : "таблицы ";
        for (std::size_t i = 0; i < tables.size(); ++i)
            list += (i == 0 ? "" : i + 1 == tables.size() ? " и " : ", ") + tables[i];
        return "суммы с начала расчетного периода (" + list + ")";
    }

    // One list per group, in the order the fields were taken.
    std::array<std::vector<std::string>, kGroupCount> fields_;
};

// Tariffs, IS_INV and IS_BUDJET pass into any next report. The three running totals of table 1
// pass only within the year, and then into the _CARRIED fields, not into NC, T1R3C2 and T1R5C2 of
// the new report.
void TakeTable6(const RQForm4Chapter2& from, RQForm4Chapter2& to, bool sameYear,
                CarriedFields& carried) {
    carried.Take(CARRIED_TARIFFS, "RATE_MIS", to.Table6.RATE_MIS, from.Table6.RATE_MIS);
    carried.Take(CARRIED_TARIFFS, "RATE_DEC", to.Table6.RATE_DEC, from.Table6.RATE_DEC);
    carried.Take(CARRIED_TARIFFS, "INC_DATE", to.Table6.INC_DATE, from.Table6.INC_DATE);
    carried.Take(CARRIED_TARIFFS, "RATE_INC", to.Table6.RATE_INC, from.Table6.RATE_INC);
    carried.Take(CARRIED_TARIFFS, "IS_INV", to.IS_INV, from.IS_INV);
    carried.Take(CARRIED_TARIFFS, "IS_BUDJET", to.IS_BUDJET, from.IS_BUDJET);
    // A report for quarter 3 starts a new year, where sums from the start of the year begin again.
    if (!sameYear) return;
    RQForm4Table6& t = to.Table6;
    carried.Take(CARRIED_RUNNING, "NC", t.NC_CARRIED, from.Table6.NC);
    carried.Take(CARRIED_RUNNING, "T1R3C2", t.T1R3C2_CARRIED, from.Table6.T1R3C2);
    carried.Take(CARRIED_RUNNING, "T1R5C2", t.T1R5C2_CARRIED, from.Table6.T1R5C2);
}

bool TakeTable6_1(const RQForm4Chapter2& from, RQForm4Chapter2& to, bool sameYear,
                  CarriedFields& carried) {
    // A source without a row array counts as zero rows, so no rows are read through a null array;
    // if AllocTable6_1 fails, the whole report fails.
    to.Table6_1Count = from.Table6_1Rows ? from.Table6_1Count : 0;
    if (!to.AllocTable6_1()) return false;
    // Rows are taken by position, row i under the suffix i + 1.
    for (int i = 0; i < to.Table6_1Count; ++i) {
        const RQForm4Table6_1& source = from.Table6_1Rows[i];
        RQForm4Table6_1& row = to.Table6_1Rows[i];
        carried.TakeAll(CARRIED_TABLE6_1_ROWS, kRowTexts, row, source, i + 1);
        carried.TakeAll(CARRIED_TABLE6_1_ROWS, kRowInts, row, source, i + 1);
        carried.TakeAll(CARRIED_TABLE6_1_ROWS, kRowTariffs, row, source, i + 1);
        if (!sameYear) continue;
        const std::string n = '_' + std::to_string(i + 1);
        carried.Take(CARRIED_RUNNING, "FOT_P" + n, row.FOT_P_CARRIED, source.FOT_P);
        carried.Take(CARRIED_RUNNING, "FOTINV_P" + n, row.FOTINV_P_CARRIED, source.FOTINV_P);
    }
    return true;
}

// Takes the whole forms, since the SKE rows sit on RQForm4 itself and not in Chapter2.
bool TakeSKE(const RQForm4& from, RQForm4& to, bool sameYear, CarriedFields& carried) {
    to.SKECount = from.SKERows ? from.SKECount : 0;
    if (!to.AllocTableSKE()) return false;
    for (int i = 0; i < to.SKECount; ++i) {
        const RQForm4TableSKE& source = from.SKERows[i];
        RQForm4TableSKE& row = to.SKERows[i];
        carried.TakeAll(CARRIED_SKE_ROWS, kSKETexts, row, source, i + 1);
        carried.TakeAll(CARRIED_SKE_ROWS, kSKEInts, row, source, i + 1);
        carried.TakeAll(CARRIED_SKE_ROWS, kSKETariffs, row, source, i + 1);
        if (sameYear) carried.TakeAll(CARRIED_RUNNING, kSKERunning, row, source, i + 1);
    }
    return true;
}

// Within a year, the opening and year-to-date lines of table 2 are copied as they stand; across a
// year only the three debts below move.
void TakeTable7(const RQForm4Table7& from, RQForm4Table7& to, bool sameYear,
                CarriedFields& carried) {
    if (sameYear) {
        carried.TakeAll(CARRIED_OPENING, kYearOpening, to, from);
        carried.TakeAll(CARRIED_TABLE7_YEAR, kYearToDate, to, from);
        // "на начало отчетного периода": what lines 2, 15 and 16 came to.
        carried.Take(CARRIED_OPENING, "T7R3C1", to.T7R3C1, from.T7_SUMR2C3);
        carried.Take(CARRIED_OPENING, "T7R21C1", to.T7R21C1, from.T7_SUMR11C3);
        carried.Take(CARRIED_OPENING, "T7R27C1", to.T7R27C1, from.T7_SUMR12C3);
        return;
    }
    // The debts at the end of the year are those at the start of the next.
    carried.Take(CARRIED_OPENING, "T7R1C1", to.T7R1C1, from.T7R34C1);
    carried.Take(CARRIED_OPENING, "T7R19C1", to.T7R19C1, from.T7R18C1);
    carried.Take(CARRIED_OPENING, "T7R40C1", to.T7R40C1, from.T7R39C1);
}

}  // namespace

// Accepts only the period codes 3, 6, 9 and 12 and years 1 to 9999; 12 of 9999 is refused, since
// its next year would be 10000. Code 6 gives 9 of the same year, and code 12 gives 3 of the next.
bool NextReportPeriod(int quarter, int year, int& nextQuarter, int& nextYear) {
    if (quarter != 3 && quarter != 6 && quarter != 9 && quarter != 12) return false;
    if (year < 1 || year > 9999 || (quarter == 12 && year == 9999)) return false;
    nextQuarter = quarter == 12 ? 3 : quarter + 3;
    nextYear = quarter == 12 ? year + 1 : year;
    return true;
}

// Everything is built in a local form, and next and *carried are written only when every step
// succeeds, so a failure leaves both as they were.
bool MakeNextQuarterReport(const RQForm4& previous, RQForm4& next,
                           std::vector<RQCarriedGroup>* carried) {
    int quarter = 0, year = 0;
    if (!NextReportPeriod(previous.TitleList.QUART_NUM, previous.TitleList.YEAR_NUM, quarter, year))
        return false;
    // False only when the previous report was for 12.
    const bool sameYear = quarter != 3;
    RQForm4 made;
    CarriedFields fields;
    try {
        RQForm4TitleList& title = made.TitleList;
        // The period fields are not in kTitleTexts or kTitleInts and are set just after.
        fields.TakeAll(CARRIED_TITLE, kTitleTexts, title, previous.TitleList);
        fields.TakeAll(CARRIED_TITLE, kTitleInts, title, previous.TitleList);
        title.QUART_NUM = quarter;
        title.YEAR_NUM = year;

        const RQForm4Chapter2& from = previous.Chapter2;
        RQForm4Chapter2& to = made.Chapter2;
        TakeTable6(from, to, sameYear, fields);
        // A failed row allocation ends the whole making with false.
        if (!TakeTable6_1(from, to, sameYear, fields) || !TakeSKE(previous, made, sameYear, fields))
            return false;
        TakeTable7(from.Table7, to.Table7, sameYear, fields);
        // Tables 3 and 4 count from the start of the year, so they start empty in a new year;
        // table 10 is carried either way.
        if (sameYear) {
            fields.TakeAll(CARRIED_TABLE8, kTable8Counts, to.Table8, from.Table8);
            fields.TakeAll(CARRIED_TABLE8, kTable8Amounts, to.Table8, from.Table8);
            fields.TakeAll(CARRIED_TABLE9, kTable9, to.Table9, from.Table9);
        }
        fields.TakeAll(CARRIED_TABLE10, kTable10, to.Table10, from.Table10);

        // RunningTotals is set before CalculateRunningTotals, and the tables are computed only
        // after all fields are taken, so the derived cells follow the carried values.
        to.RunningTotals = 1;
        CalculateRunningTotals(&to);
        RQTarvikDocument::CalculateTable7(&to);
        RQTarvikDocument::CalculateTable8(&to.Table8);
        RQTarvikDocument::CalculateTable9(&to.Table9);
        if (carried) {
            // Groups allocates, so it runs inside the try; a bad_alloc there leaves *carried
            // untouched.
            std::vector<RQCarriedGroup> groups = fields.Groups();
            *carried = std::move(groups);
        }
    } catch (const std::bad_alloc&) {
        // Any allocation failure while copying strings or lists gives false, with next unchanged.
        return false;
    }
    next = std::move(made);
    return true;
}
