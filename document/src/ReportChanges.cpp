// The cell-by-cell comparison of two reports (TarvikReportChanges.h).
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <span>
#include <string_view>
#include <variant>

#include "CheckSupport.h"
#include "Identifiers.h"
#include "NumberText.h"
#include "TarvikCorrection.h"
#include "TarvikReportChanges.h"

namespace {

using Finding = RQErrorCellDescription;
using tarvik::check::AmountText;
using tarvik::check::InnAsWritten;
using tarvik::check::PayOrderPageCells;
using tarvik::check::RateText;
using tarvik::check::RowCellId;

// How a value is shown.
enum class Shown { Amount, Rate, Int, Text, Inn, Date, Period };

template <class T>
using Member = std::variant<double T::*, int T::*, std::string T::*, time_t T::*>;

// One printed cell of a block: the record member, its page cell, where the
// form prints it and how.
template <class T>
struct Cell {
    Member<T> member;
    const char* id;
    const char* row;
    int column;
    const char* caption;
    Shown shown;
};

// Returns an empty string when LocalDate fails, so callers treat an unreadable date as blank.
// tm_mon counts from 0, hence the +1, and the year is cut to four digits so the text stays within
// the buffer. For example, 5 March 2021 gives "05.03.2021".
std::string DateShown(time_t date) {
    std::tm day{};
    if (!tarvik::check::LocalDate(date, day)) return {};
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", day.tm_mday, day.tm_mon + 1,
                  (day.tm_year + 1900) % 10000);
    return text;
}

// Period codes pass a width of 2 to IntText and every other integer passes 0. Period() below uses
// the same width for the quarter code.
std::string IntShown(int value, Shown shown) {
    return tarvik::numbers::IntText(value, shown == Shown::Period ? 2 : 0);
}

// The table names of the findings list.
std::string TableName(Finding::FORM4_TABLE_ID table) {
    // Builds a throwaway record-error finding, with zero and empty arguments, only to read its
    // TableName. This way the change list names tables exactly as the findings list does.
    return tarvik::check::MakeFinding(table, Finding::RECORD_ERROR, 0, 0, {}, {}).TableName;
}

// Appends changes to a vector owned by the caller. It also caches the name of the last table it
// saw, so a run of changes in one table builds the name only once.
class Comparison {
public:
    // Only a reference is kept, so the vector must outlive the Comparison.
    explicit Comparison(std::vector<RQReportChange>& out) : out_(out) {}

    // Compares the cells of one block; n > 0 makes them the cells of row n
    // ("<id>_<n>", row "n").
    template <class T>
    void Block(Finding::FORM4_TABLE_ID table, const T& a, const T& b,
               std::span<const Cell<T>> cells, int n = 0) {
        // Changes come out in the order of the cells array, which is why the arrays below follow
        // the printed form.
        for (const Cell<T>& cell : cells) {
            std::string was, is;
            // A false result skips the cell. Note that for Rate, Inn and Date cells, Differ may
            // fill was and is even when it then reports no difference.
            if (!Differ(cell, a, b, was, is)) continue;
            // For a table row (n > 0), the row becomes the row number as text and the id gets that
            // number, so row 2 prints as "строка 2". Otherwise the cell's fixed row and id are
            // used.
            RQReportChange& change =
                Add(CHANGE_VALUE, table, n > 0 ? std::to_string(n) : cell.row, cell.column,
                    cell.caption, n > 0 ? RowCellId(cell.id, n) : cell.id);
            change.OldValue = std::move(was);
            change.NewValue = std::move(is);
        }
    }

