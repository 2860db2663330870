// A CSV file of 10 000 SKE rows, as a payroll program writes it: read (the
// encoding and separator found), matched by its header and every value
// checked, as the import's preview needs it.
#include <benchmark/benchmark.h>

#include <string>

#include "TarvikTableImport.h"

namespace {

// Ten thousand rows of `;`-separated cells with CRLF line ends. Row 5, for instance, gives
// "85.15;6;0,2;519 640,15;1.250,00;12 345,67 руб.;5". The month amounts mix space grouping, dot
// grouping and a currency suffix, so every value goes through the value check.
std::string SkeCsv(int rows, bool windows1251) {
    // With windows1251 the first header cell is written as windows-1251 bytes instead of the UTF-8
    // literal, so the encoding detection meets a different case.
    std::string text = windows1251 ? "\xCA\xEE\xE4 \xEF\xEE \xCE\xCA\xC2\xDD\xC4" : "код по ОКВЭД";
    text +=
        ";класс профессионального риска;страховой тариф (%);выплаты за 1 месяц;"
        "выплаты за 2 месяц;выплаты за 3 месяц;не подлежащие обложению\r\n";
    for (int i = 0; i < rows; ++i) {
        const std::string n = std::to_string(i % 1000);
        text += "85." + std::to_string(10 + i % 90) + ";" + std::to_string(1 + i % 32) + ";0,2;";
        text += "519 640," + std::to_string(10 + i % 90) + ";1.250,00;12 345,67 руб.;" + n + "\r\n";
    }
    return text;
}

void ReadAndPreview(benchmark::State& state, bool windows1251) {
    const std::string csv = SkeCsv(10000, windows1251);
    std::size_t taken = 0;
    for (auto _ : state) {
        const RQCsvText text = ReadCsv(csv);
        // The header row `text.Rows[0]` is matched to the SKE columns before the rows are
        // imported, so `ReadCsv` must return at least that row.
        const RQImportResult result = ImportRows(RQImportTable::SKE, text.Rows,
                                                 MatchColumns(RQImportTable::SKE, text.Rows[0]));
        taken = result.Rows.size();
        benchmark::DoNotOptimize(result.Rows.data());
    }
    state.counters["rows"] = static_cast<double>(taken);
    // The size of the CSV in decimal megabytes, the same for every run.
    state.counters["MB"] = static_cast<double>(csv.size()) / 1e6;
}

void BM_CsvOf10000SkeRowsUtf8(benchmark::State& state) {
    ReadAndPreview(state, false);
}
void BM_CsvOf10000SkeRowsWindows1251(benchmark::State& state) {
    ReadAndPreview(state, true);
}

}  // namespace

BENCHMARK(BM_CsvOf10000SkeRowsUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvOf10000SkeRowsWindows1251)->Unit(benchmark::kMillisecond);
