// The naming rule of report files.
#include <strings.h>

#include <cctype>
#include <cstring>

#include "TarvikDocument.h"

namespace {

bool DigitsAt(const char* name, std::size_t from, std::size_t count, bool allowPercent) {
    for (std::size_t i = from; i < from + count; ++i) {
        const char c = name[i];
        if (!(c >= '0' && c <= '9') && !(allowPercent && c == '%')) return false;
    }
    return true;
}

// The length of the digits at the start of text, at most limit of them.
std::size_t DigitCount(const char* text, std::size_t limit) {
    std::size_t count = 0;
    while (count < limit && text[count] >= '0' && text[count] <= '9') ++count;
    return count;
}

constexpr char kCorrectionMark[] = "_уточн";

}  // namespace

bool IsValidReportFileName(const char* fileName) {
    if (!fileName) return false;
    const std::size_t length = std::strlen(fileName);
    // 10 digits, "_", 4 digits or "%", "_", 2 digits: 18 characters.
    if (length < 19) return false;
    if (!DigitsAt(fileName, 0, 10, false) || fileName[10] != '_' ||
        !DigitsAt(fileName, 11, 4, true) || fileName[15] != '_' ||
        !DigitsAt(fileName, 16, 2, false))
        return false;
    const char* rest = fileName + 18;
    // A correction's number; the count that keeps a file from replacing
    // another of the same name.
    const std::size_t mark = sizeof kCorrectionMark - 1;
    if (std::strncmp(rest, kCorrectionMark, mark) == 0 && DigitCount(rest + mark, 3) == 3)
        rest += mark + 3;
    if (rest[0] == '_') {
        const std::size_t digits = DigitCount(rest + 1, 4);
        if (digits == 0 || rest[1] == '0') return false;
        rest += 1 + digits;
    }
    if (*rest != '.') return false;
    const char* extension = rest + 1;
    return strcasecmp(extension, "xml") == 0 || strcasecmp(extension, "ef4") == 0;
}
