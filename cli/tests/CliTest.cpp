// tarvik-check run as a program: its lines, JSON, protocols and exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ScopedEnv.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

// Result of one run of the program: the exit status and everything it wrote to standard output and
// standard error. The status stays -1 unless the shell exited normally, so a crash never looks
// like a real status.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// Copies the whole file byte for byte. A file that cannot be opened yields nothing to copy, so the
// result is an empty string; SetUp and several tests rely on that.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Fixture that runs the built tarvik-check binary through the shell, one fresh temporary folder
// per test. Each test starts from the example report and writes its variants into that folder.
class CheckProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // TARVIK_EXAMPLE and TARVIK_CHECK are paths given at build time. An empty example means
        // the file was not found, and the fatal assertion keeps the test body from running on
        // nothing.
        example_ = ReadFile(TARVIK_EXAMPLE);
        ASSERT_FALSE(example_.empty());
    }

    // A report file in the test folder: the example with one text replaced.
    std::string Report(const std::string& name, const std::string& from = "",
                       const std::string& to = "") {
        // Report's name and the first argument of every replacement are the only things that
        // change; an empty from writes the example unchanged.
        std::string text = example_;
        if (!from.empty()) {
            // Only the first occurrence is replaced, so a from that appears several times changes
            // only its first place.
            const auto at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            // A from that is missing fails the test but still writes the unchanged example, so the
            // remaining checks run on a known file.
            if (at != std::string::npos) text.replace(at, from.size(), to);
        }
        // The report lands directly under the test folder. Its name decides the file-name warning
        // (report.xml gets one, kCleanName none) and the names of -d protocols.
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // Runs the program with the arguments and captures both streams in files of the test folder.
    // Every call overwrites those two files, so each Outcome holds its own copy.
    Outcome Check(const std::string& arguments) {
        const fs::path out = dir_ / "stdout", err = dir_ / "stderr";
        // The arguments go to the shell as they are, so a path with spaces or a newline must be
        // quoted by the caller. Any text after the last argument, such as " | cat", comes before
        // the redirections, and those then apply to the last command of the pipeline.
        const std::string command = std::string(TARVIK_CHECK) + " " + arguments + " >" +
                                    out.string() + " 2>" + err.string();
        // std::system returns the wait status of the shell. WEXITSTATUS extracts the exit code
        // only after WIFEXITED confirms a normal exit.
        const int raw = std::system(command.c_str());
        Outcome run;
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = ReadFile(out);
        run.err = ReadFile(err);
        return run;
    }

    // temp_ must be declared before dir_, because members are built in order of declaration and
    // dir_ is copied from temp_.path().
    tarvik::testsupport::TempDir temp_{"tarvik-check"};
    const fs::path dir_ = temp_.path();
    std::string example_;
};

// This name agrees with the example's registration number, year and period code, so the check of
// the file name adds no warning. Any other name, such as report.xml, adds exactly one.
const char kCleanName[] = "7701234567_2017_03.xml";
// A pay order dated outside the quarter: a warning of table 2.
const char kLateOrder[] = "DT=\"2017-03-10\"";
// Moving the date from March to June puts the pay order outside the quarter. This is the example's
// one edit that yields a warning and no errors, so its report has status 1.
const char kLateOrderTo[] = "DT=\"2017-06-10\"";
// Debt at the end of the period that does not add up: errors of table 2.
const char kBadDebt[] = "T7R18C1=\"4728.00\"";
const char kBadDebtTo[] = "T7R18C1=\"9999.00\"";

}  // namespace

// Each status, 0 clean, 1 warnings, 2 errors and 3 unreadable, is checked alone and in mixes. The
// exit status is the highest status among the reports. For example, warned, failed and clean give
// max(1, 2, 0) = 2.
TEST_F(CheckProgram, ExitStatusIsTheWorstResult) {
    const std::string clean = Report(kCleanName);
    const std::string warned = Report("7701234567_2017_02.xml", kLateOrder, kLateOrderTo);
    const std::string failed = Report("7701234567_2017_01.xml", kBadDebt, kBadDebtTo);
    // Removing the closing tag makes the XML malformed, so this report cannot be loaded and counts
    // as status 3.
    const std::string broken = Report("7701234567_2016_04.xml", "</F4REPORT>", "");
    const std::string badName = Report("report.xml");
    struct Case {
        std::string arguments;
        int status;
    } cases[] = {
        {clean, 0},
        {badName, 0},  // the file-name warning does not change the status
        {clean + " " + warned, 1},
        {warned + " " + failed + " " + clean, 2},
        {clean + " " + broken + " " + failed, 3},
        {(dir_ / "missing.xml").string(), 3},
    };
    // The arguments are streamed with each failure, so the case that failed can be told from the
    // others.
    for (const Case& c : cases) EXPECT_EQ(Check(c.arguments).status, c.status) << c.arguments;
}

// Loaded reports each get one line on standard output, in argument order. A report that cannot be
// loaded gets no line there; only its path and reason go to standard error.
TEST_F(CheckProgram, PrintsOneLinePerReportAndReasonsOnStderr) {
    const std::string clean = Report(kCleanName);
    const std::string badName = Report("report.xml");
    const std::string broken = Report("7701234567_2016_04.xml", "</F4REPORT>", "");
    const Outcome run = Check(clean + " " + broken + " " + badName);
    // The broken report between the two is absent from standard output, and badName's single
    // warning still reads as success.
    EXPECT_EQ(run.out, clean + ": Успешно (ошибок: 0, предупреждений: 0)\n" + badName +
                           ": Успешно (ошибок: 0, предупреждений: 1)\n");
    EXPECT_NE(run.err.find(broken + ": "), std::string::npos) << run.err;
    // Requires more than the path and ": " on standard error, so an empty reason fails the test.
    EXPECT_GT(run.err.size(), broken.size() + 10) << "the loader's reason follows the name";
}

