// Helpers of the XML tests: files, windows-1251 text, the environment and
// the comparison of two records; the temporary folder, the dates and the
// report with every field filled come from the shared test support.
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FilledReport.h"
#include "LocalDate.h"
#include "TarvikDocument.h"
#include "TempDir.h"

namespace xmltest {

namespace fs = std::filesystem;

using tarvik::testsupport::TempDir;

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Converts between UTF-8 and another encoding with the C library.
inline std::string Convert(const std::string& text, const char* to, const char* from) {
    // An encoding pair that iconv does not know yields an empty string, the same result as an
    // empty input.
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    // Four output bytes per input byte covers the widest UTF-8 sequence, so one iconv call never
    // runs out of room; the 16 extra bytes keep the buffer non-empty for an empty input.
    std::string out(text.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(text.data());
    size_t inLeft = text.size();
    char* o = out.data();
    size_t outLeft = out.size();
    // Everything is converted in one call, so any failure returns an empty string with no partial
    // text: an invalid sequence, or a character the target code page lacks.
    const size_t rc = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1)) return {};
    // Keeps only the bytes written; e.g. "Жa" is 3 UTF-8 bytes, the buffer is 28, iconv leaves
    // outLeft at 26 and the result is 2 windows-1251 bytes.
    out.resize(out.size() - outLeft);
    return out;
}

// Builds expected writer output; an empty result means a character outside windows-1251 or an
// unavailable converter, so callers check for it.
inline std::string ToCp1251(const std::string& utf8) {
    return Convert(utf8, "WINDOWS-1251", "UTF-8");
}
// Turns writer output into UTF-8 so that assertions can use UTF-8 literals.
inline std::string FromCp1251(const std::string& cp) {
    return Convert(cp, "UTF-8", "WINDOWS-1251");
}

using tarvik::testsupport::Date;

