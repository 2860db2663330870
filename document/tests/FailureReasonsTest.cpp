// Every failure of a load and of a save with its status and its Russian
// reason, each made real: missing files, folders, pipes, permissions,
// sparse files beyond the size limit, a read-only and a full file system
// (tmpfs in a mount namespace of a child), read errors injected at the read
// system call; and reports beyond libxml2's default limits that load.
#include <sys/stat.h>

#include <cerrno>
#include <string>

#include "ChildProcess.h"
#include "XmlTestSupport.h"

using namespace xmltest;
using childtest::InChild;

namespace {

// What a load left: its status and its reason.
std::pair<int, std::string> Load(const std::string& path) {
    RQTarvikDocument doc;
    const int status = doc.LoadXML(RQTarvikDocument::XML_EXCHANGE, path.c_str());
    return {status, doc.GetValidateError() ? doc.GetValidateError() : ""};
}

// A report with rows SKE rows, saved at path.
void SaveReport(const std::string& path, int rows) {
    RQTarvikDocument doc;
    tarvik::testsupport::FillPrintReport(*doc.GetForm4Struct(), rows);
    ASSERT_EQ(doc.SaveXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0);
}

int SaveFull(const std::string& path) {
    RQTarvikDocument doc;
    tarvik::testsupport::FillPrintReport(*doc.GetForm4Struct(), 100);
    return doc.SaveXML(RQTarvikDocument::XML_EXCHANGE, path.c_str());
}

// The folder holds exactly the names given (no temporary file left).
void ExpectOnly(const std::string& folder, std::initializer_list<std::string> names,
                const char* what) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder))
        found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    std::vector<std::string> expected(names);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected) << what;
}

struct Expected {
    int status;
    const char* statusText;  // TarvikStatusText(status)
};

const Expected kNoFile{TarvikSystemStatus(ENOENT), "нет такого файла или папки"};
const Expected kNotAFolder{TarvikSystemStatus(ENOTDIR), "часть пути не является папкой"};
const Expected kAFolder{TarvikSystemStatus(EISDIR), "это папка, а не файл"};
const Expected kNoAccess{TarvikSystemStatus(EACCES), "нет доступа"};
const Expected kReadOnly{TarvikSystemStatus(EROFS), "файловая система доступна только для чтения"};
const Expected kDiskFull{TarvikSystemStatus(ENOSPC), "на диске нет места"};
const Expected kIoError{TarvikSystemStatus(EIO), "ошибка ввода-вывода"};
const Expected kNotRegular{TARVIK_STATUS_SIZE_NOT_AVAILABLE,
                           "размер файла узнать нельзя: это не обычный файл"};
const Expected kTooLarge{TARVIK_STATUS_TOO_LARGE,
                         "отчет слишком велик: больше 256 МБ, или часть его текста больше, чем "
                         "разбирает XML-анализатор"};
const Expected kShort{TARVIK_STATUS_XML_FAILED,
                      "файл не является правильным XML-документом отчета, прочитан не "
                      "полностью, или не удалась операция с XML"};

void ExpectStatus(int status, const Expected& expected, const std::string& what) {
    EXPECT_EQ(status, expected.status) << what;
    EXPECT_EQ(TarvikStatusText(status), expected.statusText) << what;
}

}  // namespace

TEST(LoadFailures, EachGivesItsStatusAndTheTrueReason) {
    TempDir dir;
    // Reachable for the user "nobody" that a root test becomes.
    fs::permissions(dir.path(), fs::perms::others_exec, fs::perm_options::add);
    const std::string report = dir / "report.xml";
    SaveReport(report, 2);
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "pipe.xml").c_str(), 0600), 0);
    const std::string big = dir / "big.xml";
    WriteFile(big, "<?xml version=\"1.0\"?><F4REPORT>");
    // One byte beyond the limit, sparse: nothing of it is on disk.
    ASSERT_EQ(::truncate(big.c_str(), (off_t{256} << 20) + 1), 0);
    const std::string locked = dir / "locked.xml";
    SaveReport(locked, 2);
    ::chmod(locked.c_str(), 0);

    const struct {
        const char* what;
        std::string path;
        Expected expected;
        const char* reason;  // the validation text after the file's name
        bool asUser;         // loaded in a child as "nobody" when the test runs as root
    } cases[] = {
        {"missing file", dir / "none.xml", kNoFile,
         "не удалось открыть файл: нет такого файла или папки.", false},
        {"a file in the path", report + "/x.xml", kNotAFolder,
         "не удалось открыть файл: часть пути не является папкой.", false},
        {"folder", dir / "folder", kAFolder, "это папка, а не файл.", false},
        {"pipe", dir / "pipe.xml", kNotRegular,
         "это не обычный файл (устройство, канал или сокет), его размер узнать нельзя.", false},
        {"device", "/dev/zero", kNotRegular,
         "это не обычный файл (устройство, канал или сокет), его размер узнать нельзя.", false},
        {"beyond 256 MB", big, kTooLarge,
         "файл слишком велик для отчета (268435457 байт, а отчет не бывает больше 256 МБ).", false},
        {"no read permission", locked, kNoAccess, "не удалось открыть файл: нет доступа.", true},
    };
    for (const auto& c : cases) {
        std::pair<int, std::string> loaded;
        if (c.asUser) {
            const auto outcome = InChild(childtest::DropRoot, [&] { return Load(c.path); });
            ASSERT_TRUE(outcome.skipped.empty()) << c.what << ": " << outcome.skipped;
            loaded = {outcome.status, outcome.text};
        } else {
            loaded = Load(c.path);
        }
        ExpectStatus(loaded.first, c.expected, c.what);
        EXPECT_EQ(loaded.second, "Файл «" + c.path + "»: " + c.reason) << c.what;
    }
}