// With --json, stdout is one array entry per argument in order. A loaded report carries its counts
// and findings; an unloaded one carries its code and reason instead.
TEST_F(CheckProgram, JsonForAGoodAndABrokenReport) {
    const std::string failed = Report(kCleanName, kBadDebt, kBadDebtTo);
    // An extra "<" inside the start tag leaves a document the parser cannot read.
    const std::string broken = Report("7701234567_2016_04.xml", "<F4INFO", "<F4INFO <");
    const Outcome run = Check("--json " + failed + " " + broken);
    // A load failure outranks the other file's errors: max(2, 3) = 3.
    EXPECT_EQ(run.status, 3);
    const auto json = nlohmann::json::parse(run.out);
    ASSERT_TRUE(json.is_array());
    ASSERT_EQ(json.size(), 2u);

    const auto& first = json[0];
    EXPECT_EQ(first["file"], failed);
    EXPECT_EQ(first["loaded"], true);
    EXPECT_EQ(first["status"], 2);
    EXPECT_EQ(first["statusText"], "Плохо");
    ASSERT_GT(first["errors"].get<int>(), 0);
    EXPECT_EQ(first["warnings"], 0);
    // With no warnings, the findings list holds exactly the errors, so its length equals the error
    // count.
    ASSERT_EQ(first["findings"].size(), first["errors"].get<std::size_t>());
    // Index 1 is the cell rule, which comes after the balance rule at index 0. The order of
    // findings is part of the format.
    const auto& finding = first["findings"][1];
    EXPECT_EQ(finding["table"], "Таблица 2");
    EXPECT_EQ(finding["row"], 9);
    EXPECT_EQ(finding["column"], 3);
    EXPECT_EQ(finding["kind"], "error");
    EXPECT_EQ(finding["cellId"], "T7R18C1");
    // The amount found, the one the rule computes, and that it is the right
    // value of the cell; the message says both as the form shows amounts.
    EXPECT_EQ(finding["found"], 9999.0);
    EXPECT_EQ(finding["expected"], 4728.0);
    EXPECT_EQ(finding["fixable"], true);
    // The amounts appear in Russian form, with a no-break space as the thousands separator and a
    // comma before the kopecks: 9999.00 is printed as "9 999,00".
    EXPECT_NE(finding["message"].get<std::string>().find(
                  "указано 9\u00A0999,00; по расчету (строка 18 − строка 8, если больше 0) "
                  "4\u00A0728,00"),
              std::string::npos)
        << finding["message"];
    // The balance of lines 8, 9, 18 and 19 compares two sums: both numbers,
    // none of them the value of one cell.
    const auto& balance = first["findings"][0];
    EXPECT_EQ(balance["cellId"], "SUMR8C3");
    EXPECT_TRUE(balance["found"].is_number());
    EXPECT_TRUE(balance["expected"].is_number());
    // The two sums are not shown, only their difference, which must equal the change in the one
    // cell: 9999 − 4728 = 5271. Whole amounts keep this exact comparison of doubles free of
    // rounding.
    EXPECT_EQ(balance["found"].get<double>() - balance["expected"].get<double>(), 9999.0 - 4728.0);
    // A finding is fixable only when "expected" is the value of the one cell it names. Here it is
    // a sum, so it is not.
    EXPECT_EQ(balance["fixable"], false);

    const auto& second = json[1];
    EXPECT_EQ(second["file"], broken);
    EXPECT_EQ(second["loaded"], false);
    EXPECT_NE(second["code"], 0);
    EXPECT_FALSE(second["reason"].get<std::string>().empty());
}

// Three ways a path fails before XML parsing: it does not exist, it is a folder, or it is too
// large. Each gets its own code and a reason in Russian.
TEST_F(CheckProgram, UnreadableFilesGiveTheirStatusAndTheTrueReason) {
    const std::string missing = (dir_ / "missing.xml").string();
    const std::string folder = (dir_ / "folder").string();
    fs::create_directory(folder);
    const std::string big = (dir_ / "big.xml").string();
    std::ofstream(big) << "<?xml version=\"1.0\"?><F4REPORT>";
    // One byte beyond 256 MB, sparse.
    fs::resize_file(big, (std::uintmax_t{256} << 20) + 1);
    const Outcome run = Check("--json " + missing + " " + folder + " " + big);
    EXPECT_EQ(run.status, 3);
    const auto json = nlohmann::json::parse(run.out);
    const struct {
        std::string file;
        int code;  // a system error is 100000 + errno
        std::string reason;
    } cases[] = {
        {missing, 100000 + ENOENT,
         "Файл «" + missing + "»: не удалось открыть файл: нет такого файла или папки."},
        {folder, 100000 + EISDIR, "Файл «" + folder + "»: это папка, а не файл."},
        {big, 223,
         "Файл «" + big +
             "»: файл слишком велик для отчета (268435457 байт, а отчет не бывает больше 256 "
             "МБ)."},
    };
    // The JSON array must have exactly one entry per path, in the order the paths were given.
    ASSERT_EQ(json.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(json[i]["file"], cases[i].file);
        EXPECT_EQ(json[i]["loaded"], false) << cases[i].file;
        EXPECT_EQ(json[i]["code"], cases[i].code) << cases[i].file;
        EXPECT_EQ(json[i]["reason"], cases[i].reason) << cases[i].file;
    }
}

// Covers both protocol targets: -o writes one file for a single report, and -d writes one file per
// report into an existing folder.
TEST_F(CheckProgram, WritesProtocols) {
    const std::string clean = Report(kCleanName);
    const std::string warned = Report("7701234567_2017_02.xml", kLateOrder, kLateOrderTo);

    const fs::path single = dir_ / "protocol.html";
    EXPECT_EQ(Check("-o " + single.string() + " " + clean).status, 0);
    const std::string page = ReadFile(single);
    // The protocol declares the windows-1251 code page and names the report's file.
    EXPECT_NE(page.find("charset=windows-1251"), std::string::npos);
    EXPECT_NE(page.find("7701234567_2017_03.xml"), std::string::npos);

    const fs::path folder = dir_ / "protocols";
    fs::create_directory(folder);
    // Under -d each protocol takes its report's name with .html in place of .xml. The warned
    // report raises the exit status to 1.
    EXPECT_EQ(Check("-d " + folder.string() + " " + clean + " " + warned).status, 1);
    EXPECT_TRUE(fs::exists(folder / "7701234567_2017_03.html"));
    EXPECT_TRUE(fs::exists(folder / "7701234567_2017_02.html"));

    // A protocol that cannot be written is reported, not passed over.
    const Outcome run = Check("-o " + (dir_ / "no-such-folder" / "p.html").string() + " " + clean);
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("не удалось записать протокол"), std::string::npos) << run.err;
}

// --help prints usage to standard output and exits 0. Every misuse below exits 64 and names
// "tarvik-check --help" on standard error.
TEST_F(CheckProgram, ArgumentsAndHelp) {
    const std::string clean = Report(kCleanName);
    const Outcome help = Check("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Использование"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("--json"), std::string::npos);

    struct Case {
        std::string arguments;
    } usage[] = {
        {""},                                                // no report
        {"-o a.html " + clean + " " + clean},                // -o with two reports
        {"-o a.html -d " + dir_.string() + " " + clean},     // both targets
        {"-d " + (dir_ / "absent").string() + " " + clean},  // no such folder
        {"--frobnicate " + clean},
    };
    for (const Case& c : usage) {
        const Outcome run = Check(c.arguments);
        EXPECT_EQ(run.status, 64) << c.arguments;
        EXPECT_NE(run.err.find("tarvik-check --help"), std::string::npos) << run.err;
    }
}

