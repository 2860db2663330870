// The attributes of the report XML and the record fields they carry: one
// table per element, used by the reader and the writer alike, so that the
// two directions cannot drift apart. The writer puts the attributes in the
// order of the dialect's schema, whatever the order here.
#pragma once

#include "TarvikDocument.h"
#include "XmlFields.h"

namespace tarvik::xml {

// When the writer writes an attribute: always (also when empty), only when
// not empty, never (left out although the schema declares it), or not at
// all: an attribute the writer does not fill, written empty when the
// dialect's schema declares it.
enum class WriteClass { Always, OmitEmpty, Never, NotFilled };
// How the writer writes its value.
enum class Format { Text, Text128, Int, Int2, Int3, Fixed1, Fixed2, Date };

// Each table row states its read flag with one of these two names. In the tables below, kRead is
// paired only with Always, OmitEmpty or NotFilled, and kNoRead only with Never or Always.
constexpr bool kRead = true;     // the reader stores the attribute
// A kNoRead row that has a locator still leaves its field untouched on reading, so the field keeps
// whatever the record already held. For a freshly built TitleRecord, that is 0 for each page
// number.
constexpr bool kNoRead = false;  // the reader passes it over

// One row of an element's attribute table, with R as the record type its locator reaches into. It
// is instantiated five times below: for TitleRecord, RQForm4Chapter2, RQForm4PayOrder,
// RQForm4Table6_1 and RQForm4TableSKE. The reader and the writer walk the same rows.
template <class R>
struct AttributeField {
    // The attribute name exactly as it appears in the XML, with its mixed case kept (NumCorr,
    // Upoln, PageTitle). Within each table a name appears once, but the same name recurs across
    // tables (OKVED, C1, I1, T1R4C2), so a name identifies a row only inside its own element's
    // table.
    const char* name;
    // Every null-locator row below is also kNoRead and WriteClass::Never. Those rows are TaxType,
    // TaxType2, TaxType3 and T1R2C2 in the title table, and OKVED, T1R4C2 and T1R6C2 in the
    // chapter table.
    Locator<R> at;  // null for an attribute without a field
    // Whether reading copies the attribute into the field. A row can be kNoRead and still have a
    // locator, as with the title's page numbers and the chapter's T7_SUMR10C3 and T7_SUMR13C3;
    // those values go only from the record to the file.
    bool read;
    // CFO and AUTHOR are the only NotFilled rows. The reader stores them, but the writer does not
    // write back what was read: it writes them empty, and only where the dialect's schema declares
    // them.
    WriteClass write;
    // Text128 is used only by CADDR, Int2 only by QUART_NUM, and Int3 only by the page-number
    // rows. Fixed1 is used for RATE_MIS in the chapter and SKE tables, while the RATE_MIS_P row of
    // the contract table uses Fixed2.
    Format format;
};

// The title with the page numbers of the print form, which the writer
// computes for the extended dialect.
struct TitleRecord : RQForm4TitleList {
    // The KPP attribute as text: the reader keeps what the file holds, the
    // writer puts the dialect's form of the КПП here.
    std::string KppAttribute;
    // These page numbers start at 0 and are never read from a file, since every one of their rows
    // is kNoRead. They are written Always in Int3, together with PageCount and DopPageCount. Those
    // two are not declared here, so they come from RQForm4TitleList.
    int PageTitle = 0, PageTable6 = 0, PageTable61 = 0, PageTable7 = 0, PageTable8 = 0,
        PageTable10 = 0;
};

// R is a plain macro defined for one table only and undefined straight after it. Any other use of
// the name R between a #define and its #undef would be replaced too, so code placed inside these
// regions must not use R for anything else.
#define R TitleRecord
// KPP reads into and writes from KppAttribute, a string declared in TitleRecord, rather than from
// any field of the base record. The identity, period, name, CEO, T1R1C2 and address rows are
// always written, even when empty; the other read rows are written only when not empty.
inline const AttributeField<R> kTitleAttributes[] = {
    {"REG_NUM", TARVIK_FIELD(REG_NUM), kRead, WriteClass::Always, Format::Text},
    {"KPS_NUM", TARVIK_FIELD(KPS_NUM), kRead, WriteClass::OmitEmpty, Format::Text},
    {"INN", TARVIK_FIELD(INN), kRead, WriteClass::Always, Format::Text},
    {"KPP", TARVIK_FIELD(KppAttribute), kRead, WriteClass::OmitEmpty, Format::Text},
    {"OGRN", TARVIK_FIELD(OGRN), kRead, WriteClass::OmitEmpty, Format::Text},
    {"OKVED", TARVIK_FIELD(OKVED), kRead, WriteClass::OmitEmpty, Format::Text},
    {"LIKV", TARVIK_FIELD(LIKV), kRead, WriteClass::OmitEmpty, Format::Int},
    {"QUART_NUM", TARVIK_FIELD(QUART_NUM), kRead, WriteClass::Always, Format::Int2},
    {"YEAR_NUM", TARVIK_FIELD(YEAR_NUM), kRead, WriteClass::Always, Format::Int},
    {"NAME", TARVIK_FIELD(NAME), kRead, WriteClass::Always, Format::Text},
    {"CRE_DATE", TARVIK_FIELD(CRE_DATE), kRead, WriteClass::OmitEmpty, Format::Date},
    {"CEO", TARVIK_FIELD(CEO), kRead, WriteClass::Always, Format::Text},
    {"PHONE", TARVIK_FIELD(PHONE), kRead, WriteClass::OmitEmpty, Format::Text},
    {"CADDR", TARVIK_FIELD(CADDR), kRead, WriteClass::OmitEmpty, Format::Text128},
    {"EMAIL", TARVIK_FIELD(EMAIL), kRead, WriteClass::OmitEmpty, Format::Text},
    {"NumCorr", TARVIK_FIELD(NumCorr), kRead, WriteClass::OmitEmpty, Format::Int},
    {"NumDot", TARVIK_FIELD(NumDot), kRead, WriteClass::OmitEmpty, Format::Int},
    {"TaxType", nullptr, kNoRead, WriteClass::Never, Format::Text},
    {"TaxType2", nullptr, kNoRead, WriteClass::Never, Format::Text},
    {"TaxType3", nullptr, kNoRead, WriteClass::Never, Format::Text},
    {"T1R1C2", TARVIK_FIELD(T1R1C2), kRead, WriteClass::Always, Format::Int},
    {"T1R2C2", nullptr, kNoRead, WriteClass::Never, Format::Text},
    {"T1R4C2", TARVIK_FIELD(T1R4C2), kRead, WriteClass::OmitEmpty, Format::Int},
    {"T1R6C2", TARVIK_FIELD(T1R6C2), kRead, WriteClass::OmitEmpty, Format::Int},
    {"BO_IF", TARVIK_FIELD(BO_IF), kRead, WriteClass::OmitEmpty, Format::Int},
    {"Upoln", TARVIK_FIELD(Upoln), kRead, WriteClass::OmitEmpty, Format::Int},
    {"UpolnDoc", TARVIK_FIELD(UpolnDoc), kRead, WriteClass::OmitEmpty, Format::Text},
    {"POST_INDEX", TARVIK_FIELD(POST_INDEX), kRead, WriteClass::Always, Format::Text},
    {"ADDRESS_1", TARVIK_FIELD(ADDRESS_1), kRead, WriteClass::Always, Format::Text},
    {"ADDRESS_2", TARVIK_FIELD(ADDRESS_2), kRead, WriteClass::Always, Format::Text},
    {"ADDRESS_3", TARVIK_FIELD(ADDRESS_3), kRead, WriteClass::Always, Format::Text},
    {"ADDRESS_4", TARVIK_FIELD(ADDRESS_4), kRead, WriteClass::Always, Format::Text},
    {"ADDRESS_5", TARVIK_FIELD(ADDRESS_5), kRead, WriteClass::Always, Format::Text},
    {"HOUSE", TARVIK_FIELD(HOUSE), kRead, WriteClass::Always, Format::Text},
    {"KORPUS", TARVIK_FIELD(KORPUS), kRead, WriteClass::Always, Format::Text},
    {"OFFICE", TARVIK_FIELD(OFFICE), kRead, WriteClass::Always, Format::Text},
    {"PageTitle", TARVIK_FIELD(PageTitle), kNoRead, WriteClass::Always, Format::Int3},
    {"PageTable6", TARVIK_FIELD(PageTable6), kNoRead, WriteClass::Always, Format::Int3},
    {"PageTable61", TARVIK_FIELD(PageTable61), kNoRead, WriteClass::Always, Format::Int3},
    {"PageTable7", TARVIK_FIELD(PageTable7), kNoRead, WriteClass::Always, Format::Int3},
    {"PageTable8", TARVIK_FIELD(PageTable8), kNoRead, WriteClass::Always, Format::Int3},
    {"PageTable10", TARVIK_FIELD(PageTable10), kNoRead, WriteClass::Always, Format::Int3},
    {"PageCount", TARVIK_FIELD(PageCount), kNoRead, WriteClass::Always, Format::Int3},
    {"DopPageCount", TARVIK_FIELD(DopPageCount), kNoRead, WriteClass::Always, Format::Int3},
    {"CFO", TARVIK_FIELD(CFO), kRead, WriteClass::NotFilled, Format::Text},
    {"AUTHOR", TARVIK_FIELD(AUTHOR), kRead, WriteClass::NotFilled, Format::Text},
};
#undef R

// Locators here reach into nested members with dotted paths, and attribute names do not always
// follow the member they fill. For example, every T6R attribute lands in Table8, while the T6_SUM
// attributes land in Table6.
#define R RQForm4Chapter2
// OKVED, T1R4C2 and T1R6C2 have no field in the chapter; the title table carries T1R4C2 and T1R6C2
// with fields. The sum rows (T6_SUM, T7_SUM, T8_SUM, T9_SUM) are always written, and every other
// row with a field is omitted when empty.
inline const AttributeField<R> kChapterAttributes[] = {
    {"OKVED", nullptr, kNoRead, WriteClass::Never, Format::Text},
    {"IS_INV", TARVIK_FIELD(IS_INV), kRead, WriteClass::OmitEmpty, Format::Int},
    {"IS_BUDJET", TARVIK_FIELD(IS_BUDJET), kRead, WriteClass::OmitEmpty, Format::Int},
    {"T1R4C2", nullptr, kNoRead, WriteClass::Never, Format::Text},
    {"T1R6C2", nullptr, kNoRead, WriteClass::Never, Format::Text},
    {"NC", TARVIK_FIELD(Table6.NC), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"NC1", TARVIK_FIELD(Table6.NC1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"NC2", TARVIK_FIELD(Table6.NC2), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"NC3", TARVIK_FIELD(Table6.NC3), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T1R3C2", TARVIK_FIELD(Table6.T1R3C2), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"C1", TARVIK_FIELD(Table6.C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"C2", TARVIK_FIELD(Table6.C2), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"C3", TARVIK_FIELD(Table6.C3), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T1R5C2", TARVIK_FIELD(Table6.T1R5C2), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"I1", TARVIK_FIELD(Table6.I1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"I2", TARVIK_FIELD(Table6.I2), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"I3", TARVIK_FIELD(Table6.I3), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"RATE_MIS", TARVIK_FIELD(Table6.RATE_MIS), kRead, WriteClass::OmitEmpty, Format::Fixed1},
    {"RATE_DEC", TARVIK_FIELD(Table6.RATE_DEC), kRead, WriteClass::OmitEmpty, Format::Int},
    {"INC_DATE", TARVIK_FIELD(Table6.INC_DATE), kRead, WriteClass::OmitEmpty, Format::Date},
    {"RATE_INC", TARVIK_FIELD(Table6.RATE_INC), kRead, WriteClass::OmitEmpty, Format::Int},
    {"T7R1C1", TARVIK_FIELD(Table7.T7R1C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R3C1", TARVIK_FIELD(Table7.T7R3C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R5C1", TARVIK_FIELD(Table7.T7R5C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R6C1", TARVIK_FIELD(Table7.T7R6C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R7C1", TARVIK_FIELD(Table7.T7R7C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R9C1", TARVIK_FIELD(Table7.T7R9C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R13C1", TARVIK_FIELD(Table7.T7R13C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R11C1", TARVIK_FIELD(Table7.T7R11C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R16C1", TARVIK_FIELD(Table7.T7R16C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R17C61", TARVIK_FIELD(Table7.T7R17C61), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R18C1", TARVIK_FIELD(Table7.T7R18C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R39C1", TARVIK_FIELD(Table7.T7R39C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R19C1", TARVIK_FIELD(Table7.T7R19C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R40C1", TARVIK_FIELD(Table7.T7R40C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R21C1", TARVIK_FIELD(Table7.T7R21C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R23C1", TARVIK_FIELD(Table7.T7R23C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R24C1", TARVIK_FIELD(Table7.T7R24C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R25C1", TARVIK_FIELD(Table7.T7R25C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R27C1", TARVIK_FIELD(Table7.T7R27C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R29C1", TARVIK_FIELD(Table7.T7R29C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R30C1", TARVIK_FIELD(Table7.T7R30C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R31C1", TARVIK_FIELD(Table7.T7R31C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R38C1", TARVIK_FIELD(Table7.T7R38C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R34C1", TARVIK_FIELD(Table7.T7R34C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R35C1", TARVIK_FIELD(Table7.T7R35C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R41C1", TARVIK_FIELD(Table7.T7R41C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T7R42C1", TARVIK_FIELD(Table7.T7R42C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T6R3C1", TARVIK_FIELD(Table8.T6R3C1), kRead, WriteClass::OmitEmpty, Format::Int},
    {"T6R3C2", TARVIK_FIELD(Table8.T6R3C2), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T6R13C1", TARVIK_FIELD(Table8.T6R13C1), kRead, WriteClass::OmitEmpty, Format::Int},
    {"T6R13C2", TARVIK_FIELD(Table8.T6R13C2), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T6R4C1", TARVIK_FIELD(Table8.T6R4C1), kRead, WriteClass::OmitEmpty, Format::Int},
    {"T6R4C2", TARVIK_FIELD(Table8.T6R4C2), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T6R8C1", TARVIK_FIELD(Table8.T6R8C1), kRead, WriteClass::OmitEmpty, Format::Int},
    {"T6R8C2", TARVIK_FIELD(Table8.T6R8C2), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T6R14C1", TARVIK_FIELD(Table8.T6R14C1), kRead, WriteClass::OmitEmpty, Format::Int},
    {"T6R14C2", TARVIK_FIELD(Table8.T6R14C2), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T6R9C1", TARVIK_FIELD(Table8.T6R9C1), kRead, WriteClass::OmitEmpty, Format::Int},
    {"T6R9C2", TARVIK_FIELD(Table8.T6R9C2), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T6R5C1", TARVIK_FIELD(Table8.T6R5C1), kRead, WriteClass::OmitEmpty, Format::Int},
    {"T6R5C2", TARVIK_FIELD(Table8.T6R5C2), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T6R6C1", TARVIK_FIELD(Table8.T6R6C1), kRead, WriteClass::OmitEmpty, Format::Int},
    {"T6R6C2", TARVIK_FIELD(Table8.T6R6C2), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T6R10C2", TARVIK_FIELD(Table8.T6R10C2), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"T6R11C2", TARVIK_FIELD(Table8.T6R11C2), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"M1", TARVIK_FIELD(Table9.M1), kRead, WriteClass::OmitEmpty, Format::Int},
    {"M2", TARVIK_FIELD(Table9.M2), kRead, WriteClass::OmitEmpty, Format::Int},
    {"M3", TARVIK_FIELD(Table9.M3), kRead, WriteClass::OmitEmpty, Format::Int},
    {"M5", TARVIK_FIELD(Table9.M5), kRead, WriteClass::OmitEmpty, Format::Int},
    {"ATT_C1", TARVIK_FIELD(Table10.ATT_C1), kRead, WriteClass::OmitEmpty, Format::Int},
    {"ATT_C2", TARVIK_FIELD(Table10.ATT_C2), kRead, WriteClass::OmitEmpty, Format::Int},
    {"ATT_CL3", TARVIK_FIELD(Table10.ATT_CL3), kRead, WriteClass::OmitEmpty, Format::Int},
    {"ATT_CL4", TARVIK_FIELD(Table10.ATT_CL4), kRead, WriteClass::OmitEmpty, Format::Int},
    {"MED_C1", TARVIK_FIELD(Table10.MED_C1), kRead, WriteClass::OmitEmpty, Format::Int},
    {"MED_C2", TARVIK_FIELD(Table10.MED_C2), kRead, WriteClass::OmitEmpty, Format::Int},
    {"T6_SUM_C6", TARVIK_FIELD(Table6.T6_SUM_C6), kRead, WriteClass::Always, Format::Fixed2},
    {"T6_SUM_R1C3", TARVIK_FIELD(Table6.T6_SUM_R1C3), kRead, WriteClass::Always, Format::Fixed2},
    {"T6_SUM_R1C4", TARVIK_FIELD(Table6.T6_SUM_R1C4), kRead, WriteClass::Always, Format::Fixed2},
    {"T6_SUM_R1C5", TARVIK_FIELD(Table6.T6_SUM_R1C5), kRead, WriteClass::Always, Format::Fixed2},
    {"T6_SUM_R1C6", TARVIK_FIELD(Table6.T6_SUM_R1C6), kRead, WriteClass::Always, Format::Fixed2},
    {"T7_SUMR2C1", TARVIK_FIELD(Table7.T7_SUMR2C1), kRead, WriteClass::Always, Format::Fixed2},
    {"T7_SUMR2C3", TARVIK_FIELD(Table7.T7_SUMR2C3), kRead, WriteClass::Always, Format::Fixed2},
    {"T7_SUMR8C3", TARVIK_FIELD(Table7.T7_SUMR8C3), kRead, WriteClass::Always, Format::Fixed2},
    {"T7_SUMR11C1", TARVIK_FIELD(Table7.T7_SUMR11C1), kRead, WriteClass::Always, Format::Fixed2},
    {"T7_SUMR10C3", TARVIK_FIELD(Table7.T7_SUMR10C3), kNoRead, WriteClass::Always, Format::Fixed2},
    {"T7_SUMR11C3", TARVIK_FIELD(Table7.T7_SUMR11C3), kRead, WriteClass::Always, Format::Fixed2},
    {"T7_SUMR13C3", TARVIK_FIELD(Table7.T7_SUMR13C3), kNoRead, WriteClass::Always, Format::Fixed2},
    {"T7_SUMR12C1", TARVIK_FIELD(Table7.T7_SUMR12C1), kRead, WriteClass::Always, Format::Fixed2},
    {"T7_SUMR12C3", TARVIK_FIELD(Table7.T7_SUMR12C3), kRead, WriteClass::Always, Format::Fixed2},
    {"T7_SUMR18C3", TARVIK_FIELD(Table7.T7_SUMR18C3), kRead, WriteClass::Always, Format::Fixed2},
    {"T8_SUM_R10C4", TARVIK_FIELD(Table8.T8_SUM_R10C4), kRead, WriteClass::Always, Format::Fixed2},
    {"T9_SUM_R4C3", TARVIK_FIELD(Table9.T9_SUM_R4C3), kRead, WriteClass::Always, Format::Int},
};
#undef R

// RQForm4PayOrder also feeds the printed payment-order lines, which read its NUM, DT and SUM.
#define R RQForm4PayOrder
// All three attributes are read and always written, so a pay-order element carries NUM, DT and SUM
// even when the number is empty. The sum is written in Fixed2 and the date in the Date format.
inline const AttributeField<R> kPayOrderAttributes[] = {
    {"NUM", TARVIK_FIELD(NUM), kRead, WriteClass::Always, Format::Text},
    {"DT", TARVIK_FIELD(DT), kRead, WriteClass::Always, Format::Date},
    {"SUM", TARVIK_FIELD(SUM), kRead, WriteClass::Always, Format::Fixed2},
};
#undef R

// The contract rows of table 6.1 use attribute names ending in _P for their own figures, alongside
// the plain C1 to C3 and I1 to I3.
#define R RQForm4Table6_1
// Only REG_NUM_P, INN_P and OKVED_P are always written; the remaining eleven rows are omitted when
// empty. RATE_MIS_P is written in Fixed2, unlike RATE_MIS in the chapter and SKE tables, which use
// Fixed1.
inline const AttributeField<R> kDogovAttributes[] = {
    {"REG_NUM_P", TARVIK_FIELD(REG_NUM_P), kRead, WriteClass::Always, Format::Text},
    {"INN_P", TARVIK_FIELD(INN_P), kRead, WriteClass::Always, Format::Text},
    {"OKVED_P", TARVIK_FIELD(OKVED_P), kRead, WriteClass::Always, Format::Text},
    {"WRK_P", TARVIK_FIELD(WRK_P), kRead, WriteClass::OmitEmpty, Format::Int},
    {"FOT_P", TARVIK_FIELD(FOT_P), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"FOTINV_P", TARVIK_FIELD(FOTINV_P), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"C1", TARVIK_FIELD(C1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"I1", TARVIK_FIELD(I1), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"C2", TARVIK_FIELD(C2), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"I2", TARVIK_FIELD(I2), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"C3", TARVIK_FIELD(C3), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"I3", TARVIK_FIELD(I3), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"RATE_MIS_P", TARVIK_FIELD(RATE_MIS_P), kRead, WriteClass::OmitEmpty, Format::Fixed2},
    {"MIS_ALL_P", TARVIK_FIELD(MIS_ALL_P), kRead, WriteClass::OmitEmpty, Format::Fixed2},
};
#undef R

// The SKE rows are the records whose non-empty OKVED makes the print form have landscape pages.
#define R RQForm4TableSKE
// Every one of the fifteen rows is read and always written, so each SKE element carries all
// fifteen attributes, empty or zero values included. None of them uses OmitEmpty, NotFilled or a
// null locator.
inline const AttributeField<R> kSkeAttributes[] = {
    {"OKVED", TARVIK_FIELD(OKVED), kRead, WriteClass::Always, Format::Text},
    {"ID_RISC", TARVIK_FIELD(ID_RISC), kRead, WriteClass::Always, Format::Int},
    {"RATE_MIS", TARVIK_FIELD(RATE_MIS), kRead, WriteClass::Always, Format::Fixed1},
    {"RATE_DEC", TARVIK_FIELD(RATE_DEC), kRead, WriteClass::Always, Format::Int},
    {"RATE_INC", TARVIK_FIELD(RATE_INC), kRead, WriteClass::Always, Format::Int},
    {"FOT", TARVIK_FIELD(FOT), kRead, WriteClass::Always, Format::Fixed2},
    {"C1", TARVIK_FIELD(C1), kRead, WriteClass::Always, Format::Fixed2},
    {"C2", TARVIK_FIELD(C2), kRead, WriteClass::Always, Format::Fixed2},
    {"C3", TARVIK_FIELD(C3), kRead, WriteClass::Always, Format::Fixed2},
    {"FOTINV", TARVIK_FIELD(FOTINV), kRead, WriteClass::Always, Format::Fixed2},
    {"I1", TARVIK_FIELD(I1), kRead, WriteClass::Always, Format::Fixed2},
    {"I2", TARVIK_FIELD(I2), kRead, WriteClass::Always, Format::Fixed2},
    {"I3", TARVIK_FIELD(I3), kRead, WriteClass::Always, Format::Fixed2},
    {"NC", TARVIK_FIELD(NC), kRead, WriteClass::Always, Format::Fixed2},
    {"RECKON", TARVIK_FIELD(RECKON), kRead, WriteClass::Always, Format::Fixed2},
};
#undef R

}  // namespace tarvik::xml