    // Returns a reference into out_ that is valid only until the next Add, since emplace_back may
    // reallocate. Every caller therefore sets OldValue and NewValue at once.
    RQReportChange& Add(RQ_CHANGE_KIND kind, Finding::FORM4_TABLE_ID table, std::string row,
                        int column, std::string caption, std::string cellId) {
        // table_ starts as ID_NONE, so the first Add with any other table fills the cache.
        if (table != table_) {
            table_ = table;
            tableName_ = TableName(table);
        }
        RQReportChange& change = out_.emplace_back();
        change.Kind = kind;
        change.TableId = table;
        change.TableName = tableName_;
        change.Row = std::move(row);
        change.Column = column;
        change.Caption = std::move(caption);
        change.CellId = std::move(cellId);
        return change;
    }

private:
    // Returns true when the cell should be reported. Rate, Inn and Date cells are compared by
    // their shown text, so raw values that print alike count as unchanged. Amounts are compared
    // after rounding to kopecks.
    template <class T>
    static bool Differ(const Cell<T>& cell, const T& a, const T& b, std::string& was,
                       std::string& is) {
        // Each branch tests for one alternative of the variant in turn. The variant holds exactly
        // one, so exactly one branch runs.
        if (const auto* amount = std::get_if<double T::*>(&cell.member)) {
            const double x = a.**amount, y = b.**amount;
            // A rate counts as changed only when RateText prints the two values differently.
            if (cell.shown == Shown::Rate) {
                was = RateText(x);
                is = RateText(y);
                return was != is;
            }
            // CompareRounded compares whole kopecks. For example, 100.001 and 100.004 both become
            // 10000 kopecks, so no change is reported.
            if (CompareRounded(x, y) == 0) return false;
            was = AmountText(x);
            is = AmountText(y);
            return true;
        }
        // Integers are compared raw. Formatting happens only when they differ.
        if (const auto* number = std::get_if<int T::*>(&cell.member)) {
            if (a.**number == b.**number) return false;
            was = IntShown(a.**number, cell.shown);
            is = IntShown(b.**number, cell.shown);
            return true;
        }
        if (const auto* text = std::get_if<std::string T::*>(&cell.member)) {
            if (cell.shown == Shown::Inn) {
                // An organisation's ИНН is the same with or without the "00"
                // the file puts before its ten digits.
                was = InnAsWritten(a.**text);
                is = InnAsWritten(b.**text);
                return was != is;
            }
            // Plain text is compared exactly, so a change in case or spacing alone is reported.
            if (a.**text == b.**text) return false;
            was = a.**text;
            is = b.**text;
            return true;
        }
        // The time_t alternative is the only one left, so std::get cannot fail here.
        const auto date = std::get<time_t T::*>(cell.member);
        // Equal timestamps are skipped cheaply. Otherwise the dates are compared as shown text, so
        // two times on the same local day, or two dates that both fail to convert, count as equal.
        if (a.*date == b.*date) return false;
        was = DateShown(a.*date);
        is = DateShown(b.*date);
        return was != is;
    }

    // out_ is the caller's vector that every Add appends to.
    std::vector<RQReportChange>& out_;
    // table_ is the table of the last Add, the key for tableName_.
    Finding::FORM4_TABLE_ID table_ = Finding::ID_NONE;
    std::string tableName_;
};