// The program refuses to write a protocol over an input. The same file is reached by its own path,
// by a symbolic link and by a hard link, so a plain comparison of the path strings would not be
// enough.
TEST_F(CheckProgram, ProtocolNeverTakesThePlaceOfAReport) {
    const std::string clean = Report(kCleanName);
    const std::string original = ReadFile(clean);
    // A symbolic link and a hard link reach the same report file by other names.
    fs::create_symlink(clean, dir_ / "link.html");
    fs::create_hard_link(clean, dir_ / "hard.html");
    // -o naming the report itself, through a symbolic or a hard link.
    for (const std::string& target :
         {clean, (dir_ / "link.html").string(), (dir_ / "hard.html").string()}) {
        const Outcome run = Check("-o " + target + " " + clean);
        EXPECT_EQ(run.status, 64) << target;
        EXPECT_NE(run.err.find("сам проверяемый отчет"), std::string::npos) << run.err;
        // After every refused run the report must still match its original bytes.
        EXPECT_EQ(ReadFile(clean), original);
    }

    // -d: a protocol's name lands on another report given in the same run.
    const fs::path folder = dir_ / "out";
    fs::create_directories(folder);
    // This input has the name the clean report's protocol would get under -d,
    // 7701234567_2017_03.html, and it sits in the -d folder.
    const std::string other = (folder / "7701234567_2017_03.html").string();
    std::ofstream(other) << "not a report, but an input";
    const Outcome run = Check("-d " + folder.string() + " " + other + " " + clean);
    // The refused protocol counts as a failed run. The input's bytes are still checked unchanged
    // below.
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(ReadFile(other), "not a report, but an input");
    EXPECT_NE(run.err.find("протокол не записан"), std::string::npos) << run.err;
}

// Two reports named alike in different folders map to one protocol name under -d. The first one
// keeps its file; the second is refused, which makes the status 3 even though that report alone
// would be 2.
TEST_F(CheckProgram, SameNamedReportsInOneFolderDoNotReplaceEachOthersProtocol) {
    fs::create_directories(dir_ / "a");
    fs::create_directories(dir_ / "b");
    const std::string first = Report("a/" + std::string(kCleanName));
    const std::string second = Report("b/" + std::string(kCleanName), kBadDebt, kBadDebtTo);
    const fs::path folder = dir_ / "out";
    fs::create_directories(folder);
    const Outcome run = Check("-d " + folder.string() + " " + first + " " + second);
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("уже записан протокол отчета " + first), std::string::npos) << run.err;
    // The first report's protocol (clean: "Успешно") stays.
    const std::string page = ReadFile(folder / "7701234567_2017_03.html");
    // The test takes the colour "#B4FAB2" in the page as the mark of the clean report's protocol.
    // Its presence shows that the protocol with errors did not overwrite it.
    EXPECT_NE(page.find("#B4FAB2"), std::string::npos);
}

// "-o /dev/stdout" sends the HTML to the same stream as the report's status line, first into a
// pipe and then into the redirected file. Both must carry the page and the line.
TEST_F(CheckProgram, ProtocolToADeviceOrAPipeIsWrittenIntoIt) {
    const std::string clean = Report(kCleanName);
    // Standard output a pipe, then a file.
    for (const std::string tail : {" | cat", ""}) {
        const Outcome run = Check("-o /dev/stdout " + clean + tail);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.out.find("charset=windows-1251"), std::string::npos) << tail;
        EXPECT_NE(run.out.find(clean + ": Успешно"), std::string::npos) << tail;
    }
    // Confirms that on this system /dev/stdout is a symbolic link. So the program must write
    // through that link and not treat it as a report's alias, unlike the refused links in
    // ProtocolNeverTakesThePlaceOfAReport.
    EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
}

// The file name has a newline and a fake second status line in it. Single quotes keep it as one
// shell argument, and the program must print the newline as the two characters backslash and n.
TEST_F(CheckProgram, FileNamesCannotForgeOutputLines) {
    const std::string forged = Report("x.xml\n7701234567_2017_03.xml: Успешно");
    const Outcome run = Check("'" + forged + "'");
    EXPECT_EQ(run.out.find("\n7701234567_2017_03.xml: Успешно"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("x.xml\\n7701234567_2017_03.xml"), std::string::npos) << run.out;
    // Exactly one newline means the run printed a single status line, the one that ends it.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1);
}

// The replacement removes one field of the address, leaving a lone warning. That is enough to stop
// the control before the tables. The status is then 2 (Плохо), not 1, and the line explains why.
TEST_F(CheckProgram, ClosedGateOfMandatoryFieldsIsNotPassedOffAsWarnings) {
    // Only an address warning: the control stops before the tables.
    const std::string noHouse = Report(kCleanName, ",1,,\"", ",,,\"");
    const Outcome run = Check(noHouse);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, noHouse +
                           ": Плохо (ошибок: 0, предупреждений: 1); таблицы не проверены: "
                           "обязательные поля заполнены не все или с замечаниями, такой отчет "
                           "программа не сохранит\n");
    const auto json = nlohmann::json::parse(Check("--json " + noHouse).out);
    EXPECT_EQ(json[0]["status"], 2);
    EXPECT_EQ(json[0]["tablesChecked"], false);
    EXPECT_FALSE(json[0]["tablesNotCheckedReason"].get<std::string>().empty());
    // The key for findings held back is absent when nothing was held back, not present with 0.
    EXPECT_FALSE(json[0].contains("findingsOmitted"));

    // The clean example checks its tables, and then the reason key is left out altogether.
    const auto clean = nlohmann::json::parse(Check("--json " + Report(kCleanName)).out);
    EXPECT_EQ(clean[0]["tablesChecked"], true);
    EXPECT_FALSE(clean[0].contains("tablesNotCheckedReason"));

    // 3 400 SKE rows without their mandatory fields: more findings than
    // the list keeps.
    std::string rows;
    // Empty SKE rows are inserted just before the closing tag. Each one lacks three mandatory
    // fields, giving 3 × 3400 = 10200 errors.
    for (int i = 0; i < 3400; ++i) rows += "<F4DECODE/>";
    const std::string many = Report(kCleanName, "</F4REPORT>", rows + "</F4REPORT>");
    const auto capped = nlohmann::json::parse(Check("--json " + many).out);
    EXPECT_EQ(capped[0]["errors"], 3 * 3400);
    EXPECT_EQ(capped[0]["findingsOmitted"], 3 * 3400 - 10000);
    // With 10200 errors and 200 of them omitted, the findings array must hold 10001 entries. The
    // empty rows also close the gate, so the tables are not checked.
    EXPECT_EQ(capped[0]["findings"].size(), 10001u);
    EXPECT_EQ(capped[0]["tablesChecked"], false);
}

// The JSON numbers its findings from 1, in the same order as the HTML protocol. The name
// report.xml puts the file-name warning first, before the errors of table 2.
TEST_F(CheckProgram, JsonFindingsInTheProtocolsOrderAndNumbering) {
    const std::string failed = Report("report.xml", kBadDebt, kBadDebtTo);
    const auto json = nlohmann::json::parse(Check("--json " + failed).out);
    const auto& findings = json[0]["findings"];
    ASSERT_GE(findings.size(), 2u);
    EXPECT_EQ(findings[0]["number"], 1);
    EXPECT_EQ(findings[0]["kind"], "warning");
    EXPECT_NE(findings[0]["message"].get<std::string>().find("Имя файла"), std::string::npos);
    // A finding of no arithmetic rule has no amounts.
    EXPECT_TRUE(findings[0]["expected"].is_null());
    EXPECT_TRUE(findings[0]["found"].is_null());
    EXPECT_EQ(findings[0]["fixable"], false);
    EXPECT_EQ(findings[1]["number"], 2);
    EXPECT_EQ(findings[1]["table"], "Таблица 2");
    // The protocol numbers its rows the same way.
    const fs::path page = dir_ / "p.html";
    Check("-o " + page.string() + " " + failed);
    const std::string html = ReadFile(page);
    // The file-name row in the HTML is located by the end of the bold name it quotes. Numbers "1."
    // and "2." must lie before and after it.
    const auto nameRow = html.find("].xml</b>");  // the file-name warning
    ASSERT_NE(nameRow, std::string::npos);
    EXPECT_LT(html.find("1.</td>"), nameRow);
    EXPECT_LT(nameRow, html.find("2.</td>"));
}

