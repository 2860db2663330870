// `tarvik-check --diff` of two reports of 10 000 SKE rows beside the check
// of one of them, as the command-line checker runs them: from the files to
// the text it prints (the protocol made, nothing written).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "FilledReport.h"
#include "ReportCheck.h"
#include "ReportDiff.h"
#include "TempDir.h"

namespace {

constexpr int kSkeRows = 10000;

// The filed report and its correction with every tenth row's first month
// raised, written once for every benchmark of the run.
struct Files {
    tarvik::testsupport::TempDir dir{"tarvik-diff-bench"};
    std::string original = dir / "7712345678_2017_03.xml";
    std::string corrected = dir / "7712345678_2017_03_уточн001.xml";
    bool written = false;

    Files() {
        RQTarvikDocument doc;
        RQForm4& form = *doc.GetForm4Struct();
        tarvik::testsupport::FillPrintReport(form, kSkeRows);
        doc.CalculateReport();
        if (doc.SaveXML(RQTarvikDocument::XML_EXCHANGE, original.c_str()) != 0) return;
        form.TitleList.NumCorr = 1;
        for (int i = 0; i < kSkeRows; i += 10) form.SKERows[i].C1 += 1000;
        doc.CalculateReport();
        written = doc.SaveXML(RQTarvikDocument::XML_EXCHANGE, corrected.c_str()) == 0;
    }
};

const Files& TheFiles() {
    static const auto files = std::make_unique<Files>();
    return *files;
}

void BM_CheckOfOneReportOf10000SkeRows(benchmark::State& state) {
    const Files& files = TheFiles();
    if (!files.written) return state.SkipWithError("the reports could not be written");
    int findings = 0;
    for (auto _ : state) {
        const tarvik::cli::ReportCheck check = tarvik::cli::CheckReport(files.corrected);
        findings = static_cast<int>(check.findings.size());
        benchmark::DoNotOptimize(check.protocol.data());
    }
    state.counters["findings"] = findings;
}

void Diff(benchmark::State& state, bool json) {
    const Files& files = TheFiles();
    if (!files.written) return state.SkipWithError("the reports could not be written");
    std::size_t printed = 0;
    for (auto _ : state) {
        const tarvik::cli::DiffRun run =
            tarvik::cli::DiffReports(files.original, files.corrected, json);
        if (run.status != 1) return state.SkipWithError("the reports do not differ");
        printed = run.out.size();
        benchmark::DoNotOptimize(run.out.data());
    }
    state.counters["bytes"] = static_cast<double>(printed);
}

void BM_DiffOfTwoReportsOf10000SkeRows(benchmark::State& state) {
    Diff(state, false);
}
void BM_DiffOfTwoReportsOf10000SkeRowsAsJson(benchmark::State& state) {
    Diff(state, true);
}

}  // namespace

BENCHMARK(BM_CheckOfOneReportOf10000SkeRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiffOfTwoReportsOf10000SkeRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiffOfTwoReportsOf10000SkeRowsAsJson)->Unit(benchmark::kMillisecond);