using T = RQForm4TitleList;
// The title page cells in printed order. CompareReports splits this array at "OGRN" to report the
// КПП right after the ИНН. If "OGRN" were missing, At would return the array size, the whole array
// would be compared first, and the КПП would come last.
const Cell<T> kTitle[] = {
    {&T::REG_NUM, "REG_NUM", "", 0, "Регистрационный номер страхователя", Shown::Text},
    {&T::KPS_NUM, "KPS_NUM", "", 0, "Код подчиненности", Shown::Text},
    {&T::NumCorr, "NumCorr", "", 0, "Номер корректировки", Shown::Int},
    {&T::QUART_NUM, "QUART_NUM", "", 0, "Отчетный период (код)", Shown::Period},
    {&T::NumDot, "NumDot", "", 0, "Отчетный период (код), номер после косой черты", Shown::Int},
    {&T::YEAR_NUM, "YEAR_NUM", "", 0, "Календарный год", Shown::Int},
    {&T::LIKV, "LIKV", "", 0, "Прекращение деятельности", Shown::Int},
    {&T::NAME, "NAME", "", 0, "Наименование страхователя", Shown::Text},
    {&T::INN, "INN", "", 0, "ИНН", Shown::Inn},
    {&T::OGRN, "OGRN", "", 0, "ОГРН (ОГРНИП)", Shown::Text},
    {&T::OKVED, "OKVED_1", "", 0, "Код по ОКВЭД", Shown::Text},
    {&T::PHONE, "PHONE", "", 0, "Номер контактного телефона", Shown::Text},
    {&T::EMAIL, "EMAIL", "", 0, "Адрес электронной почты", Shown::Text},
    {&T::POST_INDEX, "POST_INDEX", "", 0, "Почтовый индекс", Shown::Text},
    {&T::ADDRESS_1, "ADDRESS_1", "", 0, "Субъект Российской Федерации", Shown::Text},
    {&T::ADDRESS_2, "ADDRESS_2", "", 0, "Район", Shown::Text},
    {&T::ADDRESS_3, "ADDRESS_3", "", 0, "Город", Shown::Text},
    {&T::ADDRESS_4, "ADDRESS_4", "", 0, "Населенный пункт", Shown::Text},
    {&T::ADDRESS_5, "ADDRESS_5", "", 0, "Улица (проспект, переулок и т.д.)", Shown::Text},
    {&T::HOUSE, "HOUSE", "", 0, "Номер дома (владения)", Shown::Text},
    {&T::KORPUS, "KORPUS", "", 0, "Корпус (строение)", Shown::Text},
    {&T::OFFICE, "OFFICE", "", 0, "Номер квартиры (офиса)", Shown::Text},
    {&T::BO_IF, "BO_IF", "", 0, "Бюджетная организация", Shown::Int},
    {&T::T1R1C2, "T1R1C2", "", 0, "Численность работников", Shown::Int},
    {&T::T1R4C2, "T1R4C2", "", 0, "Численность работающих инвалидов", Shown::Int},
    {&T::T1R6C2, "T1R6C2", "", 0,
     "Численность работников, занятых на работах с вредными и (или) опасными производственными "
     "факторами",
     Shown::Int},
    {&T::PageCount, "PageCount", "", 0, "Расчет представлен на (страниц)", Shown::Int},
    {&T::DopPageCount, "DopPageCount", "", 0,
     "С приложением подтверждающих документов или их копий на (листах)", Shown::Int},
    {&T::Upoln, "EmployeeType", "", 0, "Достоверность и полноту сведений подтверждает", Shown::Int},
    {&T::CEO, "CEO", "", 0, "Руководитель (Ф.И.О.)", Shown::Text},
    {&T::UpolnDoc, "DocumentName", "", 0,
     "Наименование документа, подтверждающего полномочия представителя", Shown::Text},
    {&T::CRE_DATE, "CRE_DATE_DAY", "", 0, "Дата", Shown::Date},
    {&T::CFO, "CFO", "", 0, "Главный бухгалтер", Shown::Text},
    {&T::AUTHOR, "AUTHOR", "", 0, "Исполнитель", Shown::Text},
};

using C2 = RQForm4Chapter2;
// These flags are members of the chapter record itself, not of a table, but they are reported
// under table 6.
const Cell<C2> kFlags[] = {
    {&C2::IS_INV, "IS_INV", "", 0, "Взносы в размере 60 % страхового тарифа (инвалиды)",
     Shown::Int},
    {&C2::IS_BUDJET, "IS_BUDJET", "", 0, "Бюджетная организация (тариф 0,2 %)", Shown::Int},
};

using T1 = RQForm4Table6;
const Cell<T1> kTable1[] = {
    {&T1::T6_SUM_R1C3, "SUM_R1C3", "1", 3, "всего с начала расчетного периода", Shown::Amount},
    {&T1::T6_SUM_R1C4, "SUM_R1C4", "1", 4, "1 месяц", Shown::Amount},
    {&T1::T6_SUM_R1C5, "SUM_R1C5", "1", 5, "2 месяц", Shown::Amount},
    {&T1::T6_SUM_R1C6, "SUM_R1C6", "1", 6, "3 месяц", Shown::Amount},
    {&T1::NC, "NC", "2", 3, "всего с начала расчетного периода", Shown::Amount},
    {&T1::NC1, "NC1", "2", 4, "1 месяц", Shown::Amount},
    {&T1::NC2, "NC2", "2", 5, "2 месяц", Shown::Amount},
    {&T1::NC3, "NC3", "2", 6, "3 месяц", Shown::Amount},
    {&T1::T1R3C2, "T1R3C2", "3", 3, "всего с начала расчетного периода", Shown::Amount},
    {&T1::C1, "C1", "3", 4, "1 месяц", Shown::Amount},
    {&T1::C2, "C2", "3", 5, "2 месяц", Shown::Amount},
    {&T1::C3, "C3", "3", 6, "3 месяц", Shown::Amount},
    {&T1::T1R5C2, "T1R5C2", "4", 3, "всего с начала расчетного периода", Shown::Amount},
    {&T1::I1, "I1", "4", 4, "1 месяц", Shown::Amount},
    {&T1::I2, "I2", "4", 5, "2 месяц", Shown::Amount},
    {&T1::I3, "I3", "4", 6, "3 месяц", Shown::Amount},
    {&T1::RATE_MIS, "RATE_MIS", "5", 3, "страховой тариф (%)", Shown::Rate},
    {&T1::RATE_DEC, "RATE_DEC", "6", 3, "скидка (%)", Shown::Int},
    {&T1::RATE_INC, "RATE_INC", "7", 3, "надбавка (%)", Shown::Int},
    {&T1::INC_DATE, "INC_DATE_DAY", "8", 3, "дата установления надбавки", Shown::Date},
    {&T1::T6_SUM_C6, "SUM_C6", "9", 3, "тариф с учетом скидки (надбавки) (%)", Shown::Rate},
};

