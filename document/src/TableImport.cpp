// Figures brought into the long tables in blocks (TarvikTableImport.h): the
// columns of each table, the rule of a value, the header match and the
// import of rows. The reading of delimited text is in DelimitedText.cpp.
#include <algorithm>
#include <cstdio>

#include "NumberText.h"
#include "TarvikTableImport.h"

namespace {

using Rule = RQValueRule;

// One entry per importable column: cell id, column number as printed (here from 2), caption, value
// rule and width. ImportRows fills a row's values in this order.
const std::vector<RQImportColumn> kTable11 = {
    {"REG_NUM_P", 2, "регистрационный номер", Rule::Digits, 10},
    {"INN_P", 3, "ИНН", Rule::Digits, 12},
    {"OKVED_P", 4, "код по ОКВЭД", Rule::Code, 8},
    {"WRK_P", 5, "численность работников", Rule::Whole, 9},
    {"FOT_P", 6, "выплаты всего с начала расчетного периода", Rule::Amount, 0},
    {"FOTINV_P", 7, "в т.ч. инвалидам с начала расчетного периода", Rule::Amount, 0},
    {"C1", 8, "1 месяц, всего", Rule::Amount, 0},
    {"I1", 9, "1 месяц, в т.ч. инвалидам", Rule::Amount, 0},
    {"C2", 10, "2 месяц, всего", Rule::Amount, 0},
    {"I2", 11, "2 месяц, в т.ч. инвалидам", Rule::Amount, 0},
    {"C3", 12, "3 месяц, всего", Rule::Amount, 0},
    {"I3", 13, "3 месяц, в т.ч. инвалидам", Rule::Amount, 0},
    {"RATE_MIS_P", 14, "страховой тариф (%)", Rule::Rate, 0},
    {"MIS_ALL_P", 15, "тариф с учетом скидки (надбавки) (%)", Rule::Rate, 0},
};

// Width bounds the length of Digits, Code and Whole values; 0 on Whole, Amount or Rate means no
// bound.
const std::vector<RQImportColumn> kSke = {
    {"OKVED", 1, "код по ОКВЭД", Rule::Code, 8},
    {"ID_RISC", 2, "класс профессионального риска", Rule::Whole, 2},
    {"RATE_MIS", 3, "страховой тариф (%)", Rule::Rate, 0},
    {"RATE_DEC", 4, "скидка (%)", Rule::Whole, 2},
    {"RATE_INC", 5, "надбавка (%)", Rule::Whole, 2},
    {"FOT", 6, "выплаты всего с начала расчетного периода", Rule::Amount, 0},
    {"C1", 7, "выплаты за 1 месяц", Rule::Amount, 0},
    {"C2", 8, "выплаты за 2 месяц", Rule::Amount, 0},
    {"C3", 9, "выплаты за 3 месяц", Rule::Amount, 0},
    {"FOTINV", 10, "инвалидам всего с начала расчетного периода", Rule::Amount, 0},
    {"I1", 11, "инвалидам за 1 месяц", Rule::Amount, 0},
    {"I2", 12, "инвалидам за 2 месяц", Rule::Amount, 0},
    {"I3", 13, "инвалидам за 3 месяц", Rule::Amount, 0},
    {"NC", 14, "не подлежащие обложению", Rule::Amount, 0},
    {"RECKON", 15, "расходы", Rule::Amount, 0},
};

// A pay order row is a date shown as ДД.ММ.ГГГГ, a number of up to 10 digits, and an amount.
const std::vector<RQImportColumn> kPayOrders = {
    {"DT", 1, "дата платежного поручения", Rule::Date, 0},
    {"NUM", 2, "номер платежного поручения", Rule::Digits, 10},
    {"PO_SUM", 3, "сумма", Rule::Amount, 0},
};

// Lower case of the Cyrillic and Latin letters, "ё" as "е", and nothing
// but letters and digits: "1 месяц, всего" and "1 МЕСЯЦ всего." read alike.
std::string Folded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) out += static_cast<char>(c);
            if (c >= 'A' && c <= 'Z') out += static_cast<char>(c - 'A' + 'a');
            continue;
        }
        // 0xD0 and 0xD1 lead the two-byte UTF-8 forms of the Cyrillic block, so the code point is
        // rebuilt, folded and written back: "Я" (D0 AF) is 0x42F, becomes 0x44F and is written as
        // D1 8F. Any other character, or a lead byte at the very end, is dropped.
        if ((c == 0xD0 || c == 0xD1) && i + 1 < text.size()) {
            const auto d = static_cast<unsigned char>(text[++i]);
            unsigned code = ((c & 0x1Fu) << 6) | (d & 0x3Fu);
            if (code == 0x401 || code == 0x451) code = 0x435;  // Ё, ё → е
            if (code >= 0x410 && code <= 0x42F) code += 0x20;  // А..Я → а..я
            if (code >= 0x430 && code <= 0x44F) {
                out += static_cast<char>(0xC0 | (code >> 6));
                out += static_cast<char>(0x80 | (code & 0x3F));
            }
        }
    }
    return out;
}

