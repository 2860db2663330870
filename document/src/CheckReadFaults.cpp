// Values of the report file that their whole-number fields could not hold:
// the control names the cell and the text as the file had it, and the
// number the calculations took from it.
#include <cstring>

#include "CheckSupport.h"
#include "ReportAttributes.h"
#include "TarvikDocument.h"

using namespace tarvik::check;

namespace {

// Where the page shows a whole-number attribute, and what the form calls it.
struct Place {
    // Element and Attribute are compared with those of a read fault to find its place.
    const char* Element;
    const char* Attribute;
    // Table is the form table the finding is filed under.
    Finding::FORM4_TABLE_ID Table;
    int Row;  // 0: the row of the file's element (F4DOGOV, F4DECODE)
    int Column;
    const char* Cell;  // the id prefix of a row's cell
    // Label is the field's name as the message quotes it.
    const char* Label;
};

// These are short names for the form tables: kT1, kT3, kT4 and kT5 stand for ID_TABLE6, ID_TABLE8,
// ID_TABLE9 and ID_TABLE10.
constexpr Finding::FORM4_TABLE_ID kTitle = Finding::ID_TITLE;
constexpr Finding::FORM4_TABLE_ID kT1 = Finding::ID_TABLE6;
constexpr Finding::FORM4_TABLE_ID kT3 = Finding::ID_TABLE8;
constexpr Finding::FORM4_TABLE_ID kT4 = Finding::ID_TABLE9;
constexpr Finding::FORM4_TABLE_ID kT5 = Finding::ID_TABLE10;

// kPlaces has one entry per element and attribute pair. A fault on a pair that is not listed gives
// no finding. Title entries have row and column 0. Cell may differ from the attribute: Upoln is
// shown in the cell "EmployeeType".
const Place kPlaces[] = {
    {"TITLE", "LIKV", kTitle, 0, 0, "LIKV", "Прекращение деятельности"},
    {"TITLE", "QUART_NUM", kTitle, 0, 0, "QUART_NUM", "Отчетный период (код)"},
    {"TITLE", "YEAR_NUM", kTitle, 0, 0, "YEAR_NUM", "Календарный год"},
    {"TITLE", "NumCorr", kTitle, 0, 0, "NumCorr", "Номер корректировки"},
    {"TITLE", "NumDot", kTitle, 0, 0, "NumDot",
     "Номер обращения за выделением средств (после кода отчетного периода)"},
    {"TITLE", "T1R1C2", kTitle, 0, 0, "T1R1C2", "Численность работников"},
    {"TITLE", "T1R4C2", kTitle, 0, 0, "T1R4C2", "Численность работающих инвалидов"},
    {"TITLE", "T1R6C2", kTitle, 0, 0, "T1R6C2",
     "Численность работников, занятых на работах с вредными и (или) опасными "
     "производственными факторами"},
    {"TITLE", "BO_IF", kTitle, 0, 0, "BO_IF", "Бюджетная организация"},
    {"TITLE", "Upoln", kTitle, 0, 0, "EmployeeType", "Достоверность сведений подтверждает"},
    {"F4INFO", "IS_INV", kT1, 0, 0, "IS_INV", "Взносы со всех выплат в размере 60 % тарифа"},
    {"F4INFO", "IS_BUDJET", kT1, 0, 0, "IS_BUDJET", "Бюджетная организация"},
    {"F4INFO", "RATE_DEC", kT1, 6, 3, "RATE_DEC", "Размер скидки к страховому тарифу (%)"},
    {"F4INFO", "RATE_INC", kT1, 7, 3, "RATE_INC", "Размер надбавки к страховому тарифу (%)"},
    {"F4INFO", "T6R3C1", kT3, 1, 3, "T6R3C1", "Число дней (строка 1)"},
    {"F4INFO", "T6R13C1", kT3, 2, 3, "T6R13C1", "Число дней (строка 2)"},
    {"F4INFO", "T6R4C1", kT3, 3, 3, "T6R4C1", "Число дней (строка 3)"},
    {"F4INFO", "T6R8C1", kT3, 4, 3, "T6R8C1", "Число дней (строка 4)"},
    {"F4INFO", "T6R14C1", kT3, 5, 3, "T6R14C1", "Число дней (строка 5)"},
    {"F4INFO", "T6R9C1", kT3, 6, 3, "T6R9C1", "Число дней (строка 6)"},
    {"F4INFO", "T6R5C1", kT3, 7, 3, "T6R5C1", "Число дней (строка 7)"},
    {"F4INFO", "T6R6C1", kT3, 8, 3, "T6R6C1", "Число дней (строка 8)"},
    {"F4INFO", "M1", kT4, 1, 3, "M1", "Число пострадавших (строка 1)"},
    {"F4INFO", "M2", kT4, 2, 3, "M2", "Число пострадавших (строка 2)"},
    {"F4INFO", "M3", kT4, 3, 3, "M3", "Число пострадавших (строка 3)"},
    {"F4INFO", "M5", kT4, 5, 3, "M5", "Число пострадавших (строка 5)"},
    {"F4INFO", "ATT_C1", kT5, 1, 3, "ATT_C1", "Число рабочих мест (графа 3)"},
    {"F4INFO", "ATT_C2", kT5, 1, 4, "ATT_C2", "Число рабочих мест (графа 4)"},
    {"F4INFO", "ATT_CL3", kT5, 1, 5, "ATT_CL3", "Число рабочих мест (графа 5)"},
    {"F4INFO", "ATT_CL4", kT5, 1, 6, "ATT_CL4", "Число рабочих мест (графа 6)"},
    {"F4INFO", "MED_C1", kT5, 2, 7, "MED_C1", "Число работников (графа 7)"},
    {"F4INFO", "MED_C2", kT5, 2, 8, "MED_C2", "Число работников (графа 8)"},
    {"F4DOGOV", "WRK_P", Finding::ID_TABLE6_1, 0, 5, "WRK_P",
     "Численность временно направленных работников"},
    {"F4DECODE", "ID_RISC", Finding::ID_TABLE_SKE, 0, 2, "ID_RISC",
     "Класс профессионального риска"},
    {"F4DECODE", "RATE_DEC", Finding::ID_TABLE_SKE, 0, 4, "RATE_DEC", "Скидка (%)"},
    {"F4DECODE", "RATE_INC", Finding::ID_TABLE_SKE, 0, 5, "RATE_INC", "Надбавка (%)"},
};

// FindPlace searches the table in order, and the first entry matching both element and attribute
// wins. A null result means the fault is ignored.
const Place* FindPlace(const RQReadFault& fault) {
    for (const Place& place : kPlaces)
        if (fault.Element == place.Element && fault.Attribute == place.Attribute) return &place;
    return nullptr;
}

// The value of the attribute's field in the record, when the table has it.
template <class R, std::size_t N>
bool FieldValue(const tarvik::xml::AttributeField<R> (&fields)[N], const std::string& name,
                const R& record, int& value) {
    // Fields without an accessor are skipped. The first field with a matching name decides the
    // result.
    for (const auto& field : fields) {
        if (!field.at || name != field.name) continue;
        const tarvik::xml::FieldAddr at = field.at(record);
        // A field of that name that is not Int gives false, so no finding is made for it.
        if (at.type != tarvik::xml::FieldType::Int) return false;
        value = at.Int();
        return true;
    }
    return false;
}

// What the field of the fault holds now; false when it is not there any
// more (a row removed).
bool CurrentValue(const RQForm4& form, const RQReadFault& fault, int& value) {
    using namespace tarvik::xml;
    const RQForm4Chapter2& chapter = form.Chapter2;
    if (fault.Element == "TITLE") {
        // Title attributes are read through a TitleRecord, so the title list is first copied into
        // the record's base part.
        TitleRecord title;
        static_cast<RQForm4TitleList&>(title) = form.TitleList;
        return FieldValue(kTitleAttributes, fault.Attribute, title, value);
    }
    if (fault.Element == "F4INFO")
        return FieldValue(kChapterAttributes, fault.Attribute, chapter, value);
    // A fault's Row counts from 1, so i is the array index: Row 3 reads element [2]. A row past
    // the current count, or an array that is now null, gives false.
    const int i = fault.Row - 1;
    if (fault.Element == "F4DOGOV")
        return chapter.Table6_1Rows && i >= 0 && i < chapter.Table6_1Count &&
               FieldValue(kDogovAttributes, fault.Attribute, chapter.Table6_1Rows[i], value);
    if (fault.Element == "F4DECODE")
        return form.SKERows && i >= 0 && i < form.SKECount &&
               FieldValue(kSkeAttributes, fault.Attribute, form.SKERows[i], value);
    return false;
}

}  // namespace