using T11 = RQForm4Table6_1;
// Row is empty because Rows supplies each row's number. The columns run from 2 to 15.
const Cell<T11> kTable11[] = {
    {&T11::REG_NUM_P, "REG_NUM_P", "", 2, "регистрационный номер", Shown::Text},
    {&T11::INN_P, "INN_P", "", 3, "ИНН", Shown::Inn},
    {&T11::OKVED_P, "OKVED_P", "", 4, "код по ОКВЭД", Shown::Text},
    {&T11::WRK_P, "WRK_P", "", 5, "численность работников", Shown::Int},
    {&T11::FOT_P, "FOT_P", "", 6, "выплаты всего с начала расчетного периода", Shown::Amount},
    {&T11::FOTINV_P, "FOTINV_P", "", 7, "в т.ч. инвалидам с начала расчетного периода",
     Shown::Amount},
    {&T11::C1, "C1", "", 8, "1 месяц, всего", Shown::Amount},
    {&T11::I1, "I1", "", 9, "1 месяц, в т.ч. инвалидам", Shown::Amount},
    {&T11::C2, "C2", "", 10, "2 месяц, всего", Shown::Amount},
    {&T11::I2, "I2", "", 11, "2 месяц, в т.ч. инвалидам", Shown::Amount},
    {&T11::C3, "C3", "", 12, "3 месяц, всего", Shown::Amount},
    {&T11::I3, "I3", "", 13, "3 месяц, в т.ч. инвалидам", Shown::Amount},
    {&T11::RATE_MIS_P, "RATE_MIS_P", "", 14, "страховой тариф (%)", Shown::Rate},
    {&T11::MIS_ALL_P, "MIS_ALL_P", "", 15, "тариф с учетом скидки (надбавки) (%)", Shown::Rate},
};

