// Cross-field rules of the title page.
#include <functional>
#include <string>
#include <string_view>

#include "CheckSupport.h"
#include "Identifiers.h"
#include "TarvikCorrection.h"
#include "TarvikDocument.h"

using namespace tarvik::check;

namespace {

// True when some SKE row carries exactly this activity code.
bool SkeHasOkved(const RQForm4& form, const std::string& okved) {
    // This is a linear scan with an exact string comparison, so a code differing only by spaces
    // does not match. The caller calls it only when SKE rows exist.
    for (int i = 0; i < form.SKECount; ++i) {
        if (form.SKERows[i].OKVED == okved) return true;
    }
    return false;
}

using Warn = std::function<void(const char* cell, const std::string& message)>;

// Why a КПП the exchange file cannot hold as its number is an error.
std::string KppTextMessage(const std::string& kpp) {
    // A text of the wrong length gets the length message. A 9-character text can only reach the
    // second message by holding a character other than a digit.
    if (CharCount(kpp) != 9) return "Поле «КПП» должно содержать 9 знаков: указано «" + kpp + "»";
    return "КПП «" + kpp +
           "» содержит не только цифры, а в файле отчета КПП записывается числом из 9 цифр: "
           "файл с таким КПП не соответствует формату. Проверьте КПП";
}

// The identifiers of the title by their check digits and their form
// (warnings). The lengths were checked above; here a number of the right
// length must hold only digits and, where it has them, the right check
// digits.
void CheckIdentifiers(const RQForm4TitleList& title, const Warn& warn) {
    // The digit rules run only at the correct length, so a number already reported for its length
    // by CheckTitleList is not reported twice.
    if (CharCount(title.REG_NUM) == 10 && !AllDigits(title.REG_NUM))
        warn("REG_NUM",
             "Поле «Регистрационный номер страхователя» должно содержать только цифры: "
             "10 цифр регистрационного номера в Фонде");
    if (CharCount(title.KPS_NUM) == 5 && !AllDigits(title.KPS_NUM))
        warn("KPS_NUM", "Поле «Код подчиненности» должно содержать только цифры: 5 цифр");

    // The check digits of a taxpayer number that has the form of one (the
    // form itself is an error above).
    if (const std::string warning = InnCheckDigitText("ИНН", title.INN); !warning.empty())
        warn("INN", warning);

    // An empty ОГРН raises nothing. Otherwise the length, then the digits, then the check digit
    // are tested, and only the first failure is reported. The last character is compared with the
    // first character of the string that OgrnCheckDigit returns.
    const std::string& ogrn = title.OGRN;
    if (ogrn.empty()) return;
    if (CharCount(ogrn) != 13 && CharCount(ogrn) != 15) {
        warn("OGRN",
             "Поле «ОГРН (ОГРНИП)» должно содержать 13 цифр (ОГРН организации) или 15 цифр "
             "(ОГРНИП индивидуального предпринимателя)");
    } else if (!AllDigits(ogrn)) {
        warn("OGRN", "Поле «ОГРН (ОГРНИП)» должно содержать только цифры");
    } else if (const std::string digit = OgrnCheckDigit(ogrn); ogrn.back() != digit[0]) {
        warn("OGRN", CheckDigitText(ogrn.size() == 13 ? "ОГРН" : "ОГРНИП", ogrn, digit));
    }
}

}  // namespace

// This gives the same message the title check gives for a КПП kept as text, and an empty string
// when there is no such text.
std::string KppFault(const RQForm4TitleList& title) {
    return title.KPP_TEXT.empty() ? std::string() : KppTextMessage(title.KPP_TEXT);
}

