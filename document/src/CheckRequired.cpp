// The gate of the format-logical control: every mandatory field of the
// title, the address, the pay orders and the SKE rows.
#include "CheckSupport.h"
#include "Identifiers.h"
#include "TarvikDocument.h"

using namespace tarvik::check;

namespace {

// "Не заполнено обязательное поле «<label>»": the prefix every finding of
// an empty mandatory field starts with.
std::string NotFilled(const char* label) {
    return std::string("Не заполнено обязательное поле «") + label + "»";
}

// Title requisites (errors).
void CheckTitleRequisites(const RQForm4TitleList& title, RQForm4ErrorCells& out) {
    // Missing fields are recorded with MissingField set, while format errors are plain findings.
    // Both are filed on the title with row and column 0.
    auto missing = [&out](const char* cell, const char* label) {
        AppendMissing(out, Finding::ID_TITLE, kError, 0, 0, cell, NotFilled(label));
    };
    auto error = [&out](const char* cell, const char* message) {
        Append(out, Finding::ID_TITLE, kError, 0, 0, cell, message);
    };
    if (title.REG_NUM.empty()) missing("REG_NUM", "Регистрационный номер страхователя");
    if (title.KPS_NUM.empty()) missing("KPS_NUM", "Код подчиненности");
    // CharCount counts UTF-8 characters, not bytes, so the length tests below count symbols.
    const std::size_t kpsLength = CharCount(title.KPS_NUM);
    // When the code has five characters, the fifth must be 1, 2 or 3: "12342" passes and "12345"
    // gets an error.
    if (kpsLength == 5) {
        const std::string_view last = NthChar(title.KPS_NUM, 5);
        if (last != "1" && last != "2" && last != "3")
            error("KPS_NUM", "Последняя цифра в поле «Код подчиненности» должна быть 1, 2 или 3");
    }
    // Any non-zero length other than 5 gets the length error. An empty code has already been
    // reported as not filled and gets nothing more.
    if (kpsLength != 0 && kpsLength != 5)
        error("KPS_NUM", "Поле «Код подчиненности» должно содержать 5 цифр");
    if (title.INN.empty()) missing("INN", "ИНН");
    // KPP is required only when the INN is an organisation's and neither the numeric KPP nor its
    // text is set.
    if (KindOfInn(title.INN) == InnKind::Organisation && title.KPP == 0 && title.KPP_TEXT.empty())
        missing("KPP", "КПП");
    if (title.QUART_NUM == 0) missing("QUART_NUM", "Отчетный период (код)");
    if (title.YEAR_NUM == 0) missing("YEAR_NUM", "Календарный год");
    if (title.NAME.empty())
        missing("NAME",
                "Полное наименование организации, обособленного подразделения / Ф.И.О. "
                "индивидуального предпринимателя, физического лица");
    if (title.CEO.empty())
        missing("CEO",
                "Ф.И.О. руководителя организации, индивидуального предпринимателя, физического "
                "лица, представителя страхователя, правопреемника");
}

// The address of the title (warnings); skipped when no part is filled.
void CheckAddress(const RQForm4TitleList& t, RQForm4ErrorCells& out) {
    if (t.POST_INDEX.empty() && t.ADDRESS_1.empty() && t.ADDRESS_2.empty() && t.ADDRESS_3.empty() &&
        t.ADDRESS_4.empty() && t.ADDRESS_5.empty() && t.HOUSE.empty() && t.KORPUS.empty() &&
        t.OFFICE.empty())
        return;
    // Once any of the nine address parts is filled, the other parts are checked, and each gap is a
    // warning.
    auto missing = [&out](const char* cell, const std::string& message) {
        AppendMissing(out, Finding::ID_TITLE, kWarning, 0, 0, cell, message);
    };
    if (t.POST_INDEX.empty()) missing("POST_INDEX", NotFilled("Почтовый индекс"));
    if (t.ADDRESS_1.empty()) missing("ADDRESS_1", NotFilled("Субъект Российской Федерации"));
    // The district is required only when the settlement (ADDRESS_4) is filled.
    if (!t.ADDRESS_4.empty() && t.ADDRESS_2.empty()) missing("ADDRESS_2", NotFilled("Район"));
    // When both the city and the settlement are filled, the warning goes on the city cell.
    if (!t.ADDRESS_4.empty() && !t.ADDRESS_3.empty())
        Append(out, Finding::ID_TITLE, kWarning, 0, 0, "ADDRESS_3",
               "Поле адреса «Город» должно быть пустым, если заполнено поле «Населенный пункт»");
    // When neither is filled, a single missing finding goes on the city cell, and its text says
    // either one will do.
    if (t.ADDRESS_4.empty() && t.ADDRESS_3.empty())
        missing("ADDRESS_3", NotFilled("Город") + " (или «Населенный пункт»)");
    if (t.ADDRESS_5.empty()) missing("ADDRESS_5", NotFilled("Улица (проспект, переулок и т.д.)"));
    if (t.HOUSE.empty()) missing("HOUSE", NotFilled("Номер дома (владения)"));
}

// Number, sum and date of every pay order (errors on line 16 of table 2,
// in its column 3), on the cells of the page line that shows the order.
void CheckPayOrders(const RQForm4Chapter2& chapter, RQForm4ErrorCells& out) {
    if (chapter.PayOrderCount <= 0 || !chapter.PayOrders) return;
    constexpr int kPaidRow = 16;
    // PayOrderPageCells returns one entry per order, in the same order, so cells[i] belongs to
    // PayOrders[i].
    const std::vector<PayOrderCells> cells = PayOrderPageCells(chapter);
    for (int i = 0; i < chapter.PayOrderCount; ++i) {
        const RQForm4PayOrder& order = chapter.PayOrders[i];
        const PayOrderCells& at = cells[static_cast<std::size_t>(i)];
        if (order.NUM.empty())
            AppendMissing(out, Finding::ID_TABLE7, kError, kPaidRow, 3, at.Number,
                          NotFilled("№ платежного поручения"));
        if (IsZero(order.SUM))
            AppendMissing(out, Finding::ID_TABLE7, kError, kPaidRow, 3, at.Sum,
                          NotFilled("Сумма платежного поручения"));
        // For a missing date the day cell is the main cell, and the month and year cells go along
        // as the second and third cells.
        if (order.DT == 0)
            AppendMissing(out, Finding::ID_TABLE7, kError, kPaidRow, 3, at.Day,
                          NotFilled("Дата платежного поручения"), at.Month, at.Year);
    }
}

// Activity code, risk class and rate of every SKE row (errors).
void CheckSkeRequired(const RQForm4& form, RQForm4ErrorCells& out) {
    if (form.SKECount <= 0 || !form.SKERows) return;
    for (int i = 0; i < form.SKECount; ++i) {
        const RQForm4TableSKE& row = form.SKERows[i];
        // n is the row number as the page shows it, counting from 1, and is used both in the
        // finding and in the cell id: the third row gives "OKVED_3".
        const int n = i + 1;
        if (row.OKVED.empty())
            AppendMissing(out, Finding::ID_TABLE_SKE, kError, n, 1, RowCellId("OKVED", n),
                          NotFilled("Код по ОКВЭД"));
        if (row.ID_RISC == 0)
            AppendMissing(out, Finding::ID_TABLE_SKE, kError, n, 2, RowCellId("ID_RISC", n),
                          NotFilled("Класс профессионального риска"));
        // Only an exact 0.0 rate counts as not filled.
        if (row.RATE_MIS == 0.0)
            AppendMissing(out, Finding::ID_TABLE_SKE, kError, n, 3, RowCellId("RATE_MIS", n),
                          NotFilled("Страховой тариф (%)"));
    }
}

}  // namespace

// The four groups of checks add their findings to ErrorCells. The result is true only if none of
// them added anything. Warnings count as well, so a half-filled address also gives false.
bool RQTarvikDocument::CheckRequiredField() {
    const int before = ErrorCells.Size();
    CheckTitleRequisites(Form4.TitleList, ErrorCells);
    CheckAddress(Form4.TitleList, ErrorCells);
    CheckPayOrders(Form4.Chapter2, ErrorCells);
    CheckSkeRequired(Form4, ErrorCells);
    return ErrorCells.Size() == before;
}

// Any required-field finding stops the control: false is returned before any other check runs.
// Otherwise every check runs, each may set ok to false, and their findings reach ErrorCells in
// this call order.
bool RQTarvikDocument::CheckReportCalculate() {
    if (!CheckRequiredField()) return false;
    bool ok = true;
    CheckReadFaults(ok);
    CheckTitleList(ok);
    CheckTable6(ok);
    CheckTable6_1(ok);
    CheckTable7(ok);
    CheckTable8(ok);
    CheckTable9(ok);
    CheckTable10(ok);
    CheckSKETable(ok);
    return ok;
}