using T2 = RQForm4Table7;
const Cell<T2> kTable2[] = {
    {&T2::T7R1C1, "T7R1C1", "1", 3, "задолженность за страхователем на начало расчетного периода",
     Shown::Amount},
    {&T2::T7R41C1, "T7R41C1", "1.1", 3, "задолженность за реорганизованным страхователем",
     Shown::Amount},
    {&T2::T7R3C1, "T7R3C1", "2", 3, "начислено: на начало отчетного периода", Shown::Amount},
    {&T2::T7_SUMR2C1, "SUMR2C1", "2", 3, "начислено: за последние три месяца", Shown::Amount},
    {&T2::T7R5C1, "T7R5C1", "2", 3, "начислено: 1 месяц", Shown::Amount},
    {&T2::T7R6C1, "T7R6C1", "2", 3, "начислено: 2 месяц", Shown::Amount},
    {&T2::T7R7C1, "T7R7C1", "2", 3, "начислено: 3 месяц", Shown::Amount},
    {&T2::T7_SUMR2C3, "SUMR2C3", "2", 3, "начислено: всего", Shown::Amount},
    {&T2::T7R9C1, "T7R9C1", "3", 3, "начислено по результатам проверок", Shown::Amount},
    {&T2::T7R13C1, "T7R13C1", "4", 3, "не принятые к зачету расходы", Shown::Amount},
    {&T2::T7R11C1, "T7R11C1", "5", 3, "начислено за прошлые расчетные периоды", Shown::Amount},
    {&T2::T7R16C1, "T7R16C1", "6", 3, "получено в возмещение расходов", Shown::Amount},
    {&T2::T7R17C61, "T7R17C61", "7", 3, "возврат (зачет) излишне уплаченных", Shown::Amount},
    {&T2::T7_SUMR8C3, "SUMR8C3", "8", 3, "всего", Shown::Amount},
    {&T2::T7R18C1, "T7R18C1", "9", 3, "задолженность за Фондом на конец отчетного периода",
     Shown::Amount},
    {&T2::T7_SUMR10C3, "SUMR10C3", "10", 3, "в т.ч. за счет превышения расходов", Shown::Amount},
    {&T2::T7R39C1, "T7R39C1", "11", 3, "за счет переплаты страховых взносов", Shown::Amount},
    {&T2::T7R19C1, "T7R19C1", "12", 3, "задолженность за Фондом на начало расчетного периода",
     Shown::Amount},
    {&T2::T7_SUMR13C3, "SUMR13C3", "13", 3, "в т.ч. за счет превышения расходов", Shown::Amount},
    {&T2::T7R40C1, "T7R40C1", "14", 3, "за счет переплаты страховых взносов", Shown::Amount},
    {&T2::T7R42C1, "T7R42C1", "14.1", 3, "задолженность за Фондом у реорганизованного страхователя",
     Shown::Amount},
    {&T2::T7R21C1, "T7R21C1", "15", 3, "расходы: на начало отчетного периода", Shown::Amount},
    {&T2::T7_SUMR11C1, "SUMR11C1", "15", 3, "расходы: за последние три месяца", Shown::Amount},
    {&T2::T7R23C1, "T7R23C1", "15", 3, "расходы: 1 месяц", Shown::Amount},
    {&T2::T7R24C1, "T7R24C1", "15", 3, "расходы: 2 месяц", Shown::Amount},
    {&T2::T7R25C1, "T7R25C1", "15", 3, "расходы: 3 месяц", Shown::Amount},
    {&T2::T7_SUMR11C3, "SUMR11C3", "15", 3, "расходы: всего", Shown::Amount},
    {&T2::T7R27C1, "T7R27C1", "16", 3, "уплачено: на начало отчетного периода", Shown::Amount},
    {&T2::T7_SUMR12C1, "SUMR12C1", "16", 3, "уплачено: за последние три месяца", Shown::Amount},
    {&T2::T7R29C1, "SUM_T7R29C1", "16", 3, "уплачено: 1 месяц, итого", Shown::Amount},
    {&T2::T7R30C1, "SUM_T7R30C1", "16", 3, "уплачено: 2 месяц, итого", Shown::Amount},
    {&T2::T7R31C1, "SUM_T7R31C1", "16", 3, "уплачено: 3 месяц, итого", Shown::Amount},
    {&T2::T7_SUMR12C3, "SUMR12C3", "16", 3, "уплачено: всего", Shown::Amount},
    {&T2::T7R38C1, "T7R38C1", "17", 3, "списана сумма задолженности страхователя", Shown::Amount},
    {&T2::T7_SUMR18C3, "SUMR18C3", "18", 3, "всего", Shown::Amount},
    {&T2::T7R34C1, "T7R34C1", "19", 3, "задолженность за страхователем на конец отчетного периода",
     Shown::Amount},
    {&T2::T7R35C1, "T7R35C1", "20", 3, "в т.ч. недоимка", Shown::Amount},
};

using T3 = RQForm4Table8;
const Cell<T3> kTable3[] = {
    {&T3::T6R3C1, "T6R3C1", "1", 3, "количество", Shown::Int},
    {&T3::T6R3C2, "T6R3C2", "1", 4, "сумма", Shown::Amount},
    {&T3::T6R13C1, "T6R13C1", "2", 3, "количество", Shown::Int},
    {&T3::T6R13C2, "T6R13C2", "2", 4, "сумма", Shown::Amount},
    {&T3::T6R4C1, "T6R4C1", "3", 3, "количество", Shown::Int},
    {&T3::T6R4C2, "T6R4C2", "3", 4, "сумма", Shown::Amount},
    {&T3::T6R8C1, "T6R8C1", "4", 3, "количество", Shown::Int},
    {&T3::T6R8C2, "T6R8C2", "4", 4, "сумма", Shown::Amount},
    {&T3::T6R14C1, "T6R14C1", "5", 3, "количество", Shown::Int},
    {&T3::T6R14C2, "T6R14C2", "5", 4, "сумма", Shown::Amount},
    {&T3::T6R9C1, "T6R9C1", "6", 3, "количество", Shown::Int},
    {&T3::T6R9C2, "T6R9C2", "6", 4, "сумма", Shown::Amount},
    {&T3::T6R5C1, "T6R5C1", "7", 3, "количество", Shown::Int},
    {&T3::T6R5C2, "T6R5C2", "7", 4, "сумма", Shown::Amount},
    {&T3::T6R6C1, "T6R6C1", "8", 3, "количество", Shown::Int},
    {&T3::T6R6C2, "T6R6C2", "8", 4, "сумма", Shown::Amount},
    {&T3::T6R10C2, "T6R10C2", "9", 4, "сумма", Shown::Amount},
    {&T3::T8_SUM_R10C4, "SUM_R10C4", "10", 4, "всего расходов", Shown::Amount},
    {&T3::T6R11C2, "T6R11C2", "11", 4, "сумма", Shown::Amount},
};