// The rules of the form on the example report, changed one way at a time,
// as --json tells them: every finding but the file name's.
TEST_F(CheckProgram, JsonRulesOfTheFormForEveryOrganisationAndQuarter) {
    // One finding a case must produce. It is matched by cell id and by a piece of the message;
    // then its row, column and kind are compared.
    struct Want {
        const char* cell;
        int row, column;
        const char* kind;
        std::string part;  // a part of the message
    };
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> changes;
        int status;
        std::vector<Want> findings;
        // When exact is set, any extra finding fails the case. When it is not set, only the listed
        // findings have to be present.
        bool exact;  // no other findings than these
    };
    // Edits to "<F4INFO " insert an attribute right after the element name. The replacement keeps
    // the name and its space, so the later attributes stay untouched.
    const std::string info = "<F4INFO ";
    const Case cases[] = {
        {"a reorganised insurer's debt in line 8",
         {{info, info + "T7R41C1=\"1000.00\" "}, {kBadDebt, "T7R18C1=\"3728.00\""}},
         0,
         {},
         true},
        {"line 1.1 left out of the Fund's debt",
         {{info, info + "T7R41C1=\"1000.00\" "}},
         2,
         {{"SUMR8C3", 8, 3, "error", "строки 8 + 9"},
          {"T7R18C1", 9, 3, "error",
           "по расчету (строка 18 − строка 8, если больше 0) 3\u00A0728,00"}},
         true},
        {"an organisation of region 01",
         {{"INN=\"7701234560\"", "INN=\"0105012349\""}},
         0,
         {},
         true},
        {"an INN of 11 digits beginning with 0",
         {{"INN=\"7701234560\"", "INN=\"07701234560\""}},
         2,
         {{"INN", 0, 0, "error", "указано «07701234560»"}},
         true},
        {"an INN with a space after its 0",
         {{"INN=\"7701234560\"", "INN=\"0 05012349\""}},
         2,
         {{"INN", 0, 0, "error", "указано «0 05012349»"}},
         true},
        {"table 1.1 INN with its check digit wrong",
         {{"INN_P=\"7709876545\"", "INN_P=\"7709876543\""}},
         1,
         {{"INN_P_1", 1, 3, "warning", "Неверный ИНН организации 7709876543"}},
         true},
        {"KPP with a leading zero", {{"KPP=\"770101001\"", "KPP=\"10501001\""}}, 0, {}, true},
        {"KPP with letters",
         {{"KPP=\"770101001\"", "KPP=\"7701AB001\""}},
         2,
         {{"KPP", 0, 0, "error", "КПП «7701AB001» содержит не только цифры"}},
         true},
        {"KPP of 10 characters",
         {{"KPP=\"770101001\"", "KPP=\"7701010011\""}},
         2,
         {{"KPP", 0, 0, "error", "9 знаков: указано «7701010011»"}},
         true},
        {"a fraction in a whole-number field",
         {{info, info + "RATE_INC=\"639.85\" "}},
         2,
         {{"RATE_INC", 7, 3, "error", "записано в файле как «639.85»"}},
         false},
        {"contributions of month 1 as base × tariff",
         {{"T7R5C1=\"272.00\"", "T7R5C1=\"282.00\""}, {kBadDebt, "T7R18C1=\"4718.00\""}},
         2,
         {{"T7R5C1", 2, 3, "error",
           "Начислено страховых взносов за 1-й месяц (строка 2) не соответствует расчету: "
           "указано 282,00; по расчету (60\u00A0000,00 − 10\u00A0000,00) × 0,2 % + "
           "10\u00A0000,00 × 0,2 % × 60 % + 40\u00A0000,00 × 0,4 % = 272,00"},
          {"SUMR2C3", 2, 3, "error", "(180\u00A0000,00 − 30\u00A0000,00) × 0,2 %"}},
         true},
        {"unpaid benefits within the expenses of line 10",
         {{"T6R4C1=\"6\"", "T6R4C1=\"6\" T6R11C2=\"4000.00\""}},
         0,
         {},
         true},
        {"a month of table 1 told as an ordinal",
         {{"I1=\"10000.00\"", "I1=\"10000.01\""}},
         2,
         {{"I1", 4, 4, "error", "за 1-й месяц"}},
         false},
        {"a period this edition does not serve",
         {{"YEAR_NUM=\"2017\"", "YEAR_NUM=\"2016\""}},
         1,
         {{"QUART_NUM", 0, 0, "warning", "Расчет за I квартал 2016 г. не относится"}},
         false},
        {"a pay order of the file without its number",
         {{"NUM=\"12\"", "NUM=\"\""}},
         2,
         {{"NUM4", 16, 3, "error", "№ платежного поручения"}},
         true},
    };
    // Each case applies its changes to a fresh copy of the example, in order and to first
    // occurrences only. It then overwrites the same file, so no state from one case reaches the
    // next.
    for (const Case& c : cases) {
        // SCOPED_TRACE adds the case name to every failure inside the loop. A failed ASSERT still
        // ends the whole test, not only that case.
        SCOPED_TRACE(c.name);
        std::string text = example_;
        for (const auto& [from, to] : c.changes) {
            const auto at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        }
        const fs::path path = dir_ / kCleanName;
        // trunc is written out so a shorter text fully replaces the previous case's file.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        const Outcome run = Check("--json " + path.string());
        const auto json = nlohmann::json::parse(run.out);
        ASSERT_EQ(json.size(), 1u);
        EXPECT_EQ(json[0]["status"], c.status);
        std::vector<nlohmann::json> findings;
        // The file-name warning is dropped before counting, because the cases are about the rules
        // of the form and "exact" counts only what remains.
        for (const auto& f : json[0]["findings"])
            if (f["message"].get<std::string>().find("Имя файла") == std::string::npos)
                findings.push_back(f);
        if (c.exact) {
            EXPECT_EQ(findings.size(), c.findings.size()) << json[0]["findings"].dump(1);
        }
        for (const Want& want : c.findings) {
            // Both the cell id and the message part must match, since one cell can carry several
            // findings, such as T7R5C1 and SUMR2C3 in the month-1 case.
            const auto found = std::find_if(findings.begin(), findings.end(), [&](const auto& f) {
                return f["cellId"] == want.cell && f["message"].template get<std::string>().find(
                                                       want.part) != std::string::npos;
            });
            ASSERT_NE(found, findings.end()) << want.cell << ": " << want.part << "\n"
                                             << json[0]["findings"].dump(1);
            EXPECT_EQ((*found)["row"], want.row) << want.cell;
            EXPECT_EQ((*found)["column"], want.column) << want.cell;
            EXPECT_EQ((*found)["kind"], want.kind) << want.cell;
        }
    }
}

