/*
 * Tests the text rules of RQCellText with no page involved. It covers which texts count as
 * integers, decimals or amounts, how leading numbers and amounts are read, how amounts are
 * formatted and shown, how quote entities are replaced, how cell formats and day-month-year
 * triples are checked, how dates convert to local midnight and back, and which key codes count as
 * control keys. Each test walks a table of cases and streams the offending text with every failed
 * expectation. The locale test sets the "C" locale again before it ends.
 */
#include <gtest/gtest.h>

#include <climits>
#include <clocale>

#include "RQCellText.h"

using namespace RQCellText;

// The table shows that empty text and a lone "-" pass the decimal check but not the integer one. A
// separator needs digits on both sides and may appear once, as ',' or '.'. Both checks refuse '+',
// spaces, exponents, non-ASCII digits and any other letter.
TEST(CellText, IntegerAndDecimalTexts) {
    struct Case {
        const char* text;
        bool integer;
        bool decimal;
    } cases[] = {
        {"", false, true},      {"-", false, true},      {"0", true, true},
        {"123", true, true},    {"-45", true, true},     {"--4", false, false},
        {"+4", false, false},   {" 4", false, false},    {"4 ", false, false},
        {"1,5", false, true},   {"-1.25", false, true},  {"1,", false, false},
        {",5", false, false},   {"1,2,3", false, false}, {"1.2.3", false, false},
        {"1,.5", false, false}, {"12a", false, false},   {"١٢", false, false},
        {"-,5", false, false},  {"1e5", false, false},
    };
    for (const Case& c : cases) {
        // The quotes around the text make an empty or space-padded case readable in the failure
        // message.
        EXPECT_EQ(IsIntegerText(c.text), c.integer) << '"' << c.text << '"';
        EXPECT_EQ(IsDecimalText(c.text), c.decimal) << '"' << c.text << '"';
    }
}

TEST(CellText, NumbersAreReadLikeTheCRuntimeInAnyLocale) {
    // The program runs with a decimal comma; reading must not care.
    std::setlocale(LC_ALL, "ru_RU.UTF-8");
    // Leading blanks and a '+' are skipped, and reading stops at the first character that does not
    // fit. ',' counts as the decimal point as well as '.'. An int out of range saturates:
    // "99999999999" gives INT_MAX while the decimal reading keeps the whole value. An exponent
    // with no digits ("4e", "4e+") is dropped, and "1e999" reads as 0.
    struct Case {
        const char* text;
        int asInt;
        double asDecimal;
    } cases[] = {
        {"", 0, 0},
        {"  -12x", -12, -12},
        {"+7", 7, 7},
        {"1,5", 1, 1.5},
        {"1.5", 1, 1.5},
        {"-0,25", 0, -0.25},
        {"3,", 3, 3},
        {",5", 0, 0.5},
        {"1e3", 1, 1000},
        {"1,5e2", 1, 150},
        {"2,E-1x", 2, 0.2},
        {",5e1", 0, 5},
        {"4e", 4, 4},
        {"4e+", 4, 4},
        {"-4,e1", -4, -40},
        {"1e999", 1, 0},
        {"abc", 0, 0},
        {"99999999999", INT_MAX, 99999999999.0},
        {"-99999999999", INT_MIN, -99999999999.0},
        {"0012,340", 12, 12.34},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseLeadingInt(c.text), c.asInt) << c.text;
        EXPECT_DOUBLE_EQ(ParseLeadingDecimal(c.text), c.asDecimal) << c.text;
    }
    // FormatAmount always writes '.' and two decimals, even under the decimal-comma locale set
    // above. 0.125 is exact in binary, so it is a true tie and rounds to "0.12".
    EXPECT_EQ(FormatAmount(1234.5), "1234.50");
    EXPECT_EQ(FormatAmount(0.125), "0.12");  // an exact tie goes to the even digit, as in printf
    EXPECT_EQ(FormatAmount(-3), "-3.00");
    EXPECT_EQ(FormatInt(-17), "-17");
    // Setting "C" again keeps the changed locale from leaking into later tests in the same
    // process.
    std::setlocale(LC_ALL, "C");
}

TEST(CellText, AmountCellsAreReadByTheStrictRuleAndShownInTheRussianForm) {
    // Grouping and either separator are read as meant; what is no amount
    // reads as 0 and fails the check, never as its prefix.
    struct Case {
        const char* text;
        bool amount;
        double value;
    } cases[] = {
        {"1 000,50", true, 1000.5},
        {"1\u00a0000,50", true, 1000.5},
        {"1\u202f000,50", true, 1000.5},
        {"1.000,50", true, 1000.5},
        {"1000.50", true, 1000.5},
        {"12 345,67 руб.", true, 12345.67},
        {"-2 600 000,00", true, -2600000},
        {"", true, 0},
        {"1,5,5", false, 0},
        {"12.5.1", false, 0},
        {"abc", false, 0},
        {"12a", false, 0},
        {"1e3", false, 0},
        {"5,", false, 0},
    };
    using V = std::optional<std::string>;
    // All three calls are checked against one row. CheckCellFormat with kind 2 must therefore
    // accept exactly the texts IsAmountText accepts, and ReadCellAmount gives 0 for each text both
    // refuse. Empty text counts as a valid amount of 0.
    for (const Case& c : cases) {
        EXPECT_EQ(IsAmountText(c.text), c.amount) << c.text;
        EXPECT_EQ(CheckCellFormat(V(c.text), 2), c.amount) << c.text;
        EXPECT_DOUBLE_EQ(ReadCellAmount(c.text), c.value) << c.text;
    }
    // ShowAmount groups by three with U+202F, uses a comma and two decimals, and writes even
    // fourteen integer digits in full with no exponent.
    EXPECT_EQ(ShowAmount(2600000), "2\u202f600\u202f000,00");
    EXPECT_EQ(ShowAmount(-1234.5), "-1\u202f234,50");
    EXPECT_EQ(ShowAmount(0.125), "0,12");
    EXPECT_EQ(ShowAmount(-99999999999999.5), "-99\u202f999\u202f999\u202f999\u202f999,50");
}

