/*
 * Tests RQTarvikDocument::CheckRequiredField, the control of mandatory fields on the title page,
 * the pay orders of table 2 and the SKE rows. Each case starts from a report the fixture fills
 * cleanly and applies one Change to the RQForm4 structure. It then runs the check on a fresh
 * document and compares both the return value and the findings left in the error-cell list with a
 * list of Expect entries. The expected messages are kept as constants, so each case compares exact
 * text. The last tests cover a default, unfilled document, findings already in the list before the
 * check runs, and the flag that marks a finding as an empty field.
 */
#include <gtest/gtest.h>

#include "CheckFixture.h"
#include "TarvikDocument.h"

using namespace checktest;

namespace {

// Aliases for the table ids the expected findings carry: the title page, ID_TABLE7 (the table of
// pay orders) and the SKE rows.
const Finding::FORM4_TABLE_ID T = Finding::ID_TITLE;
const Finding::FORM4_TABLE_ID T2 = Finding::ID_TABLE7;
const Finding::FORM4_TABLE_ID SKE = Finding::ID_TABLE_SKE;

// Each text is the message a finding is expected to carry. The messages of empty fields share one
// prefix, which EmptyFieldsAreFlagged checks, so a new empty-field message must keep it.
const std::string kRegNum = "Не заполнено обязательное поле «Регистрационный номер страхователя»";
const std::string kKpsEmpty = "Не заполнено обязательное поле «Код подчиненности»";
const std::string kKpsLast = "Последняя цифра в поле «Код подчиненности» должна быть 1, 2 или 3";
const std::string kKpsLength = "Поле «Код подчиненности» должно содержать 5 цифр";
const std::string kInn = "Не заполнено обязательное поле «ИНН»";
const std::string kKpp = "Не заполнено обязательное поле «КПП»";
const std::string kPeriod = "Не заполнено обязательное поле «Отчетный период (код)»";
const std::string kYear = "Не заполнено обязательное поле «Календарный год»";
const std::string kName =
    "Не заполнено обязательное поле «Полное наименование организации, обособленного "
    "подразделения / Ф.И.О. индивидуального предпринимателя, физического лица»";
const std::string kCeo =
    "Не заполнено обязательное поле «Ф.И.О. руководителя организации, индивидуального "
    "предпринимателя, физического лица, представителя страхователя, правопреемника»";
const std::string kPostIndex = "Не заполнено обязательное поле «Почтовый индекс»";
const std::string kRegion = "Не заполнено обязательное поле «Субъект Российской Федерации»";
const std::string kDistrict = "Не заполнено обязательное поле «Район»";
// The one address message without the empty-field prefix: it flags a town given together with a
// settlement, and like the other address findings it is a warning.
const std::string kTownAndSettlement =
    "Поле адреса «Город» должно быть пустым, если заполнено поле «Населенный пункт»";
const std::string kTown = "Не заполнено обязательное поле «Город» (или «Населенный пункт»)";
const std::string kStreet = "Не заполнено обязательное поле «Улица (проспект, переулок и т.д.)»";
const std::string kHouse = "Не заполнено обязательное поле «Номер дома (владения)»";
const std::string kPoNum = "Не заполнено обязательное поле «№ платежного поручения»";
const std::string kPoSum = "Не заполнено обязательное поле «Сумма платежного поручения»";
const std::string kPoDate = "Не заполнено обязательное поле «Дата платежного поручения»";
const std::string kSkeOkved = "Не заполнено обязательное поле «Код по ОКВЭД»";
const std::string kSkeRisk = "Не заполнено обязательное поле «Класс профессионального риска»";
const std::string kSkeRate = "Не заполнено обязательное поле «Страховой тариф (%)»";

// One scenario: name labels a failure, change edits a clean report, and findings lists what the
// check must report. An empty list means the check must return true.
struct Case {
    const char* name;
    Change change;
    std::vector<Expect> findings;
};

// A new document for each case keeps one case's findings out of the next, since the check appends
// to the error list rather than replacing it (see AppendsToWhatIsThere).
void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        RQTarvikDocument doc;
        // The clean report includes SKE rows so that their checks run too; a case that breaks one
        // field should then yield only that field's finding.
        FillCleanReportWithSke(*doc.GetForm4Struct());
        c.change(*doc.GetForm4Struct());
        // The result must be false whenever any finding is expected, warnings included: the
        // address cases expect warnings only and still expect false.
        EXPECT_EQ(doc.CheckRequiredField(), c.findings.empty()) << c.name;
        ExpectFindings(*doc.GetErrorCells(), c.findings, c.name);
    }
}

}  // namespace