namespace {

// A correction of the example: the correction number, a rate of table 1.1,
// a count of table 5, the second SKE row dropped and a payment order added.
struct Edit {
    // One text replacement of the example: the first occurrence of from becomes to.
    const char* from;
    const char* to;
};
// The last edit keeps pay order 31 and adds pay order 45 after it. That is the "added" row of
// table 2 in the diff tests. Dropping the second SKE row is done by Corrected, not by an edit.
const Edit kCorrection[] = {
    {" Upoln=\"1\"", " Upoln=\"1\" NumCorr=\"1\""},
    {"RATE_MIS_P=\"0.20\"", "RATE_MIS_P=\"0.40\""},
    {"ATT_C1=\"10\"", "ATT_C1=\"12\""},
    {"<PAYM_ORDER NUM=\"31\" DT=\"2017-03-10\" SUM=\"272.00\"/>",
     "<PAYM_ORDER NUM=\"31\" DT=\"2017-03-10\" SUM=\"272.00\"/>"
     "<PAYM_ORDER NUM=\"45\" DT=\"2017-03-20\" SUM=\"0.00\"/>"},
};

// Fixture for --diff. It adds builders of a corrected report on top of the one-replacement Report
// of CheckProgram.
class DiffProgram : public CheckProgram {
protected:
    // The example with the edits made and, when dropSecondSke, its second
    // SKE row left out.
    std::string Corrected(const std::string& name, std::vector<Edit> edits,
                          bool dropSecondSke = false) {
        // Edits run in list order, each against the text the previous edits left. An edit whose
        // from only appears after an earlier edit depends on that order.
        std::string text = example_;
        for (const Edit& edit : edits) {
            const auto at = text.find(edit.from);
            EXPECT_NE(at, std::string::npos) << edit.from;
            // std::strlen is used because Edit holds C strings; the length of from decides how
            // much is replaced.
            if (at != std::string::npos) text.replace(at, std::strlen(edit.from), edit.to);
        }
        if (dropSecondSke) {
            // The second "<F4DECODE" is searched from one past the first, so the first one is
            // never found again.
            const auto first = text.find("<F4DECODE");
            const auto second = text.find("<F4DECODE", first + 1);
            const auto end = text.find("/>", second);
            EXPECT_NE(second, std::string::npos);
            // The erased span runs from the second element's start through its "/>" and one more
            // character after it.
            if (second != std::string::npos) text.erase(second, end + 3 - second);
        }
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    // Returns a fresh vector each time, so a test can add to its copy without changing
    // kCorrection.
    std::vector<Edit> Correction() const {
        return {std::begin(kCorrection), std::end(kCorrection)};
    }
};

}  // namespace

// The text diff prints one line per changed cell, in the order of the form: title page, table 1.1,
// table 2, table 5, SKE. A count line closes the list. Amounts drop trailing zeros and use a
// comma, so 0.20 prints as "0,2".
TEST_F(DiffProgram, ListsEveryChangedCellAsText) {
    const std::string original = Report(kCleanName);
    const std::string corrected = Corrected("corrected.xml", Correction(), true);
    const Outcome run = Check("--diff " + original + " " + corrected);
    // In diff mode the status is 1 when the reports differ, and standard error stays empty.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "Титульный лист (Номер корректировки): было 0, стало 1\n"
              "Таблица 1.1, строка 1 (страховой тариф (%)), графа 14: было 0,2, стало 0,4\n"
              "Таблица 2, строка 16 (платежное поручение 3): строка добавлена: № 45 от "
              "20.03.2017, 0,00\n"
              "Таблица 5, строка 1 (общее количество рабочих мест), графа 3: было 10, стало 12\n"
              "Таблица СКЕ, строка 2: строка удалена: ОКВЭД 01.12, класс риска 2\n"
              "Изменений: 5\n");
}

// Diff statuses: 0 equal, 1 different in either direction, 3 when a file cannot be loaded, 64 for
// anything but exactly two reports or for an -o target.
TEST_F(DiffProgram, ExitStatusSaysEqualDifferentOrUnreadable) {
    const std::string original = Report(kCleanName);
    const std::string copy = Report("copy.xml");
    const std::string corrected = Corrected("corrected.xml", Correction());
    const std::string broken = Report("broken.xml", "</F4REPORT>", "");
    const std::string missing = (dir_ / "missing.xml").string();
    struct Case {
        std::string arguments;
        int status;
        std::string out;
    } cases[] = {
        {original + " " + copy, 0, "Изменений нет\n"},
        {"--json " + original + " " + copy, 0, ""},
        {original + " " + corrected, 1, ""},
        {corrected + " " + original, 1, ""},
        {original + " " + missing, 3, ""},
        {broken + " " + original, 3, ""},
        {original, 64, ""},
        {original + " " + copy + " " + corrected, 64, ""},
        {"-o " + (dir_ / "p.html").string() + " " + original + " " + copy, 64, ""},
    };
    for (const Case& c : cases) {
        const Outcome run = Check("--diff " + c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.err;
        if (!c.out.empty()) {
            EXPECT_EQ(run.out, c.out) << c.arguments;
        }
    }
    // The reason of an unreadable file goes to the error stream, nothing
    // is listed.
    const Outcome run = Check("--diff " + original + " " + missing);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, missing + ": Файл «" + missing +
                           "»: не удалось открыть файл: нет такого файла или папки.\n");
}

// The JSON diff describes both files as loaded or not, the two comparisons of identity, a mismatch
// text that is empty when both match, the count, and the changes. The order of the changes matches
// the text output.
TEST_F(DiffProgram, JsonNamesEveryCellAndTheUnreadableFile) {
    const std::string original = Report(kCleanName);
    const std::string corrected = Corrected("corrected.xml", Correction(), true);
    Outcome run = Check("--diff --json " + original + " " + corrected);
    EXPECT_EQ(run.status, 1);
    auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["original"]["file"], original);
    EXPECT_EQ(json["corrected"]["loaded"], true);
    EXPECT_EQ(json["sameOrganisation"], true);
    EXPECT_EQ(json["samePeriod"], true);
    EXPECT_EQ(json["mismatch"], "");
    EXPECT_EQ(json["count"], 5);
    ASSERT_EQ(json["changes"].size(), 5u);
    const auto& rate = json["changes"][1];
    EXPECT_EQ(rate["kind"], "changed");
    EXPECT_EQ(rate["table"], "Таблица 1.1");
    // In the diff, row is a string ("1") while column is a number. In check findings, row is a
    // number.
    EXPECT_EQ(rate["row"], "1");
    EXPECT_EQ(rate["column"], 14);
    EXPECT_EQ(rate["cellId"], "RATE_MIS_P_1");
    EXPECT_EQ(rate["old"], "0,2");
    EXPECT_EQ(rate["new"], "0,4");
    EXPECT_EQ(json["changes"][2]["kind"], "added");
    // An added row has only "new" and a removed row only "old", each summarised as one text.
    EXPECT_EQ(json["changes"][2]["new"], "№ 45 от 20.03.2017, 0,00");
    EXPECT_EQ(json["changes"][4]["kind"], "removed");
    EXPECT_EQ(json["changes"][4]["old"], "ОКВЭД 01.12, класс риска 2");

    const std::string missing = (dir_ / "missing.xml").string();
    run = Check("--diff --json " + missing + " " + original);
    EXPECT_EQ(run.status, 3);
    json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["original"]["loaded"], false);
    EXPECT_EQ(json["original"]["code"], 100000 + ENOENT);
    EXPECT_FALSE(json["original"]["reason"].get<std::string>().empty());
    EXPECT_EQ(json["corrected"]["loaded"], true);
    // When one side cannot be loaded, the diff has no changes key at all and the status is 3.
    EXPECT_FALSE(json.contains("changes"));
}