using T4 = RQForm4Table9;
// All cells are counts in column 3, one per line.
const Cell<T4> kTable4[] = {
    {&T4::M1, "M1", "1", 3, "несчастные случаи, всего", Shown::Int},
    {&T4::M2, "M2", "2", 3, "в т.ч. со смертельным исходом", Shown::Int},
    {&T4::M3, "M3", "3", 3, "профессиональные заболевания", Shown::Int},
    {&T4::T9_SUM_R4C3, "SUM_R4C3", "4", 3, "всего пострадавших", Shown::Int},
    {&T4::M5, "M5", "5", 3, "только с временной нетрудоспособностью", Shown::Int},
};

using T5 = RQForm4Table10;
const Cell<T5> kTable5[] = {
    {&T5::ATT_C1, "ATT_C1", "1", 3, "общее количество рабочих мест", Shown::Int},
    {&T5::ATT_C2, "ATT_C2", "1", 4, "прошедших спецоценку, всего", Shown::Int},
    {&T5::ATT_CL3, "ATT_CL3", "1", 5, "класс 3 (вредные условия труда)", Shown::Int},
    {&T5::ATT_CL4, "ATT_CL4", "1", 6, "класс 4 (опасные условия труда)", Shown::Int},
    {&T5::MED_C1, "MED_C1", "2", 7, "подлежащих медосмотрам", Shown::Int},
    {&T5::MED_C2, "MED_C2", "2", 8, "прошедших медосмотры", Shown::Int},
};

using S = RQForm4TableSKE;
// Row is empty because each row's number comes from Rows. Column 1 holds the ОКВЭД key, which Keys
// also uses.
const Cell<S> kSke[] = {
    {&S::OKVED, "OKVED", "", 1, "код по ОКВЭД", Shown::Text},
    {&S::ID_RISC, "ID_RISC", "", 2, "класс профессионального риска", Shown::Int},
    {&S::RATE_MIS, "RATE_MIS", "", 3, "страховой тариф (%)", Shown::Rate},
    {&S::RATE_DEC, "RATE_DEC", "", 4, "скидка (%)", Shown::Int},
    {&S::RATE_INC, "RATE_INC", "", 5, "надбавка (%)", Shown::Int},
    {&S::FOT, "FOT", "", 6, "выплаты всего с начала расчетного периода", Shown::Amount},
    {&S::C1, "C1", "", 7, "выплаты за 1 месяц", Shown::Amount},
    {&S::C2, "C2", "", 8, "выплаты за 2 месяц", Shown::Amount},
    {&S::C3, "C3", "", 9, "выплаты за 3 месяц", Shown::Amount},
    {&S::FOTINV, "FOTINV", "", 10, "инвалидам всего с начала расчетного периода", Shown::Amount},
    {&S::I1, "I1", "", 11, "инвалидам за 1 месяц", Shown::Amount},
    {&S::I2, "I2", "", 12, "инвалидам за 2 месяц", Shown::Amount},
    {&S::I3, "I3", "", 13, "инвалидам за 3 месяц", Shown::Amount},
    {&S::NC, "NC", "", 14, "не подлежащие обложению", Shown::Amount},
    {&S::RECKON, "RECKON", "", 15, "расходы", Shown::Amount},
};

// Each Keys overload builds the text that identifies an added or removed row. It is stored as that
// change's NewValue or OldValue.
std::string Keys(const RQForm4Table6_1& row) {
    return "рег. номер " + row.REG_NUM_P + ", ИНН " + row.INN_P;
}
std::string Keys(const RQForm4TableSKE& row) {
    return "ОКВЭД " + row.OKVED + ", класс риска " + std::to_string(row.ID_RISC);
}
// The date part is left out when DateShown cannot convert the date.
std::string Keys(const RQForm4PayOrder& order) {
    std::string text = "№ " + order.NUM;
    const std::string date = DateShown(order.DT);
    if (!date.empty()) text += " от " + date;
    return text + ", " + AmountText(order.SUM);
}