TEST(LoadFailures, ReadErrorsInjectedAtTheReadCallAreToldAsSuch) {
    TempDir dir;
    const std::string report = dir / "report.xml";
    // Beyond the first 64 KB that are read before the parser streams the
    // rest: 1 000 SKE rows.
    SaveReport(report, 1000);
    ASSERT_GT(fs::file_size(report), 64u * 1024 * 2);
    constexpr unsigned kHead = 64 * 1024;

    const struct {
        const char* what;
        int error;       // what read() gives
        unsigned below;  // for reads of fewer bytes than this
        Expected expected;
        const char* reason;
    } cases[] = {
        {"failed read at the start", EIO, UINT_MAX, kIoError,
         "не удалось прочитать файл: ошибка ввода-вывода."},
        {"failed read while streaming", EIO, kHead, kIoError,
         "не удалось прочитать файл: ошибка ввода-вывода."},
        {"file ends early while streaming", 0, kHead, kShort,
         "файл прочитан не полностью: он стал короче, пока его читали."},
    };
    for (const auto& c : cases) {
        const auto outcome = InChild([&] { return childtest::FailReads(c.error, c.below); },
                                     [&] { return Load(report); });
        if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
        ExpectStatus(outcome.status, c.expected, c.what);
        EXPECT_EQ(outcome.text, "Файл «" + report + "»: " + c.reason) << c.what;
    }
}

TEST(SaveFailures, EachGivesItsStatusAndTheTrueReasonAndLeavesTheFolderAsItWas) {
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::others_exec, fs::perm_options::add);
    const std::string previous = "<previous report/>";
    const std::string marked = dir / "marked.xml";
    WriteFile(marked, previous);
    ::chmod(marked.c_str(), 0444);
    const std::string closed = dir / "closed";
    fs::create_directory(closed);
    WriteFile(closed + "/old.xml", previous);
    ::chmod((closed + "/old.xml").c_str(), 0666);
    ::chmod(closed.c_str(), 0555);
    fs::create_directory(dir / "folder");

    const struct {
        const char* what;
        std::string path;
        Expected expected;
        bool asUser;
    } cases[] = {
        {"no name", "", kNoFile, false},
        {"missing folder", dir / "missing/r.xml", kNoFile, false},
        {"a file in the path", marked + "/r.xml", kNotAFolder, false},
        {"folder", dir / "folder", kAFolder, false},
        {"file marked read-only", marked, kNoAccess, false},
        {"new file in a folder without write permission", closed + "/new.xml", kNoAccess, true},
        {"file in a folder without write permission", closed + "/old.xml", kNoAccess, true},
    };
    for (const auto& c : cases) {
        int status = 0;
        if (c.asUser) {
            const auto outcome =
                InChild(childtest::DropRoot, [&] { return std::make_pair(SaveFull(c.path), ""); });
            ASSERT_TRUE(outcome.skipped.empty()) << c.what << ": " << outcome.skipped;
            status = outcome.status;
        } else {
            status = SaveFull(c.path);
        }
        ExpectStatus(status, c.expected, c.what);
    }
    EXPECT_EQ(ReadFile(marked), previous);
    EXPECT_EQ(ReadFile(closed + "/old.xml"), previous);
    ExpectOnly(closed, {"old.xml"}, "closed folder");
    ExpectOnly(dir.path(), {"marked.xml", "closed", "folder"}, "test folder");
    EXPECT_TRUE(fs::is_empty(dir / "folder"));
}

