// tarvik-check: checks report files of form 4 of the Social Insurance Fund
// with the format-logical control, one line or one JSON object a report.
#include <CLI/CLI.hpp>
#include <clocale>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "CheckOutput.h"
#include "FolderSummary.h"
#include "ReportCheck.h"
#include "ReportDiff.h"
#include "ReportPrevious.h"

namespace {

// The value of EX_USAGE in sysexits.h, above every check status listed in the help.
constexpr int kUsageError = 64;

// The help is our own text: the parser's generated one pads columns by
// bytes, which misaligns Cyrillic.
constexpr const char* kHelp =
    "Использование: tarvik-check [-o ФАЙЛ | -d ПАПКА] [--json] ОТЧЕТ...\n"
    "               tarvik-check --diff [--json] ИСХОДНЫЙ УТОЧНЕННЫЙ\n"
    "               tarvik-check --previous ПРЕДЫДУЩИЙ [--json] ОТЧЕТ\n"
    "               tarvik-check --summary [--json] ПАПКА...\n"
    "\n"
    "Проверяет файлы расчета по форме 4-ФСС (ФЛК отчета) и печатает по строке на отчет:\n"
    "файл, статус («Успешно», «Предупреждения», «Плохо»), число ошибок и предупреждений.\n"
    "Причина, по которой файл не удалось прочитать, выводится в стандартный поток ошибок,\n"
    "остальные отчеты при этом проверяются.\n"
    "\n"
    "Параметры:\n"
    "  -o, --output ФАЙЛ  записать HTML-протокол проверки в ФАЙЛ (только для одного отчета)\n"
    "  -d, --dir ПАПКА    записать HTML-протоколы в ПАПКУ, по файлу <имя отчета>.html\n"
    "  --json             вывести результат в JSON (UTF-8): массив, по объекту на отчет\n"
    "  --diff             сравнить два отчета: каждая измененная ячейка (таблица, строка,\n"
    "                     графа, было, стало), добавленные и удаленные строки таблиц 1.1,\n"
    "                     СКЕ и платежные поручения; с --json — объект JSON\n"
    "  --previous ФАЙЛ    проверить отчет и сверить его с отчетом за предыдущий период\n"
    "                     того же года: суммы с начала года = суммы предыдущего отчета +\n"
    "                     суммы за три месяца, строки таблицы 2 с начала года не меньше\n"
    "                     прежних, строки на начало года те же; расхождения — предупреждения,\n"
    "                     они печатаются под строкой отчета (с --json — в его findings)\n"
    "  --summary          все отчеты в папках и их подпапках, по строке на отчет: рег. номер,\n"
    "                     ИНН, наименование, год, код периода, номер корректировки, число\n"
    "                     ошибок и предупреждений, состояние, файл (через табуляцию); сначала\n"
    "                     новые периоды и корректировки, в конце файлы, которые не читаются.\n"
    "                     Прочитанное хранится в $XDG_CACHE_HOME/tarvik (~/.cache/tarvik),\n"
    "                     неизмененные файлы повторно не читаются. С --json — массив JSON\n"
    "  -h, --help         показать эту справку\n"
    "\n"
    "Код завершения:\n"
    "  0   все отчеты без замечаний\n"
    "  1   худший результат — предупреждения\n"
    "  2   хотя бы в одном отчете есть ошибки или его таблицы не проверены,\n"
    "      потому что не все обязательные поля заполнены\n"
    "  3   хотя бы один файл не удалось прочитать или записать его протокол\n"
    "  С --diff: 0 — отчеты совпадают, 1 — есть изменения, 3 — файл не прочитан\n"
    "  С --previous: как при проверке; 3 — не прочитан отчет или предыдущий отчет\n"
    "  С --summary: худший из отчетов, как выше; 3 — и когда не удалось прочитать папку\n"
    "  64  неверные аргументы\n";

// The parser's complaint in Russian.
std::string UsageProblem(const CLI::ParseError& e) {
    // The complaint is chosen by the exception's type; REPORT is required, so giving no path
    // raises RequiredError.
    if (dynamic_cast<const CLI::RequiredError*>(&e)) return "не указан ни один отчет";
    if (dynamic_cast<const CLI::ExcludesError*>(&e)) return "-o и -d вместе не используются";
    // The parser's own text is kept in parentheses, because it names the offending arguments.
    if (dynamic_cast<const CLI::ExtrasError*>(&e) || dynamic_cast<const CLI::ArgumentMismatch*>(&e))
        return std::string("лишние или неизвестные аргументы (") + e.what() + ")";
    // The ValidationErrors thrown below already carry a Russian message, so it is shown as it is.
    if (dynamic_cast<const CLI::ValidationError*>(&e)) return e.what();
    return std::string("неверные аргументы (") + e.what() + ")";
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");

    CLI::App app("", "tarvik-check");
    std::string outputFile, outputDir;
    bool json = false, diff = false, summary = false;
    std::string previous;
    std::vector<std::string> reports;
    auto* output = app.add_option("-o,--output", outputFile);
    // excludes makes the parser reject -o and -d together with an ExcludesError.
    app.add_option("-d,--dir", outputDir)->excludes(output);
    app.add_flag("--json", json);
    app.add_flag("--diff", diff);
    app.add_option("--previous", previous);
    app.add_flag("--summary", summary);
    // REPORT collects every positional argument: the report files, the two files of --diff, or the
    // folders of --summary.
    app.add_option("REPORT", reports)->required();

    try {
        app.parse(argc, argv);
        // These combination checks throw ValidationError after parsing, so they reach the same
        // catch and exit with 64 like parser errors.
        if (summary && (diff || !previous.empty() || !outputFile.empty() || !outputDir.empty()))
            throw CLI::ValidationError(
                "--summary не сравнивает отчетов и не записывает протоколов: --diff, --previous, "
                "-o и -d с ним не используются");
        if (summary) {
            // Every summary argument must be an existing directory before any scan starts.
            for (const std::string& folder : reports)
                if (!std::filesystem::is_directory(folder))
                    throw CLI::ValidationError("нет папки " + tarvik::cli::Printable(folder));
        }
        if (diff && reports.size() != 2)
            throw CLI::ValidationError("--diff сравнивает ровно два отчета: исходный и уточненный");
        if (!previous.empty() && diff)
            throw CLI::ValidationError("--previous и --diff вместе не используются");
        if (!previous.empty() && reports.size() != 1)
            throw CLI::ValidationError(
                "--previous сверяет с предыдущим ровно один отчет: укажите один файл отчета");
        if (!previous.empty() && (!outputFile.empty() || !outputDir.empty()))
            throw CLI::ValidationError(
                "--previous не записывает протоколов: -o и -d с ним не используются");
        if (diff && (!outputFile.empty() || !outputDir.empty()))
            throw CLI::ValidationError(
                "--diff не записывает протоколов: -o и -d с ним не используются");
        if (!outputFile.empty() && reports.size() != 1)
            throw CLI::ValidationError("-o записывает протокол только одного отчета");
        // The -d folder must already exist; it is not created.
        if (!outputDir.empty() && !std::filesystem::is_directory(outputDir))
            throw CLI::ValidationError("нет папки " + tarvik::cli::Printable(outputDir));
        // The protocol never takes the place of a report.
        if (!outputFile.empty() && tarvik::cli::SameFile(outputFile, reports.front()))
            throw CLI::ValidationError("файл протокола " + tarvik::cli::Printable(outputFile) +
                                       " — это сам проверяемый отчет; отчет не изменен");
    } catch (const CLI::CallForHelp&) {
        // The parser signals --help with CallForHelp, which is answered with the help text above
        // and exit code 0.
        std::cout << kHelp;
        return 0;
    } catch (const CLI::ParseError& e) {
        std::cerr << "tarvik-check: " << UsageProblem(e) << "\nСправка: tarvik-check --help\n";
        return kUsageError;
    }

    using namespace tarvik::cli;
    // Each mode returns from main by itself; the plain check below runs only when no mode is
    // chosen.
    if (summary) {
        const SummaryRun run = SummarizeFolders(reports, json);
        std::cerr << run.err;
        std::cout << run.out;
        return run.status;
    }
    if (!previous.empty()) {
        const PreviousRun run = CheckWithPrevious(reports[0], previous, json);
        std::cerr << run.err;
        std::cout << run.out;
        return run.status;
    }
    if (diff) {
        const DiffRun run = DiffReports(reports[0], reports[1], json);
        std::cerr << run.err;
        std::cout << run.out;
        return run.status;
    }
    std::vector<ReportCheck> checks;
    int writeFailures = 0;
    // Protocols written in this run, by target and by report.
    std::map<std::string, std::string> written;
    // Reports are checked in order; an unreadable one is reported and the remaining ones are still
    // checked.
    for (const std::string& path : reports) {
        ReportCheck check = CheckReport(path);
        if (!check.loaded) {
            std::cerr << Printable(path) << ": " << Printable(check.reason) << "\n";
        } else {
            if (!check.reason.empty())
                std::cerr << Printable(path) << ": " << Printable(check.reason) << "\n";
            // Without -o or -d the target stays empty and nothing is written; -o and -d are never
            // both set.
            std::string target = outputFile;
            // E.g. folder "out" and report "a/b.xml" give "out/b.html".
            if (!outputDir.empty()) target = outputDir + "/" + ProtocolFileName(path);
            std::string refusal;
            if (!target.empty()) {
                // Every input of the run is protected, not only the current report, since one
                // report's protocol name may be another input's file.
                for (const std::string& input : reports) {
                    if (SameFile(target, input))
                        refusal = "это проверяемый отчет " + Printable(input) +
                                  ", он не будет заменен протоколом";
                }
                // Two reports with the same base name map to one target under -d; the later one is
                // refused instead of overwriting, and this message replaces one about an input.
                if (const auto earlier = written.find(target); earlier != written.end())
                    refusal =
                        "под этим именем уже записан протокол отчета " + Printable(earlier->second);
            }
            if (!refusal.empty()) {
                std::cerr << Printable(target) << ": протокол не записан: " << refusal << "\n";
                // A refused or failed write counts toward exit status 3 but does not stop the run.
                ++writeFailures;
            } else if (!target.empty()) {
                const std::string failure = WriteFileWhole(target, check.protocol);
                if (!failure.empty()) {
                    std::cerr << Printable(target) << ": не удалось записать протокол: " << failure
                              << "\n";
                    ++writeFailures;
                } else {
                    // Only successful writes are recorded, so a target whose write failed can
                    // still be tried by a later report.
                    written.emplace(target, path);
                }
            }
            // In JSON mode no lines are printed here; all checks go out as one array after the
            // loop.
            if (!json) std::cout << SummaryLine(check) << "\n";
        }
        // The protocol text is dropped before the check is stored, so at most one protocol is held
        // in memory at a time.
        check.protocol.clear();
        checks.push_back(std::move(check));
    }
    if (json) std::cout << ToJson(checks) << "\n";
    const int status = ExitStatus(checks);
    // Write failures raise the status to 3 and never lower it, e.g. status 2 with one failure
    // gives 3.
    return writeFailures > 0 && status < 3 ? 3 : status;
}
