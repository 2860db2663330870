// The correction of a filed report and the name it is saved under
// (TarvikCorrection.h).
#include <algorithm>
#include <filesystem>
#include <new>
#include <utility>

#include "CheckSupport.h"
#include "Identifiers.h"
#include "NumberText.h"
#include "TarvikCorrection.h"

using tarvik::numbers::IntText;

namespace {

// Every refusal message from this file starts with this prefix.
constexpr const char* kNotMade = "Уточненный расчет не создан: ";

// Local midnight of the day of moment; 0 when it cannot be told.
time_t DayOf(time_t moment) {
    // The calendar date comes from LocalDate and the clock is reset to midnight. tm_isdst = -1
    // lets mktime decide on daylight time. A failed or non-positive result becomes 0, which
    // MakeCorrection reads as "no date".
    std::tm day{};
    if (!tarvik::check::LocalDate(moment, day)) return 0;
    day.tm_hour = day.tm_min = day.tm_sec = 0;
    day.tm_isdst = -1;
    const time_t midnight = std::mktime(&day);
    return midnight > 0 ? midnight : 0;
}

// Why a report of this period cannot be corrected with this form; empty
// when it can.
std::string PeriodRefusal(const RQForm4TitleList& title) {
    if (!tarvik::check::IsPeriod(title.QUART_NUM, title.YEAR_NUM))
        return std::string(kNotMade) +
               "в отчете не указан отчетный период (код 03, 06, 09 или 12) или календарный год.";
    if (!tarvik::check::EditionServes(title.QUART_NUM, title.YEAR_NUM))
        return std::string(kNotMade) + "расчет за " + PeriodName(title.QUART_NUM, title.YEAR_NUM) +
               " не относится к периодам этой формы: она применяется к расчетам с I квартала "
               "2017 г. по I квартал 2022 г.";
    return {};
}

// The correction number after filed, or number when given; empty reason
// when it fits the form.
int CorrectionNumber(int filed, int number, std::string& reason) {
    // A negative number filed is treated as 0. With number 0, the next number is chosen: a filed
    // number of 2 gives 3. A given number must lie between 1 and kMaxCorrectionNumber and be above
    // the filed one: a filed number of 3 with number 3 is refused. A refusal returns 0 and fills
    // reason.
    const int last = std::max(filed, 0);
    if (number == 0) {
        if (last >= kMaxCorrectionNumber) {
            reason = std::string(kNotMade) + "номер корректировки исходного расчета — " +
                     std::to_string(last) + ", а номер корректировки в форме — три цифры, " +
                     "больше " + std::to_string(kMaxCorrectionNumber) + " его не сделать.";
            return 0;
        }
        return last + 1;
    }
    if (number < 1 || number > kMaxCorrectionNumber) {
        reason = std::string(kNotMade) + "номер корректировки " + std::to_string(number) +
                 (number < 1 ? " недопустим" : " не помещается в три цифры формы") +
                 ": допустимы номера от 1 до " + std::to_string(kMaxCorrectionNumber) + ".";
        return 0;
    }
    if (number <= last) {
        reason = std::string(kNotMade) + "номер корректировки " + std::to_string(number) +
                 " должен быть больше номера корректировки исходного расчета (" +
                 std::to_string(last) + ").";
        return 0;
    }
    return number;
}

}  // namespace

// Codes 3, 6, 9 and 12 get their names, and code 12 is the whole year. Any other code is written
// through IntText with a width of 2. For example, (6, 2020) gives "полугодие 2020 г.".
std::string PeriodName(int quarter, int year) {
    const std::string y = std::to_string(year) + " г.";
    switch (quarter) {
        case 3:
            return "I квартал " + y;
        case 6:
            return "полугодие " + y;
        case 9:
            return "9 месяцев " + y;
        case 12:
            return y;
        default:
            return "период " + IntText(quarter, 2) + " " + y;
    }
}

bool SameOrganisation(const RQForm4TitleList& a, const RQForm4TitleList& b) {
    // An organisation's ИНН as typed (10 digits) and as a calculated report
    // keeps it for the file ("00" and the 10 digits) is one ИНН.
    using tarvik::check::InnAsWritten;
    return a.REG_NUM == b.REG_NUM && InnAsWritten(a.INN) == InnAsWritten(b.INN);
}

// Refusals are tried in order: period, correction number, today's date. Any refusal leaves
// correction untouched. The copy is built in a local object, so a bad_alloc also leaves correction
// as it was. NumDot is cleared because CheckTitleList forbids it together with NumCorr.
bool MakeCorrection(const RQForm4& filed, time_t today, int number, RQForm4& correction,
                    std::string& reason) {
    std::string refusal = PeriodRefusal(filed.TitleList);
    const int next =
        refusal.empty() ? CorrectionNumber(filed.TitleList.NumCorr, number, refusal) : 0;
    const time_t day = DayOf(today);
    if (refusal.empty() && day == 0)
        refusal = std::string(kNotMade) + "не удалось определить сегодняшнюю дату.";
    if (!refusal.empty()) {
        reason = std::move(refusal);
        return false;
    }
    try {
        RQForm4 made(filed);
        made.TitleList.NumCorr = next;
        made.TitleList.NumDot = 0;
        made.TitleList.CRE_DATE = day;
        correction = std::move(made);
    } catch (const std::bad_alloc&) {
        reason = std::string(kNotMade) + "недостаточно памяти.";
        return false;
    }
    reason.clear();
    return true;
}

// A slash or control character in the registration number becomes '_', so the name cannot hold a
// path separator. The correction suffix is added only when NumCorr is positive.
std::string ReportFileName(const RQForm4TitleList& title) {
    std::string reg = title.REG_NUM;
    for (char& c : reg) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '/' || byte < 0x20 || byte == 0x7F) c = '_';
    }
    std::string name =
        reg + "_" + std::to_string(title.YEAR_NUM) + "_" + IntText(title.QUART_NUM, 2);
    if (title.NumCorr > 0) name += "_уточн" + IntText(title.NumCorr, 3);
    return name + ".xml";
}

// Without a callback, or when the first name is free, that name is returned. Otherwise the 4
// characters of ".xml" are cut off and "_2" up to "_1000" are tried in turn. An empty string means
// all of them were taken.
std::string ProposedReportFileName(const RQForm4TitleList& title,
                                   const std::function<bool(const std::string&)>& taken) {
    const std::string first = ReportFileName(title);
    if (!taken || !taken(first)) return first;
    const std::string stem = first.substr(0, first.size() - 4);
    for (int n = 2; n <= 1000; ++n) {
        std::string name = stem + "_" + std::to_string(n) + ".xml";
        if (!taken(name)) return name;
    }
    return {};
}

// symlink_status makes a dangling link count as taken. If the status cannot be read, its type is
// not not_found, so that name also counts as taken.
std::string ProposedReportFileName(const RQForm4TitleList& title, const std::string& folder) {
    return ProposedReportFileName(title, [&folder](const std::string& name) {
        std::error_code error;
        const auto status =
            std::filesystem::symlink_status(std::filesystem::path(folder) / name, error);
        // What cannot be looked at is not taken for free.
        return status.type() != std::filesystem::file_type::not_found;
    });
}
