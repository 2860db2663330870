// The report record: clearing, deep copies, array allocation and the
// emptiness rules of its blocks.
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>

#include "TarvikDocument.h"

namespace {

// Amount scaled to kopecks with the system's bias, truncated toward zero.
std::int64_t Kopecks(double amount) {
    // The amount is shifted up by 0.5/101 (about 0.00495) before scaling, then truncated toward
    // zero. For example, 2.346 gives 235.095, which truncates to 235, and -1.234 gives -122.905,
    // which truncates to -122.
    const double scaled = (amount + 0.5 / 101) * 100;
    // A NaN counts as 0 kopecks, so it compares equal to zero.
    if (std::isnan(scaled)) return 0;
    // 2^63, exact as a double: from there on nothing fits in 64 bits.
    constexpr double kLimit = 9223372036854775808.0;
    // The value is clamped before the cast, because casting a double outside the int64 range is
    // undefined. -2^63 itself fits, hence the strict less-than.
    if (scaled >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (scaled < -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(scaled);
}

bool IsZero(double amount) {
    return CompareRounded(amount, 0.0) == 0;
}

// Releases the array, then allocates count default elements when count is
// positive. On failure the count is reset to 0 and 0 is returned.
template <typename T>
int AllocArray(int& count, std::unique_ptr<T[]>& array) {
    // The old array is always released, even when count is 0 or negative, in which case the array
    // stays null and 1 is returned. The trailing () value-initialises each element.
    array.reset();
    if (count <= 0) return 1;
    array.reset(new (std::nothrow) T[static_cast<std::size_t>(count)]());
    if (!array) {
        count = 0;
        return 0;
    }
    return 1;
}

}  // namespace

// The sign is reversed from the usual comparison: the result is 1 when a rounds below b, -1 when
// it rounds above, and 0 when both land on the same kopeck.
int CompareRounded(double a, double b) {
    const std::int64_t x = Kopecks(a);
    const std::int64_t y = Kopecks(b);
    if (x < y) return 1;
    if (x > y) return -1;
    return 0;
}

// ----- RQForm4TitleList

void RQForm4TitleList::Clear() {
    *this = RQForm4TitleList();
}

void RQForm4TitleList::Set(const RQForm4TitleList* source) {
    if (source == this) return;  // clearing first would lose the page
    Clear();
    if (source) *this = *source;
}

// ----- The КПП

std::string ShownKpp(const RQForm4TitleList& title) {
    // Typed text takes priority. A KPP of 0 with no text shows as empty, and a positive number is
    // padded to nine digits, so 12345678 shows as "012345678".
    if (!title.KPP_TEXT.empty()) return title.KPP_TEXT;
    if (title.KPP == 0) return {};
    std::string digits = std::to_string(title.KPP);
    if (title.KPP > 0 && digits.size() < 9) digits.insert(0, 9 - digits.size(), '0');
    return digits;
}

void SetTypedKpp(RQForm4TitleList& title, const std::string& text) {
    // Only exactly nine ASCII digits are stored as a number, which always fits in an int. Anything
    // else is kept as text with KPP set to 0. A leading zero is lost in the number, but ShownKpp
    // pads it back.
    const bool nineDigits =
        text.size() == 9 && text.find_first_not_of("0123456789") == std::string::npos;
    title.KPP = nineDigits ? std::stoi(text) : 0;
    title.KPP_TEXT = nineDigits ? std::string() : text;
}

// ----- RQForm4PayOrder, RQForm4Table6_1, tables 3 and 4

void RQForm4PayOrder::SetPayOrder(const RQForm4PayOrder* source) {
    if (source) *this = *source;
}

// The comparison is exact, with no kopeck rounding, unlike the row checks below.
int RQForm4PayOrder::IsEmpty() const {
    return NUM.empty() && SUM == 0.0 && DT == 0 ? 1 : 0;
}

void RQForm4Table6_1::SetTableRow(const RQForm4Table6_1* source) {
    if (source) *this = *source;
}

bool RQForm4Table6_1::IsEmpty() const {
    return REG_NUM_P.empty() && INN_P.empty() && OKVED_P.empty() && IsZero(FOT_P) &&
           IsZero(FOTINV_P) && IsZero(C1) && IsZero(I1) && IsZero(I2) && IsZero(I3) &&
           IsZero(RATE_MIS_P) && IsZero(MIS_ALL_P);
}

bool RQForm4Table8::IsEmpty() const {
    // Integer counts are converted to double so that one rounded zero test covers every cell.
    for (double v : {double(T6R3C1), T6R3C2, double(T6R13C1), T6R13C2, double(T6R4C1), T6R4C2,
                     double(T6R8C1), T6R8C2, double(T6R14C1), T6R14C2, double(T6R9C1), T6R9C2,
                     double(T6R5C1), T6R5C2, double(T6R6C1), T6R6C2, T6R10C2, T6R11C2}) {
        if (!IsZero(v)) return false;
    }
    return true;
}

bool RQForm4Table9::IsEmpty() const {
    return M1 == 0 && M2 == 0 && M3 == 0 && M5 == 0;
}

// ----- RQForm4Chapter2

RQForm4Chapter2::RQForm4Chapter2() {
    Clear();
}

// The members start out default-constructed, and SetChapter fills them from other.
RQForm4Chapter2::RQForm4Chapter2(const RQForm4Chapter2& other) {
    SetChapter(&other);
}

RQForm4Chapter2& RQForm4Chapter2::operator=(const RQForm4Chapter2& other) {
    SetChapter(&other);
    return *this;
}

RQForm4Chapter2::RQForm4Chapter2(RQForm4Chapter2&&) noexcept = default;
RQForm4Chapter2& RQForm4Chapter2::operator=(RQForm4Chapter2&&) noexcept = default;

RQForm4Chapter2::~RQForm4Chapter2() {
    Clear();
}

void RQForm4Chapter2::Clear() {
    Table6 = {};
    Table7 = {};
    Table8 = {};
    Table9 = {};
    Table10 = {};
    IS_INV = 0;
    IS_BUDJET = 0;
    RunningTotals = 0;
    Table6_1Count = 0;
    Table6_1Rows.reset();
    PayOrderCount = 0;
    PayOrders.reset();
}

int RQForm4Chapter2::AllocPayOrder() {
    return AllocArray(PayOrderCount, PayOrders);
}

int RQForm4Chapter2::AllocTable6_1() {
    return AllocArray(Table6_1Count, Table6_1Rows);
}

// A null or self source changes nothing. Each count is copied before its allocation, because
// AllocArray reads the count. If an allocation fails, that count ends at 0 and no rows are copied.
int RQForm4Chapter2::SetChapter(const RQForm4Chapter2* source) {
    if (!source || source == this) return 1;
    IS_INV = source->IS_INV;
    IS_BUDJET = source->IS_BUDJET;
    RunningTotals = source->RunningTotals;
    Table6 = source->Table6;
    Table7 = source->Table7;
    Table8 = source->Table8;
    Table9 = source->Table9;
    Table10 = source->Table10;

    PayOrderCount = source->PayOrderCount;
    if (AllocPayOrder() && PayOrders && source->PayOrders) {
        for (int i = 0; i < PayOrderCount; ++i) PayOrders[i].SetPayOrder(&source->PayOrders[i]);
    }
    Table6_1Count = source->Table6_1Count;
    if (AllocTable6_1() && Table6_1Rows && source->Table6_1Rows) {
        for (int i = 0; i < Table6_1Count; ++i)
            Table6_1Rows[i].SetTableRow(&source->Table6_1Rows[i]);
    }
    return 1;
}

// ----- RQForm4

RQForm4::RQForm4(const RQForm4& other) {
    *this = other;
}

// The SKE rows are copied by element-wise assignment after AllocTableSKE sizes the array from the
// copied count.
RQForm4& RQForm4::operator=(const RQForm4& other) {
    if (this == &other) return *this;
    TitleList.Set(&other.TitleList);
    Chapter2.SetChapter(&other.Chapter2);
    ReadFaults = other.ReadFaults;
    SKECount = other.SKECount;
    if (AllocTableSKE() && SKERows && other.SKERows) {
        for (int i = 0; i < SKECount; ++i) SKERows[i] = other.SKERows[i];
    }
    return *this;
}

void RQForm4::Clear() {
    SKECount = 0;
    SKERows.reset();
    TitleList.Clear();
    Chapter2.Clear();
    ReadFaults.clear();
}

int RQForm4::AllocTableSKE() {
    return AllocArray(SKECount, SKERows);
}