TEST(SaveFailures, ReadOnlyAndFullFileSystemsAreToldAsSuch) {
    TempDir dir;
    const std::string mount = dir / "disk";
    fs::create_directory(mount);
    const std::string previous = "<previous report/>";

    const struct {
        const char* what;
        unsigned long flags;
        const char* options;
        bool existing;  // a report on the disk before the save
        bool readOnly;  // mounted read-only again before the save
        Expected expected;
    } cases[] = {
        {"new file on a read-only file system", MS_RDONLY, "size=1m", false, false, kReadOnly},
        {"existing file on a read-only file system", 0, "size=1m", true, true, kReadOnly},
        {"new file on a full disk", 0, "size=8k", false, false, kDiskFull},
        {"existing file on a full disk", 0, "size=8k", true, false, kDiskFull},
    };
    for (const auto& c : cases) {
        const std::string target = mount + "/report.xml";
        const auto outcome = InChild(
            [&] {
                std::string why = childtest::MountTmpfs(mount, c.flags, c.options);
                if (why.empty() && c.existing) WriteFile(target, previous);
                if (why.empty() && c.readOnly) why = childtest::RemountReadOnly(mount);
                return why;
            },
            [&] {
                const int status = SaveFull(target);
                // What is on the disk after the failure.
                std::string left;
                for (const auto& entry : fs::directory_iterator(mount))
                    left += entry.path().filename().string() + "=" +
                            ReadFile(entry.path().string()) + ";";
                return std::make_pair(status, left);
            });
        if (!outcome.skipped.empty()) GTEST_SKIP() << outcome.skipped;
        ExpectStatus(outcome.status, c.expected, c.what);
        EXPECT_EQ(outcome.text, c.existing ? "report.xml=" + previous + ";" : "") << c.what;
    }
}

TEST(SizeLimits, ReportBeyondLibxml2sDefaultLimitsLoadsWhole) {
    // 100 001 SKE rows (20 MB), a run of 11 MB of blanks and an element of
    // another program holding 11 MB of text: each of the last two beyond the
    // 10 MB that libxml2 parses by default.
    TempDir dir;
    RQTarvikDocument source;
    RQForm4& form = *source.GetForm4Struct();
    tarvik::testsupport::FillPrintReport(form, 100001);
    const std::string saved = dir / "large.xml";
    ASSERT_EQ(source.SaveXML(RQTarvikDocument::XML_EXCHANGE, saved.c_str()), 0);
    std::string text = ReadFile(saved);
    text.insert(text.find("<TITLE"), std::string(11 << 20, ' ') + "<SIGNATURE>" +
                                         std::string(11 << 20, 'S') + "</SIGNATURE>");
    WriteFile(saved, text);
    ASSERT_GT(text.size(), 40u << 20);

    RQTarvikDocument loaded;
    ASSERT_EQ(loaded.LoadXML(RQTarvikDocument::XML_EXCHANGE, saved.c_str()), 0)
        << loaded.GetValidateError();
    const RQForm4& got = *loaded.GetForm4Struct();
    EXPECT_EQ(got.TitleList.NAME, form.TitleList.NAME);
    ASSERT_EQ(got.SKECount, 100001);
    EXPECT_EQ(got.SKERows[100000].OKVED, form.SKERows[100000].OKVED);
    EXPECT_EQ(got.SKERows[100000].FOT, form.SKERows[100000].FOT);
}

TEST(SizeLimits, PieceOfMarkupLongerThanAnyReportHasIsRefusedAsTooLarge) {
    // libxml2's push parser looks through an unfinished piece of markup
    // again for every chunk of 512 bytes with a ">": a start tag of 10 MB
    // full of them took 106 s. The longest a schema allows is about 250 KB.
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<F4REPORT>";
    const std::string tail = "<F4INFO/></F4REPORT>";
    const std::string filler(1 << 20, 'x');
    const struct {
        const char* what;
        std::string text;
        const char* reason;  // after the file's name
    } cases[] = {
        {"start tag", head + "<TITLE NAME=\"" + filler + "\"/>" + tail,
         " не прочитан: начальный тег элемента с атрибутами в строке 2 длиннее 1 МБ, такой "
         "разметки не бывает в отчете."},
        {"comment", head + "<TITLE/><!-->" + filler + "-->" + tail,
         " не прочитан: комментарий в строке 2 длиннее 1 МБ, такой разметки не бывает в "
         "отчете."},
        {"CDATA section", head + "<TITLE/><X><![CDATA[" + filler + "]]></X>" + tail,
         " не прочитан: раздел CDATA в строке 2 длиннее 1 МБ, такой разметки не бывает в "
         "отчете."},
        {"instruction", head + "<TITLE/><?x " + filler + "?>" + tail,
         " не прочитан: инструкция обработки в строке 2 длиннее 1 МБ, такой разметки не "
         "бывает в отчете."},
    };
    TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir / "report.xml";
        WriteFile(path, c.text);
        const auto [status, reason] = Load(path);
        ExpectStatus(status, kTooLarge, c.what);
        EXPECT_EQ(reason, "Файл «" + path + "»" + c.reason) << c.what;
    }
    // A start tag of 600 KB, more than twice the longest a schema allows,
    // is read.
    RQTarvikDocument doc;
    const std::string name(600 << 10, 'N');
    ASSERT_EQ(LoadText(doc, head + "<TITLE NAME=\"" + name + "\"/>" + tail), 0)
        << doc.GetValidateError();
    EXPECT_EQ(doc.GetForm4Struct()->TitleList.NAME, name);
}

