// Time from the "Сохранить в PDF…" command to the PDF file written, in real
// WebKit: a typical report (title, tables 1 to 5, a page of table 1.1, a few
// SKE rows) and one with 1 000 SKE rows (34 landscape pages).
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/frame.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>

#include "CTarvikApp.h"
#include "FilledReport.h"
#include "RQGuiHarness.h"
#include "RQReportPrinter.h"
#include "TempDir.h"

namespace {

RQReportPrinter* printer = nullptr;
std::string folder;

using tarvik::testsupport::FillPrintReport;

// The first command of a program run also starts the printer's web views.
void FirstSaveAsPdf(benchmark::State& state) {
    RQTarvikDocument document;
    FillPrintReport(*document.GetForm4Struct(), 5, 10);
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
    FillPrintReport(*document.GetForm4Struct(), skeRows, table11Rows);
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
    // In the program's own language: GTK's file printer has its Russian name.
    CTarvikApp::SetUpProgram(*wxTheApp);
    const tarvik::testsupport::TempDir dir("tarvik-print-bench");
    folder = dir.path().string();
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
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    return RQGuiHarness::RunInEventLoop(argc, argv, RunAll);
}