// Reports of different organisations or periods are still compared. The mismatch is stated first,
// as a line of text or as the mismatch field of JSON.
TEST_F(DiffProgram, ReportsOfAnotherOrganisationAreNamedAndStillCompared) {
    const std::string original = Report(kCleanName);
    const std::string other = Corrected("other.xml", {{"INN=\"7701234560\"", "INN=\"7709876545\""},
                                                      {"ATT_C1=\"10\"", "ATT_C1=\"12\""}});
    Outcome run = Check("--diff " + original + " " + other);
    EXPECT_EQ(run.status, 1);
    // The changed INN is itself listed as a change of the title page, which makes 2 changes
    // together with the table 5 count.
    EXPECT_EQ(run.out,
              "Отчеты разных организаций: рег. номер 7701234567, ИНН 7701234560 и рег. номер "
              "7701234567, ИНН 7709876545.\n"
              "Титульный лист (ИНН): было 7701234560, стало 7709876545\n"
              "Таблица 5, строка 1 (общее количество рабочих мест), графа 3: было 10, стало 12\n"
              "Изменений: 2\n");
    // Changing the period code from 03 to 06 keeps the organisation the same but makes samePeriod
    // false.
    const std::string later = Corrected("later.xml", {{"QUART_NUM=\"03\"", "QUART_NUM=\"06\""}});
    run = Check("--diff --json " + original + " " + later);
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["sameOrganisation"], true);
    EXPECT_EQ(json["samePeriod"], false);
    EXPECT_EQ(json["mismatch"], "Отчеты за разные периоды: 03 за 2017 год и 06 за 2017 год.");
    EXPECT_GE(json["count"].get<int>(), 1);
}

namespace {

// The half year after the example, as its accountant filed it: the same
// months again, each running total the first quarter's plus them.
const Edit kHalfYear[] = {
    {"QUART_NUM=\"03\"", "QUART_NUM=\"06\""},
    {"T1R3C2=\"300000.00\"", "T1R3C2=\"600000.00\""},
    {" NC=\"3000.00\"", " NC=\"6000.00\""},
    {" NC=\"3000.00\" RECKON", " NC=\"6000.00\" RECKON"},
    {"T1R5C2=\"30000.00\"", "T1R5C2=\"60000.00\""},
    {"T7R5C1=", "T7R3C1=\"816.00\" T7R5C1="},
    {"T7R24C1=", "T7R21C1=\"5000.00\" T7R24C1="},
    {"T7R30C1=", "T7R27C1=\"544.00\" T7R30C1="},
    {"T7R18C1=\"4728.00\"", "T7R18C1=\"9456.00\""},
    {"T6R3C2=\"5000.00\"", "T6R3C2=\"10000.00\""},
    {"DT=\"2017-02-10\"", "DT=\"2017-05-10\""},
    {"DT=\"2017-03-10\"", "DT=\"2017-06-10\""},
    {"FOT_P=\"30000.00\"", "FOT_P=\"60000.00\""},
    {"FOT=\"180000.00\"", "FOT=\"360000.00\""},
    {"FOTINV=\"30000.00\"", "FOTINV=\"60000.00\""},
    {"FOT=\"120000.00\"", "FOT=\"240000.00\""},
};

// Fixture for --previous. first_ is the clean first-quarter report; HalfYear builds the half-year
// report that should follow it.
class PreviousProgram : public DiffProgram {
protected:
    void SetUp() override {
        // The base SetUp must run first, because Report copies example_, which that SetUp loads.
        DiffProgram::SetUp();
        first_ = Report(kCleanName);
    }
    // The half year with more edits made.
    std::string HalfYear(const std::string& name, std::vector<Edit> more = {}) {
        // The half-year edits run first and the extra edits after them. An extra edit can
        // therefore look for a text the half-year edits produced, such as FOT_P="60000.00".
        std::vector<Edit> edits(std::begin(kHalfYear), std::end(kHalfYear));
        edits.insert(edits.end(), more.begin(), more.end());
        return Corrected(name, edits);
    }

    std::string first_;
};

}  // namespace

// A half year whose running totals equal the first quarter plus its own months gives no finding at
// all. Standard error stays empty.
TEST_F(PreviousProgram, AReportThatFollowsThePreviousOneHasNothingToSay) {
    const std::string half = HalfYear("7701234567_2017_06.xml");
    const Outcome run = Check("--previous " + first_ + " " + half);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, half + ": Успешно (ошибок: 0, предупреждений: 0)\n");
    EXPECT_EQ(run.status, 0);
}

// Raising FOT_P to 90000.00 breaks the carry-over check. The previous report had 30000.00 and the
// three months add 30000.00, so 30000 + 30000 = 60000 is expected. The result is one fixable
// warning naming the previous file.
TEST_F(PreviousProgram, WarningsNameThePreviousFileAndTheExpectedAmount) {
    // The lent worker's pay from January counted twice.
    const std::string half =
        HalfYear("7701234567_2017_06.xml", {{"FOT_P=\"60000.00\"", "FOT_P=\"90000.00\""}});
    Outcome run = Check("--previous " + first_ + " " + half);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, half +
                           ": Предупреждения (ошибок: 0, предупреждений: 1)\n"
                           "  Таблица 1.1, строка 1, графа 6: Выплаты с начала расчетного "
                           "периода в строке 1 графы 6 таблицы 1.1 не равны сумме той же "
                           "организации (рег. номер 7709876543) в предыдущем отчете «" +
                           first_ +
                           "» вместе с суммами за три месяца (графы 8, 10 и 12): указано "
                           "90\u00A0000,00; по расчету 30\u00A0000,00 + 30\u00A0000,00 = "
                           "60\u00A0000,00\n");
    EXPECT_EQ(run.status, 1);

    // In JSON the previous report appears as its own object with file and loaded fields.
    run = Check("--json --previous " + first_ + " " + half);
    EXPECT_EQ(run.status, 1);
    const auto json = nlohmann::json::parse(run.out);
    ASSERT_EQ(json.size(), 1u);
    EXPECT_EQ(json[0]["warnings"], 1);
    EXPECT_EQ(json[0]["previous"]["file"], first_);
    EXPECT_EQ(json[0]["previous"]["loaded"], true);
    ASSERT_EQ(json[0]["findings"].size(), 1u);
    const auto& warning = json[0]["findings"][0];
    EXPECT_EQ(warning["number"], 1);
    EXPECT_EQ(warning["table"], "Таблица 1.1");
    EXPECT_EQ(warning["row"], 1);
    EXPECT_EQ(warning["column"], 6);
    EXPECT_EQ(warning["kind"], "warning");
    EXPECT_EQ(warning["cellId"], "FOT_P_1");
    EXPECT_EQ(warning["found"], 90000.0);
    EXPECT_EQ(warning["expected"], 60000.0);
    EXPECT_EQ(warning["fixable"], true);
}

