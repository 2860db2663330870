// Rows and cells of delimited text (TarvikTableImport.h): libcsv splits
// them; here are its settings, the guess of a file's encoding and
// separator.
#include <csv.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "TarvikTableImport.h"
#include "XmlText.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

struct Collector {
    Rows rows;
    std::vector<std::string> row;
    std::size_t maxRows = 0;  // 0: all
    bool full = false;
    int lastEnd = 0;  // the character that ended the last row
};

// Spaces around a cell belong to it (the value rules drop them); a tab is
// a separator, never a space.
int NoSpace(unsigned char) {
    return 0;
}

void OnCell(void* data, std::size_t length, void* context) {
    auto& c = *static_cast<Collector*>(context);
    c.row.emplace_back(data ? static_cast<const char*>(data) : "", data ? length : 0);
}

// Every line break outside a cell ends a row (CSV_REPALL_NL), so that a
// blank line stays a row; the LF of a CRLF ends none.
void OnRowEnd(int end, void* context) {
    auto& c = *static_cast<Collector*>(context);
    const bool secondOfCrlf = end == '\n' && c.lastEnd == '\r' && c.row.empty();
    c.lastEnd = end;
    if (secondOfCrlf || c.full) {
        c.row.clear();
        return;
    }
    const bool blank = std::all_of(c.row.begin(), c.row.end(), [](const std::string& cell) {
        return cell.find_first_not_of(" \t") == std::string::npos;
    });
    if (blank) c.row.clear();
    c.rows.push_back(std::move(c.row));
    c.row.clear();
    if (c.maxRows > 0 && c.rows.size() >= c.maxRows) c.full = true;
}

Rows Split(std::string_view text, char separator, std::size_t maxRows) {
    csv_parser parser{};
    if (csv_init(&parser, CSV_REPALL_NL) != 0) return {};
    const std::unique_ptr<csv_parser, void (*)(csv_parser*)> owner(&parser, csv_free);
    csv_set_delim(&parser, static_cast<unsigned char>(separator));
    csv_set_space_func(&parser, NoSpace);
    Collector collector;
    collector.maxRows = maxRows;
    // Without the strict options libcsv takes any text: a stray quote
    // becomes part of its cell, an unclosed one runs to the end.
    constexpr std::size_t kPiece = 1 << 16;
    for (std::size_t at = 0; at < text.size() && !collector.full; at += kPiece) {
        const std::size_t n = std::min(kPiece, text.size() - at);
        csv_parse(&parser, text.data() + at, n, OnCell, OnRowEnd, &collector);
    }
    csv_fini(&parser, OnCell, OnRowEnd, &collector);
    while (!collector.rows.empty() && collector.rows.back().empty()) collector.rows.pop_back();
    return std::move(collector.rows);
}

bool IsUtf8(std::string_view bytes) {
    tarvik::xml::Utf8Check check;
    check.Add(bytes.data(), bytes.size());
    return check.Valid();
}

// How well the separator splits the first lines: the number of lines whose
// count of cells is the most common one, when that count is above one.
std::size_t Fit(std::string_view text, char separator) {
    const Rows head = Split(text, separator, 50);
    std::map<std::size_t, std::size_t> counts;
    for (const auto& row : head) ++counts[row.size()];
    std::size_t best = 0;
    for (const auto& [cells, lines] : counts)
        if (cells > 1) best = std::max(best, lines);
    return best;
}

}  // namespace

Rows ReadDelimitedText(std::string_view text, char separator) {
    return Split(text, separator, 0);
}

RQCsvText ReadCsv(std::string_view bytes) {
    return ReadCsv(bytes, {}, 0);
}

RQCsvText ReadCsv(std::string_view bytes, std::string_view encoding, char separator) {
    RQCsvText csv;
    std::string text;
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    if (encoding == "UTF-8" || (encoding.empty() && IsUtf8(bytes))) {
        csv.Encoding = "UTF-8";
        text.assign(bytes);
    } else {
        csv.Encoding = "windows-1251";
        tarvik::xml::AppendUtf8FromWindows1251(text, bytes);
    }
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        csv.Error = "файл пуст";
        return csv;
    }
    std::size_t bestFit = 0;
    for (char candidate : std::array{';', '\t', ',', '|'}) {
        if (separator != 0) break;
        const std::size_t fit = Fit(text, candidate);
        if (fit > bestFit) {
            bestFit = fit;
            csv.Separator = candidate;
        }
    }
    if (separator != 0) csv.Separator = separator;
    csv.Rows = Split(text, csv.Separator, 0);
    return csv;
}