TEST(SizeLimits, TextThatDeclaresEntitiesKeepsTheDefaultLimitsAndSaysSo) {
    TempDir dir;
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    const std::string doctype = "<!DOCTYPE F4REPORT [<!ENTITY org \"Ромашка\">]>";
    const std::string tail = "<TITLE NAME=\"ООО &org;\"/><F4INFO/></F4REPORT>";
    // A declared entity is still expanded.
    RQTarvikDocument small;
    ASSERT_EQ(LoadText(small, declaration + doctype + "<F4REPORT>" + tail), 0)
        << small.GetValidateError();
    EXPECT_EQ(small.GetForm4Struct()->TitleList.NAME, "ООО Ромашка");

    // A text beyond the default limits is refused as too large, not as
    // broken markup, also when the declaration comes after the first block
    // of the file.
    const std::string note = "<NOTE>" + std::string(11 << 20, 'c') + "</NOTE>";
    const std::string early = dir / "early.xml", late = dir / "late.xml";
    WriteFile(early, declaration + doctype + "<F4REPORT>" + note + tail);
    WriteFile(late, declaration + std::string(100000, '\n') + doctype + "<F4REPORT>" + note + tail);
    // No entity, but UTF-16: libxml2 decodes it, and could be told by the
    // declaration to decode another way; the default limits stay.
    const std::string wide = dir / "wide.xml";
    WriteFile(wide, Convert("<?xml version=\"1.0\" encoding=\"UTF-16\"?><F4REPORT>" + note +
                                "<TITLE/><F4INFO/></F4REPORT>",
                            "UTF-16", "UTF-8"));
    for (const std::string& path : {early, late, wide}) {
        const auto [status, reason] = Load(path);
        ExpectStatus(status, kTooLarge, path);
        EXPECT_EQ(reason.find("Файл «" + path + "» не прочитан: в строке "), 0u) << reason;
        EXPECT_NE(reason.find("больше предела XML-анализатора (libxml2: "), std::string::npos)
            << reason;
        EXPECT_NE(reason.find("Предел: текст, значение атрибута или комментарий длиннее 10 МБ"),
                  std::string::npos)
            << reason;
    }
}

TEST(SizeLimits, FileOrTextBeyond256MegabytesIsRefusedAsTooLarge) {
    // A text one byte beyond the limit (a file of that size is in the load
    // table above).
    std::string text(256u << 20, ' ');
    text += "<";
    RQTarvikDocument doc;
    doc.GetForm4Struct()->TitleList.REG_NUM = "kept";
    ExpectStatus(LoadText(doc, text), kTooLarge, "text");
    EXPECT_STREQ(doc.GetValidateError(),
                 "Текст отчета слишком велик для отчета (268435457 байт, а отчет не бывает "
                 "больше 256 МБ).");
    EXPECT_EQ(doc.GetForm4Struct()->TitleList.REG_NUM, "kept");

    // A report whose text would be beyond it is not written: no load would
    // read it back (GetXML, which makes the same text, refuses it alike).
    TempDir dir;
    const std::string path = dir / "report.xml";
    WriteFile(path, "<previous report/>");
    RQTarvikDocument large;
    large.GetForm4Struct()->TitleList.NAME = std::string(256u << 20, 'N');
    ExpectStatus(large.SaveXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), kTooLarge, "save");
    EXPECT_EQ(ReadFile(path), "<previous report/>");
    ExpectOnly(dir.path(), {"report.xml"}, "test folder");

    // Nor is one with an element a load would refuse: a name that loaded
    // in 800 KB of characters outside windows-1251 is written as character
    // references of 2 MB.
    RQTarvikDocument wide;
    std::string name;
    for (int i = 0; i < 200 << 10; ++i) name += "\xF0\x9F\x93\x84";  // U+1F4C4
    ASSERT_EQ(LoadText(wide, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><F4REPORT><TITLE NAME=\"" +
                                 name + "\"/><F4INFO/></F4REPORT>"),
              0)
        << wide.GetValidateError();
    ExpectStatus(wide.SaveXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), kTooLarge,
                 "long element");
    EXPECT_EQ(ReadFile(path), "<previous report/>");
}