TEST(CheckRequiredField, TitleRequisites) {
    // KPS_NUM by example: 12343 and 12342 pass, 12345 breaks the last-digit rule, and 1234 and
    // 123451 break the length. A non-digit first character, as in Я2341, is not flagged, and the
    // length is counted in characters, not bytes.
    RunCases({
        {"REG_NUM empty",
         [](RQForm4& f) { f.TitleList.REG_NUM = ""; },
         {{T, kError, 0, 0, "REG_NUM", kRegNum}}},
        {"KPS_NUM empty",
         [](RQForm4& f) { f.TitleList.KPS_NUM = ""; },
         {{T, kError, 0, 0, "KPS_NUM", kKpsEmpty}}},
        {"KPS_NUM ends in 5",
         [](RQForm4& f) { f.TitleList.KPS_NUM = "12345"; },
         {{T, kError, 0, 0, "KPS_NUM", kKpsLast}}},
        {"KPS_NUM ends in 3", [](RQForm4& f) { f.TitleList.KPS_NUM = "12343"; }, {}},
        {"KPS_NUM ends in 2", [](RQForm4& f) { f.TitleList.KPS_NUM = "12342"; }, {}},
        {"KPS_NUM of 4",
         [](RQForm4& f) { f.TitleList.KPS_NUM = "1234"; },
         {{T, kError, 0, 0, "KPS_NUM", kKpsLength}}},
        {"KPS_NUM of 6",
         [](RQForm4& f) { f.TitleList.KPS_NUM = "123451"; },
         {{T, kError, 0, 0, "KPS_NUM", kKpsLength}}},
        // Five characters of which one takes two bytes.
        {"KPS_NUM with a Cyrillic letter",
         [](RQForm4& f) { f.TitleList.KPS_NUM = "1234Я"; },
         {{T, kError, 0, 0, "KPS_NUM", kKpsLast}}},
        {"KPS_NUM Cyrillic inside", [](RQForm4& f) { f.TitleList.KPS_NUM = "Я2341"; }, {}},
        {"INN empty", [](RQForm4& f) { f.TitleList.INN = ""; }, {{T, kError, 0, 0, "INN", kInn}}},
        {"KPP 0 with INN of 10",
         [](RQForm4& f) { f.TitleList.KPP = 0; },
         {{T, kError, 0, 0, "KPP", kKpp}}},
        {"KPP 0 with INN of 12",
         [](RQForm4& f) {
             // A 12-character INN needs no KPP, so KPP 0 passes here. With the clean report's
             // 10-character INN the same KPP 0 is an error.
             f.TitleList.INN = "770123456789";
             f.TitleList.KPP = 0;
         },
         {}},
        {"KPP 0 with INN of 10 with leading zeros",
         [](RQForm4& f) {
             // The INN length is taken from the text as written: 0012345678 keeps its leading
             // zeros, has 10 characters and therefore still demands a KPP.
             f.TitleList.INN = "0012345678";
             f.TitleList.KPP = 0;
         },
         {{T, kError, 0, 0, "KPP", kKpp}}},
        {"no period",
         [](RQForm4& f) { f.TitleList.QUART_NUM = 0; },
         {{T, kError, 0, 0, "QUART_NUM", kPeriod}}},
        {"no year",
         [](RQForm4& f) { f.TitleList.YEAR_NUM = 0; },
         {{T, kError, 0, 0, "YEAR_NUM", kYear}}},
        {"no name", [](RQForm4& f) { f.TitleList.NAME = ""; }, {{T, kError, 0, 0, "NAME", kName}}},
        {"no CEO", [](RQForm4& f) { f.TitleList.CEO = ""; }, {{T, kError, 0, 0, "CEO", kCeo}}},
    });
}