// A previous report of another organisation, or a first-quarter report given a previous one,
// yields one warning with no table. The reconciliation is skipped, but the report is still
// checked.
TEST_F(PreviousProgram, AReportThatIsNotThePreviousOneIsNamedAsSuch) {
    const std::string half = HalfYear("7701234567_2017_06.xml");
    const std::string other =
        Corrected("other.xml", {{"INN=\"7701234560\"", "INN=\"7709876545\""}});
    struct Case {
        std::string previous;
        std::string report;
        std::string warning;
    } cases[] = {
        {other, half,
         "Сверка с предыдущим отчетом «" + other +
             "» не выполнена. Отчеты разных организаций: рег. номер 7701234567, ИНН "
             "7709876545 и рег. номер 7701234567, ИНН 7701234560."},
        {half, first_,
         "Сверка с предыдущим отчетом «" + half +
             "» не выполнена. У отчета за I квартал 2017 г. нет предыдущего отчета того же "
             "года: суммы с начала года начинаются в нем."},
    };
    for (const Case& c : cases) {
        Outcome run = Check("--previous " + c.previous + " " + c.report);
        EXPECT_EQ(run.out, c.report + ": Предупреждения (ошибок: 0, предупреждений: 1)\n  " +
                               c.warning + "\n");
        EXPECT_EQ(run.status, 1);
        run = Check("--json --previous " + c.previous + " " + c.report);
        const auto json = nlohmann::json::parse(run.out);
        ASSERT_EQ(json[0]["findings"].size(), 1u);
        EXPECT_EQ(json[0]["findings"][0]["message"], c.warning);
        EXPECT_EQ(json[0]["findings"][0]["table"], "");
        EXPECT_EQ(json[0]["previous"]["loaded"], true);
    }
}

// A missing previous report does not stop the check of the report: its line is printed, the
// previous file's reason goes to standard error, and the status becomes 3. A missing report prints
// nothing to standard output.
TEST_F(PreviousProgram, FilesThatCannotBeReadAndWrongArguments) {
    const std::string half = HalfYear("7701234567_2017_06.xml");
    const std::string missing = (dir_ / "missing.xml").string();
    // The report is checked all the same; the previous one's reason goes
    // to the error stream.
    Outcome run = Check("--previous " + missing + " " + half);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, half + ": Успешно (ошибок: 0, предупреждений: 0)\n");
    EXPECT_EQ(run.err, missing + ": Файл «" + missing +
                           "»: не удалось открыть файл: нет такого файла или папки.\n");
    run = Check("--json --previous " + missing + " " + half);
    EXPECT_EQ(run.status, 3);
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json[0]["previous"]["loaded"], false);
    EXPECT_EQ(json[0]["previous"]["code"], 100000 + ENOENT);

    run = Check("--previous " + first_ + " " + missing);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");

    // --previous takes exactly one report and no --diff or -o. Anything else is a usage error.
    for (const std::string& arguments :
         {"--previous " + first_ + " " + half + " " + half,
          "--previous " + first_ + " --diff " + first_ + " " + half,
          "--previous " + first_ + " -o " + (dir_ / "p.html").string() + " " + half,
          "--previous " + first_}) {
        EXPECT_EQ(Check(arguments).status, 64) << arguments;
    }
}

namespace {

// tarvik-check --summary over a folder of reports, with a cache of its own.
class SummaryProgram : public CheckProgram {
protected:
    // The example under the folder, with the texts replaced.
    std::string Put(const std::string& relative,
                    std::vector<std::pair<std::string, std::string>> edits = {}) {
        std::string text = example_;
        for (const auto& [from, to] : edits) {
            const auto at = text.find(from);
            EXPECT_NE(at, std::string::npos) << from;
            if (at != std::string::npos) text.replace(at, from.size(), to);
        }
        const fs::path path = folder_ / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // One line of the table: the organisation's and the report's columns,
    // the state and the file.
    static std::string Line(const std::string& period, const std::string& correction,
                            const std::string& errors, const std::string& warnings,
                            const std::string& state, const std::string& file) {
        return "7701234567\t7701234560\tООО \"Ромашка\"\t2017\t" + period + "\t" + correction +
               "\t" + errors + "\t" + warnings + "\t" + state + "\t" + file + "\n";
    }

    // Declared after dir_ in the base, which is built first, so dir_ is set when this path is
    // formed.
    const fs::path folder_ = dir_ / "Отчеты";
    const fs::path cache_ = dir_ / "cache";
    // ScopedEnv sets XDG_CACHE_HOME for as long as the fixture lives. std::system passes the
    // environment on to the program, so its cache goes under cache_. xdg_ comes after cache_, so
    // cache_ exists when c_str() is taken.
    ScopedEnv xdg_{"XDG_CACHE_HOME", cache_.c_str()};
};

// Inserting NumCorr="2" at the start of the title element turns the report into correction 2.
const std::pair<std::string, std::string> kSecondCorrection = {"<TITLE ", "<TITLE NumCorr=\"2\" "};
const std::pair<std::string, std::string> kHalfYearCode = {"QUART_NUM=\"03\"", "QUART_NUM=\"06\""};

}  // namespace

// Sorting of the summary: the newest period first, and within a period the highest correction
// first. Unreadable files come last. The table shows that settings.xml is left out, while the FIFO
// named .xml gets a line.
TEST_F(SummaryProgram, ListsEveryReportNewestPeriodAndCorrectionFirstAndUnreadableFilesLast) {
    const std::string primary = Put("2017/7701234567_2017_03.xml");
    const std::string corrected =
        Put("2017/уточненный/7701234567_2017_03.xml", {kSecondCorrection, {kBadDebt, kBadDebtTo}});
    const std::string halfYear = Put("7701234567_2017_06.xml", {kHalfYearCode});
    const std::string broken = (folder_ / "broken.xml").string();
    std::ofstream(broken) << "<F4REPORT><TITLE";
    std::ofstream(folder_ / "settings.xml") << "<settings/>";
    // A named pipe with a .xml name checks that the summary does not block reading it and reports
    // it as unreadable.
    ASSERT_EQ(::mkfifo((folder_ / "pipe.xml").c_str(), 0600), 0);

    const Outcome run = Check("--summary " + folder_.string());
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, "");
    std::vector<std::string> lines;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);) lines.push_back(line + "\n");
    ASSERT_EQ(lines.size(), 5u) << run.out;
    EXPECT_EQ(lines[0], Line("06", "0", "0", "2", "ошибок 0, предупреждений 2", halfYear));
    EXPECT_EQ(lines[1], Line("03", "2", "2", "0", "ошибок 2, предупреждений 0", corrected));
    EXPECT_EQ(lines[2], Line("03", "0", "0", "0", "Успешно", primary));
    // The parser's own detail follows the Russian reason.
    const std::string unreadable(8, '\t');
    EXPECT_TRUE(lines[3].starts_with(
        unreadable +
        "не читается: Файл «broken.xml» не является правильным XML-документом: строка 1, "
        "столбец 17: тег элемента не закрыт знаком «>» (libxml2: "))
        << lines[3];
    // The parser's own detail is variable, so only the start of the line and its end with the path
    // are compared.
    EXPECT_TRUE(lines[3].ends_with(").\t" + broken + "\n")) << lines[3];
    EXPECT_EQ(lines[4], unreadable + "не читается: это канал (FIFO), а не файл\t" +
                            (folder_ / "pipe.xml").string() + "\n");

    // The same counts as the check of each file.
    const Outcome each = Check(halfYear + " " + corrected + " " + primary);
    EXPECT_EQ(each.out, halfYear + ": Предупреждения (ошибок: 0, предупреждений: 2)\n" + corrected +
                            ": Плохо (ошибок: 2, предупреждений: 0)\n" + primary +
                            ": Успешно (ошибок: 0, предупреждений: 0)\n");
}

