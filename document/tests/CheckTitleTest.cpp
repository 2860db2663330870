/*
 * Tests CheckTitleList, the checks of the title page. They cover the activity code against the SKE
 * rows, the correction and request numbers, and the head counts against the payments and
 * examinations of other tables. They also cover the budget and signer codes, the lengths and
 * characters of REG_NUM, KPS_NUM, INN, KPP and OGRN, the check digits of INN and OGRN, and the
 * periods the form serves. Most tests go through RunRuleCases with lambdas that change the clean
 * report, and every title finding has row and column 0. Two tests call the check on a document
 * directly to see which fields it changes and how it treats the result flag passed in.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "CheckFixture.h"
#include "TarvikDocument.h"

using namespace checktest;

namespace {

// Every finding of these tests carries the title's table id.
const Finding::FORM4_TABLE_ID T = Finding::ID_TITLE;

const std::string kOkvedNeeded =
    "Заполнена расшифровка по самостоятельным классификационным единицам (СКЕ), поэтому поле "
    "«Код по ОКВЭД» обязательно к заполнению";
const std::string kOkvedInSke =
    "«Код по ОКВЭД» титульного листа должен совпадать с кодом одной из строк расшифровки по "
    "самостоятельным классификационным единицам (СКЕ)";
const std::string kNumDot =
    "Заполнено поле «Номер корректировки», поэтому номер обращения за выделением средств на "
    "выплату страхового обеспечения (после кода отчетного периода) должен быть пустым";
const std::string kNumCorr =
    "Указан номер обращения за выделением средств на выплату страхового обеспечения (после кода "
    "отчетного периода), поэтому поле «Номер корректировки» должно быть пустым";
const std::string kDisabled =
    "Поле «Численность работающих инвалидов» не может быть нулевым, если заполнена строка 4 "
    "графы 3 таблицы 1 (выплаты в пользу работающих инвалидов)";
const std::string kHarmful =
    "Поле «Численность работников, занятых на работах с вредными и (или) опасными "
    "производственными факторами» не может быть нулевым, если заполнена строка 2 графы 7 "
    "таблицы 5 (работники, подлежащие медицинским осмотрам)";
const std::string kBudget =
    "Недопустимое значение поля «Бюджетная организация»: допустимы коды 1, 2, 3, 4 или пустое "
    "поле";
const std::string kRegNum = "Поле «Регистрационный номер страхователя» должно содержать 10 цифр";
const std::string kKps = "Поле «Код подчиненности» должно содержать 5 цифр";
// The offending INN is quoted as typed, spaces and letters included.
std::string InnError(const std::string& inn) {
    return "Поле «ИНН» должно содержать 10 цифр (у организации) или 12 цифр (у индивидуального "
           "предпринимателя) и ничего, кроме цифр: указано «" +
           inn + "»";
}
// KppError quotes a KPP held as a number. KppLength and KppLetters quote a typed KPP: the first
// for any length other than nine, the second for nine characters that are not all digits.
std::string KppError(const std::string& kpp) {
    return "Поле «КПП» должно содержать 9 цифр: указано «" + kpp + "»";
}
std::string KppLength(const std::string& kpp) {
    return "Поле «КПП» должно содержать 9 знаков: указано «" + kpp + "»";
}
std::string KppLetters(const std::string& kpp) {
    return "КПП «" + kpp +
           "» содержит не только цифры, а в файле отчета КПП записывается числом из 9 цифр: "
           "файл с таким КПП не соответствует формату. Проверьте КПП";
}
// A warning, not an error: with a 12-digit INN the check clears the KPP, and the result stays
// true.
const std::string kKppIgnored =
    "Поле «КПП» не учитывается и очищено: ИНН из 12 цифр принадлежит индивидуальному "
    "предпринимателю, у которого нет КПП";
const std::string kUpolnDoc =
    "Не заполнено поле «Наименование документа, подтверждающего полномочия представителя»";
const std::string kUpoln =
    "Неверно указано, кто подтверждает достоверность сведений: допустимы коды 1 "
    "(страхователь), 2 (представитель страхователя) или 3 (правопреемник)";
const std::string kRegNumDigits =
    "Поле «Регистрационный номер страхователя» должно содержать только цифры: 10 цифр "
    "регистрационного номера в Фонде";
const std::string kKpsDigits = "Поле «Код подчиненности» должно содержать только цифры: 5 цифр";
const std::string kOgrnLength =
    "Поле «ОГРН (ОГРНИП)» должно содержать 13 цифр (ОГРН организации) или 15 цифр (ОГРНИП "
    "индивидуального предпринимателя)";
const std::string kOgrnDigits = "Поле «ОГРН (ОГРНИП)» должно содержать только цифры";

// "Неверный <what> <number>: ..." with the check digits the number needs.
std::string WrongCheckDigit(const std::string& what, const std::string& number,
                            const std::string& digits) {
    // digits decides the wording: one check digit takes the singular, two take the plural. The
    // tail of number of the same length is quoted as the digit found, so WrongCheckDigit("ИНН
    // организации", "0105012348", "9") ends with "9, а не 8".
    return "Неверный " + what + " " + number + ": " +
           (digits.size() > 1 ? "контрольные цифры (две последние) должны быть "
                              : "контрольная цифра (последняя) должна быть ") +
           digits + ", а не " + number.substr(number.size() - digits.size()) +
           ". Проверьте, не ошибка ли в номере";
}

void RemoveSke(RQForm4& f) {
    // The count is zeroed first and AllocTableSKE is called after it, which leaves the report with
    // no SKE rows, as the case "no code without SKE rows" needs.
    f.SKECount = 0;
    f.AllocTableSKE();
}

}  // namespace

TEST(CheckTitleList, ActivityCodeAndSkeTable) {
    // An empty code is an error only while SKE rows exist, and it names the three cells OKVED_1 to
    // OKVED_3. A code that no row carries draws a warning that still fails the check. The
    // comparison is exact, so "A" does not match a row's "a".
    RunRuleCases(&RQTarvikDocument::CheckTitleList,
                 {
                     {"no code with SKE rows",
                      [](RQForm4& f) { f.TitleList.OKVED = ""; },
                      {{T, kError, 0, 0, "OKVED_1", kOkvedNeeded, "OKVED_2", "OKVED_3"}},
                      false},
                     {"no code without SKE rows",
                      [](RQForm4& f) {
                          f.TitleList.OKVED = "";
                          RemoveSke(f);
                      },
                      {},
                      true},
                     {"code not among the SKE rows",
                      [](RQForm4& f) { f.TitleList.OKVED = "01.13"; },
                      {{T, kWarning, 0, 0, "OKVED_1", kOkvedInSke, "OKVED_2", "OKVED_3"}},
                      false},
                     {"code of the second SKE row",
                      [](RQForm4& f) { f.TitleList.OKVED = "01.12"; },
                      {},
                      true},
                     {"code compared case-sensitively",
                      [](RQForm4& f) {
                          f.SKERows[0].OKVED = "a";
                          f.TitleList.OKVED = "A";
                      },
                      {{T, kWarning, 0, 0, "OKVED_1", kOkvedInSke, "OKVED_2", "OKVED_3"}},
                      false},
                 },
                 true);
}

TEST(CheckTitleList, CorrectionAndHeadCounts) {
    // NumDot and NumCorr exclude each other: setting both gives two errors, one per field, while
    // either alone passes. T1R4C2 of 0 or below is an error while table 6's payments to disabled
    // persons reach a kopeck, and 0,004 counts as none. T1R6C2 of 0 passes only when MED_C1 and
    // MED_C2 are both 0. BO_IF accepts 4 and rejects 5 and -1.
    RunRuleCases(
        &RQTarvikDocument::CheckTitleList,
        {
            {"correction and request number",
             [](RQForm4& f) {
                 f.TitleList.NumDot = 1;
                 f.TitleList.NumCorr = 2;
             },
             {{T, kError, 0, 0, "NumDot", kNumDot}, {T, kError, 0, 0, "NumCorr", kNumCorr}},
             false},
            {"request number alone", [](RQForm4& f) { f.TitleList.NumDot = 1; }, {}, true},
            {"correction alone", [](RQForm4& f) { f.TitleList.NumCorr = 1; }, {}, true},
            {"no disabled persons but payments to them",
             [](RQForm4& f) { f.TitleList.T1R4C2 = 0; },
             {{T, kError, 0, 0, "T1R4C2", kDisabled}},
             false},
            {"negative count of disabled persons",
             [](RQForm4& f) { f.TitleList.T1R4C2 = -1; },
             {{T, kError, 0, 0, "T1R4C2", kDisabled}},
             false},
            {"no disabled persons, payments below a kopeck",
             [](RQForm4& f) {
                 f.TitleList.T1R4C2 = 0;
                 f.Chapter2.Table6.T1R5C2 = 0.004;
             },
             {},
             true},
            {"no harmful-work count but examinations",
             [](RQForm4& f) { f.TitleList.T1R6C2 = 0; },
             {{T, kError, 0, 0, "T1R6C2", kHarmful}},
             false},
            {"no harmful-work count and no examinations",
             [](RQForm4& f) {
                 f.TitleList.T1R6C2 = 0;
                 f.Chapter2.Table10.MED_C1 = 0;
                 f.Chapter2.Table10.MED_C2 = 0;
             },
             {},
             true},
            {"budget code 5",
             [](RQForm4& f) { f.TitleList.BO_IF = 5; },
             {{T, kError, 0, 0, "BO_IF", kBudget}},
             false},
            {"budget code -1",
             [](RQForm4& f) { f.TitleList.BO_IF = -1; },
             {{T, kError, 0, 0, "BO_IF", kBudget}},
             false},
            {"budget code 4", [](RQForm4& f) { f.TitleList.BO_IF = 4; }, {}, true},
        });
}

TEST(CheckTitleList, LengthsOfTheCodes) {
    // A REG_NUM or KPS_NUM of the wrong length is an error, and an empty KPS_NUM passes. Ten
    // Cyrillic letters pass the length rule and draw only the digits warning, so REG_NUM is
    // measured in characters, not in the 20 bytes those letters take.
    RunRuleCases(
        &RQTarvikDocument::CheckTitleList,
        {
            {"registration number of 9",
             [](RQForm4& f) { f.TitleList.REG_NUM = "770123456"; },
             {{T, kError, 0, 0, "REG_NUM", kRegNum}},
             false},
            {"registration number of 11",
             [](RQForm4& f) { f.TitleList.REG_NUM = "77012345678"; },
             {{T, kError, 0, 0, "REG_NUM", kRegNum}},
             false},
            // Ten characters of two bytes each.
            {"registration number of 10 letters",
             [](RQForm4& f) { f.TitleList.REG_NUM = "АБВГДЕЖЗИК"; },
             {{T, kWarning, 0, 0, "REG_NUM", kRegNumDigits}},
             true},
            {"subordination code of 3",
             [](RQForm4& f) { f.TitleList.KPS_NUM = "770"; },
             {{T, kError, 0, 0, "KPS_NUM", kKps}},
             false},
            {"subordination code of 6",
             [](RQForm4& f) { f.TitleList.KPS_NUM = "770111"; },
             {{T, kError, 0, 0, "KPS_NUM", kKps}},
             false},
            {"subordination code of 4", [](RQForm4& f) { f.TitleList.KPS_NUM = "7701"; }, {}, true},
            {"no subordination code", [](RQForm4& f) { f.TitleList.KPS_NUM = ""; }, {}, true},
        });
}

// The INN as written: 10 digits (an organisation, also as "00" and the 10
// digits the file holds), 12 (an entrepreneur), digits only, leading zeros
// and all; the КПП of an organisation nine characters, a leading zero
// among them.
TEST(CheckTitleList, InnAndKppAsWritten) {
    // Builds a case that sets the INN and types the KPP through SetTypedKpp. The default KPP draws
    // no finding of its own, so only the INN is judged.
    auto inn = [](const char* text, const char* kpp = "770101001") {
        return [text, kpp](RQForm4& f) {
            f.TitleList.INN = text;
            SetTypedKpp(f.TitleList, kpp);
        };
    };
    // A 12-character INN that begins with 00 is read as the 10 digits after the zeros, while 14
    // characters are rejected. A 10-character INN that begins with 00 passes the length rule and
    // is judged on its check digit. A typed KPP of eight or ten characters fails on length,
    // letters fail on format, and a numeric KPP of 7 or 10 digits gets KppError.
    RunRuleCases(
        &RQTarvikDocument::CheckTitleList,
        {
            // Adygea, Bashkortostan, ...: region codes 01 to 09.
            {"organisation of region 01", inn("0105012349", "010501001"), {}, true},
            {"organisation of region 01 as the file holds it",
             inn("000105012349", "010501001"),
             {},
             true},
            {"organisation of region 09", inn("0901234565", "090101001"), {}, true},
            {"entrepreneur of region 02", inn("020123456773", ""), {}, true},
            {"region 01 with its check digit wrong",
             inn("0105012348", "010501001"),
             {{T, kWarning, 0, 0, "INN", WrongCheckDigit("ИНН организации", "0105012348", "9")}},
             true},
            {"8 digits after two zeros",
             inn("0012345678"),
             {{T, kWarning, 0, 0, "INN", WrongCheckDigit("ИНН организации", "0012345678", "3")}},
             true},
            {"11 digits",
             inn("77012345678"),
             {{T, kError, 0, 0, "INN", InnError("77012345678")}},
             false},
            {"11 digits beginning with 0",
             inn("07701234567"),
             {{T, kError, 0, 0, "INN", InnError("07701234567")}},
             false},
            {"a space after a 0",
             inn("0 701234567"),
             {{T, kError, 0, 0, "INN", InnError("0 701234567")}},
             false},
            {"a letter",
             inn("77012345X0"),
             {{T, kError, 0, 0, "INN", InnError("77012345X0")}},
             false},
            {"14 characters with two zeros",
             inn("00770123456703", ""),
             {{T, kError, 0, 0, "INN", InnError("00770123456703")}},
             false},
            {"KPP with a leading zero", inn("7701234560", "010501001"), {}, true},
            {"KPP of 8 digits typed",
             inn("7701234560", "70101001"),
             {{T, kError, 0, 0, "KPP", KppLength("70101001")}},
             false},
            {"KPP with letters in places 5 and 6",
             inn("7701234560", "7701AB001"),
             {{T, kError, 0, 0, "KPP", KppLetters("7701AB001")}},
             false},
            {"KPP of 10 characters",
             inn("7701234560", "7701010011"),
             {{T, kError, 0, 0, "KPP", KppLength("7701010011")}},
             false},
            {"KPP number of 7 digits",
             [](RQForm4& f) { f.TitleList.KPP = 1234567; },
             {{T, kError, 0, 0, "KPP", KppError("1234567")}},
             false},
            {"KPP number of 10 digits",
             [](RQForm4& f) { f.TitleList.KPP = 1770101001; },
             {{T, kError, 0, 0, "KPP", KppError("1770101001")}},
             false},
            {"KPP of 12-digit INN",
             [](RQForm4& f) {
                 // A 12-digit INN with any KPP, numeric or typed with letters, gives only the
                 // ignored-KPP warning, and the result stays true. With no KPP there is no
                 // finding.
                 f.TitleList.INN = "770123456703";
                 f.TitleList.KPP = 123456789;
             },
             {{T, kWarning, 0, 0, "KPP", kKppIgnored}},
             true},
            {"KPP with letters of 12-digit INN",
             inn("770123456703", "7701AB001"),
             {{T, kWarning, 0, 0, "KPP", kKppIgnored}},
             true},
            {"no KPP with 12-digit INN", inn("770123456703", ""), {}, true},
        });
}

TEST(CheckTitleList, Representative) {
    // Upoln = 2 needs UpolnDoc, otherwise a warning names DocumentName. Upoln = 3 needs nothing. 0
    // and 4 lie outside 1 to 3 and warn on EmployeeType. None of these cases fails the check.
    RunRuleCases(&RQTarvikDocument::CheckTitleList,
                 {
                     {"representative without document",
                      [](RQForm4& f) { f.TitleList.Upoln = 2; },
                      {{T, kWarning, 0, 0, "DocumentName", kUpolnDoc}},
                      true},
                     {"representative with document",
                      [](RQForm4& f) {
                          f.TitleList.Upoln = 2;
                          f.TitleList.UpolnDoc = "Доверенность № 5";
                      },
                      {},
                      true},
                     {"successor", [](RQForm4& f) { f.TitleList.Upoln = 3; }, {}, true},
                     {"no kind",
                      [](RQForm4& f) { f.TitleList.Upoln = 0; },
                      {{T, kWarning, 0, 0, "EmployeeType", kUpoln}},
                      true},
                     {"kind 4",
                      [](RQForm4& f) { f.TitleList.Upoln = 4; },
                      {{T, kWarning, 0, 0, "EmployeeType", kUpoln}},
                      true},
                 });
}

TEST(CheckTitleList, TwelveDigitInnClearsTheKppButNotTheInn) {
    RQTarvikDocument doc;
    // With a 12-digit INN, both forms of the KPP are emptied: the number KPP and the text
    // KPP_TEXT. The INN is left as typed, and kKppIgnored is the only finding.
    const bool ok = RunOneCheck(doc, &RQTarvikDocument::CheckTitleList, [](RQForm4& f) {
        f.TitleList.INN = "770123456703";
        f.TitleList.KPP = 0;
        f.TitleList.KPP_TEXT = "7701AB001";
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(doc.GetForm4Struct()->TitleList.KPP, 0);
    EXPECT_EQ(doc.GetForm4Struct()->TitleList.KPP_TEXT, "");
    EXPECT_EQ(doc.GetForm4Struct()->TitleList.INN, "770123456703");
    ASSERT_EQ(doc.GetErrorCells()->Size(), 1);
    EXPECT_EQ(doc.GetErrorCells()->Get(0)->Message, kKppIgnored);
}

TEST(CheckTitleList, NeverSetsTheResultBackToTrue) {
    RQTarvikDocument doc;
    FillCleanReport(*doc.GetForm4Struct());
    // ok starts false. CheckTitleList finds nothing on the clean report, yet the flag stays false,
    // so the check only lowers it and a caller gets true only by passing true in.
    bool ok = false;
    doc.CheckTitleList(ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(doc.GetErrorCells()->Size(), 0);
}

// The check digits of the identifiers: real numbers whose digits the
// published algorithms confirm, and one-digit changes of them.
TEST(CheckTitleList, IdentifierCheckDigits) {
    // A valid identifier and the check digits that end it, one digit for a 10-digit INN, OGRN and
    // OGRNIP and two for a 12-digit INN.
    struct Number {
        const char* text;
        const char* digits;  // the check digits the number must end with
    };
    // ИНН of organisations (10 digits).
    const Number inn10[] = {{"7707083893", "3"}, {"7701234560", "0"}, {"5003052454", "4"}};
    // ИНН of individual entrepreneurs (12 digits).
    const Number inn12[] = {{"500100732259", "59"}, {"770123456703", "03"}};
    // ОГРН (13 digits) and ОГРНИП (15 digits).
    const Number ogrn[] = {{"1027700132195", "5"}, {"1027700000008", "8"}};
    const Number ogrnip[] = {{"304500116000157", "7"}, {"316774600001428", "8"}};

    // Every digit but the last changed by one: the number is wrong and the
    // warning gives the check digits the changed number needs.
    auto checkAll = [](const Number* numbers, std::size_t count, bool isInn, const char* what,
                       const char* cell) {
        for (std::size_t k = 0; k < count; ++k) {
            const std::string valid = numbers[k].text;
            // Writes the text into INN or OGRN. For a 12-digit INN the KPP is zeroed, so the
            // ignored-KPP warning does not join the expected findings.
            auto set = [isInn](const std::string& text) {
                return [isInn, text](RQForm4& f) {
                    (isInn ? f.TitleList.INN : f.TitleList.OGRN) = text;
                    if (isInn && text.size() == 12) f.TitleList.KPP = 0;
                };
            };
            // The valid number must pass with no finding at all.
            RunRuleCases(&RQTarvikDocument::CheckTitleList,
                         {{valid.c_str(), set(valid), {}, true}});
            // Guards the table itself: the listed check digits must be the number's own tail.
            EXPECT_EQ(valid.substr(valid.size() - std::strlen(numbers[k].digits)),
                      numbers[k].digits);
            // The last digit changed: the check digits stay those of the valid number.
            std::string changed = valid;
            // Only the last digit is raised by one, with 9 wrapping to 0, so 7707083893 becomes
            // 7707083894. The check digits follow from the digits before them, which stay the
            // same, so the warning names the valid number's digits. For a 12-digit INN the
            // eleventh digit, itself a check digit, is left as well.
            changed.back() = changed.back() == '9' ? '0' : static_cast<char>(changed.back() + 1);
            const std::string digits = numbers[k].digits;
            RunRuleCases(&RQTarvikDocument::CheckTitleList,
                         {{changed.c_str(),
                           set(changed),
                           {{T, kWarning, 0, 0, cell, WrongCheckDigit(what, changed, digits)}},
                           true}});
        }
    };
    // what picks the name in the message, and cell picks the field the warning points to: INN for
    // both kinds of INN, OGRN for both OGRN and OGRNIP.
    checkAll(inn10, std::size(inn10), true, "ИНН организации", "INN");
    checkAll(inn12, std::size(inn12), true, "ИНН индивидуального предпринимателя", "INN");
    checkAll(ogrn, std::size(ogrn), false, "ОГРН", "OGRN");
    checkAll(ogrnip, std::size(ogrnip), false, "ОГРНИП", "OGRN");

    // A digit inside changed: the check digits the changed number needs.
    RunRuleCases(
        &RQTarvikDocument::CheckTitleList,
        {
            {"organisation's INN padded to 12 digits by the title page",
             [](RQForm4& f) { f.TitleList.INN = "007707083893"; },
             {},
             true},
            {"padded organisation's INN with its last digit changed",
             [](RQForm4& f) { f.TitleList.INN = "007707083894"; },
             {{T, kWarning, 0, 0, "INN", WrongCheckDigit("ИНН организации", "7707083894", "3")}},
             true},
            {"INN with its third digit changed",
             [](RQForm4& f) { f.TitleList.INN = "7717083893"; },
             {{T, kWarning, 0, 0, "INN", WrongCheckDigit("ИНН организации", "7717083893", "2")}},
             true},
            {"12-digit INN with its first digit changed",
             [](RQForm4& f) {
                 f.TitleList.INN = "600100732259";
                 f.TitleList.KPP = 0;
             },
             {{T, kWarning, 0, 0, "INN",
               WrongCheckDigit("ИНН индивидуального предпринимателя", "600100732259", "12")}},
             true},
            // The title page keeps an organisation's INN in 12 places.
            {"10-digit INN padded with two zeros",
             [](RQForm4& f) { f.TitleList.INN = "007707083893"; },
             {},
             true},
            {"padded 10-digit INN with its last digit changed",
             [](RQForm4& f) { f.TitleList.INN = "007707083894"; },
             {{T, kWarning, 0, 0, "INN", WrongCheckDigit("ИНН организации", "7707083894", "3")}},
             true},
            {"OGRN with its fifth digit changed",
             [](RQForm4& f) { f.TitleList.OGRN = "1027800132195"; },
             {{T, kWarning, 0, 0, "OGRN", WrongCheckDigit("ОГРН", "1027800132195", "4")}},
             true},
            {"OGRNIP with its second digit changed",
             [](RQForm4& f) { f.TitleList.OGRN = "314500116000157"; },
             {{T, kWarning, 0, 0, "OGRN", WrongCheckDigit("ОГРНИП", "314500116000157", "8")}},
             true},
        });
}

TEST(CheckTitleList, IdentifierForms) {
    RunRuleCases(&RQTarvikDocument::CheckTitleList,
                 {
                     {"registration number with a letter",
                      [](RQForm4& f) { f.TitleList.REG_NUM = "770123456A"; },
                      {{T, kWarning, 0, 0, "REG_NUM", kRegNumDigits}},
                      true},
                     {"subordination code with a letter",
                      [](RQForm4& f) { f.TitleList.KPS_NUM = "7701A"; },
                      {{T, kWarning, 0, 0, "KPS_NUM", kKpsDigits}},
                      true},
                     {"no OGRN", [](RQForm4& f) { f.TitleList.OGRN = ""; }, {}, true},
                     {"OGRN of 14",
                      [](RQForm4& f) { f.TitleList.OGRN = "10277000000080"; },
                      {{T, kWarning, 0, 0, "OGRN", kOgrnLength}},
                      true},
                     {"OGRN with a letter",
                      [](RQForm4& f) { f.TitleList.OGRN = "10277000000O8"; },
                      {{T, kWarning, 0, 0, "OGRN", kOgrnDigits}},
                      true},
                 });
}

// This edition of the form serves the first quarter of 2017 to the first
// quarter of 2022; another period is told of, and nothing else changes.
TEST(CheckTitleList, PeriodsTheEditionServes) {
    // QUART_NUM takes 3, 6, 9 and 12 for the first quarter, the half-year, nine months and the
    // year, as the case names and messages show.
    auto period = [](int quarter, int year) {
        return [quarter, year](RQForm4& f) {
            f.TitleList.QUART_NUM = quarter;
            f.TitleList.YEAR_NUM = year;
        };
    };
    // The one warning names QUART_NUM with YEAR_NUM as its second cell and gives the period in
    // words, such as "9 месяцев 2016 г." for 9 and 2016.
    auto outside = [](const std::string& name) {
        return std::vector<Expect>{
            {T, kWarning, 0, 0, "QUART_NUM",
             "Расчет за " + name +
                 " не относится к периодам этой формы: она применяется к расчетам с I квартала "
                 "2017 г. по I квартал 2022 г., с полугодия 2022 г. Фонд ввел новую форму расчета",
             "YEAR_NUM"}};
    };
    // Every finding here is a warning, so each case still returns true. A period code of 0 draws
    // no finding, whatever the year.
    RunRuleCases(&RQTarvikDocument::CheckTitleList,
                 {
                     {"first quarter of 2017", period(3, 2017), {}, true},
                     {"year 2021", period(12, 2021), {}, true},
                     {"first quarter of 2022", period(3, 2022), {}, true},
                     {"year 2016", period(12, 2016), outside("2016 г."), true},
                     {"9 months of 2016", period(9, 2016), outside("9 месяцев 2016 г."), true},
                     {"half-year of 2022", period(6, 2022), outside("полугодие 2022 г."), true},
                     {"first quarter of 2023", period(3, 2023), outside("I квартал 2023 г."), true},
                     {"no period code", period(0, 2030), {}, true},
                 });
}
