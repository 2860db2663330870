// The rules of the report requisites dialog, apart from the window: what the
// year and quarter lists offer, the e-mail rule, the checks of "Продолжить"
// over the texts the user entered, and how the requisites reach a report.
// Everything here works on plain values and the report record, so it is
// tested without a display (RQCreateForm4Dlg is the window around it).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "TarvikDocument.h"

// What the user entered in the dialog, as the controls hold it.
struct RQRequisitesEntry {
    std::string ceo;       // "ФИО руководителя"
    std::string cfo;       // "ФИО главного бухгалтера"
    std::string author;    // "ФИО исполнителя"
    std::string email;     // "Email"
    std::string year;      // the text of "Отчетный год" ("2024 год" or typed)
    int quarter = -1;      // index in the quarter list, -1 for none
    std::string workers;   // "Численность работников"
    std::string disabled;  // "из них: работающих инвалидов"
    std::string harmful;  // "... вредными и (или) опасными ... факторами"
    bool liquidation = false;
    bool ske = false;      // "Добавить таблицу расшифровки по СКЕ"
    std::string skeCount;  // "кол-во записей:"
};

// The outcome of "Продолжить".
struct RQRequisitesVerdict {
    bool accepted = false;
    // The message of the first rule that failed (UTF-8), empty when accepted.
    std::string message;
    // The chief accountant or the author was empty and received the
    // manager's name: the dialog shows it in that edit.
    bool cfoFromCeo = false;
    bool authorFromCeo = false;
};

namespace tarvik::requisites {

// The messages of "Продолжить", byte for byte.
inline constexpr const char* kFieldsMissing = "Не заполнено одно или несколько полей";
inline constexpr const char* kBadEmail = "Не верно заполнено поле Email";
inline constexpr const char* kWorkersMissing = "Не заполнено поле численности работников ";
inline constexpr const char* kSumExceedsWorkers =
    "Сумма численности инвалидов и работающих, занятых на работах\n"
    "с вредными и (или) опасными производственными факторами\n"
    "превышает общее количество работников";
inline constexpr const char* kDisabledExceedWorkers =
    "Количество работающих инвалидов превышает общее количество работников";
inline constexpr const char* kHarmfulExceedWorkers =
    "Количество работающих, занятых на работах\n"
    "с вредными и (или) опасными производственными факторами\n"
    "превышает общее количество работников";
inline constexpr const char* kSkeCountMissing =
    "Не заполнено количество строк в таблице расшифровки по СКЕ ";
inline constexpr const char* kBadPeriod = "Неверно задан год или квартал отчетного периода";

// The year list: ten years from the current one down.
inline constexpr int kYearCount = 10;
std::vector<int> ReportYears(int currentYear);
// The text of a year item, "%d год".
std::string YearItemText(int year);

// The quarter list, in its order, and the QUART_NUM of each item (the
// months the period covers).
inline constexpr std::array<const char*, 4> kQuarterTexts = {"1 квартал", "Полугодие", "9 месяцев",
                                                             "Годовой"};
inline constexpr std::array<int, 4> kQuarterNums = {3, 6, 9, 12};
// The item offered in a month (1..12): the period that ended last. April to
// June "1 квартал", ..., January to March "Годовой".
int QuarterIndexForMonth(int month);
// The item of a QUART_NUM; -1 when it is none of 3, 6, 9, 12.
int QuarterIndexForNum(int quartNum);

// The text without its spaces.
std::string RemoveSpaces(std::string_view text);
// The e-mail rule on an address whose spaces were removed: an "@" and a ".",
// the last "." after the first "@", neither beginning nor ending with "."
// or "@", no "..", exactly one "@"; before the "@" and between it and the
// last "." only Latin letters, digits and "-", "_", ".", "|"; after the last
// "." only Latin letters, digits and "-", "_", "|".
bool IsValidEmail(std::string_view address);

// "Продолжить": the rules in their order over what the user entered. The
// values are read into the working record as they are tested, so a failed
// rule leaves those before it applied; on success the title fields of the
// dialog and SKECount hold what was entered. currentYear bounds the year.
RQRequisitesVerdict ApplyRequisites(const RQRequisitesEntry& entry, RQForm4& working,
                                    int currentYear);

// A fresh working copy for a change of requisites: the source's whole title
// list and its SKECount (the rows themselves stay in the report).
void CopyRequisites(const RQForm4& source, RQForm4& working);

// Writes the requisites into the report. When the SKE row count changed,
// the report keeps its rows up to the smaller count and the added rows are
// empty; then the whole title list is copied. False when the new rows
// could not be allocated: the report is then left exactly as it was.
bool StoreRequisites(const RQForm4& working, RQForm4& target);

}  // namespace tarvik::requisites
