/*
 * Drives the XML loader of the report document from end to end. Reports are saved with SaveXML or
 * built as text, then read back with LoadXML, ReadXML or the text helper. Each case checks the
 * filled form record, the return code, the reason from GetValidateError and what is left on disk.
 * The cases cover the exchange and extended dialects, declared encodings and zero bytes, rewriting
 * a bare declaration after a backup, and structural and parser errors. They also cover lenient
 * reading of numbers, dates, addresses and the КПП, and read faults that CheckReadFaults turns
 * into error cells. Each test uses fresh documents and temporary directories; those that change
 * the locale or descriptor 2 set them back at the end.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <regex>
#include <tuple>

#include "XmlTestSupport.h"

using namespace xmltest;

namespace {

// Declaration that a bare one is replaced with on disk, and the head of the windows-1251 test
// texts; comparisons of rewritten files depend on its exact bytes.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>";

// Its size is used to cut it off the front of a Report text before the rest is re-encoded.
const std::string kUtf8Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// A minimal report text in UTF-8 around the given title attributes and body.
std::string Report(const std::string& titleAttributes, const std::string& body = "<F4INFO/>") {
    // The default body is an empty F4INFO, which a report needs to load with code 0; a body
    // without one gets 232.
    return kUtf8Declaration + "<F4REPORT><TITLE " + titleAttributes + "/>" + body + "</F4REPORT>";
}

}  // namespace

// The file is saved in the exchange dialect and read in the extended one, so the reader must
// accept the narrower dialect; fields carried only by the extended one come back empty.
TEST(XmlReader, RoundTripKeepsEveryFieldOfTheExchangeDialect) {
    RQTarvikDocument source;
    FillFullReport(*source.GetForm4Struct());
    TempDir dir;
    const std::string path = dir / "1234567890_2017_03.xml";
    ASSERT_EQ(source.SaveXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0);

    RQTarvikDocument loaded;
    RQErrorCellDescription finding;
    // The cell appended before loading is still there afterwards, so a successful load does not
    // clear the list of findings.
    loaded.AppendErrorCell(&finding);
    // The pointer is taken before loading; comparing it afterwards shows that LoadXML fills the
    // same form object in place.
    const RQForm4* record = loaded.GetForm4Struct();
    ASSERT_EQ(loaded.LoadXML(RQTarvikDocument::XML_EXTENDED, path.c_str()), 0);
    EXPECT_EQ(loaded.GetValidateError(), nullptr);
    // Only the name of the file is kept, not its directory.
    EXPECT_STREQ(loaded.GetFileName(), "1234567890_2017_03.xml");
    EXPECT_EQ(loaded.GetForm4Struct(), record);
    EXPECT_EQ(loaded.GetErrorCells()->Size(), 1);
    ExpectSameExchangeFields(*source.GetForm4Struct(), *record);
    // Not carried by the exchange dialect.
    EXPECT_EQ(record->TitleList.CFO, "");
    EXPECT_EQ(record->Chapter2.Table6.T6_SUM_C6, 0.0);
}

// Round trip through text in the extended dialect: address parts and table totals come back,
// except T7_SUMR13C3, and PageCount reads back as 0 whatever the source held.
TEST(XmlReader, ExtendedDialectBringsBackTotalsAndAddressParts) {
    RQTarvikDocument source;
    RQForm4& form = *source.GetForm4Struct();
    FillFullReport(form);
    form.TitleList.POST_INDEX = "123456";
    form.TitleList.ADDRESS_2 = "Москва г";
    form.TitleList.OFFICE = "кв. 12";
    form.Chapter2.Table6.T6_SUM_R1C3 = 12.5;
    form.Chapter2.Table7.T7_SUMR18C3 = 7.25;
    form.Chapter2.Table7.T7_SUMR13C3 = 3;  // written, not read back
    form.Chapter2.Table9.T9_SUM_R4C3 = 4;
    RQTarvikDocument loaded;
    ASSERT_EQ(LoadText(loaded, Xml(source, RQTarvikDocument::XML_EXTENDED)), 0);
    const RQForm4& back = *loaded.GetForm4Struct();
    ExpectSameExchangeFields(form, back);
    EXPECT_EQ(back.TitleList.POST_INDEX, "123456");
    EXPECT_EQ(back.TitleList.ADDRESS_2, "Москва г");
    EXPECT_EQ(back.TitleList.OFFICE, "кв. 12");
    EXPECT_EQ(back.TitleList.PageCount, 0);
    EXPECT_DOUBLE_EQ(back.Chapter2.Table6.T6_SUM_R1C3, 12.5);
    EXPECT_DOUBLE_EQ(back.Chapter2.Table7.T7_SUMR18C3, 7.25);
    EXPECT_EQ(back.Chapter2.Table7.T7_SUMR13C3, 0.0);
    EXPECT_EQ(back.Chapter2.Table9.T9_SUM_R4C3, 4);
}

// A fixture written by another program, loaded in the exchange dialect, must give the same
// exchange fields as this hand-built report after it is saved and read back, so every value below
// mirrors the fixture.
TEST(XmlReader, FileOfAnotherProgramLoadsLikeOurOwn) {
    RQTarvikDocument other;
    const std::string fixture = std::string(TARVIK_TEST_DATA) + "/other-program.xml";
    ASSERT_EQ(other.LoadXML(RQTarvikDocument::XML_EXCHANGE, fixture.c_str()), 0)
        << other.GetValidateError();

    RQTarvikDocument own;
    RQForm4& form = *own.GetForm4Struct();
    form.TitleList.REG_NUM = "7712345678";
    form.TitleList.INN = "7701234567";
    form.TitleList.KPP = 770101001;
    form.TitleList.QUART_NUM = 6;
    form.TitleList.YEAR_NUM = 2017;
    form.TitleList.NAME = "ООО \"Ромашка\"";
    form.TitleList.CRE_DATE = Date(2017, 7, 14);
    form.TitleList.CEO = "Иванов Иван Иванович";
    form.TitleList.CADDR = "123456, Московская обл, Химки г, , , Ленина ул, 5, 12";
    form.TitleList.T1R1C2 = 25;
    RQForm4Chapter2& c = form.Chapter2;
    c.Table6.NC = 1000;
    c.Table6.T1R3C2 = 50000;
    c.Table6.C1 = 10000;
    // The chained assignment sets both C2 and C3 to 20000.
    c.Table6.C2 = c.Table6.C3 = 20000;
    c.Table6.RATE_MIS = 0.2;
    c.Table7.T7R1C1 = 100;
    c.Table8.T6R3C1 = 2;
    c.Table8.T6R3C2 = 3500.5;
    c.Table9.M1 = 1;
    // The count is set first; AllocPayOrder then sizes PayOrders for it and returns 1. The
    // Table6_1 and SKE rows below follow the same order.
    c.PayOrderCount = 2;
    ASSERT_EQ(c.AllocPayOrder(), 1);
    c.PayOrders[0] = {};
    c.PayOrders[0].NUM = "11", c.PayOrders[0].DT = Date(2017, 4, 12), c.PayOrders[0].SUM = 50;
    c.PayOrders[1].NUM = "12", c.PayOrders[1].DT = Date(2017, 5, 15), c.PayOrders[1].SUM = 50.5;
    c.Table6_1Count = 1;
    ASSERT_EQ(c.AllocTable6_1(), 1);
    RQForm4Table6_1& row = c.Table6_1Rows[0];
    row.REG_NUM_P = "7700000001", row.INN_P = "5000000001", row.OKVED_P = "47.11";
    row.WRK_P = 3, row.FOT_P = 1500;
    form.SKECount = 1;
    ASSERT_EQ(form.AllocTableSKE(), 1);
    RQForm4TableSKE& ske = form.SKERows[0];
    ske.OKVED = "01.11", ske.ID_RISC = 1, ske.RATE_MIS = 0.2, ske.FOT = 50000;
    ske.C1 = 10000, ske.C2 = ske.C3 = 20000, ske.NC = 1000, ske.RECKON = 3500.5;

    RQTarvikDocument ownLoaded;
    ASSERT_EQ(LoadText(ownLoaded, Xml(own, RQTarvikDocument::XML_EXCHANGE)), 0);
    // The fixture is compared with the reloaded copy rather than the record in memory, so both
    // sides have passed through the reader.
    ExpectSameExchangeFields(*ownLoaded.GetForm4Struct(), *other.GetForm4Struct());
    const RQForm4TitleList& t = other.GetForm4Struct()->TitleList;
    EXPECT_EQ(t.NAME, "ООО \"Ромашка\"");
    // The one-line address was split into its parts.
    EXPECT_EQ(t.POST_INDEX, "123456");
    EXPECT_EQ(t.ADDRESS_2, "Химки г");
    EXPECT_EQ(t.ADDRESS_5, "Ленина ул");
    EXPECT_EQ(t.HOUSE, "5");
    EXPECT_EQ(t.OFFICE, "12");
    // The postal index split from the fixture's address matches the one split from the hand-built
    // CADDR, which starts with the same index.
    EXPECT_EQ(t.POST_INDEX, ownLoaded.GetForm4Struct()->TitleList.POST_INDEX);
}

// A file opening with a declaration that has no encoding, in either letter case, is loaded and
// then rewritten on disk with kDeclaration in its place. Before that, a copy of the original goes
// into Halvorn/Dorrel under the directory given to TmpDirEnv.
TEST(XmlReader, BareDeclarationIsRewrittenInPlaceAfterABackup) {
    for (const std::string bare : {"<?xml version=\"1.0\"?>", "<?XML VERSION=\"1.0\"?>"}) {
        TempDir dir;
        // The backup folder must exist beforehand; the failed-rewrite test below shows that
        // without it no copy is made.
        fs::create_directories(dir.path() / "Halvorn" / "Dorrel");
        const TmpDirEnv tmp(dir.path().string());
        // The body is in windows-1251 with a CRLF after the declaration, so the rewritten file
        // must keep that line break byte for byte.
        const std::string rest =
            ToCp1251("\r\n<F4REPORT><TITLE NAME=\"Ромашка\"/><F4INFO/></F4REPORT>");
        const std::string path = dir / "report.xml";
        WriteFile(path, bare + rest);

        RQTarvikDocument doc;
        ASSERT_EQ(doc.LoadXML(RQTarvikDocument::XML_EXTENDED, path.c_str()), 0)
            << doc.GetValidateError();
        EXPECT_EQ(doc.GetForm4Struct()->TitleList.NAME, "Ромашка");
        // Only the declaration is replaced; the rest of the bytes stay untouched.
        EXPECT_EQ(ReadFile(path), kDeclaration + rest);
        int backups = 0;
        // There must be exactly one backup. It holds the original bytes and is named by the time
        // of the copy, as "(dd.mm.yyyy hh_mm_ss)_report.xml".
        for (const auto& entry : fs::directory_iterator(dir.path() / "Halvorn" / "Dorrel")) {
            ++backups;
            EXPECT_EQ(ReadFile(entry.path()), bare + rest);
            EXPECT_TRUE(
                std::regex_match(entry.path().filename().string(),
                                 std::regex(R"(\(\d\d\.\d\d\.\d{4} \d\d_\d\d_\d\d\)_report\.xml)")))
                << entry.path();
        }
        EXPECT_EQ(backups, 1);
    }
}

// ReadXML reads the same kind of bare-declaration file but leaves both the file and the backup
// folder untouched.
TEST(XmlReader, ReadXmlLeavesABareDeclarationOnDiskAndMakesNoBackup) {
    TempDir dir;
    fs::create_directories(dir.path() / "Halvorn" / "Dorrel");
    const TmpDirEnv tmp(dir.path().string());
    const std::string original =
        "<?xml version=\"1.0\"?>" +
        ToCp1251("\r\n<F4REPORT><TITLE NAME=\"Ромашка\"/><F4INFO/></F4REPORT>");
    const std::string path = dir / "report.xml";
    WriteFile(path, original);

    RQTarvikDocument doc;
    ASSERT_EQ(doc.ReadXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0)
        << doc.GetValidateError();
    EXPECT_EQ(doc.GetForm4Struct()->TitleList.NAME, "Ромашка");
    EXPECT_STREQ(doc.GetFileName(), "report.xml");
    EXPECT_EQ(ReadFile(path), original);
    EXPECT_TRUE(fs::is_empty(dir.path() / "Halvorn" / "Dorrel"));

    // Its failures are those of LoadXML, with the same reasons.
    RQTarvikDocument missing;
    const std::string gone = dir / "gone.xml";
    // A missing file gives TarvikSystemStatus(ENOENT) and a reason, and the reason must equal what
    // LoadXML gives for the same path.
    EXPECT_EQ(missing.ReadXML(RQTarvikDocument::XML_EXCHANGE, gone.c_str()),
              TarvikSystemStatus(ENOENT));
    ASSERT_NE(missing.GetValidateError(), nullptr);
    RQTarvikDocument loaded;
    loaded.LoadXML(RQTarvikDocument::XML_EXCHANGE, gone.c_str());
    EXPECT_STREQ(missing.GetValidateError(), loaded.GetValidateError());
}

// A file with a bare declaration whose rewrite cannot complete must still load, and it must be
// left byte for byte as it was.
TEST(XmlReader, FailedRewriteLeavesTheFileIntactAndStillLoads) {
    TempDir dir;
    const TmpDirEnv tmp(dir.path().string());  // no backup folder: no copy
    // The bare declaration goes before the windows-1251 body cut from a Report text. The 4000
    // trailing spaces make the file larger than the 1000-byte limit below.
    const std::string original =
        "<?xml version=\"1.0\"?>" +
        ToCp1251(Report("NAME=\"Ромашка\"").substr(kUtf8Declaration.size())) +
        std::string(4000, ' ');
    const std::string path = dir / "report.xml";
    WriteFile(path, original);
    RQTarvikDocument doc;
    {
        // The limit is held only for the load: the rewrite of the larger file cannot finish under
        // it, yet LoadXML must still return 0 from the text it read.
        FileSizeLimit limit(1000);
        ASSERT_EQ(doc.LoadXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0);
    }
    EXPECT_EQ(doc.GetForm4Struct()->TitleList.NAME, "Ромашка");
    EXPECT_EQ(ReadFile(path), original);
    // A single entry in the directory means neither a partial copy nor a temporary file is left
    // beside the original.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    // A file marked read-only is read, not rewritten.
    ::chmod(path.c_str(), 0444);
    // The bare declaration is still in place, so this load would rewrite the file if it could; the
    // bytes on disk must stay the same.
    RQTarvikDocument again;
    ASSERT_EQ(again.LoadXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0);
    EXPECT_EQ(again.GetForm4Struct()->TitleList.NAME, "Ромашка");
    EXPECT_EQ(ReadFile(path), original);
}

// Each text holds the same name, either in UTF-8 or in windows-1251. The declared encoding or a
// UTF-8 byte order mark decides the decoding; with no declaration, no encoding attribute, or an
// encoding name that no converter knows, the bytes are read as windows-1251.
TEST(XmlReader, TextIsDecodedByItsDeclaredEncoding) {
    const std::string body = "<F4REPORT><TITLE NAME=\"Ромашка ё\"/><F4INFO/></F4REPORT>";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"utf-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + body},
        {"WINDOWS-1251", "<?xml version='1.0' encoding='WINDOWS-1251'?>" + ToCp1251(body)},
        {"no declaration", ToCp1251(body)},
        {"declaration without encoding", "<?xml version=\"1.0\" ?>" + ToCp1251(body)},
        {"utf-8 with byte order mark", "\xEF\xBB\xBF" + body},
        {"encoding no converter knows",
         "<?xml version=\"1.0\" encoding=\"ANSI\"?>" + ToCp1251(body)},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir / "r.xml";
        WriteFile(path, c.text);
        RQTarvikDocument doc;
        ASSERT_EQ(doc.LoadXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0)
            << c.what << ": " << doc.GetValidateError();
        EXPECT_EQ(doc.GetForm4Struct()->TitleList.NAME, "Ромашка ё") << c.what;
        // None of these files is rewritten, not even the declaration with a space before "?>",
        // unlike the exact bare declarations above.
        EXPECT_EQ(ReadFile(path), c.text) << c.what;  // not rewritten
    }
}

// A zero byte ends an eight-bit file, so padding or junk after the report is ignored. A zero
// inside the report cuts it short and fails with 1627. UTF-16, whose characters contain zero
// bytes, is not cut.
TEST(XmlReader, EightBitFileEndsAtItsFirstZeroByte) {
    // The 100000-character comment makes the report long, so the zero padding after it comes well
    // past its start.
    const std::string report =
        Report("REG_NUM=\"1\"", "<!--" + std::string(100000, 'x') + "--><F4INFO/>");
    const std::string zero(1, '\0');
    // The FF FE byte order mark goes before the same kind of report in UTF-16LE.
    const std::string utf16 =
        "\xFF\xFE" + Convert(
                         "<?xml version=\"1.0\" encoding=\"UTF-16\"?><F4REPORT>"
                         "<TITLE REG_NUM=\"1\"/><F4INFO/></F4REPORT>",
                         "UTF-16LE", "UTF-8");
    const struct {
        const char* what;
        std::string content;
        int code;
    } cases[] = {
        {"zero padding after a short report", Report("REG_NUM=\"1\"") + std::string(16, '\0'), 0},
        {"zero padding after a long report", report + std::string(4096, '\0'), 0},
        {"a zero byte, then anything", report + zero + "<junk>", 0},
        {"a zero byte inside the report", report.substr(0, 200) + zero + report.substr(200), 1627},
        {"UTF-16 with its own zero bytes", utf16, 0},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir / "r.xml";
        WriteFile(path, c.content);
        RQTarvikDocument doc;
        EXPECT_EQ(doc.LoadXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), c.code)
            << c.what << ": " << (doc.GetValidateError() ? doc.GetValidateError() : "");
        // REG_NUM is filled only when the load returns 0.
        EXPECT_EQ(doc.GetForm4Struct()->TitleList.REG_NUM, c.code == 0 ? "1" : "") << c.what;
        EXPECT_EQ(ReadFile(path), c.content) << c.what;  // the file is left as it was
    }
}

// Attributes on the root, a default namespace among them, do not change which elements are found
// or what they yield.
TEST(XmlReader, RootWithNamespaceLoadsLikeAPlainRoot) {
    const std::string plain = Report("REG_NUM=\"1\"", "<F4INFO NC=\"2\"/>");
    std::string namespaced = plain;
    // 10 is the length of "<F4REPORT>", so only the start tag is replaced.
    namespaced.replace(namespaced.find("<F4REPORT>"), 10,
                       "<F4REPORT xsd:schemaLocation=\"x y\" xmlns=\"http://fz122.fss.ru\">");
    for (const std::string& text : {plain, namespaced}) {
        RQTarvikDocument doc;
        ASSERT_EQ(LoadText(doc, text), 0);
        EXPECT_EQ(doc.GetForm4Struct()->TitleList.REG_NUM, "1");
        EXPECT_EQ(doc.GetForm4Struct()->Chapter2.Table6.NC, 2.0);
    }
    // An undeclared prefix on the root does no harm: the root's attributes
    // are dropped before parsing.
    RQTarvikDocument doc;
    std::string prefixed = plain;
    prefixed.replace(prefixed.find("<F4REPORT>"), 10, "<F4REPORT xsi:schemaLocation=\"x\">");
    EXPECT_EQ(LoadText(doc, prefixed), 0) << doc.GetValidateError();
}

// Structural errors return 232 with a reason that names the element at fault. What stays in the
// record depends on where the fault is found.
TEST(XmlReader, StructureErrorsAndWhatTheyLeave) {
    RQTarvikDocument doc;
    FillFullReport(*doc.GetForm4Struct());
    // With two TITLE elements the whole record is cleared, pay orders included, even though
    // FillFullReport had filled it.
    ASSERT_EQ(LoadText(doc, Report("REG_NUM=\"1\"", "<TITLE/><F4INFO/>")), 232);
    EXPECT_EQ(doc.GetForm4Struct()->TitleList.REG_NUM, "");
    EXPECT_EQ(doc.GetForm4Struct()->Chapter2.PayOrderCount, 0);
    ASSERT_NE(doc.GetValidateError(), nullptr);
    EXPECT_NE(std::string(doc.GetValidateError()).find("TITLE"), std::string::npos);

    ASSERT_EQ(LoadText(doc, kDeclaration + "<F4REPORT><F4INFO/></F4REPORT>"), 232);
    EXPECT_NE(std::string(doc.GetValidateError()).find("TITLE"), std::string::npos);

    // The record is refilled so that row counts of zero show the rows were cleared.
    FillFullReport(*doc.GetForm4Struct());
    // With TITLE present but no F4INFO, the title is read, while the rows that F4DOGOV and
    // F4DECODE would give are not.
    ASSERT_EQ(LoadText(doc, Report("REG_NUM=\"1\"", "<F4DOGOV/><F4DECODE/>")), 232);
    EXPECT_EQ(doc.GetForm4Struct()->TitleList.REG_NUM, "1");
    EXPECT_EQ(doc.GetForm4Struct()->Chapter2.Table6_1Count, 0);
    EXPECT_EQ(doc.GetForm4Struct()->SKECount, 0);
    EXPECT_NE(std::string(doc.GetValidateError()).find("F4INFO"), std::string::npos);

    // A good load after failures returns 0 and clears the reason left by the previous load.
    ASSERT_EQ(LoadText(doc, Report("REG_NUM=\"2\"")), 0);
    EXPECT_EQ(doc.GetValidateError(), nullptr);
}

// TITLE is found inside an unknown wrapper, and F4DECODE at any depth, in document order. Only the
// first F4INFO is read: its NC is 1, and its pay orders are its direct PAYM_ORDER children in any
// letter case. So "deep" and "second" are skipped, leaving a, b and c; comments, whitespace and
// text between them are ignored.
TEST(XmlReader, ElementsAreFoundAtAnyDepthPayOrdersAmongTheChildrenOfTheFirstInfo) {
    const std::string text =
        kDeclaration +
        "<F4REPORT><wrap><TITLE REG_NUM=\"1\"/></wrap>"
        "<F4INFO NC=\"1\">\r\n  <PAYM_ORDER NUM=\"a\"/>\r\n  <!-- x -->"
        "<paym_order NUM=\"b\"/> text <other><PAYM_ORDER NUM=\"deep\"/></other>"
        "<Paym_Order NUM=\"c\" SUM=\"1.5\"/></F4INFO>"
        "<F4INFO NC=\"2\"><PAYM_ORDER NUM=\"second\"/></F4INFO>"
        "<x><F4DECODE OKVED=\"1\"/></x><F4DECODE OKVED=\"2\"/></F4REPORT>";
    RQTarvikDocument doc;
    ASSERT_EQ(LoadText(doc, text), 0) << doc.GetValidateError();
    const RQForm4& form = *doc.GetForm4Struct();
    EXPECT_EQ(form.TitleList.REG_NUM, "1");
    EXPECT_EQ(form.Chapter2.Table6.NC, 1.0);
    ASSERT_EQ(form.Chapter2.PayOrderCount, 3);
    EXPECT_EQ(form.Chapter2.PayOrders[0].NUM, "a");
    EXPECT_EQ(form.Chapter2.PayOrders[1].NUM, "b");
    EXPECT_EQ(form.Chapter2.PayOrders[2].NUM, "c");
    EXPECT_EQ(form.Chapter2.PayOrders[2].SUM, 1.5);
    EXPECT_EQ(form.Chapter2.Table6_1Count, 0);
    ASSERT_EQ(form.SKECount, 2);
    EXPECT_EQ(form.SKERows[0].OKVED, "1");
    EXPECT_EQ(form.SKERows[1].OKVED, "2");
}

// Every case must read the same in the C and Russian locales. Leading spaces are skipped and the
// leading sign and digits taken, so "  +42abc" gives 42, "12,50" gives 12 and " -.5e1x" gives -5.
// Whole numbers too large clamp to INT_MAX or INT_MIN; sums that overflow, underflow or spell
// infinity give 0.
TEST(XmlReader, AttributeValuesAreReadLeniently) {
    struct Case {
        const char* attributes;
        int quart;
        int corr;  // NumCorr, a whole number read as atoi reads it
        double sum;
        time_t date;
    };
    // Dates must be YYYY-MM-DD with two-digit month and day. An impossible day rolls over, so
    // 2017-02-30 gives March 2; 1899 is refused while 3000 is accepted.
    const Case cases[] = {
        {"QUART_NUM=\"03\"", 3, 0, 0, 0},
        {"NumCorr=\"  +42abc\" SUM=\"12,50\"", 0, 42, 12.0, 0},
        {"SUM=\" -.5e1x\" CRE_DATE=\"2017-02-30\"", 0, 0, -5.0, Date(2017, 3, 2)},
        {"CRE_DATE=\"30.01.2017\"", 0, 0, 0, 0},
        {"CRE_DATE=\"2017-1-5\"", 0, 0, 0, 0},
        {"CRE_DATE=\"1899-12-31\"", 0, 0, 0, 0},
        {"CRE_DATE=\"3000-12-31\"", 0, 0, 0, Date(3000, 12, 31)},
        {"NumCorr=\"99999999999999999999\" SUM=\"1e999\" CRE_DATE=\"99999-99-99\"", 0, INT_MAX, 0,
         0},
        {"NumCorr=\"-99999999999\" SUM=\"-1e999\" QUART_NUM=\"x\"", 0, INT_MIN, 0, 0},
        {"SUM=\"1e-999\" CRE_DATE=\"\"", 0, 0, 0, 0},
        {"SUM=\"inf\" QUART_NUM=\"-\"", 0, 0, 0, 0},
    };
    for (const char* locale : {"C", "ru_RU.UTF-8"}) {
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr);
        for (const Case& c : cases) {
            // The SUM and the date go to a pay order and to the title.
            std::string attributes = c.attributes;
            // 8 is the length of "CRE_DATE", which is replaced by DT for the pay order.
            std::string payOrder = attributes;
            const auto date = payOrder.find("CRE_DATE");
            if (date != std::string::npos) payOrder.replace(date, 8, "DT");
            RQTarvikDocument doc;
            ASSERT_EQ(LoadText(doc, Report(attributes,
                                           "<F4INFO><PAYM_ORDER " + payOrder + "/></F4INFO>")),
                      0)
                << c.attributes;
            const RQForm4& form = *doc.GetForm4Struct();
            EXPECT_EQ(form.TitleList.QUART_NUM, c.quart) << c.attributes;
            EXPECT_EQ(form.TitleList.NumCorr, c.corr) << c.attributes;
            EXPECT_EQ(form.TitleList.CRE_DATE, c.date) << c.attributes;
            // The locale is shown in the message because the decimal comma of ru_RU must not
            // change the sum.
            EXPECT_EQ(form.Chapter2.PayOrders[0].SUM, c.sum) << c.attributes << " " << locale;
            EXPECT_EQ(form.Chapter2.PayOrders[0].DT, c.date) << c.attributes;
        }
        // The locale is reset after each pass so that the rest of the tests run in C.
        std::setlocale(LC_ALL, "C");
    }
}

// CADDR is split on commas into POST_INDEX through OFFICE. Eight parts leave KORPUS empty and give
// the last part to OFFICE. In the ten-part case led by 643 that first part is dropped, while in
// the eleven-part case the surplus parts stay in OFFICE with their commas. Spaces before a part
// are removed, but those after it are kept.
TEST(XmlReader, OneLineAddressIsSplitIntoItsParts) {
    struct Case {
        const char* caddr;
        const char* parts[9];  // POST_INDEX .. OFFICE
    };
    // Four parts, or eight with a blank last part, leave every field empty, while CADDR itself is
    // always kept as written.
    const Case cases[] = {
        {"101000, Область, Район, Город, Пункт, Улица, 5, 12",
         {"101000", "Область", "Район", "Город", "Пункт", "Улица", "5", "", "12"}},
        {"101000, Область, Район, Город, Пункт, Улица, 5, 12, 3",
         {"101000", "Область", "Район", "Город", "Пункт", "Улица", "5", "12", "3"}},
        {"643, 101000, Область, Район, Город, Пункт, Улица, 5, 12, 3",
         {"101000", "Область", "Район", "Город", "Пункт", "Улица", "5", "12", "3"}},
        {"101000,  Область ,Район,Город,Пункт,Улица,5,12,3,4,6",
         {"101000", "Область ", "Район", "Город", "Пункт", "Улица", "5", "12", "3,4,6"}},
        {"101000, Область, Район, Город", {"", "", "", "", "", "", "", "", ""}},
        {"101000, Область, Район, Город, Пункт, Улица, 5, ", {"", "", "", "", "", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        RQTarvikDocument doc;
        ASSERT_EQ(LoadText(doc, Report("CADDR=\"" + std::string(c.caddr) + "\"")), 0);
        const RQForm4TitleList& t = doc.GetForm4Struct()->TitleList;
        // The pointers follow the order of the expected parts, so one loop checks all nine fields.
        const std::string* parts[] = {&t.POST_INDEX, &t.ADDRESS_1, &t.ADDRESS_2,
                                      &t.ADDRESS_3,  &t.ADDRESS_4, &t.ADDRESS_5,
                                      &t.HOUSE,      &t.KORPUS,    &t.OFFICE};
        for (int i = 0; i < 9; ++i) EXPECT_EQ(*parts[i], c.parts[i]) << c.caddr << " part " << i;
        EXPECT_EQ(t.CADDR, c.caddr);
    }
    // Spaces only change nothing; parts given in the file are kept.
    RQTarvikDocument doc;
    ASSERT_EQ(LoadText(doc, Report("CADDR=\"   \"")), 0);
    EXPECT_EQ(doc.GetForm4Struct()->TitleList.OFFICE, "");
    // With HOUSE given as its own attribute, no part is filled from the address: HOUSE keeps 9,
    // and OFFICE, which this eight-part address would set to 8, stays empty.
    ASSERT_EQ(LoadText(doc, Report("CADDR=\"1, 2, 3, 4, 5, 6, 7, 8\" HOUSE=\"9\"")), 0);
    EXPECT_EQ(doc.GetForm4Struct()->TitleList.HOUSE, "9");
    EXPECT_EQ(doc.GetForm4Struct()->TitleList.OFFICE, "");
}

// Each bad file gives its code and a reason that contains the full path and a phrase describing
// the failure. GetFileName still returns the file's name.
TEST(XmlReader, BadFilesGetACodeAndAReasonNamingTheFile) {
    TempDir dir;
    const std::string good = Report("REG_NUM=\"1\"");
    // Writes the head and then extends the file to the given size with truncate. The zero bytes
    // added are not written out, so files of hundreds of megabytes or 3 GiB cost little disk.
    auto sparse = [&](const std::string& name, const std::string& head, off_t size) {
        const std::string path = dir / name;
        WriteFile(path, head);
        EXPECT_EQ(::truncate(path.c_str(), size), 0);
        return path;
    };
    fs::create_directory(dir / "folder");
    // Entities b to k each hold ten references to the one before, so &k; expands 10^10 copies of
    // a's ten characters, 10^11 characters in all.
    std::string bomb = "<?xml version=\"1.0\"?><!DOCTYPE F4REPORT [<!ENTITY a \"aaaaaaaaaa\">";
    for (char e = 'b'; e <= 'k'; ++e) {
        bomb += std::string("<!ENTITY ") + e + " \"";
        for (int i = 0; i < 10; ++i) bomb += std::string("&") + static_cast<char>(e - 1) + ";";
        bomb += "\">";
    }
    bomb += "]><F4REPORT><TITLE NAME=\"&k;\"/><F4INFO/></F4REPORT>";
    std::string contentBomb = bomb;
    // 19 is the length of the TITLE tag with NAME="&k;"; this variant puts &k; in element content
    // instead.
    contentBomb.replace(contentBomb.find("<TITLE NAME=\"&k;\"/>"), 19, "<TITLE>&k;</TITLE>");

    const struct {
        const char* what;
        std::string path;
        std::string content;  // written when not empty
        int code;
        const char* reasonPart;
    } cases[] = {
        {"missing file", dir / "none.xml", "", TarvikSystemStatus(ENOENT), "не удалось открыть"},
        {"folder", dir / "folder", "", TarvikSystemStatus(EISDIR), "папка"},
        {"empty file", dir / "empty.xml", "", 1627, "пуст"},
        {"blank file", dir / "blank.xml", " \r\n", 1627, "пуст"},
        {"not XML", dir / "text.xml", "Отчет за квартал", 1627, "не является XML"},
        {"not well-formed", dir / "broken.xml", kDeclaration + "\n<F4REPORT>\n<TITLE>\n</F4REPORT>",
         1627, "строка 4"},
        {"truncated", dir / "cut.xml", good.substr(0, good.size() / 2), 1627, "строка"},
        {"a fault on every character", dir / "faults.xml",
         kDeclaration + "<F4REPORT><!--" + std::string(20 << 20, '-') + "x-->", 223,
         "комментарий в строке 1 длиннее 1 МБ"},
        {"entity bomb in an attribute", dir / "bomb.xml", bomb, 1627, "XML"},
        {"entity bomb in content", dir / "bomb2.xml", contentBomb, 1627, "XML"},
        {"zero bytes", sparse("zeros.xml", "", 1000), "", 1627, "XML"},
        {"several hundred megabytes", sparse("big.xml", kDeclaration + "<F4REPORT>", 256 << 20), "",
         1627, "строка"},
        {"larger than a text can be", sparse("huge.xml", "", 3LL << 30), "", 223, "велик"},
    };
    for (const auto& c : cases) {
        // The empty-file case has no content but must exist, so it is written anyway; the missing
        // file and the folder are not.
        if (!c.content.empty() || std::string(c.what) == "empty file") WriteFile(c.path, c.content);
        RQTarvikDocument doc;
        FillFullReport(*doc.GetForm4Struct());
        const int code = doc.LoadXML(RQTarvikDocument::XML_EXCHANGE, c.path.c_str());
        EXPECT_EQ(code, c.code) << c.what;
        ASSERT_NE(doc.GetValidateError(), nullptr) << c.what;
        const std::string reason = doc.GetValidateError();
        EXPECT_NE(reason.find(c.path), std::string::npos) << c.what << ": " << reason;
        EXPECT_NE(reason.find(c.reasonPart), std::string::npos) << c.what << ": " << reason;
        EXPECT_STREQ(doc.GetFileName(), fs::path(c.path).filename().c_str()) << c.what;
        // A file that could not be read leaves the record as it was; a text
        // that could not be parsed leaves it empty (markup too long is found
        // while it is parsed).
        const bool read = c.code == 1627 || reason.find("длиннее 1 МБ") != std::string::npos;
        EXPECT_EQ(doc.GetForm4Struct()->TitleList.REG_NUM, read ? "" : "7712345678") << c.what;
    }
    // The root user is not bound by file permissions, so the EACCES case runs only for other
    // users.
    if (::geteuid() != 0) {
        const std::string locked = dir / "locked.xml";
        WriteFile(locked, good);
        ::chmod(locked.c_str(), 0);
        RQTarvikDocument doc;
        EXPECT_EQ(doc.LoadXML(RQTarvikDocument::XML_EXCHANGE, locked.c_str()),
                  TarvikSystemStatus(EACCES));
        EXPECT_NE(doc.GetValidateError(), nullptr);
    }
}

// External entities, whether from a SYSTEM DTD, a file, a network address or a parameter entity,
// are never fetched.
TEST(XmlReader, ExternalEntitiesAreNeverResolved) {
    TempDir dir;
    WriteFile(dir / "secret.txt", "SECRET");
    WriteFile(dir / "secret.dtd", "<!ENTITY leak \"SECRET\">");
    const std::string doctype = "<!DOCTYPE F4REPORT SYSTEM \"" + (dir / "secret.dtd") +
                                "\" [<!ENTITY x SYSTEM \"file://" + (dir / "secret.txt") +
                                "\"><!ENTITY net SYSTEM \"http://127.0.0.1:9/x\">"
                                "<!ENTITY % p SYSTEM \"" +
                                (dir / "secret.dtd") + "\"> %p;]>";
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + doctype;
    // In content: not loaded, the document still loads.
    {
        RQTarvikDocument doc;
        ASSERT_EQ(LoadText(doc, head + "<F4REPORT><TITLE NAME=\"a&leak;\">&x;&net;</TITLE>"
                                       "<F4INFO/></F4REPORT>"),
                  0)
            << doc.GetValidateError();
        // The external references add nothing to NAME, so it keeps only its leading "a", and the
        // load succeeds.
        EXPECT_EQ(doc.GetForm4Struct()->TitleList.NAME, "a");
    }
    // In an attribute value an external entity is an error of the text.
    {
        RQTarvikDocument doc;
        // The reason must not carry the contents of the external file.
        EXPECT_EQ(LoadText(doc, head + "<F4REPORT><TITLE NAME=\"&x;\"/><F4INFO/></F4REPORT>"),
                  1627);
        ASSERT_NE(doc.GetValidateError(), nullptr);
        EXPECT_EQ(std::string(doc.GetValidateError()).find("SECRET"), std::string::npos);
        EXPECT_EQ(doc.GetForm4Struct()->TitleList.NAME, "");
    }
    // Internal entities are expanded.
    {
        RQTarvikDocument doc;
        // Without a declaration the text is read as windows-1251: the nested Cyrillic entity
        // values come back as UTF-8 in NAME, and &amp; becomes a plain ampersand.
        ASSERT_EQ(LoadText(doc, ToCp1251("<!DOCTYPE F4REPORT [<!ENTITY n \"Ромашка\"><!ENTITY m "
                                         "\"ООО &n;\">]><F4REPORT><TITLE NAME=\"&m; &amp; К\"/>"
                                         "<F4INFO/></F4REPORT>")),
                  0)
            << doc.GetValidateError();
        EXPECT_EQ(doc.GetForm4Struct()->TitleList.NAME, "ООО Ромашка & К");
    }
}

TEST(XmlReader, TextLoadRunsToTheTerminatingZero) {
    const std::string text = Report("REG_NUM=\"5\"");
    RQTarvikDocument doc;
    // The last argument of 3 does not shorten the text: the whole string up to its terminating
    // zero is parsed, and no file name is set.
    EXPECT_EQ(doc.LoadXML(RQTarvikDocument::XML_EXCHANGE, text.c_str(), 3), 0);
    EXPECT_EQ(doc.GetForm4Struct()->TitleList.REG_NUM, "5");
    EXPECT_EQ(doc.GetFileName(), nullptr);
    // A null text fails with 1627, and the reason speaks of the report text rather than of a file.
    EXPECT_EQ(doc.LoadXML(RQTarvikDocument::XML_EXCHANGE, nullptr, 0), 1627);
    ASSERT_NE(doc.GetValidateError(), nullptr);
    EXPECT_NE(std::string(doc.GetValidateError()).find("Текст отчета"), std::string::npos);
}

TEST(XmlReader, AmountsReadAsTheNearestDouble) {
    // Every sum must read exactly as strtod reads it in the C locale.
    std::string body = "<F4INFO>";
    std::vector<std::string> sums;
    unsigned seed = 12345;
    // A fixed-seed linear congruential generator, so the same 400 sums are produced on every run.
    auto next = [&] { return seed = seed * 1103515245u + 12345u; };
    for (int i = 0; i < 400; ++i) {
        // About one sum in five is negative; each has up to 8 integer digits and 0 to 7 decimals.
        std::string sum = (next() % 5 == 0 ? "-" : "") + std::to_string(next() % 100000000);
        const int decimals = static_cast<int>(next() % 8);
        if (decimals > 0) {
            sum += '.';
            for (int d = 0; d < decimals; ++d) sum += static_cast<char>('0' + next() % 10);
        }
        // Every 50th case is swapped for a value with more digits than a double keeps, and the
        // case after it for an exponent form: 8 of each among the 400, so the reader cannot round
        // differently from strtod.
        if (i % 50 == 0) sum = "123456789012345678.25";  // beyond 15 digits
        if (i % 50 == 1) sum = "0.1e3";
        sums.push_back(sum);
        body += "<PAYM_ORDER SUM=\"" + sum + "\"/>";
    }
    body += "</F4INFO>";
    RQTarvikDocument doc;
    ASSERT_EQ(LoadText(doc, Report("", body)), 0);
    ASSERT_EQ(doc.GetForm4Struct()->Chapter2.PayOrderCount, static_cast<int>(sums.size()));
    for (std::size_t i = 0; i < sums.size(); ++i)
        EXPECT_EQ(doc.GetForm4Struct()->Chapter2.PayOrders[i].SUM,
                  std::strtod(sums[i].c_str(), nullptr))
            << sums[i];
}

// A report of 2000 SKE rows, more than 256 KiB once saved, must load the same in three forms. The
// forms are the saved file, a copy with a 100000-character comment after the declaration that
// pushes the root far in, and one with 100000 newlines and no declaration.
TEST(XmlReader, LargeFilesAreStreamedFromDisk) {
    TempDir dir;
    RQTarvikDocument source;
    RQForm4& form = *source.GetForm4Struct();
    FillFullReport(form);
    form.SKECount = 2000;
    ASSERT_EQ(form.AllocTableSKE(), 1);
    for (int i = 0; i < form.SKECount; ++i) {
        form.SKERows[i].OKVED = "Ж" + std::to_string(i);
        form.SKERows[i].FOT = i + 0.25;
    }
    const std::string saved = dir / "big.xml";
    ASSERT_EQ(source.SaveXML(RQTarvikDocument::XML_EXCHANGE, saved.c_str()), 0);
    ASSERT_GT(fs::file_size(saved), 256u * 1024);

    // The same text after a long comment (the root beyond the first block)
    // and after many blank lines.
    const std::string text = ReadFile(saved);
    // Adding 2 skips the "?>" itself.
    const auto afterDeclaration = text.find("?>") + 2;
    const std::string commented = dir / "commented.xml";
    WriteFile(commented, text.substr(0, afterDeclaration) + "<!--" + std::string(100000, 'x') +
                             " -->" + text.substr(afterDeclaration));
    const std::string blank = dir / "blank.xml";
    WriteFile(blank, std::string(100000, '\n') + text.substr(afterDeclaration));

    for (const std::string& path : {saved, commented, blank}) {
        RQTarvikDocument loaded;
        ASSERT_EQ(loaded.LoadXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0)
            << path << ": " << loaded.GetValidateError();
        ExpectSameExchangeFields(form, *loaded.GetForm4Struct());
    }
    // A file cut in the middle of a row.
    const std::string cut = dir / "cut.xml";
    // Dropping the last 5000 bytes cuts inside the SKE rows, so the load fails with 1627 and no
    // rows are kept.
    WriteFile(cut, text.substr(0, text.size() - 5000));
    RQTarvikDocument loaded;
    EXPECT_EQ(loaded.LoadXML(RQTarvikDocument::XML_EXCHANGE, cut.c_str()), 1627);
    EXPECT_EQ(loaded.GetForm4Struct()->SKECount, 0);
    ASSERT_NE(loaded.GetValidateError(), nullptr);
}

TEST(XmlReader, ElementWithMoreAttributesThanAnyReportElementIsRefusedFirst) {
    auto attributes = [](int count) {
        std::string text;
        // Builds count attributes named a0, a1 and so on, each set to "1".
        for (int i = 0; i < count; ++i) text += " a" + std::to_string(i) + "=\"1\"";
        return text;
    };
    // As many as can be, and '=' that are not attributes, load.
    const std::string manyEquals(5000, '=');
    RQTarvikDocument doc;
    // With NAME, TITLE gets 991 attributes, under the 1000 named in the refusal below. The 5000
    // '=' signs inside a value and inside a comment are not counted as attributes.
    EXPECT_EQ(LoadText(doc, Report("NAME=\"" + manyEquals + "\"" + attributes(990),
                                   "<!--" + manyEquals + "--><F4INFO/>")),
              0)
        << doc.GetValidateError();
    EXPECT_EQ(doc.GetForm4Struct()->TitleList.NAME, manyEquals);

    // 50 000 on one element: refused before the parser compares them.
    TempDir dir;
    const std::string path = dir / "many.xml";
    WriteFile(path, Report("NAME=\"x\"", "\n<F4INFO" + attributes(50000) + "/>"));
    EXPECT_EQ(doc.LoadXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 1627);
    ASSERT_NE(doc.GetValidateError(), nullptr);
    EXPECT_NE(std::string(doc.GetValidateError())
                  .find("не является отчетом: у элемента в строке 2 больше 1000 атрибутов"),
              std::string::npos)
        << doc.GetValidateError();
}

// Byte 0x98 is still read, and a file that declares UTF-8 but holds windows-1251 bytes is read as
// windows-1251. Each case is loaded from a file and from text, and both must give the same name.
TEST(XmlReader, EveryWindows1251ByteAndMisdeclaredUtf8AreRead) {
    const std::string name = ToCp1251("Ромашка ") + "\x98" + ToCp1251(" ё");
    const std::string expected = "Ромашка \xC2\x98 ё";  // 0x98 is U+0098
    const std::string body = "<F4REPORT><TITLE NAME=\"" + name + "\"/><F4INFO/></F4REPORT>";
    // Far into a file, after the part read before streaming.
    const std::string late = "<F4REPORT>" + std::string(100000, ' ') + "<TITLE NAME=\"" + name +
                             "\"/><F4INFO/></F4REPORT>";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"windows-1251 declared", kDeclaration + body},
        {"cp1251 declared", "<?xml version=\"1.0\" encoding=\"cp1251\"?>" + body},
        {"no declaration", body},
        {"UTF-8 declared, windows-1251 written", kUtf8Declaration + body},
        {"UTF-8 declared, windows-1251 written far in", kUtf8Declaration + late},
        {"windows-1251 far in", kDeclaration + late},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir / "r.xml";
        WriteFile(path, c.text);
        RQTarvikDocument doc;
        ASSERT_EQ(doc.LoadXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0)
            << c.what << ": " << doc.GetValidateError();
        EXPECT_EQ(doc.GetForm4Struct()->TitleList.NAME, expected) << c.what;
        RQTarvikDocument fromText;
        ASSERT_EQ(LoadText(fromText, c.text), 0) << c.what << ": " << fromText.GetValidateError();
        EXPECT_EQ(fromText.GetForm4Struct()->TitleList.NAME, expected) << c.what;
    }
}

// Descriptor 2 is saved and pointed at a file while broken texts are loaded, then restored; the
// capture must stay empty, so parser diagnostics go into reasons and not to standard error.
TEST(XmlReader, LoadPrintsNothingOnStandardError) {
    TempDir dir;
    const std::string captured = dir / "stderr";
    const int saved = ::dup(2);
    const int file = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, 2);
    ::close(file);
    // Each text is broken in a different way and is loaded twice, once as text and once from a
    // file.
    const std::string bad[] = {
        kDeclaration + "<F4REPORT><TITLE NAME=\"x\"></F4REPORT>",
        "<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?><F4REPORT><TITLE NAME=\"\x1b$B\xff\"/>",
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?><F4REPORT/>",
        kUtf8Declaration + "<F4REPORT><TITLE NAME=\"\xff\xfe\"/><F4INFO/>\x01</F4REPORT>",
        "\xFF\xFE<\0F\0" + std::string("\xD8\0", 2),
        kDeclaration + "<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><F4REPORT>&e;",
    };
    for (const std::string& text : bad) {
        RQTarvikDocument doc;
        LoadText(doc, text);
        const std::string path = dir / "bad.xml";
        WriteFile(path, text);
        doc.LoadXML(RQTarvikDocument::XML_EXCHANGE, path.c_str());
    }
    // Flushing before the restore makes any buffered output land in the capture, where it would be
    // seen.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    EXPECT_EQ(ReadFile(captured), "");
}

// Each parser error returns 1627 with a reason that opens with the fixed Russian sentence and
// "строка ", then explains the fault in Russian.
TEST(XmlReader, ParserErrorsAreExplainedInRussianWithLineAndColumn) {
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"unclosed", "<F4REPORT><TITLE NAME=\"x\">\n<F4INFO/></F4REPORT>",
         "строка 2, столбец 21: элемент «TITLE» закрыт чужим закрывающим тегом «F4REPORT»"},
        {"cut short", "<F4REPORT><TITLE NAME=\"x\"/>\n<F4INFO>",
         "документ кончается не там, где должен"},
        {"mismatched", "<F4REPORT><TITLE></F4INFO></F4REPORT>",
         "элемент «TITLE» закрыт чужим закрывающим тегом «F4INFO»"},
        {"unquoted value", "<F4REPORT><TITLE NAME=x/></F4REPORT>",
         "значение атрибута должно стоять в кавычках"},
        {"repeated attribute", "<F4REPORT><TITLE NAME=\"a\" NAME=\"b\"/></F4REPORT>",
         "атрибут «NAME» указан дважды"},
        {"invalid character", "<F4REPORT><TITLE NAME=\"\x01\"/></F4REPORT>", "недопустимый символ"},
        {"extra content", "<F4REPORT/><F4REPORT/>", "после корневого элемента есть лишний текст"},
        {"bad encoding",
         "<?xml version=\"1.0\" encoding=\"ISO-2022-JP\"?><F4REPORT><TITLE "
         "NAME=\"\x1b$B\xff\"/><F4INFO/></F4REPORT>",
         "байты текста не соответствуют его кодировке"},
    };
    for (const auto& c : cases) {
        RQTarvikDocument doc;
        EXPECT_EQ(LoadText(doc, c.text), 1627) << c.what;
        ASSERT_NE(doc.GetValidateError(), nullptr) << c.what;
        const std::string reason = doc.GetValidateError();
        const auto russian = reason.find(c.reason);
        EXPECT_NE(russian, std::string::npos) << c.what << ": " << reason;
        // rfind with position 0 can match only at the start, so this checks the prefix.
        EXPECT_EQ(reason.rfind("Текст отчета не является правильным XML-документом: строка ", 0),
                  0u)
            << reason;
        // libxml2's own words, if any, only after the Russian sentence.
        const auto english = reason.find(" (libxml2: ");
        // npos is the largest size_t, so a reason with no libxml2 part passes as well.
        EXPECT_GT(english, russian) << reason;
    }
}

// A well-formed document with another root is refused with 1627. No field is filled, and the
// reason names the root that was found.
TEST(XmlReader, DocumentWhoseRootIsNotF4ReportIsNotAReport) {
    RQTarvikDocument doc;
    EXPECT_EQ(
        LoadText(doc, kUtf8Declaration +
                          "<INVOICE><TITLE NAME=\"x\" REG_NUM=\"1\"/><F4INFO NC=\"5\"/></INVOICE>"),
        1627);
    EXPECT_EQ(doc.GetForm4Struct()->TitleList.NAME, "");
    EXPECT_EQ(doc.GetForm4Struct()->Chapter2.Table6.NC, 0.0);
    ASSERT_NE(doc.GetValidateError(), nullptr);
    EXPECT_STREQ(doc.GetValidateError(),
                 "Текст отчета не является отчетом по форме 4-ФСС: его корневой элемент — "
                 "«INVOICE», а не F4REPORT.");
}

// The КПП: the file holds it as a number, without the leading zero; what
// the number cannot hold (letters in places 5 and 6, not nine characters)
// is kept as the file has it, shown so, told of and written back so.
TEST(XmlReader, KppAsTheFileHoldsIt) {
    // Each case gives the attribute, the number kept in KPP, the KPP_TEXT kept when the number
    // cannot hold the value, what ShownKpp gives, and what the exchange dialect writes; nullptr
    // means no KPP attribute is written. "010501001" loses its leading zero in the number, and
    // eight digits get it back when shown.
    struct Case {
        const char* attribute;
        int kpp;
        const char* text;   // KPP_TEXT
        const char* shown;  // ShownKpp
        const char* written;
    } cases[] = {
        {"10501001", 10501001, "", "010501001", "10501001"},
        {"010501001", 10501001, "", "010501001", "10501001"},
        {"770101001", 770101001, "", "770101001", "770101001"},
        {"7701AB001", 0, "7701AB001", "7701AB001", "7701AB001"},
        {"7701010011", 0, "7701010011", "7701010011", "7701010011"},
        {"1234", 0, "1234", "1234", "1234"},
        {"", 0, "", "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        RQTarvikDocument doc;
        ASSERT_EQ(LoadText(doc, Report("INN=\"0105012349\" KPP=\"" + std::string(c.attribute) +
                                       "\" QUART_NUM=\"03\" YEAR_NUM=\"2017\"")),
                  0);
        const RQForm4TitleList& title = doc.GetForm4Struct()->TitleList;
        EXPECT_EQ(title.KPP, c.kpp);
        EXPECT_EQ(title.KPP_TEXT, c.text);
        EXPECT_EQ(ShownKpp(title), c.shown);
        // Never another КПП than the one shown: the file's number, or the
        // text as it stands; the print form gets the nine characters.
        const std::string exchange = FromCp1251(Xml(doc, RQTarvikDocument::XML_EXCHANGE));
        // Both dialects are written in windows-1251 and converted back to UTF-8 before they are
        // searched.
        const std::string extended = FromCp1251(Xml(doc, RQTarvikDocument::XML_EXTENDED));
        if (c.written) {
            EXPECT_NE(exchange.find(" KPP=\"" + std::string(c.written) + "\""), std::string::npos);
            EXPECT_NE(extended.find(" KPP=\"" + std::string(c.shown) + "\""), std::string::npos);
        } else {
            EXPECT_EQ(exchange.find(" KPP=\""), std::string::npos);
        }
        // A КПП the number cannot hold is an error of the control, by name;
        // the others get no word.
        bool ok = true;
        doc.CheckTitleList(ok);
        int kppFindings = 0;
        bool named = false;
        for (int i = 0; i < doc.GetErrorCells()->Size(); ++i) {
            const RQErrorCellDescription& f = *doc.GetErrorCells()->Get(i);
            if (f.CellId != "KPP") continue;
            ++kppFindings;
            named |= f.RecordType == RQErrorCellDescription::RECORD_ERROR &&
                     f.Message.find(std::string("«") + c.attribute + "»") != std::string::npos;
        }
        // (No КПП at all is the rule of an organisation's missing КПП.)
        EXPECT_EQ(kppFindings, *c.text != '\0' || *c.attribute == '\0' ? 1 : 0);
        // The finding is a RECORD_ERROR naming the attribute in «» only when the text is kept.
        EXPECT_EQ(named, *c.text != '\0');
    }
}

// A whole-number field whose text holds a fraction or other characters:
// the number taken from it is told, by cell, with the text of the file,
// until the user types the field anew.
TEST(XmlReader, WholeNumbersThatTheFileCannotGiveAreTold) {
    // Whole-number fields whose text is not a plain integer are recorded in ReadFaults in document
    // order. Each fault holds the element, attribute, row, the file's text and the value taken. "
    // 2 ", "-3" and RATE_MIS "0.2" record nothing.
    RQTarvikDocument doc;
    ASSERT_EQ(LoadText(doc, Report("NumCorr=\" 2 \" T1R1C2=\"12a\"",
                                   "<F4INFO RATE_MIS=\"0.2\" RATE_INC=\"639.85\" RATE_DEC=\"0.4\" "
                                   "T6R3C1=\"-3\"/>"
                                   "<F4DOGOV WRK_P=\"3\"/><F4DOGOV WRK_P=\"2.5\"/>"
                                   "<F4DECODE OKVED=\"01.11\" ID_RISC=\"1e1\"/>")),
              0);
    RQForm4& form = *doc.GetForm4Struct();
    // The fraction is dropped, not rounded: 639.85 gives 639 and 0.4 gives 0.
    EXPECT_EQ(form.Chapter2.Table6.RATE_INC, 639);
    EXPECT_EQ(form.Chapter2.Table6.RATE_DEC, 0);
    // Row is 0 for TITLE and F4INFO, and for repeated elements it counts from 1: the second
    // F4DOGOV is row 2, the only F4DECODE row 1. "1e1" gives 1, not 10.
    const std::vector<std::tuple<std::string, std::string, int, std::string, int>> expected = {
        {"TITLE", "T1R1C2", 0, "12a", 12},    {"F4INFO", "RATE_INC", 0, "639.85", 639},
        {"F4INFO", "RATE_DEC", 0, "0.4", 0},  {"F4DOGOV", "WRK_P", 2, "2.5", 2},
        {"F4DECODE", "ID_RISC", 1, "1e1", 1},
    };
    ASSERT_EQ(form.ReadFaults.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const RQReadFault& f = form.ReadFaults[i];
        EXPECT_EQ(std::tie(f.Element, f.Attribute, f.Row, f.Text, f.Value), expected[i]) << i;
    }

    bool ok = true;
    // Each fault becomes a RECORD_ERROR cell, and ok is cleared.
    doc.CheckReadFaults(ok);
    EXPECT_FALSE(ok);
    const RQForm4ErrorCells& found = *doc.GetErrorCells();
    ASSERT_EQ(found.Size(), 5);
    auto message = [](const std::string& label, const std::string& text, int value) {
        return "Поле «" + label + "» записано в файле как «" + text +
               "», а в нем может быть только целое число: в расчетах взято " +
               std::to_string(value) + ". Введите значение заново";
    };
    const struct {
        RQErrorCellDescription::FORM4_TABLE_ID table;
        int row, column;
        const char* cell;
        std::string message;
    } findings[] = {
        {RQErrorCellDescription::ID_TITLE, 0, 0, "T1R1C2",
         message("Численность работников", "12a", 12)},
        {RQErrorCellDescription::ID_TABLE6, 7, 3, "RATE_INC",
         message("Размер надбавки к страховому тарифу (%)", "639.85", 639)},
        {RQErrorCellDescription::ID_TABLE6, 6, 3, "RATE_DEC",
         message("Размер скидки к страховому тарифу (%)", "0.4", 0)},
        {RQErrorCellDescription::ID_TABLE6_1, 2, 5, "WRK_P_2",
         message("Численность временно направленных работников", "2.5", 2)},
        {RQErrorCellDescription::ID_TABLE_SKE, 1, 2, "ID_RISC_1",
         message("Класс профессионального риска", "1e1", 1)},
    };
    for (int i = 0; i < found.Size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(found.Get(i)->TableId, findings[i].table);
        EXPECT_EQ(found.Get(i)->RecordType, RQErrorCellDescription::RECORD_ERROR);
        EXPECT_EQ(found.Get(i)->Row, findings[i].row);
        EXPECT_EQ(found.Get(i)->Column, findings[i].column);
        EXPECT_EQ(found.Get(i)->CellId, findings[i].cell);
        EXPECT_EQ(found.Get(i)->Message, findings[i].message);
    }

    // Typed anew, even to the same figure's neighbour, the value is the
    // user's; the rest are still told. A copy keeps them.
    form.Chapter2.Table6.RATE_INC = 640;
    form.Chapter2.Table6_1Rows[1].WRK_P = 3;
    RQTarvikDocument copy(doc);
    // The copy's cells are cleared so that only what CheckReadFaults adds is counted.
    copy.GetErrorCells()->Clear();
    ok = true;
    copy.CheckReadFaults(ok);
    EXPECT_FALSE(ok);
    // What is left is T1R1C2, RATE_DEC and ID_RISC, in that order, so RATE_DEC comes second.
    ASSERT_EQ(copy.GetErrorCells()->Size(), 3);
    EXPECT_EQ(copy.GetErrorCells()->Get(1)->CellId, "RATE_DEC");

    // A report read anew from its own file has nothing to tell.
    RQTarvikDocument reread;
    // Once saved from the copy, every whole-number field holds a plain integer, so reading it back
    // records no fault.
    ASSERT_EQ(LoadText(reread, FromCp1251(Xml(copy, RQTarvikDocument::XML_EXCHANGE))), 0);
    EXPECT_TRUE(reread.GetForm4Struct()->ReadFaults.empty());
}