// The address is optional until some part of it is filled. From then on the check warns about the
// postal index, region, town, street and house, but not about the district, settlement, building
// or office.
TEST(CheckRequiredField, AddressIsCheckedOnlyWhenSomePartIsFilled) {
    // Clears every address part the check reads, so a case starts from no address at all and fills
    // in only what it tests.
    auto clearAddress = [](RQForm4TitleList& t) {
        t.POST_INDEX = t.ADDRESS_1 = t.ADDRESS_2 = t.ADDRESS_3 = t.ADDRESS_4 = t.ADDRESS_5 = "";
        t.HOUSE = t.KORPUS = t.OFFICE = "";
    };
    RunCases({
        {"no address at all", [&](RQForm4& f) { clearAddress(f.TitleList); }, {}},
        {"only the building",
         [&](RQForm4& f) {
             clearAddress(f.TitleList);
             // The building number alone is enough for the address to count as filled.
             f.TitleList.KORPUS = "2";
         },
         {{T, kWarning, 0, 0, "POST_INDEX", kPostIndex},
          {T, kWarning, 0, 0, "ADDRESS_1", kRegion},
          {T, kWarning, 0, 0, "ADDRESS_3", kTown},
          {T, kWarning, 0, 0, "ADDRESS_5", kStreet},
          {T, kWarning, 0, 0, "HOUSE", kHouse}}},
        {"only the office",
         [&](RQForm4& f) {
             clearAddress(f.TitleList);
             // The office alone has the same effect as the building.
             f.TitleList.OFFICE = "5";
         },
         {{T, kWarning, 0, 0, "POST_INDEX", kPostIndex},
          {T, kWarning, 0, 0, "ADDRESS_1", kRegion},
          {T, kWarning, 0, 0, "ADDRESS_3", kTown},
          {T, kWarning, 0, 0, "ADDRESS_5", kStreet},
          {T, kWarning, 0, 0, "HOUSE", kHouse}}},
        {"settlement with town and without district",
         [](RQForm4& f) { f.TitleList.ADDRESS_4 = "Поселок"; },
         {{T, kWarning, 0, 0, "ADDRESS_2", kDistrict},
          {T, kWarning, 0, 0, "ADDRESS_3", kTownAndSettlement}}},
        {"settlement with district and without town",
         [](RQForm4& f) {
             // With a settlement, the town must be empty and the district filled. The clean report
             // has a town and no district, so setting only ADDRESS_4 in the case above gives both
             // warnings; this case clears the town, adds a district and passes.
             f.TitleList.ADDRESS_4 = "Поселок";
             f.TitleList.ADDRESS_2 = "Район";
             f.TitleList.ADDRESS_3 = "";
         },
         {}},
    });
}

