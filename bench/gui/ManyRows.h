// Reports with many rows of table 1.1 or of the SKE table, every row filled,
// for the benchmarks of the pages that show them and of opening them.
#pragma once

#include <string>

#include "TarvikDocument.h"

inline RQTarvikDocument Table6_1Report(int rows) {
    RQTarvikDocument document;
    RQForm4Chapter2& block = document.GetForm4Struct()->Chapter2;
    block.Table6_1Count = rows;
    block.AllocTable6_1();
    for (int r = 0; r < rows; ++r) {
        RQForm4Table6_1& row = block.Table6_1Rows[r];
        row.REG_NUM_P = std::to_string(1000000000 + r);
        row.INN_P = "7701234567";
        row.OKVED_P = "01.11";
        row.WRK_P = r % 50 + 1;
        row.FOT_P = 1000.5 * (r % 100);
        row.C1 = row.C2 = row.C3 = 100.25;
        row.I1 = row.I2 = row.I3 = 10.5;
        row.RATE_MIS_P = 1.2;
        row.MIS_ALL_P = 1.3;
    }
    return document;
}

inline RQTarvikDocument SkeReport(int rows) {
    RQTarvikDocument document;
    RQForm4& report = *document.GetForm4Struct();
    report.SKECount = rows;
    report.AllocTableSKE();
    for (int r = 0; r < rows; ++r) {
        RQForm4TableSKE& row = report.SKERows[r];
        row.OKVED = "01.11";
        row.ID_RISC = r % 32 + 1;
        row.RATE_MIS = 1.5;
        row.FOT = row.C1 = row.C2 = row.C3 = 12345.67;
        row.FOTINV = row.I1 = row.I2 = row.I3 = 123.45;
        row.NC = 5.5;
        row.RECKON = 99.99;
    }
    return document;
}