// Used on imported values and on header cells alike, so a header cell "3 " still counts as the
// number 3.
std::string Trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // A no-break space at either end, as spreadsheets leave them.
    for (std::string_view nbsp : {"\xC2\xA0", "\xE2\x80\xAF"}) {
        while (text.starts_with(nbsp)) text.remove_prefix(nbsp.size());
        while (text.ends_with(nbsp)) text.remove_suffix(nbsp.size());
    }
    return std::string(text);
}

bool AllOf(std::string_view text, bool (*pred)(char)) {
    return std::all_of(text.begin(), text.end(), pred);
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsCodeChar(char c) {
    return IsDigit(c) || c == '.';
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "ИНН" is 6 bytes and 3
// characters, so Text widths are in characters.
std::size_t CharCount(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// Taken fills only the shown text, Refused only the reason.
RQImportValue Taken(std::string shown) {
    return {std::move(shown), {}};
}
RQImportValue Refused(std::string reason) {
    return {{}, std::move(reason)};
}

// Accepts ДД.ММ.ГГГГ or ГГГГ-ММ-ДД of exactly 10 characters. The trailing %c must not match
// (sscanf returns 3), so trailing text fails. The length check refuses "1.2.2024". "2024-02-29" is
// shown as "29.02.2024"; "2023-02-29" is refused as no such day.
RQImportValue ReadDate(std::string_view text) {
    int day = 0, month = 0, year = 0;
    char rest = 0;
    const std::string s(text);
    const bool russian =
        std::sscanf(s.c_str(), "%2d.%2d.%4d%c", &day, &month, &year, &rest) == 3 && s.size() == 10;
    const bool iso = !russian &&
                     std::sscanf(s.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &rest) == 3 &&
                     s.size() == 10;
    if (!russian && !iso) return Refused("не дата (ДД.ММ.ГГГГ)");
    // February allows 29 in this table; the leap test then refuses 29 February of other years.
    // Years before 1900 are refused too.
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (year < 1900 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1] ||
        (month == 2 && day == 29 && !leap))
        return Refused("нет такого дня");
    char shown[32];
    std::snprintf(shown, sizeof shown, "%02d.%02d.%04d", day, month, year);
    return Taken(shown);
}

}  // namespace

// Any value other than the first two, PayOrders included, gives the pay order columns.
const std::vector<RQImportColumn>& ImportColumns(RQImportTable table) {
    switch (table) {
        case RQImportTable::Table1_1:
            return kTable11;
        case RQImportTable::SKE:
            return kSke;
        case RQImportTable::PayOrders:
            break;
    }
    return kPayOrders;
}

RQImportValue ReadValue(const RQImportColumn& column, std::string_view text) {
    const std::string value = Trimmed(text);
    // A blank cell after trimming gives the default value, with neither text nor reason, so a
    // column may be left empty.
    if (value.empty()) return {};
    using tarvik::numbers::ReadTypedAmount;
    using tarvik::numbers::RussianAmountText;
    switch (column.Rule) {
        case Rule::Amount: {
            const auto amount = ReadTypedAmount(value);
            if (!amount) return Refused("не сумма");
            return Taken(RussianAmountText(*amount, 2));
        }
        case Rule::Rate: {
            const auto rate = ReadTypedAmount(value);
            if (!rate) return Refused("не число");
            if (rate->value < 0) return Refused("тариф не может быть меньше нуля");
            return Taken(RussianAmountText(*rate, 0));
        }
        case Rule::Whole:
            if (!AllOf(value, IsDigit)) return Refused("не целое число");
            // Width 0 leaves a Whole value unbounded. ID_RISC's width 2 takes "12" and refuses
            // "123" with "больше 2 цифр"; leading zeros count toward the width.
            if (column.Width > 0 && value.size() > static_cast<std::size_t>(column.Width))
                return Refused("больше " + std::to_string(column.Width) + " цифр");
            return Taken(value);
        case Rule::Digits:
            // Unlike Whole, the width is always applied here: REG_NUM_P takes up to 10 digits,
            // INN_P up to 12.
            if (!AllOf(value, IsDigit)) return Refused("только цифры");
            if (value.size() > static_cast<std::size_t>(column.Width))
                return Refused("больше " + std::to_string(column.Width) + " цифр");
            return Taken(value);
        case Rule::Code:
            // Digits and dots only, so "62.01" is taken; the dots count toward OKVED's 8
            // characters.
            if (!AllOf(value, IsCodeChar)) return Refused("только цифры и точки");
            if (value.size() > static_cast<std::size_t>(column.Width))
                return Refused("больше " + std::to_string(column.Width) + " знаков");
            return Taken(value);
        case Rule::Text:
            if (column.Width > 0 && CharCount(value) > static_cast<std::size_t>(column.Width))
                return Refused("больше " + std::to_string(column.Width) + " знаков");
            return Taken(value);
        case Rule::Date:
            return ReadDate(value);
    }
    // Reached only by a rule value outside the enumeration.
    return Refused("неизвестное правило");
}

// For messages, as "графа 3 «ИНН»".
std::string ImportColumnText(const RQImportColumn& column) {
    return "графа " + std::to_string(column.Column) + " «" + column.Caption + "»";
}

RQColumnMatch MatchColumns(RQImportTable table, const std::vector<std::string>& header) {
    const auto& columns = ImportColumns(table);
    RQColumnMatch match;
    // SourceOf[c] is the index of the header cell feeding column c, -1 while unmatched.
    match.SourceOf.assign(columns.size(), -1);
    std::vector<std::string> folded;
    for (const auto& cell : header) folded.push_back(Folded(cell));
    std::vector<bool> used(header.size(), false);
    // A row of printed column numbers, and nothing else, is a header too.
    const bool numbered =
        !header.empty() && std::all_of(header.begin(), header.end(), [&](const std::string& cell) {
            const std::string text = Trimmed(cell);
            return text.empty() || std::any_of(columns.begin(), columns.end(), [&](const auto& c) {
                       return text == std::to_string(c.Column);
                   });
        });
    // Whole names first, then a part of a caption ("ОКВЭД" for "код по
    // ОКВЭД"), then the numbers.
    for (int pass = 0; pass < (numbered ? 3 : 2); ++pass) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (match.SourceOf[c] >= 0) continue;
            const std::string id = Folded(columns[c].CellId);
            const std::string caption = Folded(columns[c].Caption);
            const std::string number = std::to_string(columns[c].Column);
            for (std::size_t h = 0; h < folded.size(); ++h) {
                // Each header cell serves one column. Columns take the first free matching cell in
                // table order, so a cell claimed by an earlier pass is not offered to later ones.
                if (used[h] || folded[h].empty()) continue;
                // Pass 1 needs at least 4 bytes of folded text (two Cyrillic letters or four
                // Latin), so a stray "к" matches no caption; "ОКВЭД" folds to "оквэд" and is found
                // inside "кодпооквэд".
                const bool named = pass == 0   ? folded[h] == id || folded[h] == caption
                                   : pass == 1 ? folded[h].size() >= 4 &&
                                                     caption.find(folded[h]) != std::string::npos
                                               : Trimmed(header[h]) == number;
                if (!named) continue;
                match.SourceOf[c] = static_cast<int>(h);
                used[h] = true;
                break;
            }
        }
    }
    // Any match marks row 0 as the header, and data starts at row 1.
    if (std::any_of(match.SourceOf.begin(), match.SourceOf.end(), [](int s) { return s >= 0; })) {
        match.FirstRow = 1;
        return match;
    }
    // Nothing matched, so the first row is data: column c takes cell c, and columns beyond that
    // row's width get -1 for every row. FirstRow keeps its default.
    for (std::size_t c = 0; c < columns.size(); ++c)
        match.SourceOf[c] = c < header.size() ? static_cast<int>(c) : -1;
    return match;
}

