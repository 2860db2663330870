#include "RQForm4Table6_7View.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <new>
#include <utility>
#include <vector>

#include "RQCellChecks.h"
#include "RQDateCheck.h"
#include "RQHandTotalCheck.h"
#include "TarvikNextQuarter.h"
#include "TarvikPages.h"

namespace {

using Table = RQErrorCellDescription;

using namespace CellKind;

constexpr auto T1 = Table::ID_TABLE6;  // printed table 1
constexpr auto T2 = Table::ID_TABLE7;  // printed table 2

// The month warnings, by the month of the quarter that the date belongs to;
// the %d is the month block that holds the line.
constexpr auto MonthWarnings = std::to_array<const char*>({
    "Платежное поручение за 1-й месяц стоит в списке поручений за %d-й месяц (строка 16)",
    "Платежное поручение за 2-й месяц стоит в списке поручений за %d-й месяц (строка 16)",
    "Платежное поручение за 3-й месяц стоит в списке поручений за %d-й месяц (строка 16)",
});

constexpr int PayOrderLineCount = 9;

// Cells of table 1 with their fields, in the order the page is filled.
struct Table6Amount {
    const char* id;
    double RQForm4Table6::*field;
};
constexpr auto Table6Amounts = std::to_array<Table6Amount>({
    {"T1R3C2", &RQForm4Table6::T1R3C2},
    {"T1R5C2", &RQForm4Table6::T1R5C2},
    {"NC", &RQForm4Table6::NC},
    {"C1", &RQForm4Table6::C1},
    {"I1", &RQForm4Table6::I1},
    {"NC1", &RQForm4Table6::NC1},
    {"C2", &RQForm4Table6::C2},
    {"I2", &RQForm4Table6::I2},
    {"NC2", &RQForm4Table6::NC2},
    {"C3", &RQForm4Table6::C3},
    {"I3", &RQForm4Table6::I3},
    {"NC3", &RQForm4Table6::NC3},
    {"RATE_MIS", &RQForm4Table6::RATE_MIS},
});

// Cells of table 2 with their fields, in the order the page is filled.
struct Table7Amount {
    const char* id;
    double RQForm4Table7::*field;
};
constexpr auto Table7Amounts = std::to_array<Table7Amount>({
    {"T7R1C1", &RQForm4Table7::T7R1C1},   {"T7R3C1", &RQForm4Table7::T7R3C1},
    {"T7R5C1", &RQForm4Table7::T7R5C1},   {"T7R6C1", &RQForm4Table7::T7R6C1},
    {"T7R7C1", &RQForm4Table7::T7R7C1},   {"T7R9C1", &RQForm4Table7::T7R9C1},
    {"T7R13C1", &RQForm4Table7::T7R13C1}, {"T7R11C1", &RQForm4Table7::T7R11C1},
    {"T7R16C1", &RQForm4Table7::T7R16C1}, {"T7R17C61", &RQForm4Table7::T7R17C61},
    {"T7R18C1", &RQForm4Table7::T7R18C1}, {"T7R39C1", &RQForm4Table7::T7R39C1},
    {"T7R19C1", &RQForm4Table7::T7R19C1}, {"T7R40C1", &RQForm4Table7::T7R40C1},
    {"T7R21C1", &RQForm4Table7::T7R21C1}, {"T7R23C1", &RQForm4Table7::T7R23C1},
    {"T7R24C1", &RQForm4Table7::T7R24C1}, {"T7R25C1", &RQForm4Table7::T7R25C1},
    {"T7R27C1", &RQForm4Table7::T7R27C1}, {"T7R38C1", &RQForm4Table7::T7R38C1},
    {"T7R34C1", &RQForm4Table7::T7R34C1}, {"T7R35C1", &RQForm4Table7::T7R35C1},
    {"T7R41C1", &RQForm4Table7::T7R41C1}, {"T7R42C1", &RQForm4Table7::T7R42C1},
});

const Table7Amount* FindTable7Amount(std::string_view id) {
    for (const Table7Amount& cell : Table7Amounts)
        if (id == cell.id) return &cell;
    return nullptr;
}

// The total cells that RefreshTotals exchanges, in order. A month total or
// sub-total read from the page (entered by hand) has table 2 recalculated
// from it at once (row and column; 0: nothing).
struct TotalCell {
    const char* id;
    double RQForm4Table6::*table6;
    double RQForm4Table7::*table7;
    unsigned short row, column;
};
constexpr auto TotalCells = std::to_array<TotalCell>({
    {"SUM_C6", &RQForm4Table6::T6_SUM_C6, nullptr, 0, 0},
    {"SUM_R1C3", &RQForm4Table6::T6_SUM_R1C3, nullptr, 0, 0},
    {"SUM_R1C4", &RQForm4Table6::T6_SUM_R1C4, nullptr, 0, 0},
    {"SUM_R1C5", &RQForm4Table6::T6_SUM_R1C5, nullptr, 0, 0},
    {"SUM_R1C6", &RQForm4Table6::T6_SUM_R1C6, nullptr, 0, 0},
    {"SUM_T7R29C1", nullptr, &RQForm4Table7::T7R29C1, 12, 1},
    {"SUM_T7R30C1", nullptr, &RQForm4Table7::T7R30C1, 12, 1},
    {"SUM_T7R31C1", nullptr, &RQForm4Table7::T7R31C1, 12, 1},
    {"SUMR2C1", nullptr, &RQForm4Table7::T7_SUMR2C1, 2, 1},
    {"SUMR2C3", nullptr, &RQForm4Table7::T7_SUMR2C3, 2, 3},
    {"SUMR11C1", nullptr, &RQForm4Table7::T7_SUMR11C1, 11, 1},
    {"SUMR10C3", nullptr, &RQForm4Table7::T7_SUMR10C3, 10, 3},
    {"SUMR11C3", nullptr, &RQForm4Table7::T7_SUMR11C3, 11, 3},
    {"SUMR12C1", nullptr, &RQForm4Table7::T7_SUMR12C1, 12, 1},
    {"SUMR12C3", nullptr, &RQForm4Table7::T7_SUMR12C3, 12, 3},
    {"SUMR13C3", nullptr, &RQForm4Table7::T7_SUMR13C3, 13, 3},
    {"SUMR8C3", nullptr, &RQForm4Table7::T7_SUMR8C3, 0, 0},
    {"SUMR18C3", nullptr, &RQForm4Table7::T7_SUMR18C3, 0, 0},
});
constexpr std::size_t TotalCellCount = TotalCells.size();

// The running totals of table 1 ("всего с начала расчетного периода"):
// while the block's RunningTotals is on each is calculated, the carried
// part plus the three months, unless the user took it over by hand.
using Table6Field = double RQForm4Table6::*;
struct RunningCell {
    const char* id;
    Table6Field total;
};
constexpr auto RunningCells = std::to_array<RunningCell>({
    {"NC", &RQForm4Table6::NC},
    {"T1R3C2", &RQForm4Table6::T1R3C2},
    {"T1R5C2", &RQForm4Table6::T1R5C2},
});

bool IsRunningCell(std::string_view id) {
    for (const RunningCell& cell : RunningCells)
        if (id == cell.id) return true;
    return false;
}

// Table 1 of the block with every running total calculated by the library
// (table 1 alone: the rows of table 1.1 are not this page's).
RQForm4Table6 CalculatedTable6(const RQForm4Chapter2& block) {
    RQForm4Chapter2 scratch;
    scratch.RunningTotals = 1;
    scratch.Table6 = block.Table6;
    CalculateRunningTotals(&scratch);
    return scratch.Table6;
}

// The month totals that stay editable when a report has no payment orders.
struct MonthTotal {
    const char* id;
    double RQForm4Table7::*field;
};
constexpr auto MonthTotals = std::to_array<MonthTotal>({
    {"SUM_T7R29C1", &RQForm4Table7::T7R29C1},
    {"SUM_T7R30C1", &RQForm4Table7::T7R30C1},
    {"SUM_T7R31C1", &RQForm4Table7::T7R31C1},
});

// The cell of printed table 1 at (row, column), as the live recalculation
// reads it.
const char* Table6CellAt(int row, int column) {
    static const struct {
        int row, column;
        const char* id;
    } cells[] = {
        {1, 3, "T1R3C2"}, {3, 3, "C1"},  {4, 3, "C2"},       {5, 3, "C3"}, {1, 4, "T1R5C2"},
        {3, 4, "I1"},     {4, 4, "I2"},  {5, 4, "I3"},       {1, 5, "NC"}, {3, 5, "NC1"},
        {4, 5, "NC2"},    {5, 5, "NC3"}, {0, 6, "RATE_MIS"},
    };
    for (const auto& cell : cells)
        if (cell.column == column && cell.row == row) return cell.id;
    return nullptr;
}

// Column 3 of printed table 2: the cell read by row.
const char* Table7Column3CellAt(int row) {
    static const struct {
        int row;
        const char* id;
    } cells[] = {
        {1, "T7R1C1"},   {3, "T7R9C1"},   {4, "T7R13C1"},  {5, "T7R11C1"},  {6, "T7R16C1"},
        {7, "T7R17C61"}, {9, "T7R18C1"},  {11, "T7R39C1"}, {12, "T7R19C1"}, {14, "T7R40C1"},
        {17, "T7R38C1"}, {19, "T7R34C1"}, {20, "T7R35C1"},
    };
    for (const auto& cell : cells)
        if (cell.row == row) return cell.id;
    return nullptr;
}

std::string Numbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

// What an exchange with both flags clear writes.
std::string AmountText(double value) {
    return value == 0.0 ? std::string() : RQCellText::ShowAmount(value);
}
std::string IntText(int value) {
    return value == 0 ? std::string() : RQCellText::FormatInt(value);
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The warning about a payment order on line n dated in month m, or null.
const char* MonthWarning(int month, int line) {
    switch (month) {
        case 1:
        case 4:
        case 7:
        case 10:
            return line >= 4 ? MonthWarnings[0] : nullptr;
        case 2:
        case 5:
        case 8:
        case 11:
            return line <= 3 || line >= 7 ? MonthWarnings[1] : nullptr;
        case 3:
        case 6:
        case 9:
        case 12:
            return line <= 6 ? MonthWarnings[2] : nullptr;
        default:
            return nullptr;
    }
}

// Texts to write into cells, in the order first set; setting a cell again
// replaces its text.
struct PageTexts {
    std::vector<std::pair<std::string, std::string>> cells;
    std::map<std::string, std::size_t> index;

    void Set(const std::string& id, std::string text) {
        auto [it, added] = index.emplace(id, cells.size());
        if (added)
            cells.emplace_back(id, std::move(text));
        else
            cells[it->second].second = std::move(text);
    }
    void SetDate(const std::string& prefix, time_t time, int row) {
        RQCellText::DateIds ids = RQCellText::MakeDateIds(prefix, row);
        RQCellText::DateTexts texts = RQCellText::SplitDate(time);
        Set(ids.Day, texts.Day);
        Set(ids.Month, texts.Month);
        Set(ids.Year, texts.Year);
    }
};

// The first line (1, 4 or 7) of the month block of a payment order dated
// at the time; the first block when the date cannot be converted.
int FirstLineOfBlock(time_t date) {
    std::tm local{};
    if (!localtime_r(&date, &local)) return 1;
    return 1 + 3 * (local.tm_mon % 3);
}

// The month of the order's date as the notice names it ("за январь"); by
// the month block when the order has no date.
std::string MonthName(time_t date, int block) {
    static const char* const months[12] = {
        "январь", "февраль", "март",     "апрель",  "май",    "июнь",
        "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь",
    };
    static const char* const blocks[3] = {"первый месяц квартала", "второй месяц квартала",
                                          "третий месяц квартала"};
    std::tm local{};
    if (date > 0 && localtime_r(&date, &local)) return months[local.tm_mon];
    return blocks[block];
}

}  // namespace

const std::array<CellDescription, 90> RQForm4Table6_7View::Table6_7Cells = {{
    Cell(T1, 0, 0, "OKVED_1", Integer),
    Cell(T1, 0, 0, "OKVED_2", Integer),
    Cell(T1, 0, 0, "OKVED_3", Integer),
    Cell(T1, 1, 3, "T1R3C2", Decimal),
    Cell(T1, 1, 4, "T1R5C2", Decimal),
    Cell(T1, 1, 5, "NC", Decimal),
    Cell(T1, 3, 3, "C1", Decimal),
    Cell(T1, 3, 4, "I1", Decimal),
    Cell(T1, 3, 5, "NC1", Decimal),
    Cell(T1, 4, 3, "C2", Decimal),
    Cell(T1, 4, 4, "I2", Decimal),
    Cell(T1, 4, 5, "NC2", Decimal),
    Cell(T1, 5, 3, "C3", Decimal),
    Cell(T1, 5, 4, "I3", Decimal),
    Cell(T1, 5, 5, "NC3", Decimal),
    Cell(T1, 0, 6, "RATE_MIS", Decimal),
    Cell(T1, 0, 7, "RATE_DEC", Integer),
    Cell(T1, 0, 8, "INC_DATE_DAY", DatePart),
    Cell(T1, 0, 8, "INC_DATE_MONTH", DatePart),
    Cell(T1, 0, 8, "INC_DATE_YEAR", DatePart),
    Cell(T1, 0, 9, "RATE_INC", Integer),
    Cell(T2, 1, 3, "T7R1C1", Decimal),
    Cell(T2, 2, 3, "T7R3C1", Decimal),
    Cell(T2, 2, 3, "T7R5C1", Decimal),
    Cell(T2, 2, 3, "T7R6C1", Decimal),
    Cell(T2, 2, 3, "T7R7C1", Decimal),
    Cell(T2, 3, 3, "T7R9C1", Decimal),
    Cell(T2, 1, 3, "T7R41C1", Decimal),
    Cell(T2, 4, 3, "T7R13C1", Decimal),
    Cell(T2, 5, 3, "T7R11C1", Decimal),
    Cell(T2, 6, 3, "T7R16C1", Decimal),
    Cell(T2, 7, 3, "T7R17C61", Decimal),
    Cell(T2, 9, 3, "T7R18C1", Decimal),
    Cell(T2, 11, 3, "T7R39C1", Decimal),
    Cell(T2, 12, 3, "T7R19C1", Decimal),
    Cell(T2, 14, 3, "T7R40C1", Decimal),
    Cell(T2, 14, 3, "T7R42C1", Decimal),
    Cell(T2, 15, 3, "T7R21C1", Decimal),
    Cell(T2, 15, 3, "T7R23C1", Decimal),
    Cell(T2, 15, 3, "T7R24C1", Decimal),
    Cell(T2, 15, 3, "T7R25C1", Decimal),
    Cell(T2, 16, 3, "T7R27C1", Decimal),
    Cell(T2, 16, 3, "DT_DAY_1", DatePart),
    Cell(T2, 16, 3, "DT_MONTH_1", DatePart),
    Cell(T2, 16, 3, "DT_YEAR_1", DatePart),
    Cell(T2, 16, 3, "NUM1", Text),
    Cell(T2, 16, 3, "PO_SUM1", Decimal),
    Cell(T2, 16, 3, "DT_DAY_2", DatePart),
    Cell(T2, 16, 3, "DT_MONTH_2", DatePart),
    Cell(T2, 16, 3, "DT_YEAR_2", DatePart),
    Cell(T2, 16, 3, "NUM2", Text),
    Cell(T2, 16, 3, "PO_SUM2", Decimal),
    Cell(T2, 16, 3, "DT_DAY_3", DatePart),
    Cell(T2, 16, 3, "DT_MONTH_3", DatePart),
    Cell(T2, 16, 3, "DT_YEAR_3", DatePart),
    Cell(T2, 16, 3, "NUM3", Text),
    Cell(T2, 16, 3, "PO_SUM3", Decimal),
    Cell(T2, 16, 3, "DT_DAY_4", DatePart),
    Cell(T2, 16, 3, "DT_MONTH_4", DatePart),
    Cell(T2, 16, 3, "DT_YEAR_4", DatePart),
    Cell(T2, 16, 3, "NUM4", Text),
    Cell(T2, 16, 3, "PO_SUM4", Decimal),
    Cell(T2, 16, 3, "DT_DAY_5", DatePart),
    Cell(T2, 16, 3, "DT_MONTH_5", DatePart),
    Cell(T2, 16, 3, "DT_YEAR_5", DatePart),
    Cell(T2, 16, 3, "NUM5", Text),
    Cell(T2, 16, 3, "PO_SUM5", Decimal),
    Cell(T2, 16, 3, "DT_DAY_6", DatePart),
    Cell(T2, 16, 3, "DT_MONTH_6", DatePart),
    Cell(T2, 16, 3, "DT_YEAR_6", DatePart),
    Cell(T2, 16, 3, "NUM6", Text),
    Cell(T2, 16, 3, "PO_SUM6", Decimal),
    Cell(T2, 16, 3, "DT_DAY_7", DatePart),
    Cell(T2, 16, 3, "DT_MONTH_7", DatePart),
    Cell(T2, 16, 3, "DT_YEAR_7", DatePart),
    Cell(T2, 16, 3, "NUM7", Text),
    Cell(T2, 16, 3, "PO_SUM7", Decimal),
    Cell(T2, 16, 3, "DT_DAY_8", DatePart),
    Cell(T2, 16, 3, "DT_MONTH_8", DatePart),
    Cell(T2, 16, 3, "DT_YEAR_8", DatePart),
    Cell(T2, 16, 3, "NUM8", Text),
    Cell(T2, 16, 3, "PO_SUM8", Decimal),
    Cell(T2, 16, 3, "DT_DAY_9", DatePart),
    Cell(T2, 16, 3, "DT_MONTH_9", DatePart),
    Cell(T2, 16, 3, "DT_YEAR_9", DatePart),
    Cell(T2, 16, 3, "NUM9", Text),
    Cell(T2, 16, 3, "PO_SUM9", Decimal),
    Cell(T2, 17, 3, "T7R38C1", Decimal),
    Cell(T2, 19, 3, "T7R34C1", Decimal),
    Cell(T2, 20, 3, "T7R35C1", Decimal),
}};

const std::array<CellDescription, 17> RQForm4Table6_7View::Table6_7SumCells = {{
    Cell(T1, 0, 6, "SUM_C6", Decimal, "Размер страхового тарифа с учетом скидки"),
    Cell(T1, 2, 3, "SUM_R2C3", Decimal, "В том числе за последние три месяца (Всего)"),
    Cell(T1, 2, 4, "SUM_R2C4", Decimal,
         "В том числе за последние три месяца (в т.ч. выплаты в пользу работающих инвалидов)"),
    Cell(T1, 2, 5, "SUM_R2C5", Decimal,
         "В том числе за последние три месяца (на которые не начисляются страховые взносы)"),
    Cell(T2, 2, 3, "SUMR2C1", Decimal, "за последние три месяца отчетного периода"),
    Cell(T2, 2, 3, "SUMR2C3", Decimal, "Начислено страховых взносов"),
    Cell(T2, 8, 3, "SUMR8C3", Decimal, "Всего"),
    Cell(T2, 10, 3, "SUMR10C3", Decimal, "за счет превышения расходов"),
    Cell(T2, 13, 3, "SUMR13C3", Decimal, "за счет превышения расходов"),
    Cell(T2, 15, 3, "SUMR11C1", Decimal, "за последние три месяца отчетного периода"),
    Cell(T2, 15, 3, "SUMR11C3", Decimal, "Расходы по обязательному соц. страхованию"),
    Cell(T2, 16, 3, "SUMR12C1", Decimal, "за последние три месяца отчетного периода"),
    Cell(T2, 16, 3, "SUMR12C3", Decimal, "Уплачено страховых взносов"),
    Cell(T2, 18, 3, "SUMR14C3", Decimal, "Всего"),
    Cell(T2, 16, 3, "SUM_T7R29C1", Decimal, "Итого за первый месяц"),
    Cell(T2, 16, 3, "SUM_T7R30C1", Decimal, "Итого за второй месяц"),
    Cell(T2, 16, 3, "SUM_T7R31C1", Decimal, "Итого за третий месяц"),
}};

// The nine payment-order lines as one batch reads them.
struct RQForm4Table6_7View::PayOrderLines {
    struct Line {
        RQCellBatch::Handle empty = 0;
        std::string num;
        double sum = 0;
        time_t date = 0;
    };
    Line lines[PayOrderLineCount];
};

// The total cells as one batch reads them: whether each is calculated and
// what it shows.
struct RQForm4Table6_7View::TotalsState {
    std::array<RQCellBatch::Handle, TotalCellCount> readOnly{};
    std::array<double, TotalCellCount> value{};
    std::array<RQCellBatch::Handle, RunningCells.size()> runningReadOnly{};
};

RQForm4Table6_7View::RQForm4Table6_7View(wxWindow* parent, wxWindowID id)
    : RQPageView(parent, id) {}

RQForm4Table6_7View::~RQForm4Table6_7View() = default;

bool RQForm4Table6_7View::LoadPage() {
    return NavigateToLibraryPage(HTML_DOC_TABLE6_7);
}

void RQForm4Table6_7View::OnNavigateComplete2(const std::string&) {
    // After a reload the page shows the working copy again: what the user
    // had entered and the live totals had read stays, the rest is lost.
    RefreshTotals(nullptr);
    FillPage();
    SetPageReady(true);
}

bool RQForm4Table6_7View::LoadFromDocument(const RQTarvikDocument& document, bool defer) {
    // The hidden orders are those of the report the page shows.
    hiddenPayOrders_.clear();
    blockOrders_ = {};
    workingCopy_ = CopyChapter2(document);
    if (!workingCopy_) return false;
    if (!defer) FillPage();
    return true;
}

bool RQForm4Table6_7View::EnsureWorkingCopy() {
    if (workingCopy_) return true;
    try {
        workingCopy_ = std::make_unique<RQForm4Chapter2>();
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

RQBlockPlan RQForm4Table6_7View::PlanBlock(const std::string& id, const RQBlockRows& block,
                                           const std::vector<RQPasteCell>& cells) {
    const auto find = [&cells](const std::string& cell) -> const RQPasteCell* {
        const auto it = std::find_if(cells.begin(), cells.end(),
                                     [&cell](const RQPasteCell& c) { return c.id == cell; });
        return it == cells.end() ? nullptr : &*it;
    };
    // Table 1: a row of the spreadsheet is a line's three months.
    static constexpr const char* kColumns[] = {"C", "I", "NC"};
    for (int k = 0; k < 3; ++k)
        for (int m = 1; m <= 3; ++m) {
            if (id != kColumns[k] + std::to_string(m)) continue;
            return PlanOnGrid(
                block,
                [&](int r, int c) -> const RQPasteCell* {
                    if (k + r > 2 || m + c > 3) return nullptr;
                    return find(kColumns[k + r] + std::to_string(m + c));
                },
                "таблицу 1");
        }
    // The payment orders: a line a row.
    for (const char* field : {"DT_DAY_", "NUM", "PO_SUM"}) {
        const std::string prefix = field;
        if (id.compare(0, prefix.size(), prefix) != 0) continue;
        const int line = std::atoi(id.c_str() + prefix.size());
        if (line < 1 || line > 9) break;
        return PlanPayOrders(block, line, prefix == "DT_DAY_" ? "DT" : prefix, 9);
    }
    const bool table1 =
        std::any_of(Table6_7Cells.begin(), Table6_7Cells.end(), [&id](const auto& c) {
            return id == c.Id && c.TableId == RQErrorCellDescription::ID_TABLE6;
        });
    return PlanInPageOrder(block, cells, table1 ? "таблицу 1" : "таблицу 2");
}

bool RQForm4Table6_7View::FillPage() {
    if (!HasPageDocument() || !workingCopy_) return false;
    const RQForm4Chapter2& block = *workingCopy_;

    // A payment-order line whose sum cell is missing counts as taken.
    RQCellBatch probe;
    RQCellBatch::Handle sumCell[PayOrderLineCount];
    std::string ignored;
    for (int n = 1; n <= PayOrderLineCount; ++n)
        sumCell[n - 1] = probe.GetValue(Numbered("PO_SUM", n), ignored);
    RunBatch(probe);

    // Each cell is written once, with its final text: a value that changes
    // makes the page lay out again.
    PageTexts texts;
    for (const char* id : {"OKVED_1", "OKVED_2", "OKVED_3"}) texts.Set(id, "");
    for (const Table6Amount& cell : Table6Amounts)
        texts.Set(cell.id, AmountText(block.Table6.*cell.field));
    texts.Set("RATE_DEC", IntText(block.Table6.RATE_DEC));
    texts.SetDate("INC_DATE", block.Table6.INC_DATE, 0);
    texts.Set("RATE_INC", IntText(block.Table6.RATE_INC));
    for (const Table7Amount& cell : Table7Amounts)
        texts.Set(cell.id, AmountText(block.Table7.*cell.field));

    bool taken[PayOrderLineCount];
    for (int n = 1; n <= PayOrderLineCount; ++n) {
        texts.Set(Numbered("NUM", n), "");
        texts.Set(Numbered("PO_SUM", n), "");
        texts.SetDate("DT", 0, n);
        taken[n - 1] = !probe.Succeeded(sumCell[n - 1]);
    }
    // The order each line shows; an order on no line stays hidden.
    const int orderCount = block.PayOrders ? std::max(block.PayOrderCount, 0) : 0;
    int lineOrder[PayOrderLineCount];
    std::fill(std::begin(lineOrder), std::end(lineOrder), -1);
    blockOrders_ = {};
    for (int i = 0; i < orderCount; ++i) {
        const RQForm4PayOrder& order = block.PayOrders[i];
        int first = FirstLineOfBlock(order.DT);
        if (!order.IsEmpty()) ++blockOrders_[(first - 1) / 3];
        for (int n = first; n < first + 3; ++n) {
            if (taken[n - 1]) continue;
            texts.SetDate("DT", order.DT, n);
            texts.Set(Numbered("NUM", n), order.NUM);
            std::string sum = AmountText(order.SUM);
            // A zero sum leaves the cell empty: the next order takes the
            // line, and the order with the zero sum is then hidden.
            taken[n - 1] = !sum.empty();
            texts.Set(Numbered("PO_SUM", n), std::move(sum));
            lineOrder[n - 1] = i;
            break;
        }
    }
    std::vector<bool> shown(orderCount, false);
    for (int i : lineOrder)
        if (i >= 0) shown[i] = true;
    hiddenPayOrders_.clear();
    for (int i = 0; i < orderCount; ++i) {
        if (shown[i] || block.PayOrders[i].IsEmpty()) continue;
        RQForm4PayOrder order = block.PayOrders[i];
        order.Line = 0;
        order.SumCellId.clear();
        hiddenPayOrders_.push_back(std::move(order));
    }
    std::vector<const char*> editableMonths;
    if (block.PayOrderCount == 0) {
        for (const MonthTotal& total : MonthTotals) {
            double value = block.Table7.*total.field;
            if (value > 0) {
                texts.Set(total.id, AmountText(value));
                editableMonths.push_back(total.id);
            }
        }
    }

    RQCellBatch batch;
    batch.SetChecked("IS_INV", block.IS_INV);
    batch.SetChecked("IS_BUDJET", block.IS_BUDJET);
    for (const auto& [id, text] : texts.cells) batch.SetText(id, text);
    for (const char* id : editableMonths) batch.SetCellCalculated(id, false);
    // A running total that does not add up was taken over by hand and
    // stays so; without running totals all three are typed by hand.
    const RQForm4Table6 calculated = CalculatedTable6(block);
    for (const RunningCell& cell : RunningCells)
        batch.SetCellCalculated(
            cell.id, block.RunningTotals != 0 &&
                         std::fabs(calculated.*cell.total - block.Table6.*cell.total) < 0.005);
    RunBatch(batch);
    return true;
}

void RQForm4Table6_7View::AddPayOrderReads(RQCellBatch& batch, PayOrderLines& lines) {
    for (int n = 1; n <= PayOrderLineCount; ++n) {
        PayOrderLines::Line& line = lines.lines[n - 1];
        std::string sumId = Numbered("PO_SUM", n);
        line.empty = batch.IsPayOrderEmpty(sumId, n);
        batch.GetValue(Numbered("NUM", n), line.num);
        batch.GetFloat(sumId, line.sum);
        batch.GetDate("DT", line.date, n);
    }
}

bool RQForm4Table6_7View::ApplyPayOrders(const RQCellBatch& batch, const PayOrderLines& lines,
                                         RQForm4Chapter2& block) const {
    block.PayOrderCount = 0;
    block.AllocPayOrder();
    int count = static_cast<int>(hiddenPayOrders_.size());
    for (const PayOrderLines::Line& line : lines.lines)
        if (!batch.Succeeded(line.empty)) ++count;
    block.PayOrderCount = count;
    if (count == 0) return true;
    if (!block.AllocPayOrder()) {
        block.PayOrderCount = 0;
        return false;
    }
    int next = 0;
    for (int n = 1; n <= PayOrderLineCount; ++n) {
        const PayOrderLines::Line& line = lines.lines[n - 1];
        if (batch.Succeeded(line.empty)) continue;
        RQForm4PayOrder& order = block.PayOrders[next++];
        order.NUM = line.num;
        order.SUM = line.sum;
        order.DT = line.date;
        order.SumCellId = Numbered("PO_SUM", n);
        order.Line = n;
    }
    for (const RQForm4PayOrder& hidden : hiddenPayOrders_) block.PayOrders[next++] = hidden;
    return true;
}

std::string RQForm4Table6_7View::OpeningNotice() const {
    // One clause per month block with hidden orders, named by the date of
    // its first hidden order: how many of the block's orders are shown.
    std::array<int, 3> hidden{};
    std::array<time_t, 3> named{};
    for (const RQForm4PayOrder& order : hiddenPayOrders_) {
        const int block = (FirstLineOfBlock(order.DT) - 1) / 3;
        if (hidden[block]++ == 0) named[block] = order.DT;
    }
    std::string clauses;
    for (int block = 0; block < int(hidden.size()); ++block) {
        if (hidden[block] == 0) continue;
        const int count = std::max(blockOrders_[block], hidden[block]);
        clauses += clauses.empty() ? "за " + MonthName(named[block], block) + " показаны "
                                   : ", за " + MonthName(named[block], block) + " — ";
        clauses += std::to_string(count - hidden[block]) + " из " + std::to_string(count);
    }
    if (clauses.empty()) return {};
    return "Не все платежные поручения отчета поместились на странице «Таб. 1,2», где для "
           "каждого месяца 3 строки: " +
           clauses +
           ". Остальные поручения сохранены в отчете без изменений: они входят в итог месяца, "
           "в проверку, в сохраняемый файл и в печатную форму.";
}

bool RQForm4Table6_7View::ReadPayOrders(RQForm4Chapter2& block) {
    if (!HasPageDocument()) return false;
    RQCellBatch batch;
    PayOrderLines lines;
    AddPayOrderReads(batch, lines);
    if (!RunBatch(batch)) return false;
    return ApplyPayOrders(batch, lines, block);
}

void RQForm4Table6_7View::AddTotalsReads(RQCellBatch& batch, TotalsState& state) {
    for (std::size_t i = 0; i < TotalCellCount; ++i) {
        state.readOnly[i] = batch.IsCellReadOnly(TotalCells[i].id);
        batch.GetFloat(TotalCells[i].id, state.value[i]);
    }
    for (std::size_t i = 0; i < RunningCells.size(); ++i)
        state.runningReadOnly[i] = batch.IsCellReadOnly(RunningCells[i].id);
}

void RQForm4Table6_7View::ApplyTotals(const RQCellBatch& reads, const TotalsState& state,
                                      RQForm4Chapter2& block, RQCellBatch& writes) {
    if (block.RunningTotals) {
        // The running totals first: line 1 adds them up. One taken over by
        // hand keeps what the block has from the page.
        const RQForm4Table6 calculated = CalculatedTable6(block);
        for (std::size_t i = 0; i < RunningCells.size(); ++i) {
            if (!reads.Succeeded(state.runningReadOnly[i])) continue;
            const Table6Field total = RunningCells[i].total;
            block.Table6.*total = calculated.*total;
            writes.SetText(RunningCells[i].id, RQCellText::ShowAmount(block.Table6.*total));
        }
        RQTarvikDocument::CalculateTable6(&block.Table6);
    }
    for (std::size_t i = 0; i < TotalCellCount; ++i) {
        const TotalCell& cell = TotalCells[i];
        double& field = cell.table6 ? block.Table6.*cell.table6 : block.Table7.*cell.table7;
        if (!reads.Succeeded(state.readOnly[i])) {
            // Entered by hand (or missing): the page's value counts, and
            // what depends on it follows before the next cell is shown.
            field = state.value[i];
            if (cell.row != 0)
                RQTarvikDocument::ReCalculateTable7(&block.Table7, cell.row, cell.column);
        } else {
            writes.SetText(cell.id, RQCellText::ShowAmount(field));
        }
    }
}

bool RQForm4Table6_7View::RefreshTotals(RQTarvikDocument* document) {
    if (!HasPageDocument()) return false;
    RQForm4Chapter2* target = document ? &document->GetForm4Struct()->Chapter2 : workingCopy_.get();
    if (!target) return false;
    RQCellBatch reads;
    TotalsState state;
    AddTotalsReads(reads, state);
    // A page that does not answer changes nothing of the block.
    if (!RunBatch(reads)) return false;
    // What the user entered in the totals goes into the block, table 2 is
    // calculated from it as a whole and the totals are exchanged again, so
    // that a total depending on a month total typed by hand (the paid sum
    // of the quarter) is fresh in the block and on the page at once.
    RQCellBatch ignored, writes;
    ApplyTotals(reads, state, *target, ignored);
    RQTarvikDocument::CalculateTable7(target);
    ApplyTotals(reads, state, *target, writes);
    RunBatch(writes);
    return true;
}

void RQForm4Table6_7View::OnCellLeft(const std::string& id) {
    // Every cell the user left is kept for a reload of the page.
    if (workingCopy_) KeepPageInput(nullptr, workingCopy_.get());
    if (StartsWith(id, "SUM")) {
        // A total left: what the user entered in the totals counts at once.
        if (workingCopy_) RefreshTotals(nullptr);
        return;
    }
    const CellDescription* entry = nullptr;
    for (const CellDescription& cell : Table6_7Cells)
        if (id == cell.Id) entry = &cell;
    if (!entry || entry->Kind == Text) return;
    // Of the date cells only those of the payment orders count.
    if (entry->Kind == DatePart && !StartsWith(id, "DT_")) return;
    if (!EnsureWorkingCopy() || !HasPageDocument()) return;

    // The cells read go into copies of the two tables, which replace the
    // working copy's once the page has answered.
    RQForm4Table6 table6 = workingCopy_->Table6;
    RQForm4Table7 table7 = workingCopy_->Table7;
    RQCellBatch reads;
    bool recalculate = true;
    bool payOrders = false;
    PayOrderLines lines;
    auto readTable7 = [&](const char* cellId) {
        if (const Table7Amount* cell = FindTable7Amount(cellId))
            reads.GetFloat(cell->id, table7.*cell->field);
    };
    if (entry->TableId == T1) {
        if (entry->Column == 7)
            reads.GetInt("RATE_DEC", table6.RATE_DEC);
        else if (entry->Column == 9)
            reads.GetInt("RATE_INC", table6.RATE_INC);
        else if (const char* cellId = Table6CellAt(entry->Row, entry->Column))
            for (const Table6Amount& cell : Table6Amounts)
                if (std::string_view(cellId) == cell.id)
                    reads.GetFloat(cell.id, table6.*cell.field);
    } else if (entry->Row == 2) {
        for (const char* cellId : {"T7R3C1", "T7R5C1", "T7R6C1", "T7R7C1"}) readTable7(cellId);
    } else if (entry->Row == 15) {
        for (const char* cellId : {"T7R21C1", "T7R23C1", "T7R24C1", "T7R25C1"}) readTable7(cellId);
    } else if (entry->Row == 16) {
        readTable7("T7R27C1");
        AddPayOrderReads(reads, lines);
        payOrders = true;
    } else if (entry->Column == 3) {
        // Lines 1.1 and 14.1 go into lines 8 and 18 with the line left.
        readTable7("T7R41C1");
        readTable7("T7R42C1");
        const char* cellId = Table7Column3CellAt(entry->Row);
        if (cellId)
            readTable7(cellId);
        else
            recalculate = false;
    } else {
        recalculate = false;
    }
    // The totals are read in the same round trip: the page does not change
    // in between.
    TotalsState totals;
    if (recalculate) AddTotalsReads(reads, totals);
    if (reads.Empty() || !RunBatch(reads)) return;

    RQForm4Chapter2& block = *workingCopy_;
    block.Table6 = table6;
    block.Table7 = table7;
    if (!recalculate) return;
    if (payOrders) ApplyPayOrders(reads, lines, block);
    if (entry->TableId == T1)
        RQTarvikDocument::CalculateTable6(&block.Table6);
    else
        RQTarvikDocument::CalculateTable7(&block);
    RQCellBatch writes;
    ApplyTotals(reads, totals, block, writes);
    RunBatch(writes);
}

void RQForm4Table6_7View::OnCellDoubleClick(const std::string& id, bool isInput) {
    if (isInput && IsRunningCell(id)) {
        // Taken over by hand, or calculated again at once. Without running
        // totals the cell is typed by hand and stays so.
        if (!workingCopy_ || !workingCopy_->RunningTotals) return;
        const bool calculated = IsCellReadOnly(id);
        KeepPageInput(nullptr, workingCopy_.get());
        SetCellCalculated(id, !calculated);
        if (!calculated) RefreshTotals(nullptr);
        return;
    }
    if (!isInput || id.size() < 3 || strncasecmp(id.c_str(), "SUM", 3) != 0) return;
    if (IsCellReadOnly(id)) {
        // Calculated again: show at once what the current page gives.
        try {
            auto scratch = std::make_unique<RQTarvikDocument>();
            SaveToDocument(*scratch);
            RQForm4Chapter2& block = scratch->GetForm4Struct()->Chapter2;
            RQTarvikDocument::CalculateTable6(&block.Table6);
            RQTarvikDocument::CalculateTable7(&block);
            RefreshTotals(scratch.get());
            // The working copy follows, or leaving the next cell would show
            // the total typed before.
            if (workingCopy_) {
                for (const TotalCell& cell : TotalCells) {
                    if (cell.table6)
                        workingCopy_->Table6.*cell.table6 = block.Table6.*cell.table6;
                    else
                        workingCopy_->Table7.*cell.table7 = block.Table7.*cell.table7;
                }
            }
        } catch (const std::bad_alloc&) {
        }
    } else {
        // Taken over by hand: as when the cell is left.
        OnCellLeft(id);
    }
}

bool RQForm4Table6_7View::SaveToDocument(RQTarvikDocument& document) {
    if (!HasPageDocument()) return false;
    RQForm4Chapter2 read;
    RQCellBatch batch;
    batch.GetChecked("IS_INV", read.IS_INV);
    batch.GetChecked("IS_BUDJET", read.IS_BUDJET);
    for (const Table6Amount& cell : Table6Amounts) batch.GetFloat(cell.id, read.Table6.*cell.field);
    batch.GetInt("RATE_DEC", read.Table6.RATE_DEC);
    batch.GetDate("INC_DATE", read.Table6.INC_DATE);
    batch.GetInt("RATE_INC", read.Table6.RATE_INC);
    for (const Table7Amount& cell : Table7Amounts) batch.GetFloat(cell.id, read.Table7.*cell.field);
    PayOrderLines lines;
    AddPayOrderReads(batch, lines);
    // A month total that the user fills in (a report without payment
    // orders) is an input like the others: the report changes with it.
    std::array<RQCellBatch::Handle, MonthTotals.size()> monthReadOnly{}, monthRead{};
    for (std::size_t i = 0; i < MonthTotals.size(); ++i) {
        monthReadOnly[i] = batch.IsCellReadOnly(MonthTotals[i].id);
        monthRead[i] = batch.GetFloat(MonthTotals[i].id, read.Table7.*MonthTotals[i].field);
    }
    // A page that does not answer leaves the document as it was.
    if (!RunBatch(batch)) return false;

    RQForm4Chapter2& block = document.GetForm4Struct()->Chapter2;
    block.IS_INV = read.IS_INV;
    block.IS_BUDJET = read.IS_BUDJET;
    for (const Table6Amount& cell : Table6Amounts)
        block.Table6.*cell.field = read.Table6.*cell.field;
    block.Table6.RATE_DEC = read.Table6.RATE_DEC;
    block.Table6.INC_DATE = read.Table6.INC_DATE;
    block.Table6.RATE_INC = read.Table6.RATE_INC;
    for (const Table7Amount& cell : Table7Amounts)
        block.Table7.*cell.field = read.Table7.*cell.field;
    for (std::size_t i = 0; i < MonthTotals.size(); ++i)
        if (batch.Succeeded(monthRead[i]) && !batch.Succeeded(monthReadOnly[i]))
            block.Table7.*MonthTotals[i].field = read.Table7.*MonthTotals[i].field;
    ApplyPayOrders(batch, lines, block);
    return true;
}

bool RQForm4Table6_7View::ValidateCells(RQTarvikDocument& document) {
    if (!HasPageDocument()) return false;
    std::vector<RQCellChecks::Cell> cells;
    for (const CellDescription& cell : Table6_7Cells) cells.push_back({cell.Id, &cell, cell.Row});
    // The date cells take their colour from the date they are part of.
    RQDateCheck incDate({{RQCellText::MakeDateIds("INC_DATE", 0), T1, 0, 8}},
                        RQDateCheck::Naming::AllCells);
    std::vector<RQDateCheck::Date> lines;
    for (int n = 1; n <= PayOrderLineCount; ++n)
        lines.push_back({RQCellText::MakeDateIds("DT", n), T2, 16, 3});
    // A good date in the block of another month is worth a warning.
    RQDateCheck lineDates(std::move(lines), RQDateCheck::Naming::AllCells,
                          [](RQTarvikDocument& checked, std::size_t index, int month) {
                              const int line = int(index) + 1;
                              const char* warning = MonthWarning(month, line);
                              if (!warning) return;
                              const std::string id = RQCellText::MakeDateIds("DT", line).Day;
                              RQErrorCellDescription finding;
                              finding.Set(T2, Table::RECORD_WARNING, 16, 3, id.c_str(), warning,
                                          (line + 2) / 3);
                              checked.AppendErrorCell(&finding);
                          });
    RQHandTotalCheck totals(Table6_7SumCells);
    // The flags the save reads, and the totals the recalculation after the
    // check reads that are no cells of the check.
    std::vector<std::string> unchecked{"IS_INV", "IS_BUDJET"};
    for (const TotalCell& total : TotalCells)
        if (std::none_of(cells.begin(), cells.end(),
                         [&](const RQCellChecks::Cell& cell) { return cell.Id == total.id; }) &&
            std::none_of(
                Table6_7SumCells.begin(), Table6_7SumCells.end(),
                [&](const CellDescription& sum) { return total.id == std::string(sum.Id); }))
            unchecked.push_back(total.id);
    RQCellChecks::SavedCells flags(std::move(unchecked));
    return RQCellChecks::Validate(*this, document, cells, {DatePart},
                                  {&incDate, &lineDates, &totals, &flags});
}

void RQForm4Table6_7View::MarkFindings(const RQTarvikDocument& document) {
    if (!HasPageDocument()) return;
    // The running totals take the colour of what they are now.
    std::vector<CellDescription> totals(Table6_7SumCells.begin(), Table6_7SumCells.end());
    for (const CellDescription& cell : Table6_7Cells)
        if (IsRunningCell(cell.Id)) totals.push_back(cell);
    RQCellChecks::MarkFindings(*this, document, Table6_7Cells, totals, {T1, T2});
}

void RQForm4Table6_7View::ResetPage() {
    if (!HasPageDocument()) return;
    // Every total the user can take over by hand: those that are checked
    // and those that are only exchanged (a total of table 1's first line
    // taken over for one report must not carry over into the next).
    std::vector<std::string> ids;
    for (const CellDescription& cell : Table6_7SumCells) ids.push_back(cell.Id);
    for (const TotalCell& cell : TotalCells)
        if (std::find(ids.begin(), ids.end(), cell.id) == ids.end()) ids.push_back(cell.id);
    RQCellBatch reads;
    std::vector<RQCellBatch::Handle> readOnly;
    for (const std::string& id : ids) readOnly.push_back(reads.IsCellReadOnly(id));
    RunBatch(reads);
    RQCellBatch writes;
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (!reads.Succeeded(readOnly[i])) writes.SetCellCalculated(ids[i], true);
    RunBatch(writes);
    FocusCell("OKVED_1");
}