TEST(CheckRequiredField, EveryPayOrderNeedsNumberSumAndDate) {
    RunCases({
        {"no number",
         [](RQForm4& f) { f.Chapter2.PayOrders[1].NUM = ""; },
         {{T2, kError, 16, 3, "NUM2", kPoNum}}},
        {"sum below a kopeck",
         [](RQForm4& f) { f.Chapter2.PayOrders[0].SUM = 0.004; },
         {{T2, kError, 16, 3, "PO_SUM1", kPoSum}}},
        {"sum of a kopeck", [](RQForm4& f) { f.Chapter2.PayOrders[0].SUM = 0.006; }, {}},
        {"no date",
         [](RQForm4& f) { f.Chapter2.PayOrders[1].DT = 0; },
         {{T2, kError, 16, 3, "DT_DAY_2", kPoDate, "DT_MONTH_2", "DT_YEAR_2"}}},
        // An order read from a file has no line: the page shows it on the
        // first free line of its month, the first month without a date.
        {"empty order from a file",
         [](RQForm4& f) { f.Chapter2.PayOrders[0] = RQForm4PayOrder(); },
         {{T2, kError, 16, 3, "NUM1", kPoNum},
          {T2, kError, 16, 3, "PO_SUM1", kPoSum},
          {T2, kError, 16, 3, "DT_DAY_1", kPoDate, "DT_MONTH_1", "DT_YEAR_1"}}},
        {"orders from a file, by the month of their date",
         [](RQForm4& f) {
             RQForm4Chapter2& c = f.Chapter2;
             // The count is set first, then the array is allocated, then each order is written;
             // the test follows this order wherever it resizes a list.
             c.PayOrderCount = 5;
             c.AllocPayOrder();
             c.PayOrders[0] = {"", 10, Date(2017, 2, 1), 0, ""};
             c.PayOrders[1] = {"2", 0, Date(2017, 3, 1), 0, ""};
             c.PayOrders[2] = {"3", 10, 0, 0, ""};
             c.PayOrders[3] = {"", 10, Date(2017, 2, 2), 0, ""};
             c.PayOrders[4] = {"", 10, Date(2017, 2, 3), 0, ""};
         },
         {{T2, kError, 16, 3, "NUM4", kPoNum},
          {T2, kError, 16, 3, "PO_SUM7", kPoSum},
          {T2, kError, 16, 3, "DT_DAY_1", kPoDate, "DT_MONTH_1", "DT_YEAR_1"},
          {T2, kError, 16, 3, "NUM5", kPoNum},
          {T2, kError, 16, 3, "NUM6", kPoNum}}},
        {"a fourth order of a month from a file",
         [](RQForm4& f) {
             // A fourth January order finds no free line in its month. Its missing number is
             // reported on cell SUM_T7R29C1 instead of a NUM cell, while the three numbered orders
             // before it give nothing.
             RQForm4Chapter2& c = f.Chapter2;
             c.PayOrderCount = 4;
             c.AllocPayOrder();
             // Dates run from January 10 to 13, all in one month; only i == 3 gets an empty
             // number.
             for (int i = 0; i < 4; ++i)
                 c.PayOrders[i] = {i == 3 ? "" : "1", 10, Date(2017, 1, 10 + i), 0, ""};
         },
         {{T2, kError, 16, 3, "SUM_T7R29C1", kPoNum}}},
        {"no pay orders",
         [](RQForm4& f) {
             // A report without pay orders passes: orders are checked one by one and are not
             // themselves required.
             f.Chapter2.PayOrderCount = 0;
             f.Chapter2.AllocPayOrder();
         },
         {}},
    });
}

TEST(CheckRequiredField, EverySkeRowNeedsCodeRiskClassAndRate) {
    // SKE findings use the 1-based row, which is also the cell-id suffix, and columns 1, 2 and 3
    // for the code, risk class and rate. Unlike a pay-order sum, the rate has no kopeck threshold:
    // 0.001 passes.
    RunCases({
        {"no code",
         [](RQForm4& f) { f.SKERows[1].OKVED = ""; },
         {{SKE, kError, 2, 1, "OKVED_2", kSkeOkved}}},
        {"no risk class",
         [](RQForm4& f) { f.SKERows[0].ID_RISC = 0; },
         {{SKE, kError, 1, 2, "ID_RISC_1", kSkeRisk}}},
        {"no rate",
         [](RQForm4& f) { f.SKERows[1].RATE_MIS = 0.0; },
         {{SKE, kError, 2, 3, "RATE_MIS_2", kSkeRate}}},
        // The rate is compared exactly, not at two decimals.
        {"tiny rate", [](RQForm4& f) { f.SKERows[1].RATE_MIS = 0.001; }, {}},
        {"empty row",
         [](RQForm4& f) { f.SKERows[0] = RQForm4TableSKE(); },
         {{SKE, kError, 1, 1, "OKVED_1", kSkeOkved},
          {SKE, kError, 1, 2, "ID_RISC_1", kSkeRisk},
          {SKE, kError, 1, 3, "RATE_MIS_1", kSkeRate}}},
    });
}