// The summary's exit status is the worst over all folders given, as in a plain check. An empty
// folder gives 0 and no output. Anything that is not an existing folder, and any option the
// summary does not combine with, gives 64.
TEST_F(SummaryProgram, ExitStatusIsTheWorstReportOfAllFolders) {
    const fs::path clean = folder_ / "clean", warned = folder_ / "warned",
                   failed = folder_ / "failed", broken = folder_ / "broken",
                   empty = folder_ / "empty";
    Put("clean/7701234567_2017_03.xml");
    Put("warned/7701234567_2017_03.xml", {{kLateOrder, kLateOrderTo}});
    Put("failed/7701234567_2017_03.xml", {{kBadDebt, kBadDebtTo}});
    fs::create_directories(broken);
    // An empty file in its own folder makes that folder's only report unreadable.
    std::ofstream(broken / "7701234567_2017_03.xml") << "";
    fs::create_directories(empty);
    const struct {
        std::string arguments;
        int status;
    } cases[] = {
        {clean.string(), 0},
        {empty.string(), 0},
        {clean.string() + " " + warned.string(), 1},
        {warned.string() + " " + failed.string() + " " + clean.string(), 2},
        {clean.string() + " " + broken.string(), 3},
        {"--json " + failed.string(), 2},
        // Arguments the summary does not take.
        {(dir_ / "no-such-folder").string(), 64},
        {(clean / "7701234567_2017_03.xml").string(), 64},
        {"--diff " + clean.string() + " " + warned.string(), 64},
        {"--previous " + (clean / "7701234567_2017_03.xml").string() + " " + warned.string(), 64},
        {"-d " + dir_.string() + " " + clean.string(), 64},
        {"-o " + (dir_ / "p.html").string() + " " + clean.string(), 64},
        {"", 64},
    };
    for (const auto& c : cases) {
        const Outcome run = Check("--summary " + c.arguments);
        EXPECT_EQ(run.status, c.status) << c.arguments << "\n" << run.err;
        if (c.status == 64) {
            EXPECT_NE(run.err.find("tarvik-check: "), std::string::npos) << c.arguments;
        }
    }
    // An empty folder prints nothing at all, not even an empty table.
    EXPECT_EQ(Check("--summary " + empty.string()).out, "");
}

// Summary JSON gives one object per file. The newest correction of an organisation and period is
// marked newest. An unreadable file has only file, loaded, reason and state.
TEST_F(SummaryProgram, JsonNamesTheOrganisationPeriodAndNewestCorrection) {
    const std::string primary = Put("7701234567_2017_03.xml");
    const std::string corrected = Put("2/7701234567_2017_03.xml", {kSecondCorrection});
    const std::string empty = (folder_ / "empty.xml").string();
    // A file of zero bytes cannot be loaded, which raises the status to 3.
    std::ofstream(empty).close();

    const Outcome run = Check("--summary --json " + folder_.string());
    EXPECT_EQ(run.status, 3);
    const auto json = nlohmann::json::parse(run.out);
    ASSERT_EQ(json.size(), 3u);
    // The whole object is compared, so no key may be added or left out. The period shows its code
    // 3 as "1 квартал 2017".
    EXPECT_EQ(json[0], nlohmann::json::parse(R"({
        "file": ")" + corrected + R"(", "loaded": true, "regNum": "7701234567",
        "inn": "7701234560", "name": "ООО \"Ромашка\"", "year": 2017, "quarter": 3,
        "period": "1 квартал 2017", "correction": 2, "newest": true, "status": 0,
        "statusText": "Успешно", "errors": 0, "warnings": 0, "tablesChecked": true,
        "state": "Успешно"})"));
    EXPECT_EQ(json[1]["file"], primary);
    EXPECT_EQ(json[1]["correction"], 0);
    EXPECT_EQ(json[1]["newest"], false);
    EXPECT_EQ(json[2], nlohmann::json::parse(R"({"file": ")" + empty + R"(", "loaded": false,
        "reason": "Файл «empty.xml» пуст: в нем нет XML-документа.",
        "state": "не читается: Файл «empty.xml» пуст: в нем нет XML-документа."})"));
}

// The first run creates exactly one cache file under cache_/tarvik. A second run over unchanged
// files must print the same table.
TEST_F(SummaryProgram, ASecondRunTakesWhatDidNotChangeFromTheCache) {
    const std::string report = Put("7701234567_2017_03.xml");
    Put("7701234567_2017_06.xml", {kHalfYearCode});
    const Outcome first = Check("--summary " + folder_.string());
    ASSERT_EQ(first.status, 1) << first.err;
    ASSERT_TRUE(fs::is_directory(cache_ / "tarvik"));
    ASSERT_EQ(std::distance(fs::directory_iterator(cache_ / "tarvik"), fs::directory_iterator()),
              1);
    EXPECT_EQ(Check("--summary " + folder_.string()).out, first.out);

    // A report that changed shows its new state; a broken cache is made
    // anew and changes nothing of the table.
    Put("7701234567_2017_03.xml", {{kBadDebt, kBadDebtTo}});
    const Outcome changed = Check("--summary " + folder_.string());
    EXPECT_EQ(changed.status, 2);
    EXPECT_NE(changed.out.find("ошибок 2, предупреждений 0\t" + report), std::string::npos)
        << changed.out;
    for (const auto& entry : fs::directory_iterator(cache_ / "tarvik"))
        std::ofstream(entry.path()) << "{\"format\":";
    EXPECT_EQ(Check("--summary " + folder_.string()).out, changed.out);

    // A cache that cannot be written is said and costs nothing else.
    fs::remove_all(cache_);
    // A plain file where the cache folder should go makes the folder impossible to create. The
    // table and status stay the same, and only a note on standard error says the cache was not
    // written.
    std::ofstream(cache_.string()) << "a file where the cache's folder should be";
    const Outcome uncached = Check("--summary " + folder_.string());
    EXPECT_EQ(uncached.out, changed.out);
    EXPECT_EQ(uncached.status, 2);
    EXPECT_NE(uncached.err.find("кэш не записан: не удалось создать папку"), std::string::npos)
        << uncached.err;
}