// Rows matched by position: the common ones cell by cell, the rest as
// rows added or removed.
template <class R>
void Rows(Comparison& c, Finding::FORM4_TABLE_ID table, const R* a, int countA, const R* b,
          int countB, std::span<const Cell<R>> cells, const char* firstCell) {
    // Rows are paired by position, not by key. A row inserted in the middle therefore shows as
    // value changes in every later row, plus one added row at the end. For example, with countA =
    // 3 and countB = 5, rows 1–3 are compared and rows 4 and 5 are reported as added.
    const int common = std::min(countA, countB);
    // Row numbers shown to the user start at 1. When a count is 0 its pointer is never read.
    for (int i = 0; i < common; ++i) c.Block(table, a[i], b[i], cells, i + 1);
    // Removed rows are reported with column 0 and an empty caption. The id is the row's first
    // cell, so the place text points to the row as a whole.
    for (int i = common; i < countA; ++i)
        c.Add(CHANGE_ROW_REMOVED, table, std::to_string(i + 1), 0, "", RowCellId(firstCell, i + 1))
            .OldValue = Keys(a[i]);
    for (int i = common; i < countB; ++i)
        c.Add(CHANGE_ROW_ADDED, table, std::to_string(i + 1), 0, "", RowCellId(firstCell, i + 1))
            .NewValue = Keys(b[i]);
}

void PayOrders(Comparison& c, const RQForm4Chapter2& a, const RQForm4Chapter2& b) {
    // PayOrderPageCells supplies the page cell ids for each order. Orders still present use the
    // ids of the corrected report, and removed orders use those of the original.
    const auto cellsA = PayOrderPageCells(a), cellsB = PayOrderPageCells(b);
    const int common = std::min(a.PayOrderCount, b.PayOrderCount);
    for (int i = 0; i < common; ++i) {
        const RQForm4PayOrder &x = a.PayOrders[i], &y = b.PayOrders[i];
        const auto& cell = cellsB[static_cast<std::size_t>(i)];
        const std::string order = "платежное поручение " + std::to_string(i + 1);
        // Every payment order change uses row "16" and column 0, so the place text gives the line
        // but no column.
        auto add = [&](const char* what, const std::string& id, std::string was, std::string is) {
            RQReportChange& change =
                c.Add(CHANGE_VALUE, Finding::ID_TABLE7, "16", 0, order + ", " + what, id);
            change.OldValue = std::move(was);
            change.NewValue = std::move(is);
        };
        // Dates are compared as shown text, so times on the same day count as equal.
        if (DateShown(x.DT) != DateShown(y.DT))
            add("дата", cell.Day, DateShown(x.DT), DateShown(y.DT));
        if (x.NUM != y.NUM) add("номер", cell.Number, x.NUM, y.NUM);
        // Sums are compared in whole kopecks, like every Amount cell.
        if (CompareRounded(x.SUM, y.SUM) != 0)
            add("сумма", cell.Sum, AmountText(x.SUM), AmountText(y.SUM));
    }
    for (int i = common; i < a.PayOrderCount; ++i)
        c.Add(CHANGE_ROW_REMOVED, Finding::ID_TABLE7, "16", 0,
              "платежное поручение " + std::to_string(i + 1),
              cellsA[static_cast<std::size_t>(i)].Sum)
            .OldValue = Keys(a.PayOrders[i]);
    for (int i = common; i < b.PayOrderCount; ++i)
        c.Add(CHANGE_ROW_ADDED, Finding::ID_TABLE7, "16", 0,
              "платежное поручение " + std::to_string(i + 1),
              cellsB[static_cast<std::size_t>(i)].Sum)
            .NewValue = Keys(b.PayOrders[i]);
}

// The position of the cell id in cells.
template <class R>
std::size_t At(std::span<const Cell<R>> cells, std::string_view id) {
    // Returns cells.size() when the id is absent. first() then takes every cell and subspan()
    // takes none.
    const auto at = std::find_if(cells.begin(), cells.end(),
                                 [&](const Cell<R>& cell) { return id == cell.id; });
    return static_cast<std::size_t>(at - cells.begin());
}

// Builds text of the form "<quarter code> за 2021 год", used when the two reports' periods differ.
std::string Period(const RQForm4TitleList& t) {
    return tarvik::numbers::IntText(t.QUART_NUM, 2) + " за " + std::to_string(t.YEAR_NUM) + " год";
}

}  // namespace