// A default document lacks the seven title requisites and nothing else. KPP is not demanded
// because the empty INN lacks the 10 characters that require it, and with no address part filled
// no address warning appears.
TEST(CheckRequiredField, EmptyReportMissesTheTitleRequisitesOnly) {
    RQTarvikDocument doc;
    EXPECT_FALSE(doc.CheckRequiredField());
    ExpectFindings(*doc.GetErrorCells(),
                   {{T, kError, 0, 0, "REG_NUM", kRegNum},
                    {T, kError, 0, 0, "KPS_NUM", kKpsEmpty},
                    {T, kError, 0, 0, "INN", kInn},
                    {T, kError, 0, 0, "QUART_NUM", kPeriod},
                    {T, kError, 0, 0, "YEAR_NUM", kYear},
                    {T, kError, 0, 0, "NAME", kName},
                    {T, kError, 0, 0, "CEO", kCeo}},
                   "empty report");
}

// Findings already in the list stay ahead of new ones. The first call returns true although a
// table-6 error is already listed, so the result reflects only this call's findings. The second
// call appends the CEO finding, giving 2 entries.
TEST(CheckRequiredField, AppendsToWhatIsThere) {
    RQTarvikDocument doc;
    RQErrorCellDescription earlier;
    earlier.Set(Finding::ID_TABLE6, kError, 1, 1, "C1", "раньше");
    doc.AppendErrorCell(&earlier);
    // The clean report without SKE rows is enough for this check to pass.
    FillCleanReport(*doc.GetForm4Struct());
    EXPECT_TRUE(doc.CheckRequiredField());
    doc.GetForm4Struct()->TitleList.CEO = "";
    EXPECT_FALSE(doc.CheckRequiredField());
    ASSERT_EQ(doc.GetErrorCells()->Size(), 2);
    EXPECT_EQ(doc.GetErrorCells()->Get(0)->Message, "раньше");
    EXPECT_EQ(doc.GetErrorCells()->Get(1)->CellId, "CEO");
}

// Each finding of an empty mandatory field says so by its flag, so that a
// caller need not read its text; a field filled wrongly is not empty.
TEST(CheckRequiredField, EmptyFieldsAreFlagged) {
    // Five broken fields, one per area. NAME, the pay-order number and the SKE risk class are
    // errors. HOUSE is a warning because the rest of the address stays filled. KPS_NUM 77014 is
    // present but ends in 4, so it breaks the last-digit rule rather than being empty.
    RQTarvikDocument doc;
    RQForm4& f = *doc.GetForm4Struct();
    FillCleanReportWithSke(f);
    f.TitleList.NAME = "";
    f.TitleList.HOUSE = "";
    f.TitleList.KPS_NUM = "77014";
    f.Chapter2.PayOrders[0].NUM = "";
    f.SKERows[0].ID_RISC = 0;
    EXPECT_FALSE(doc.CheckRequiredField());
    const RQForm4ErrorCells& list = *doc.GetErrorCells();
    ASSERT_EQ(list.Size(), 5);
    for (int i = 0; i < list.Size(); ++i) {
        const Finding& finding = *list.Get(i);
        // wrong marks the one finding about a filled field; the other four must carry MissingField
        // and the common message prefix.
        const bool wrong = finding.CellId == "KPS_NUM";
        EXPECT_EQ(finding.MissingField, !wrong) << finding.Message;
        EXPECT_EQ(finding.Message.rfind("Не заполнено обязательное поле «", 0) == 0, !wrong)
            << finding.Message;
        // Required-field findings carry no found or expected amount and are not marked fixable,
        // whether the field is empty or wrong.
        EXPECT_FALSE(finding.Found || finding.Expected || finding.Fixable) << finding.Message;
    }
}