RQImportResult ImportRows(RQImportTable table, const std::vector<std::vector<std::string>>& rows,
                          const RQColumnMatch& match) {
    const auto& columns = ImportColumns(table);
    RQImportResult result;
    // Rows before FirstRow are skipped; a negative FirstRow reads from row 0.
    for (std::size_t r = static_cast<std::size_t>(std::max(match.FirstRow, 0)); r < rows.size();
         ++r) {
        // RowsRead counts every row from FirstRow on, including ones with no cells, which are then
        // passed over with no refusal.
        ++result.RowsRead;
        if (rows[r].empty()) continue;
        std::vector<std::string> values(columns.size());
        bool refused = false, any = false;
        for (std::size_t c = 0; c < columns.size() && c < match.SourceOf.size(); ++c) {
            const int source = match.SourceOf[c];
            if (source < 0) continue;
            // The row number in a refusal is r + 1, counted from 1 over all rows given, the header
            // included.
            if (static_cast<std::size_t>(source) >= rows[r].size()) {
                // A short row is a shifted one more often than not.
                result.Refused.push_back(
                    {static_cast<int>(r) + 1,
                     ImportColumnText(columns[c]),
                     {},
                     "строка короче (граф в ней: " + std::to_string(rows[r].size()) + ")"});
                refused = true;
                continue;
            }
            const std::string& text = rows[r][static_cast<std::size_t>(source)];
            RQImportValue value = ReadValue(columns[c], text);
            if (value.Refused()) {
                result.Refused.push_back(
                    {static_cast<int>(r) + 1, ImportColumnText(columns[c]), text, value.Reason});
                refused = true;
                continue;
            }
            // Only a nonblank value makes the row worth keeping.
            any = any || !value.Shown.empty();
            values[c] = std::move(value.Shown);
        }
        // A row with any refused cell is dropped whole and counted once in RowsRefused, though
        // each refused cell is listed. A row whose cells are all blank is dropped uncounted. Kept
        // rows hold "" for unmatched columns.
        if (refused)
            ++result.RowsRefused;
        else if (any)
            result.Rows.push_back(std::move(values));
    }
    return result;
}

// Any other separator is named by the character itself.
std::string SeparatorName(char separator) {
    switch (separator) {
        case ';':
            return "точка с запятой";
        case '\t':
            return "табуляция";
        case ',':
            return "запятая";
        case '|':
            return "вертикальная черта";
        default:
            return std::string(1, separator);
    }
}