// Sets TMPDIR for the life of the object.
class TmpDirEnv {
public:
    explicit TmpDirEnv(const std::string& value) {
        // had_ tells an unset variable from one set to an empty value, so the destructor restores
        // exactly what was there.
        if (const char* old = std::getenv("TMPDIR")) previous_ = old, had_ = true;
        ::setenv("TMPDIR", value.c_str(), 1);
    }
    // Copying is disabled so that only one object restores the variable.
    TmpDirEnv(const TmpDirEnv&) = delete;
    TmpDirEnv& operator=(const TmpDirEnv&) = delete;
    // Puts back the earlier value, or removes the variable if it had none.
    ~TmpDirEnv() {
        if (had_)
            ::setenv("TMPDIR", previous_.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

private:
    std::string previous_;
    bool had_ = false;
};

// GetXML as a string.
inline std::string Xml(RQTarvikDocument& doc, RQTarvikDocument::XML_TYPE type,
                       int* status = nullptr) {
    // length starts at -1 so that a call that succeeds without setting it would be visible.
    char* text = nullptr;
    int length = -1;
    const int rc = doc.GetXML(type, text, length);
    // The status is passed back even on failure, so a test can check the refusal code while
    // getting an empty string.
    if (status) *status = rc;
    // On a non-zero status nothing is copied or freed.
    if (rc != 0) return {};
    // Built from the returned length, not up to a terminator, so the text is taken byte for byte.
    std::string result(text, static_cast<std::size_t>(length));
    // The buffer comes from the library and goes back through its own delete function, never
    // through delete[] here.
    Form4Document_Delete(text);
    return result;
}

inline int LoadText(RQTarvikDocument& doc, const std::string& text) {
    // Always parses with the exchange dialect; the length passed excludes the terminating zero.
    return doc.LoadXML(RQTarvikDocument::XML_EXCHANGE, text.c_str(), static_cast<int>(text.size()));
}

// Limits the size of files the process may write while it lives; a write
// beyond fails with EFBIG instead of killing the process.
class FileSizeLimit {
public:
    // The steps run in this order so that SIGXFSZ is already ignored when the lower limit takes
    // effect.
    explicit FileSizeLimit(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limit = previous_;
        // Only the soft limit is lowered and the hard limit stays, so the destructor can raise it
        // back without privileges.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // Restores the limit before the handler, the reverse of the constructor, so the process is
    // never limited while SIGXFSZ has its previous action.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }

private:
    // The limits in force before construction, put back by the destructor.
    rlimit previous_{};
    // The SIGXFSZ handler replaced in the constructor.
    void (*previousHandler_)(int) = nullptr;
};

using tarvik::testsupport::FillFullReport;

// e is the expected record and a is the one read back; each field is compared on its own and most
// failures print the field's name, so a bad round trip points at one attribute. Fields not listed
// here, such as CFO, are not compared at all.
inline void ExpectSameExchangeFields(const RQForm4& e, const RQForm4& a) {
    const RQForm4TitleList& et = e.TitleList;
    const RQForm4TitleList& at = a.TitleList;
    EXPECT_EQ(et.REG_NUM, at.REG_NUM) << "REG_NUM";
    EXPECT_EQ(et.KPS_NUM, at.KPS_NUM) << "KPS_NUM";
    EXPECT_EQ(et.INN, at.INN) << "INN";
    EXPECT_EQ(et.OGRN, at.OGRN) << "OGRN";
    EXPECT_EQ(et.OKVED, at.OKVED) << "OKVED";
    EXPECT_EQ(et.NAME, at.NAME) << "NAME";
    EXPECT_EQ(et.CEO, at.CEO) << "CEO";
    EXPECT_EQ(et.PHONE, at.PHONE) << "PHONE";
    EXPECT_EQ(et.CADDR, at.CADDR) << "CADDR";
    EXPECT_EQ(et.EMAIL, at.EMAIL) << "EMAIL";
    EXPECT_EQ(et.UpolnDoc, at.UpolnDoc) << "UpolnDoc";
    EXPECT_EQ(et.KPP, at.KPP) << "KPP";
    EXPECT_EQ(et.QUART_NUM, at.QUART_NUM) << "QUART_NUM";
    EXPECT_EQ(et.YEAR_NUM, at.YEAR_NUM) << "YEAR_NUM";
    EXPECT_EQ(et.NumCorr, at.NumCorr) << "NumCorr";
    EXPECT_EQ(et.NumDot, at.NumDot) << "NumDot";
    EXPECT_EQ(et.T1R1C2, at.T1R1C2) << "T1R1C2";
    EXPECT_EQ(et.T1R4C2, at.T1R4C2) << "T1R4C2";
    EXPECT_EQ(et.T1R6C2, at.T1R6C2) << "T1R6C2";
    EXPECT_EQ(et.BO_IF, at.BO_IF) << "BO_IF";
    EXPECT_EQ(et.LIKV, at.LIKV) << "LIKV";
    EXPECT_EQ(et.Upoln, at.Upoln) << "Upoln";
    EXPECT_EQ(et.CRE_DATE, at.CRE_DATE) << "CRE_DATE";
    const RQForm4Chapter2& ec = e.Chapter2;
    const RQForm4Chapter2& ac = a.Chapter2;
    // These two flags carry no label, so a failure shows only the expressions.
    EXPECT_EQ(ec.IS_INV, ac.IS_INV);
    EXPECT_EQ(ec.IS_BUDJET, ac.IS_BUDJET);
    // Amounts use EXPECT_DOUBLE_EQ, which accepts a difference of up to four units in the last
    // place, so text written with two decimals must read back to the same double.
    EXPECT_DOUBLE_EQ(ec.Table6.NC, ac.Table6.NC) << "NC";
    EXPECT_DOUBLE_EQ(ec.Table6.NC1, ac.Table6.NC1) << "NC1";
    EXPECT_DOUBLE_EQ(ec.Table6.NC2, ac.Table6.NC2) << "NC2";
    EXPECT_DOUBLE_EQ(ec.Table6.NC3, ac.Table6.NC3) << "NC3";
    EXPECT_DOUBLE_EQ(ec.Table6.T1R3C2, ac.Table6.T1R3C2) << "T1R3C2";
    EXPECT_DOUBLE_EQ(ec.Table6.C1, ac.Table6.C1) << "C1";
    EXPECT_DOUBLE_EQ(ec.Table6.C2, ac.Table6.C2) << "C2";
    EXPECT_DOUBLE_EQ(ec.Table6.C3, ac.Table6.C3) << "C3";
    EXPECT_DOUBLE_EQ(ec.Table6.T1R5C2, ac.Table6.T1R5C2) << "T1R5C2";
    EXPECT_DOUBLE_EQ(ec.Table6.I1, ac.Table6.I1) << "I1";
    EXPECT_DOUBLE_EQ(ec.Table6.I2, ac.Table6.I2) << "I2";
    EXPECT_DOUBLE_EQ(ec.Table6.I3, ac.Table6.I3) << "I3";
    EXPECT_DOUBLE_EQ(ec.Table6.RATE_MIS, ac.Table6.RATE_MIS) << "RATE_MIS";
    // RATE_DEC, INC_DATE and RATE_INC are compared exactly.
    EXPECT_EQ(ec.Table6.RATE_DEC, ac.Table6.RATE_DEC) << "RATE_DEC";
    EXPECT_EQ(ec.Table6.INC_DATE, ac.Table6.INC_DATE) << "INC_DATE";
    EXPECT_EQ(ec.Table6.RATE_INC, ac.Table6.RATE_INC) << "RATE_INC";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R1C1, ac.Table7.T7R1C1) << "T7R1C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R3C1, ac.Table7.T7R3C1) << "T7R3C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R5C1, ac.Table7.T7R5C1) << "T7R5C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R6C1, ac.Table7.T7R6C1) << "T7R6C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R7C1, ac.Table7.T7R7C1) << "T7R7C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R9C1, ac.Table7.T7R9C1) << "T7R9C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R13C1, ac.Table7.T7R13C1) << "T7R13C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R11C1, ac.Table7.T7R11C1) << "T7R11C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R16C1, ac.Table7.T7R16C1) << "T7R16C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R17C61, ac.Table7.T7R17C61) << "T7R17C61";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R18C1, ac.Table7.T7R18C1) << "T7R18C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R39C1, ac.Table7.T7R39C1) << "T7R39C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R19C1, ac.Table7.T7R19C1) << "T7R19C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R40C1, ac.Table7.T7R40C1) << "T7R40C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R21C1, ac.Table7.T7R21C1) << "T7R21C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R23C1, ac.Table7.T7R23C1) << "T7R23C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R24C1, ac.Table7.T7R24C1) << "T7R24C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R25C1, ac.Table7.T7R25C1) << "T7R25C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R27C1, ac.Table7.T7R27C1) << "T7R27C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R29C1, ac.Table7.T7R29C1) << "T7R29C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R30C1, ac.Table7.T7R30C1) << "T7R30C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R31C1, ac.Table7.T7R31C1) << "T7R31C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R38C1, ac.Table7.T7R38C1) << "T7R38C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R34C1, ac.Table7.T7R34C1) << "T7R34C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R35C1, ac.Table7.T7R35C1) << "T7R35C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R41C1, ac.Table7.T7R41C1) << "T7R41C1";
    EXPECT_DOUBLE_EQ(ec.Table7.T7R42C1, ac.Table7.T7R42C1) << "T7R42C1";
    // In Table8 the C1 columns are compared exactly and the C2 columns as doubles.
    EXPECT_EQ(ec.Table8.T6R3C1, ac.Table8.T6R3C1) << "T6R3C1";
    EXPECT_EQ(ec.Table8.T6R13C1, ac.Table8.T6R13C1) << "T6R13C1";
    EXPECT_EQ(ec.Table8.T6R4C1, ac.Table8.T6R4C1) << "T6R4C1";
    EXPECT_EQ(ec.Table8.T6R8C1, ac.Table8.T6R8C1) << "T6R8C1";
    EXPECT_EQ(ec.Table8.T6R14C1, ac.Table8.T6R14C1) << "T6R14C1";
    EXPECT_EQ(ec.Table8.T6R9C1, ac.Table8.T6R9C1) << "T6R9C1";
    EXPECT_EQ(ec.Table8.T6R5C1, ac.Table8.T6R5C1) << "T6R5C1";
    EXPECT_EQ(ec.Table8.T6R6C1, ac.Table8.T6R6C1) << "T6R6C1";
    EXPECT_DOUBLE_EQ(ec.Table8.T6R3C2, ac.Table8.T6R3C2) << "T6R3C2";
    EXPECT_DOUBLE_EQ(ec.Table8.T6R13C2, ac.Table8.T6R13C2) << "T6R13C2";
    EXPECT_DOUBLE_EQ(ec.Table8.T6R4C2, ac.Table8.T6R4C2) << "T6R4C2";
    EXPECT_DOUBLE_EQ(ec.Table8.T6R8C2, ac.Table8.T6R8C2) << "T6R8C2";
    EXPECT_DOUBLE_EQ(ec.Table8.T6R14C2, ac.Table8.T6R14C2) << "T6R14C2";
    EXPECT_DOUBLE_EQ(ec.Table8.T6R9C2, ac.Table8.T6R9C2) << "T6R9C2";
    EXPECT_DOUBLE_EQ(ec.Table8.T6R5C2, ac.Table8.T6R5C2) << "T6R5C2";
    EXPECT_DOUBLE_EQ(ec.Table8.T6R6C2, ac.Table8.T6R6C2) << "T6R6C2";
    EXPECT_DOUBLE_EQ(ec.Table8.T6R10C2, ac.Table8.T6R10C2) << "T6R10C2";
    EXPECT_DOUBLE_EQ(ec.Table8.T6R11C2, ac.Table8.T6R11C2) << "T6R11C2";
    EXPECT_EQ(ec.Table9.M1, ac.Table9.M1) << "M1";
    EXPECT_EQ(ec.Table9.M2, ac.Table9.M2) << "M2";
    EXPECT_EQ(ec.Table9.M3, ac.Table9.M3) << "M3";
    EXPECT_EQ(ec.Table9.M5, ac.Table9.M5) << "M5";
    EXPECT_EQ(ec.Table10.ATT_C1, ac.Table10.ATT_C1) << "ATT_C1";
    EXPECT_EQ(ec.Table10.ATT_C2, ac.Table10.ATT_C2) << "ATT_C2";
    EXPECT_EQ(ec.Table10.ATT_CL3, ac.Table10.ATT_CL3) << "ATT_CL3";
    EXPECT_EQ(ec.Table10.ATT_CL4, ac.Table10.ATT_CL4) << "ATT_CL4";
    EXPECT_EQ(ec.Table10.MED_C1, ac.Table10.MED_C1) << "MED_C1";
    EXPECT_EQ(ec.Table10.MED_C2, ac.Table10.MED_C2) << "MED_C2";
    // ASSERT_EQ returns from this helper on a count mismatch, so the loop never indexes past the
    // shorter array; the caller's test continues.
    ASSERT_EQ(ec.PayOrderCount, ac.PayOrderCount);
    for (int i = 0; i < ec.PayOrderCount; ++i) {
        EXPECT_EQ(ec.PayOrders[i].NUM, ac.PayOrders[i].NUM);
        EXPECT_EQ(ec.PayOrders[i].DT, ac.PayOrders[i].DT);
        EXPECT_DOUBLE_EQ(ec.PayOrders[i].SUM, ac.PayOrders[i].SUM);
        // Line and SumCellId of rows read back must keep their defaults, so the reader must not
        // set them from the file.
        EXPECT_EQ(ac.PayOrders[i].Line, 0);
        EXPECT_EQ(ac.PayOrders[i].SumCellId, "");
    }
    ASSERT_EQ(ec.Table6_1Count, ac.Table6_1Count);
    for (int i = 0; i < ec.Table6_1Count; ++i) {
        const RQForm4Table6_1& x = ec.Table6_1Rows[i];
        const RQForm4Table6_1& y = ac.Table6_1Rows[i];
        EXPECT_EQ(x.REG_NUM_P, y.REG_NUM_P);
        EXPECT_EQ(x.INN_P, y.INN_P);
        EXPECT_EQ(x.OKVED_P, y.OKVED_P);
        EXPECT_EQ(x.WRK_P, y.WRK_P);
        // Pointers to members let one statement compare every double column of the row; the
        // message gives the row index.
        for (auto m : {&RQForm4Table6_1::FOT_P, &RQForm4Table6_1::FOTINV_P, &RQForm4Table6_1::C1,
                       &RQForm4Table6_1::C2, &RQForm4Table6_1::C3, &RQForm4Table6_1::I1,
                       &RQForm4Table6_1::I2, &RQForm4Table6_1::I3, &RQForm4Table6_1::RATE_MIS_P,
                       &RQForm4Table6_1::MIS_ALL_P})
            EXPECT_DOUBLE_EQ(x.*m, y.*m) << "row " << i;
    }
    // SKE rows belong to the form itself, not to Chapter2.
    ASSERT_EQ(e.SKECount, a.SKECount);
    for (int i = 0; i < e.SKECount; ++i) {
        const RQForm4TableSKE& x = e.SKERows[i];
        const RQForm4TableSKE& y = a.SKERows[i];
        EXPECT_EQ(x.OKVED, y.OKVED);
        EXPECT_EQ(x.ID_RISC, y.ID_RISC);
        EXPECT_EQ(x.RATE_DEC, y.RATE_DEC);
        EXPECT_EQ(x.RATE_INC, y.RATE_INC);
        // Same pattern for the SKE rows' double columns.
        for (auto m : {&RQForm4TableSKE::FOT, &RQForm4TableSKE::C1, &RQForm4TableSKE::C2,
                       &RQForm4TableSKE::C3, &RQForm4TableSKE::FOTINV, &RQForm4TableSKE::I1,
                       &RQForm4TableSKE::I2, &RQForm4TableSKE::I3, &RQForm4TableSKE::NC,
                       &RQForm4TableSKE::RECKON})
            EXPECT_DOUBLE_EQ(x.*m, y.*m) << "SKE row " << i;
        // One decimal place in the file.
        EXPECT_DOUBLE_EQ(x.RATE_MIS, y.RATE_MIS);
    }
}

}  // namespace xmltest
