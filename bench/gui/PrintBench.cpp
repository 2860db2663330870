// Time from the "Сохранить в PDF…" command to the PDF file written, in real
// WebKit: a typical report (title, tables 1 to 5, a page of table 1.1, a few
// SKE rows) and one with 1 000 SKE rows (34 landscape pages).
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <wx/frame.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "RQGuiHarness.h"
#include "RQReportPrinter.h"

namespace {

RQReportPrinter* printer = nullptr;
std::string folder;

time_t Date(int year, int month, int day) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

void FillReport(RQForm4& form, int table11Rows, int skeRows) {
    RQForm4TitleList& t = form.TitleList;
    t.REG_NUM = "7712345678";
    t.INN = "7701234567";
    t.NAME = "ООО «Ромашка»";
    t.CEO = "Иванов Иван Иванович";
    t.QUART_NUM = 9;
    t.YEAR_NUM = 2017;
    RQForm4Chapter2& c = form.Chapter2;
    c.Table6.NC = 1234.5;
    c.Table6.C1 = 655.55;
    c.Table6.RATE_MIS = 0.2;
    c.Table7.T7R1C1 = 1433.32;
    c.Table8.T6R3C1 = 4;
    c.Table8.T6R3C2 = 1794.31;
    c.PayOrderCount = 3;
    c.AllocPayOrder();
    for (int i = 0; i < 3; ++i) {
        c.PayOrders[i].NUM = std::to_string(500 + i);
        c.PayOrders[i].DT = Date(2017, 7 + i, 14);
        c.PayOrders[i].SUM = 777.77 * (i + 1);
    }
    c.Table6_1Count = table11Rows;
    c.AllocTable6_1();
    for (int i = 0; i < table11Rows; ++i) {
        c.Table6_1Rows[i].REG_NUM_P = std::to_string(7700000000LL + i);
        c.Table6_1Rows[i].OKVED_P = "01.13";
        c.Table6_1Rows[i].FOT_P = 2000.5 + i;
    }
    form.SKECount = skeRows;
    form.AllocTableSKE();
    for (int i = 0; i < skeRows; ++i) {
        form.SKERows[i].OKVED = "41.20";
        form.SKERows[i].ID_RISC = 1 + i % 32;
        form.SKERows[i].FOT = 10000.25 + i;
    }
}

// The first command of a program run also starts the printer's web views.
void FirstSaveAsPdf(benchmark::State& state) {
    RQTarvikDocument document;
    FillReport(*document.GetForm4Struct(), 10, 5);
    const std::string path = folder + "/first.pdf";
    for (auto _ : state) {
        RQReportPrinter fresh(nullptr);
        std::string error;
        if (!fresh.SaveAsPdf(document, path, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}

void SaveAsPdf(benchmark::State& state, int table11Rows, int skeRows) {
    RQTarvikDocument document;
    FillReport(*document.GetForm4Struct(), table11Rows, skeRows);
    document.CalculateReport();
    const std::string path = folder + "/form.pdf";
    for (auto _ : state) {
        std::string error;
        if (!printer->SaveAsPdf(document, path, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    std::error_code ec;
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path, ec));
}

int RunAll() {
    char pattern[] = "/tmp/tarvik-print-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    folder = pattern;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench");
    benchmark::RegisterBenchmark("SaveAsPdf/typical/first", FirstSaveAsPdf)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    // As in the program: the printer's views start with the main window.
    printer = new RQReportPrinter(frame);
    printer->Prepare();
    benchmark::RegisterBenchmark("SaveAsPdf/typical", SaveAsPdf, 10, 5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SaveAsPdf/ske1000", SaveAsPdf, 10, 1000)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete printer;
    frame->Destroy();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    return RQGuiHarness::RunInEventLoop(argc, argv, RunAll);
}