// Each complete "&quot;" becomes one quote, scanning left to right without rescanning what it
// produced. So "&quot;quot;" keeps its tail, and "&amp;" or a cut-off "&quo" stay as they are.
TEST(CellText, QuotEntities) {
    EXPECT_EQ(ReplaceQuotEntities("a&quot;b&quot;"), "a\"b\"");
    EXPECT_EQ(ReplaceQuotEntities("&quot;quot;"), "\"quot;");
    EXPECT_EQ(ReplaceQuotEntities("&amp;quot &quo"), "&amp;quot &quo");
}

TEST(CellText, CellFormatAndDateRules) {
    using V = std::optional<std::string>;
    // A missing cell and an empty cell pass whatever the kind.
    EXPECT_TRUE(CheckCellFormat(std::nullopt, 1));
    EXPECT_TRUE(CheckCellFormat(V(""), 1));
    // Kind 1 refuses "1,5", which kind 2 accepts. Kinds 0 and 3 accept even "x".
    EXPECT_FALSE(CheckCellFormat(V("1,5"), 1));
    EXPECT_TRUE(CheckCellFormat(V("1,5"), 2));
    EXPECT_TRUE(CheckCellFormat(V("x"), 0));
    EXPECT_TRUE(CheckCellFormat(V("x"), 3));

    // All three empty is accepted as no date, while a partial date fails. The day is checked only
    // against 1..31 and the month against 1..12, so 31.02 passes while 32 and month 0 fail. Year
    // 1900 is refused and 1901 accepted.
    struct Case {
        V day, month, year;
        bool ok;
    } cases[] = {
        {V(""), V(""), V(""), true},
        {V("31"), V("02"), V("2010"), true},
        {V("01"), V("01"), V("1900"), false},
        {V("01"), V("01"), V("1901"), true},
        {V(""), V("05"), V(""), false},
        {V("00"), V("05"), V("2010"), false},
        {V("31"), V("12"), V("2010"), true},
        {V("32"), V("12"), V("2010"), false},
        {V("1"), V("0"), V("2010"), false},
        {V("-1"), V("5"), V("2010"), false},
        {V("1"), V("5"), std::nullopt, false},  // a missing cell reads as 0
        {std::nullopt, std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckDate(c.day, c.month, c.year), c.ok)
            << c.day.value_or("-") << "." << c.month.value_or("-") << "." << c.year.value_or("-");
}

TEST(CellText, DatesConvertAtLocalMidnight) {
    // LocalMidnight gives an optional time_t at 00:00 local time; it gives none for years 1969 and
    // 3001.
    auto t = LocalMidnight(15, 6, 2024);
    ASSERT_TRUE(t);
    std::tm fields{};
    localtime_r(&*t, &fields);
    EXPECT_EQ(fields.tm_hour, 0);
    EXPECT_EQ(fields.tm_mday, 15);
    // SplitDate pads day and month to two digits and gives empty texts for time 0.
    auto texts = SplitDate(*t);
    EXPECT_EQ(texts.Day, "15");
    EXPECT_EQ(texts.Month, "06");
    EXPECT_EQ(texts.Year, "2024");
    // Days past the month's end roll over.
    texts = SplitDate(*LocalMidnight(31, 2, 2010));
    EXPECT_EQ(texts.Day + "." + texts.Month, "03.03");
    EXPECT_FALSE(LocalMidnight(1, 1, 1969));
    EXPECT_FALSE(LocalMidnight(1, 1, 3001));
    EXPECT_TRUE(SplitDate(0).Day.empty());

    // MakeDateIds adds _DAY, _MONTH and _YEAR to the prefix, followed by "_<row>" only when the
    // row is not 0.
    auto ids = MakeDateIds("DT", 4);
    EXPECT_EQ(ids.Day + " " + ids.Month + " " + ids.Year, "DT_DAY_4 DT_MONTH_4 DT_YEAR_4");
    ids = MakeDateIds("CRE_DATE", 0);
    EXPECT_EQ(ids.Year, "CRE_DATE_YEAR");
}

TEST(CellText, ControlKeysAndForbiddenSet) {
    int controls[] = {8,  9,  12,  13,  16,  20,  27,  31,  33,  46,  47, 91,
                      93, 95, 112, 116, 135, 144, 145, 160, 165, 166, 183};
    int filtered[] = {0,   10,  14,  21,  26,  32,  48,  57,  65,  90,  94,  96,
                      105, 106, 111, 136, 143, 146, 159, 184, 186, 189, 190, 222};
    // The two lists hold codes on both sides of the accepted ones, so a shifted boundary fails one
    // of them.
    for (int key : controls) EXPECT_TRUE(IsControlKey(key)) << key;
    for (int key : filtered) EXPECT_FALSE(IsControlKey(key)) << key;
    // 43 bytes in the single-byte code page: "№" is one of them.
    std::string forbidden = StrongStringForbidden;
    // size() counts bytes, so a multibyte character such as "№" adds more than one.
    EXPECT_EQ(forbidden.size(), 43u + 2u);
    EXPECT_NE(forbidden.find("№"), std::string::npos);
}