// Title cross-field rules. The title is taken by reference because an entrepreneur's КПП is
// cleared in the document itself. A finding made with failing set to true sets ok to false, even
// the OKVED mismatch warning; the other warnings leave ok as it is.
void RQTarvikDocument::CheckTitleList(bool& ok) {
    RQForm4TitleList& title = Form4.TitleList;
    RQForm4ErrorCells& out = ErrorCells;
    // Title findings carry row 0 and column 0, which GetStrRow and GetStrColumn show as empty. The
    // cell2 and cell3 arguments name further cells the finding covers.
    auto add = [&out, &ok](Finding::RECORD_TYPE type, bool failing, const char* cell,
                           const char* message, const std::string& cell2 = {},
                           const std::string& cell3 = {}) {
        Append(out, Finding::ID_TITLE, type, 0, 0, cell, message, cell2, cell3);
        if (failing) ok = false;
    };

    const bool hasSke = Form4.SKECount > 0 && Form4.SKERows;
    if (hasSke && title.OKVED.empty())
        add(kError, true, "OKVED_1",
            "Заполнена расшифровка по самостоятельным классификационным единицам (СКЕ), поэтому "
            "поле «Код по ОКВЭД» обязательно к заполнению",
            "OKVED_2", "OKVED_3");
    if (hasSke && !title.OKVED.empty() && !SkeHasOkved(Form4, title.OKVED))
        add(kWarning, true, "OKVED_1",
            "«Код по ОКВЭД» титульного листа должен совпадать с кодом одной из строк расшифровки "
            "по самостоятельным классификационным единицам (СКЕ)",
            "OKVED_2", "OKVED_3");
    // The correction number and the request number exclude each other, so both cells get an error.
    if (title.NumDot != 0 && title.NumCorr != 0) {
        add(kError, true, "NumDot",
            "Заполнено поле «Номер корректировки», поэтому номер обращения за выделением "
            "средств на выплату страхового обеспечения (после кода отчетного периода) должен "
            "быть пустым");
        add(kError, true, "NumCorr",
            "Указан номер обращения за выделением средств на выплату страхового обеспечения "
            "(после кода отчетного периода), поэтому поле «Номер корректировки» должно быть "
            "пустым");
    }
    // Payments to disabled workers in table 1 require a head count of disabled workers on the
    // title.
    if (title.T1R4C2 <= 0 && Greater(Form4.Chapter2.Table6.T1R5C2, 0))
        add(kError, true, "T1R4C2",
            "Поле «Численность работающих инвалидов» не может быть нулевым, если заполнена "
            "строка 4 графы 3 таблицы 1 (выплаты в пользу работающих инвалидов)");
    if (title.T1R6C2 <= 0 && Form4.Chapter2.Table10.MED_C1 > 0)
        add(kError, true, "T1R6C2",
            "Поле «Численность работников, занятых на работах с вредными и (или) опасными "
            "производственными факторами» не может быть нулевым, если заполнена строка 2 "
            "графы 7 таблицы 5 (работники, подлежащие медицинским осмотрам)");
    // Zero stands for the empty field and is accepted along with codes 1 to 4.
    if (title.BO_IF < 0 || title.BO_IF > 4)
        add(kError, true, "BO_IF",
            "Недопустимое значение поля «Бюджетная организация»: допустимы коды 1, 2, 3, 4 или "
            "пустое поле");
    if (CharCount(title.REG_NUM) != 10)
        add(kError, true, "REG_NUM",
            "Поле «Регистрационный номер страхователя» должно содержать 10 цифр");
    const std::size_t kpsLength = CharCount(title.KPS_NUM);
    if (kpsLength != 0 && kpsLength != 4 && kpsLength != 5)
        add(kError, true, "KPS_NUM", "Поле «Код подчиненности» должно содержать 5 цифр");

    // The INN as written, leading zeros and all: 10 digits (an organisation;
    // the file keeps them as "00" and the 10 digits), 12 (an entrepreneur).
    const InnKind innKind = KindOfInn(title.INN);
    if (innKind == InnKind::Invalid)
        add(kError, true, "INN",
            ("Поле «ИНН» должно содержать 10 цифр (у организации) или 12 цифр (у "
             "индивидуального предпринимателя) и ничего, кроме цифр: указано «" +
             title.INN + "»")
                .c_str());
    // A 12-digit ИНН belongs to an entrepreneur, who has no КПП. Any КПП, whether numeric or text,
    // is wiped, and the check still passes.
    if (innKind == InnKind::Entrepreneur) {
        if (title.KPP != 0 || !title.KPP_TEXT.empty()) {
            add(kWarning, false, "KPP",
                "Поле «КПП» не учитывается и очищено: ИНН из 12 цифр принадлежит "
                "индивидуальному предпринимателю, у которого нет КПП");
            title.KPP = 0;
            title.KPP_TEXT.clear();
        }
    } else if (!title.KPP_TEXT.empty()) {
        // A КПП held as text is an error for any ИНН other than an entrepreneur's, including an
        // invalid one.
        add(kError, true, "KPP", KppTextMessage(title.KPP_TEXT).c_str());
    } else if (innKind == InnKind::Organisation &&
               (title.KPP < 10000000 || title.KPP > 999999999)) {
        // A numeric КПП loses its leading zero, so the lower bound accepts 8 digits. A zero value
        // reports only the length rule, without "указано". This rule applies only when the ИНН is
        // an organisation's.
        add(kError, true, "KPP",
            (std::string("Поле «КПП» должно содержать 9 цифр") +
             (title.KPP == 0 ? "" : ": указано «" + std::to_string(title.KPP) + "»"))
                .c_str());
    }
    if (title.Upoln == 2 && title.UpolnDoc.empty())
        add(kWarning, false, "DocumentName",
            "Не заполнено поле «Наименование документа, подтверждающего полномочия "
            "представителя»");
    if (title.Upoln != 1 && title.Upoln != 2 && title.Upoln != 3)
        add(kWarning, false, "EmployeeType",
            "Неверно указано, кто подтверждает достоверность сведений: допустимы коды "
            "1 (страхователь), 2 (представитель страхователя) или 3 (правопреемник)");

    // Identifier form and check-digit problems are warnings that leave ok as it is.
    CheckIdentifiers(title, [&add](const char* cell, const std::string& message) {
        add(kWarning, false, cell, message.c_str());
    });

    // Only a well-formed period outside this edition is flagged. Whether the period is well formed
    // is a separate matter.
    if (IsPeriod(title.QUART_NUM, title.YEAR_NUM) &&
        !EditionServes(title.QUART_NUM, title.YEAR_NUM))
        add(kWarning, false, "QUART_NUM",
            ("Расчет за " + PeriodName(title.QUART_NUM, title.YEAR_NUM) +
             " не относится к периодам этой формы: она применяется к расчетам с I квартала "
             "2017 г. по I квартал 2022 г., с полугодия 2022 г. Фонд ввел новую форму расчета")
                .c_str(),
            "YEAR_NUM");
}
