// Findings of the format-logical control and the list that holds them.
#include <locale.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <utility>

#include "TarvikDocument.h"

namespace {

struct TableNames {
    const char* table;
    const char* section;
};

// The section and table names a finding shows for its table id. An unknown id gets empty names.
TableNames NamesOf(RQErrorCellDescription::FORM4_TABLE_ID id) {
    switch (id) {
        case RQErrorCellDescription::ID_TITLE:
            return {"Титульный лист", "Титульный лист"};
        case RQErrorCellDescription::ID_TABLE6:
            return {"Таблица 1", "Раздел 1"};
        case RQErrorCellDescription::ID_TABLE7:
            return {"Таблица 2", "Раздел 1"};
        case RQErrorCellDescription::ID_TABLE6_1:
            return {"Таблица 1.1", "Раздел 1"};
        case RQErrorCellDescription::ID_TABLE8:
            return {"Таблица 3", "Раздел 1"};
        case RQErrorCellDescription::ID_TABLE9:
            return {"Таблица 4", "Раздел 1"};
        case RQErrorCellDescription::ID_TABLE10:
            return {"Таблица 5", "Раздел 1"};
        case RQErrorCellDescription::ID_TABLE_SKE:
            return {"Таблица СКЕ", "Таблица СКЕ"};
        default:
            return {"", ""};
    }
}

// The C locale, so that messages never depend on the process locale.
locale_t CLocale() {
    // The static is created once and then reused by every later call.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

// printf-style formatting into a string of exactly the needed length.
std::string FormatV(const char* format, va_list args) {
    // The argument list is copied because a va_list can be read only once: the copy measures the
    // text, and the original fills it. Writing size()+1 characters puts the terminating null into
    // the string's own null slot. The caller's locale is restored afterwards.
    if (!format) return {};
    const locale_t previous = uselocale(CLocale());
    va_list probe;
    va_copy(probe, args);
    const int length = std::vsnprintf(nullptr, 0, format, probe);
    va_end(probe);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length));
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    }
    uselocale(previous);
    return text;
}

// Row or column 0, used by title findings, is shown as empty.
std::string PositiveOrEmpty(int n) {
    return n > 0 ? std::to_string(n) : std::string();
}

}  // namespace

// ----- RQErrorCellDescription

void RQErrorCellDescription::Set(FORM4_TABLE_ID table, RECORD_TYPE type, int row, int column,
                                 const char* cellId, const char* format, ...) {
    // Clear runs first, so no field of an earlier finding survives in the reused object.
    Clear();
    TableId = table;
    RecordType = type;
    const TableNames names = NamesOf(table);
    TableName = names.table;
    SectionName = names.section;
    Row = row;
    Column = column;
    if (cellId) CellId = cellId;
    va_list args;
    va_start(args, format);
    Message = FormatV(format, args);
    va_end(args);
}

void RQErrorCellDescription::Clear() {
    *this = RQErrorCellDescription();
}

std::string RQErrorCellDescription::GetStrRow() const {
    return PositiveOrEmpty(Row);
}

std::string RQErrorCellDescription::GetStrColumn() const {
    return PositiveOrEmpty(Column);
}

// ----- RQForm4ErrorCells

void RQForm4ErrorCells::Append(const RQErrorCellDescription* finding) {
    // A null pointer is ignored. Once kMaxFindings are kept, the finding is only counted.
    if (!finding) return;
    if (items_.size() < static_cast<std::size_t>(kMaxFindings))
        items_.push_back(*finding);
    else
        Omit(*finding);
}

void RQForm4ErrorCells::Append(RQErrorCellDescription&& finding) {
    if (items_.size() < static_cast<std::size_t>(kMaxFindings))
        items_.push_back(std::move(finding));
    else
        Omit(finding);
}

// Only errors and warnings are counted, and other types are dropped silently. The first omission
// appends one summary entry, so the list holds at most kMaxFindings + 1 items, and later omissions
// rewrite that entry. Its type is error as soon as any error was omitted.
void RQForm4ErrorCells::Omit(const RQErrorCellDescription& finding) {
    if (finding.RecordType == RQErrorCellDescription::RECORD_ERROR)
        ++omittedErrors_;
    else if (finding.RecordType == RQErrorCellDescription::RECORD_WARNING)
        ++omittedWarnings_;
    else
        return;
    if (items_.size() == static_cast<std::size_t>(kMaxFindings)) {
        RQErrorCellDescription& last = items_.emplace_back();
        last.SectionName = "Прочие замечания";
    }
    RQErrorCellDescription& last = items_.back();
    last.RecordType = omittedErrors_ > 0 ? RQErrorCellDescription::RECORD_ERROR
                                         : RQErrorCellDescription::RECORD_WARNING;
    last.Message = "Показаны первые " + std::to_string(kMaxFindings) +
                   " замечаний; не показано еще: ошибок — " + std::to_string(omittedErrors_) +
                   ", предупреждений — " + std::to_string(omittedWarnings_) + ".";
}

RQErrorCellDescription* RQForm4ErrorCells::Get(int index) {
    return index >= 0 && index < Size() ? &items_[static_cast<std::size_t>(index)] : nullptr;
}

const RQErrorCellDescription* RQForm4ErrorCells::Get(int index) const {
    // The const overload reuses the non-const lookup and does not modify anything.
    return const_cast<RQForm4ErrorCells*>(this)->Get(index);
}

void RQForm4ErrorCells::Remove(int index) {
    if (index < 0 || index >= Size()) return;
    // Removing the last finding that stands for the omitted ones forgets them.
    if (GetOmittedCount() > 0 && index == Size() - 1) omittedErrors_ = omittedWarnings_ = 0;
    items_.erase(items_.begin() + index);
}

void RQForm4ErrorCells::Clear() {
    items_.clear();
    omittedErrors_ = omittedWarnings_ = 0;
}

int RQForm4ErrorCells::Size() const {
    return static_cast<int>(items_.size());
}

void RQForm4ErrorCells::GetCountInfo(int& errors, int& warnings) const {
    errors = omittedErrors_;
    warnings = omittedWarnings_;
    // The summary entry is left out of the loop, and the omitted counts are added instead. For
    // example, 2 omitted errors plus 5 errors among the kept findings gives errors = 7.
    const std::size_t kept = GetOmittedCount() > 0 ? items_.size() - 1 : items_.size();
    for (std::size_t i = 0; i < kept; ++i) {
        if (items_[i].RecordType == RQErrorCellDescription::RECORD_ERROR)
            ++errors;
        else if (items_[i].RecordType == RQErrorCellDescription::RECORD_WARNING)
            ++warnings;
    }
}

// CELL_TYPE_INT is named "DWORD", the same as CELL_TYPE_DWORD.
const char* CellTypeToStr(RQTarvikDocument::CELL_DATA_TYPE type) {
    switch (type) {
        case RQTarvikDocument::CELL_TYPE_STRONG_STRING:
            return "StrongString";
        case RQTarvikDocument::CELL_TYPE_DWORD:
            return "DWORD";
        case RQTarvikDocument::CELL_TYPE_FLOAT:
            return "float";
        case RQTarvikDocument::CELL_TYPE_INT:
            return "DWORD";
        default:
            return "SimpleType";
    }
}