std::vector<RQReportChange> CompareReports(const RQForm4& original, const RQForm4& corrected) {
    std::vector<RQReportChange> changes;
    Comparison c(changes);
    const RQForm4TitleList &ta = original.TitleList, &tb = corrected.TitleList;
    // The КПП, shown as it was typed, follows the ИНН.
    const std::span<const Cell<T>> title(kTitle);
    const std::size_t afterInn = At(title, "OGRN");
    c.Block(Finding::ID_TITLE, ta, tb, title.first(afterInn));
    // The КПП is not a Cell because it lives in two members, KPP and KPP_TEXT. It is compared as
    // ShownKpp text and reported with the id "KPP".
    if (const std::string was = ShownKpp(ta), is = ShownKpp(tb); was != is) {
        RQReportChange& change = c.Add(CHANGE_VALUE, Finding::ID_TITLE, "", 0, "КПП", "KPP");
        change.OldValue = was;
        change.NewValue = is;
    }
    c.Block(Finding::ID_TITLE, ta, tb, title.subspan(afterInn));
    const RQForm4Chapter2 &a = original.Chapter2, &b = corrected.Chapter2;
    c.Block(Finding::ID_TABLE6, a, b, std::span<const Cell<C2>>(kFlags));
    c.Block(Finding::ID_TABLE6, a.Table6, b.Table6, std::span<const Cell<T1>>(kTable1));
    Rows(c, Finding::ID_TABLE6_1, a.Table6_1Rows.get(), a.Table6_1Count, b.Table6_1Rows.get(),
         b.Table6_1Count, std::span<const Cell<T11>>(kTable11), "REG_NUM_P");
    // The payment orders are printed within line 16, before line 17.
    const std::span<const Cell<T2>> table2(kTable2);
    const std::size_t split = At(table2, "T7R38C1");
    c.Block(Finding::ID_TABLE7, a.Table7, b.Table7, table2.first(split));
    PayOrders(c, a, b);
    c.Block(Finding::ID_TABLE7, a.Table7, b.Table7, table2.subspan(split));
    c.Block(Finding::ID_TABLE8, a.Table8, b.Table8, std::span<const Cell<T3>>(kTable3));
    c.Block(Finding::ID_TABLE9, a.Table9, b.Table9, std::span<const Cell<T4>>(kTable4));
    c.Block(Finding::ID_TABLE10, a.Table10, b.Table10, std::span<const Cell<T5>>(kTable5));
    Rows(c, Finding::ID_TABLE_SKE, original.SKERows.get(), original.SKECount,
         corrected.SKERows.get(), corrected.SKECount, std::span<const Cell<S>>(kSke), "OKVED");
    return changes;
}

// Empty parts are left out. For example, "<table>, строка 16 (расходы: всего), графа 3" is built
// from TableName, Row, Caption and Column, and a Column of 0 adds no "графа".
std::string ChangePlaceText(const RQReportChange& change) {
    std::string text = change.TableName;
    if (!change.Row.empty()) text += ", строка " + change.Row;
    if (!change.Caption.empty()) text += " (" + change.Caption + ")";
    if (change.Column > 0) text += ", графа " + std::to_string(change.Column);
    return text;
}

// Added and removed rows print their key text. Value changes print both sides, and an empty side
// is shown as "(пусто)".
std::string ChangeText(const RQReportChange& change) {
    std::string text = ChangePlaceText(change) + ": ";
    switch (change.Kind) {
        case CHANGE_ROW_ADDED:
            return text + "строка добавлена: " + change.NewValue;
        case CHANGE_ROW_REMOVED:
            return text + "строка удалена: " + change.OldValue;
        default:
            return text + "было " + (change.OldValue.empty() ? "(пусто)" : change.OldValue) +
                   ", стало " + (change.NewValue.empty() ? "(пусто)" : change.NewValue);
    }
}

// Returns an empty string when the organisation and the period both match. When both differ, the
// two messages are joined by a space.
std::string ReportsMismatchText(const RQForm4& original, const RQForm4& corrected) {
    const RQForm4TitleList &a = original.TitleList, &b = corrected.TitleList;
    std::string text;
    if (!SameOrganisation(a, b)) text = tarvik::check::OrganisationsDifferText(a, b);
    if (a.QUART_NUM != b.QUART_NUM || a.YEAR_NUM != b.YEAR_NUM) {
        if (!text.empty()) text += " ";
        text += "Отчеты за разные периоды: " + Period(a) + " и " + Period(b) + ".";
    }
    return text;
}