// CheckReadFaults handles each read fault in turn. It finds the fault's place, reads the field's
// current value, and adds an error only if that value still equals the one taken when the file was
// read. It sets ok to false for each error and otherwise leaves ok as it was.
void RQTarvikDocument::CheckReadFaults(bool& ok) {
    for (const RQReadFault& fault : Form4.ReadFaults) {
        const Place* place = FindPlace(fault);
        int value = 0;
        // A value typed since the file was read is the user's.
        if (!place || !CurrentValue(Form4, fault, value) || value != fault.Value) continue;
        // Places with Row 0 take the fault's row and add it to the cell id: Cell "WRK_P" with
        // fault Row 3 gives "WRK_P_3" on row 3. Other places keep their fixed row and cell.
        const bool row = place->Row == 0 && fault.Row > 0;
        const std::string cell = row ? RowCellId(place->Cell, fault.Row) : place->Cell;
        // The message quotes the label, the text as the file had it, and the number the
        // calculations used, so the user can see what was taken.
        Append(ErrorCells, place->Table, kError, row ? fault.Row : place->Row, place->Column, cell,
               (std::string("Поле «") + place->Label + "» записано в файле как «" + fault.Text +
                "», а в нем может быть только целое число: в расчетах взято " +
                std::to_string(value) + ". Введите значение заново")
                   .c_str());
        ok = false;
    }
}
