/*
 * Fills an RQForm4 record with fixed test data in three shapes: a full report with texts holding
 * characters that need escaping, a small printed report with a chosen number of table 1.1 and SKE
 * rows, and a widest report whose texts come from LongestText and whose amounts come from a
 * WidestAmounts counter. Each row table is filled the same way: its count is set, its Alloc method
 * is called, then rows 0 to count - 1 are written through the record's row arrays. Dates go
 * through Date, so each is local midnight of the given day. Fields not named keep whatever the
 * record held before the call.
 */
#include "FilledReport.h"

#include <cstdio>
#include <string>

#include "LocalDate.h"

namespace tarvik::testsupport {

void FillFullReport(RQForm4& form) {
    RQForm4TitleList& t = form.TitleList;
    t.REG_NUM = "7712345678";
    t.KPS_NUM = "12345";
    t.INN = "7701234560";
    t.OGRN = "1027700000008";
    t.OKVED = "01.11";
    // The name holds &, <, > and a double quote, characters XML must escape.
    t.NAME = "ООО «Ромашка» & <Лютик> \"Цветы\"";
    t.CEO = "Иванов Иван Иванович";
    t.PHONE = "+7 (495) 123-45-67";
    t.CADDR = "123456, Москва г, Ленина ул, д. 5, кв. 12";
    t.EMAIL = "buh@example.ru";
    t.UpolnDoc = "Доверенность № 5 от 01.02.2017";
    t.KPP = 770101001;
    t.QUART_NUM = 3;
    t.YEAR_NUM = 2017;
    t.NumCorr = 2;
    t.NumDot = 1;
    t.T1R1C2 = 120;
    t.T1R4C2 = 3;
    t.T1R6C2 = 7;
    t.BO_IF = 2;
    t.LIKV = 1;
    t.Upoln = 2;
    // Date gives local midnight, so the stored time_t depends on the time zone the tests run in.
    t.CRE_DATE = Date(2017, 4, 15);
    RQForm4Chapter2& c = form.Chapter2;
    c.IS_INV = 1;
    c.IS_BUDJET = 1;
    c.Table6.NC = 100.00;
    c.Table6.NC1 = 211.11;
    c.Table6.NC2 = 322.22;
    c.Table6.NC3 = 433.33;
    c.Table6.T1R3C2 = 544.44;
    c.Table6.C1 = 655.55;
    c.Table6.C2 = 766.66;
    c.Table6.C3 = 877.77;
    c.Table6.T1R5C2 = 988.88;
    c.Table6.I1 = 1099.99;
    c.Table6.I2 = 1211.10;
    c.Table6.I3 = 1322.21;
    c.Table6.RATE_MIS = 0.2;
    c.Table6.RATE_DEC = 10;
    c.Table6.INC_DATE = Date(2016, 12, 31);
    c.Table6.RATE_INC = 5;
    c.Table7.T7R1C1 = 1433.32;
    c.Table7.T7R3C1 = 1446.69;
    c.Table7.T7R5C1 = 1460.06;
    c.Table7.T7R6C1 = 1473.43;
    c.Table7.T7R7C1 = 1486.80;
    c.Table7.T7R9C1 = 1500.17;
    c.Table7.T7R13C1 = 1513.54;
    c.Table7.T7R11C1 = 1526.91;
    c.Table7.T7R16C1 = 1540.28;
    c.Table7.T7R17C61 = 1553.65;
    c.Table7.T7R18C1 = 1567.02;
    c.Table7.T7R39C1 = 1580.39;
    c.Table7.T7R19C1 = 1593.76;
    c.Table7.T7R40C1 = 1607.13;
    c.Table7.T7R21C1 = 1620.50;
    c.Table7.T7R23C1 = 1633.87;
    c.Table7.T7R24C1 = 1647.24;
    c.Table7.T7R25C1 = 1660.61;
    c.Table7.T7R27C1 = 1673.98;
    c.Table7.T7R29C1 = 1687.35;
    c.Table7.T7R30C1 = 1700.72;
    c.Table7.T7R31C1 = 1714.09;
    c.Table7.T7R38C1 = 1727.46;
    c.Table7.T7R34C1 = 1740.83;
    c.Table7.T7R35C1 = 1754.20;
    c.Table7.T7R41C1 = 1767.57;
    c.Table7.T7R42C1 = 1780.94;
    c.Table7.T7R42C1 = -10.0;
    c.Table8.T6R3C1 = 1;
    c.Table8.T6R13C1 = 2;
    c.Table8.T6R4C1 = 3;
    c.Table8.T6R8C1 = 4;
    c.Table8.T6R14C1 = 5;
    c.Table8.T6R9C1 = 6;
    c.Table8.T6R5C1 = 7;
    c.Table8.T6R6C1 = 8;
    c.Table8.T6R3C2 = 1794.31;
    c.Table8.T6R13C2 = 1801.81;
    c.Table8.T6R4C2 = 1809.31;
    c.Table8.T6R8C2 = 1816.81;
    c.Table8.T6R14C2 = 1824.31;
    c.Table8.T6R9C2 = 1831.81;
    c.Table8.T6R5C2 = 1839.31;
    c.Table8.T6R6C2 = 1846.81;
    c.Table8.T6R10C2 = 1854.31;
    c.Table8.T6R11C2 = 1861.81;
    c.Table9.M1 = 9;
    c.Table9.M2 = 10;
    c.Table9.M3 = 11;
    c.Table9.M5 = 12;
    c.Table10.ATT_C1 = 13;
    c.Table10.ATT_C2 = 14;
    c.Table10.ATT_CL3 = 15;
    c.Table10.ATT_CL4 = 16;
    c.Table10.MED_C1 = 17;
    c.Table10.MED_C2 = 18;
    // The count is set before AllocPayOrder, and rows are written only after it, indexed 0 to 2.
    c.PayOrderCount = 3;
    c.AllocPayOrder();
    const char* numbers[] = {"101", "№ 102/А", "103"};
    // Order i falls on day 10 + i of month 1 + i with sum 1000.25 × (i + 1), giving 1000.25,
    // 2000.50 and 3000.75.
    for (int i = 0; i < 3; ++i) {
        c.PayOrders[i].NUM = numbers[i];
        c.PayOrders[i].DT = Date(2017, 1 + i, 10 + i);
        c.PayOrders[i].SUM = 1000.25 * (i + 1);
    }
    c.Table6_1Count = 2;
    c.AllocTable6_1();
    for (int i = 0; i < 2; ++i) {
        RQForm4Table6_1& r = c.Table6_1Rows[i];
        r.REG_NUM_P = "770000000" + std::to_string(i);
        r.INN_P = "50000000" + std::to_string(i);
        // Row 0 gets an OKVED with a leading Cyrillic letter, row 1 a plain one.
        r.OKVED_P = i == 0 ? "Ж.47.11" : "01.13";
        r.WRK_P = 4 + i;
        r.FOT_P = 5000.5 + i;
        r.FOTINV_P = 100.1 + i;
        r.C1 = 1000 + i;
        r.C2 = 2000 + i;
        r.C3 = 3000 + i;
        r.I1 = 10 + i;
        r.I2 = 20 + i;
        r.I3 = 30 + i;
        r.RATE_MIS_P = 0.4 + i;
        r.MIS_ALL_P = 0.44 + i;
    }
    form.SKECount = 2;
    form.AllocTableSKE();
    for (int i = 0; i < 2; ++i) {
        RQForm4TableSKE& r = form.SKERows[i];
        r.OKVED = i == 0 ? "Ф.41.20" : "43.21";
        r.ID_RISC = 1 + i;
        r.RATE_MIS = 0.2 + i;
        r.RATE_DEC = i;
        r.RATE_INC = 2 * i;
        r.FOT = 9000.75 + i;
        r.C1 = 3000.25 + i;
        r.C2 = 3000.25;
        r.C3 = 3000.25;
        r.FOTINV = 55.5;
        r.I1 = 11.1;
        r.I2 = 22.2;
        r.I3 = 22.2 + i;
        r.NC = 7.77;
        r.RECKON = 1.01 * (i + 1);
    }
}

// With skeRows or table11Rows at 0 the matching loop writes no rows.
void FillPrintReport(RQForm4& form, int skeRows, int table11Rows) {
    RQForm4TitleList& t = form.TitleList;
    t.REG_NUM = "7712345678";
    t.KPS_NUM = "12345";
    t.INN = "7701234560";
    t.NAME = "ООО «Ромашка»";
    t.CEO = "Иванов Иван Иванович";
    t.QUART_NUM = 9;
    t.YEAR_NUM = 2017;
    t.CRE_DATE = Date(2017, 10, 16);
    RQForm4Chapter2& c = form.Chapter2;
    c.Table6.NC = 1234.5;
    c.Table6.C1 = 655.55;
    c.Table6.RATE_MIS = 0.2;
    c.Table7.T7R1C1 = 1433.32;
    c.Table8.T6R3C1 = 4;
    c.Table8.T6R3C2 = 1794.31;
    c.Table10.MED_C1 = 17;
    c.PayOrderCount = 2;
    c.AllocPayOrder();
    c.PayOrders[0].NUM = "501";
    c.PayOrders[0].DT = Date(2017, 7, 14);
    c.PayOrders[0].SUM = 777.77;
    c.PayOrders[1].NUM = "502";
    c.PayOrders[1].DT = Date(2017, 9, 15);
    c.PayOrders[1].SUM = 888.88;
    c.Table6_1Count = table11Rows;
    c.AllocTable6_1();
    for (int i = 0; i < table11Rows; ++i) {
        RQForm4Table6_1& r = c.Table6_1Rows[i];
        // REG_NUM_P counts up from 7700000000, so row 5 gets 7700000005; the long long literal
        // keeps the sum from overflowing int.
        r.REG_NUM_P = std::to_string(7700000000LL + i);
        // INN_P appends 100 + i, so row 0 gets 5000000100 and every row below 900 keeps ten
        // digits.
        r.INN_P = "5000000" + std::to_string(100 + i);
        r.OKVED_P = "01.13";
        r.WRK_P = 3;
        r.FOT_P = 2000.5 + i;
        r.RATE_MIS_P = 0.4;
    }
    form.SKECount = skeRows;
    form.AllocTableSKE();
    for (int i = 0; i < skeRows; ++i) {
        RQForm4TableSKE& r = form.SKERows[i];
        r.OKVED = "41.20";
        // ID_RISC cycles through 1 to 32: row 31 gets 32 and row 32 starts again at 1.
        r.ID_RISC = 1 + i % 32;
        r.RATE_MIS = 0.2;
        r.FOT = 10000.25 + i;
        r.RECKON = 5.5;
    }
}

// Builds length characters in words of seven letters: position i is a space when i % 8 == 7 unless
// it is the last position, and every other position takes letter i % 8 % 7. For length 10 that
// gives seven letters, a space, then the first two letters again; for length 8 the last position
// takes the first letter, so the text never ends in a space.
std::string LongestText(std::size_t length) {
    // Two bytes of UTF-8 a letter; a space after every seventh letter.
    static const char* const letters[] = {"Ш", "Щ", "Ж", "Ю", "М", "Ф", "Д"};
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text += (i % 8 == 7 && i + 1 < length) ? std::string(" ") : std::string(letters[i % 8 % 7]);
    return text;
}

namespace {

// Amounts of fourteen digits before the point, negative, each different.
class WidestAmounts {
public:
    // Each call moves count_ up first, so the first amount is -90000001234567.75 and the second
    // -90000002469134.25; values fall with every call, so none repeats within one object, and four
    // times their size is still below 2^53, so the quarters stay exact in a double.
    double Next() {
        ++count_;
        return -(90000000000000.0 + 1234567.0 * count_) - (count_ % 2 ? 0.75 : 0.25);
    }

private:
    // Number of amounts handed out so far.
    int count_ = 0;
};

}  // namespace

void FillMaximumReport(RQForm4& form, int table11Rows, int skeRows) {
    WidestAmounts amount;
    RQForm4TitleList& t = form.TitleList;
    t.REG_NUM = "9999999999";
    t.KPS_NUM = "99999";
    t.INN = "999999999999";
    t.KPP = 999999999;
    t.OGRN = "999999999999999";
    t.OKVED = "99.99.99";
    t.QUART_NUM = 12;
    t.YEAR_NUM = 2017;
    // Lengths here count characters: a 255-character name has 224 two-byte letters and 31 spaces,
    // 479 bytes in all.
    t.NAME = LongestText(255);
    t.CEO = LongestText(64);
    t.PHONE = "+7 (999) 999-99-9999";
    t.CADDR = LongestText(128);
    // 41 letters plus @mail.ru make a 49-character address.
    t.EMAIL = std::string(41, 'w') + "@mail.ru";
    t.POST_INDEX = "99999999";
    t.ADDRESS_1 = LongestText(64);
    t.ADDRESS_2 = LongestText(64);
    t.ADDRESS_3 = LongestText(64);
    t.ADDRESS_4 = LongestText(64);
    t.ADDRESS_5 = LongestText(64);
    t.HOUSE = LongestText(64);
    t.KORPUS = LongestText(64);
    t.OFFICE = LongestText(64);
    t.NumCorr = 999;
    t.NumDot = 99;
    t.T1R1C2 = 999999;
    t.T1R4C2 = 999999;
    t.T1R6C2 = 999999;
    t.BO_IF = 4;
    t.DopPageCount = 999;
    t.LIKV = 1;
    t.Upoln = 3;
    t.UpolnDoc = LongestText(64);
    t.CRE_DATE = Date(2017, 12, 28);

    RQForm4Chapter2& c = form.Chapter2;
    c.IS_INV = 1;
    c.IS_BUDJET = 1;
    RQForm4Table6& t6 = c.Table6;
    // Each pointer in the list takes the next amount in list order, so every field listed,
    // computed sums included, gets a different value.
    for (double* a : {&t6.NC, &t6.NC1, &t6.NC2, &t6.NC3, &t6.T1R3C2, &t6.C1, &t6.C2, &t6.C3,
                      &t6.T1R5C2, &t6.I1, &t6.I2, &t6.I3, &t6.RATE_MIS, &t6.T6_SUM_C6,
                      &t6.T6_SUM_R1C3, &t6.T6_SUM_R1C4, &t6.T6_SUM_R1C5, &t6.T6_SUM_R1C6})
        *a = amount.Next();
    t6.RATE_DEC = 99;
    t6.RATE_INC = 99;
    t6.INC_DATE = Date(2017, 12, 31);
    RQForm4Table7& t7 = c.Table7;
    for (double* a :
         {&t7.T7R1C1,      &t7.T7R3C1,      &t7.T7R5C1,      &t7.T7R6C1,      &t7.T7R7C1,
          &t7.T7R9C1,      &t7.T7R13C1,     &t7.T7R11C1,     &t7.T7R16C1,     &t7.T7R17C61,
          &t7.T7R18C1,     &t7.T7R39C1,     &t7.T7R19C1,     &t7.T7R40C1,     &t7.T7R21C1,
          &t7.T7R23C1,     &t7.T7R24C1,     &t7.T7R25C1,     &t7.T7R27C1,     &t7.T7R29C1,
          &t7.T7R30C1,     &t7.T7R31C1,     &t7.T7R38C1,     &t7.T7R34C1,     &t7.T7R35C1,
          &t7.T7R41C1,     &t7.T7R42C1,     &t7.T7_SUMR2C1,  &t7.T7_SUMR2C3,  &t7.T7_SUMR8C3,
          &t7.T7_SUMR10C3, &t7.T7_SUMR11C1, &t7.T7_SUMR11C3, &t7.T7_SUMR12C1, &t7.T7_SUMR12C3,
          &t7.T7_SUMR13C3, &t7.T7_SUMR18C3})
        *a = amount.Next();
    RQForm4Table8& t8 = c.Table8;
    for (int* n : {&t8.T6R3C1, &t8.T6R13C1, &t8.T6R4C1, &t8.T6R8C1, &t8.T6R14C1, &t8.T6R9C1,
                   &t8.T6R5C1, &t8.T6R6C1})
        *n = 999999;
    for (double* a : {&t8.T6R3C2, &t8.T6R13C2, &t8.T6R4C2, &t8.T6R8C2, &t8.T6R14C2, &t8.T6R9C2,
                      &t8.T6R5C2, &t8.T6R6C2, &t8.T6R10C2, &t8.T6R11C2, &t8.T8_SUM_R10C4})
        *a = amount.Next();
    RQForm4Table9& t9 = c.Table9;
    for (int* n : {&t9.M1, &t9.M2, &t9.M3, &t9.M5, &t9.T9_SUM_R4C3}) *n = 999999;
    RQForm4Table10& t10 = c.Table10;
    for (int* n : {&t10.ATT_C1, &t10.ATT_C2, &t10.ATT_CL3, &t10.ATT_CL4, &t10.MED_C1, &t10.MED_C2})
        *n = 999999;
    // Three orders a month, on the nine lines of table 2.
    c.PayOrderCount = 9;
    c.AllocPayOrder();
    for (int i = 0; i < 9; ++i) {
        char number[32];
        // The numbers run from ШЩЖЮМФД-01 to ШЩЖЮМФД-09; seven two-byte letters, the dash and two
        // digits take 17 bytes, well inside the 32-byte buffer.
        std::snprintf(number, sizeof number, "ШЩЖЮМФД-%02d", i + 1);
        c.PayOrders[i].NUM = number;
        // i / 3 gives month offsets 0, 0, 0, 1, 1, 1, 2, 2, 2, three orders in each of three
        // consecutive months, all on day 28.
        c.PayOrders[i].DT = Date(2017, 10 + i / 3, 28);
        c.PayOrders[i].SUM = amount.Next();
    }
    c.Table6_1Count = table11Rows;
    c.AllocTable6_1();
    // Each row of table 1.1 repeats the same texts and worker count but draws ten new amounts, so
    // amounts stay different across rows.
    for (int i = 0; i < table11Rows; ++i) {
        RQForm4Table6_1& r = c.Table6_1Rows[i];
        r.REG_NUM_P = "9999999999";
        r.INN_P = "9999999999";
        r.OKVED_P = "99.99.99";
        r.WRK_P = 999999999;
        for (double* a : {&r.FOT_P, &r.FOTINV_P, &r.C1, &r.I1, &r.C2, &r.I2, &r.C3, &r.I3,
                          &r.RATE_MIS_P, &r.MIS_ALL_P})
            *a = amount.Next();
    }
    form.SKECount = skeRows;
    form.AllocTableSKE();
    // SKE rows draw ten amounts each after all table 1.1 rows, in the order listed.
    for (int i = 0; i < skeRows; ++i) {
        RQForm4TableSKE& r = form.SKERows[i];
        r.OKVED = "99.99.99";
        r.ID_RISC = 99;
        r.RATE_MIS = 9.9;
        r.RATE_DEC = 99;
        r.RATE_INC = 99;
        for (double* a :
             {&r.FOT, &r.C1, &r.C2, &r.C3, &r.FOTINV, &r.I1, &r.I2, &r.I3, &r.NC, &r.RECKON})
            *a = amount.Next();
    }
}

}  // namespace tarvik::testsupport
