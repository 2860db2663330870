#include "RQForm4Title.h"

#include <strings.h>

#include <cstdio>
#include <vector>

#include "RQCellChecks.h"
#include "TarvikPages.h"

namespace {

using Table = RQErrorCellDescription;
using Doc = RQTarvikDocument;

constexpr CellDescription Title(const char* id, Doc::CELL_DATA_TYPE kind) {
    return {Table::ID_TITLE, 0, 0, id, kind, ""};
}
constexpr auto Text = Doc::CELL_TYPE_STRONG_STRING;
constexpr auto Integer = Doc::CELL_TYPE_DWORD;

constexpr const char* Yellow = RQCellChecks::UserColour;
constexpr const char* White = RQCellChecks::CalculatedColour;
constexpr const char* Red = RQCellChecks::ErrorColour;

constexpr const char* DateMessage = "Ошибка заполнения даты.";
constexpr const char* OkvedMessage = "Ошибка заполнения поля ОКВЭД.";

const char* const OkvedIds[3] = {"OKVED_1", "OKVED_2", "OKVED_3"};
const char* const DateIds[3] = {"CRE_DATE_DAY", "CRE_DATE_MONTH", "CRE_DATE_YEAR"};

// Cells that the first pass paints white when they are well formed.
bool IsWhiteWhenValid(const char* id) {
    for (const char* white : {"CEO", "TaxType", "TaxType2", "TaxType3", "QUART_NUM", "YEAR_NUM",
                              "T1R1C2", "T1R2C2", "T1R4C2", "T1R6C2"})
        if (std::string_view(id) == white) return true;
    return false;
}

bool StartsWithSumNoCase(const std::string& id) {
    return id.size() >= 3 && strncasecmp(id.c_str(), "SUM", 3) == 0;
}

std::string Format(const char* format, int value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Characters (not bytes) of a UTF-8 text.
std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

const std::array<CellDescription, 37> TitleCells = {{
    Title("REG_NUM", Integer),
    Title("KPS_NUM", Integer),
    Title("DOP_NUM", Integer),
    Title("INN", Text),
    Title("KPP", Integer),
    Title("OGRN", Text),
    Title("OKOPF", Integer),
    Title("OKATO", Text),
    Title("OKPO", Text),
    Title("OKFS", Integer),
    Title("QUART_NUM", Integer),
    Title("YEAR_NUM", Integer),
    Title("NAME", Text),
    Title("WRO", Integer),
    Title("CEO", Text),
    Title("PHONE", Text),
    Title("NumCorr", Integer),
    Title("NumDot", Integer),
    Title("TaxType", Text),
    Title("TaxType2", Text),
    Title("TaxType3", Text),
    Title("T1R1C2", Integer),
    Title("T1R2C2", Integer),
    Title("T1R4C2", Integer),
    Title("T1R6C2", Integer),
    Title("BO_IF", Integer),
    Title("DopPageCount", Integer),
    Title("POST_INDEX", Text),
    Title("ADDRESS_1", Text),
    Title("ADDRESS_2", Text),
    Title("ADDRESS_3", Text),
    Title("ADDRESS_4", Text),
    Title("ADDRESS_5", Text),
    Title("HOUSE", Text),
    Title("KORPUS", Text),
    Title("OFFICE", Text),
    Title("EmployeeType", Integer),
}};

const std::array<CellDescription, 11> TitleRequisiteCells = {{
    Title("QUART_NUM", Integer),
    Title("YEAR_NUM", Integer),
    Title("TaxType", Integer),
    Title("TaxType2", Integer),
    Title("TaxType3", Integer),
    Title("CEO", Text),
    Title("T1R1C2", Integer),
    Title("T1R2C2", Integer),
    Title("T1R4C2", Integer),
    Title("T1R6C2", Integer),
    Title("PageCount", Integer),
}};

RQForm4Title::RQForm4Title(wxWindow* parent, wxWindowID id) : RQPageView(parent, id) {
    fillTimer_.SetOwner(this);
    Bind(wxEVT_TIMER, &RQForm4Title::OnFillTimer, this, fillTimer_.GetId());
}

RQForm4Title::~RQForm4Title() {
    fillTimer_.Stop();
}

void RQForm4Title::OnInitialUpdate() {
    RQPageView::OnInitialUpdate();
    LoadPage();
}

bool RQForm4Title::LoadPage() {
    fillTimer_.Stop();
    return NavigateToLibraryPage(HTML_DOC_TITLE);
}

void RQForm4Title::OnNavigateComplete2(const std::string&) {
    // The page fills a moment after it has loaded.
    fillTimer_.StartOnce(FillDelayMs);
}

void RQForm4Title::OnFillTimer(wxTimerEvent&) {
    FillPage();
    SetPageReady(true);
}

bool RQForm4Title::LoadFromDocument(const RQTarvikDocument& document, bool defer) {
    try {
        auto copy = std::make_unique<RQForm4TitleList>();
        copy->Set(&document.GetForm4Struct()->TitleList);
        workingCopy_ = std::move(copy);
    } catch (const std::bad_alloc&) {
        workingCopy_.reset();
        return false;
    }
    if (!defer) FillPage();
    return true;
}

std::array<std::string, 3> RQForm4Title::SplitOkved(const std::string& okved) {
    std::string rest = okved;
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    for (std::size_t i = 0; i + 1 < rest.size();) {
        if (rest[i] == ' ' && rest[i + 1] == ' ')
            rest.erase(i, 1);
        else
            ++i;
    }
    std::array<std::string, 3> parts;
    for (auto& part : parts) {
        std::size_t dot = rest.find('.');
        if (dot == std::string::npos || dot == 0) {
            part = rest;
            break;
        }
        part = rest.substr(0, dot);
        rest.erase(0, dot + 1);
    }
    return parts;
}

std::string RQForm4Title::JoinOkved(const std::string& a, const std::string& b,
                                    const std::string& c) {
    std::string okved = a;
    if (!b.empty()) okved += "." + b;
    if (!c.empty()) {
        if (b.empty()) okved += ".";
        okved += "." + c;
    }
    return okved;
}

std::string RQForm4Title::PadInn(std::string inn) {
    std::size_t length = CharacterCount(inn);
    if (length < 12) inn.insert(0, 12 - length, '0');
    return inn;
}

std::optional<std::string> RQForm4Title::ComposeAddress(const RQForm4TitleList& title) {
    const std::string* parts[] = {&title.ADDRESS_1, &title.ADDRESS_2, &title.ADDRESS_3,
                                  &title.ADDRESS_4, &title.ADDRESS_5, &title.HOUSE,
                                  &title.KORPUS,    &title.OFFICE};
    bool any = !title.POST_INDEX.empty();
    for (const std::string* part : parts) any = any || !part->empty();
    if (!any) return std::nullopt;
    std::string address = title.POST_INDEX;
    for (const std::string* part : parts) {
        if (!address.empty()) address += ",";
        if (!part->empty()) address += " " + *part;
    }
    return address;
}

bool RQForm4Title::FillPage() {
    if (!HasPageDocument() || !workingCopy_) return false;
    const RQForm4TitleList& t = *workingCopy_;

    RQCellBatch probe;
    auto pageCountCalculated = probe.IsCellReadOnly("SUM_PageCount");
    RunBatch(probe);

    RQCellBatch batch;
    auto okved = SplitOkved(t.OKVED);
    for (const char* id : OkvedIds) batch.SetText(id, "");
    for (int n = 0; n < 3 && !okved[n].empty(); ++n) batch.SetText(OkvedIds[n], okved[n]);

    // Exchanges go to the page only (both flags clear); their copies keep
    // the working copy untouched.
    std::vector<int> ints = {t.KPP,    t.YEAR_NUM, t.NumCorr, t.NumDot, t.T1R1C2,
                             t.T1R4C2, t.T1R6C2,   t.BO_IF,   t.Upoln};
    batch.SetText("REG_NUM", t.REG_NUM);
    batch.SetText("KPS_NUM", t.KPS_NUM);
    batch.SetText("INN", t.INN);
    batch.ExchangeInt("KPP", ints[0], false, false);
    batch.SetText("OGRN", t.OGRN);
    batch.ExchangeInt("YEAR_NUM", ints[1], false, false);
    batch.SetText("NAME", t.NAME);
    batch.SetDate("CRE_DATE", t.CRE_DATE);
    batch.SetText("CEO", t.CEO);
    batch.SetText("CFO", t.CFO);
    batch.SetText("AUTHOR", t.AUTHOR);
    batch.SetText("PHONE", t.PHONE);
    batch.ExchangeInt("NumCorr", ints[2], false, false);
    batch.ExchangeInt("NumDot", ints[3], false, false);
    batch.ExchangeInt("T1R1C2", ints[4], false, false);
    batch.ExchangeInt("T1R4C2", ints[5], false, false);
    batch.ExchangeInt("T1R6C2", ints[6], false, false);
    batch.ExchangeInt("BO_IF", ints[7], false, false);
    batch.SetText("QUART_NUM", Format("%02d", t.QUART_NUM));
    batch.SetText("POST_INDEX", t.POST_INDEX);
    batch.SetText("ADDRESS_1", t.ADDRESS_1);
    batch.SetText("ADDRESS_2", t.ADDRESS_2);
    batch.SetText("ADDRESS_3", t.ADDRESS_3);
    batch.SetText("ADDRESS_4", t.ADDRESS_4);
    batch.SetText("ADDRESS_5", t.ADDRESS_5);
    batch.SetText("HOUSE", t.HOUSE);
    batch.SetText("KORPUS", t.KORPUS);
    batch.SetText("OFFICE", t.OFFICE);
    batch.ExchangeInt("EmployeeType", ints[8], false, false);
    batch.SetText("DocumentName", t.UpolnDoc);
    if (probe.Succeeded(pageCountCalculated))
        batch.SetText("SUM_PageCount", Format("%03d", t.PageCount));
    batch.SetText("DopPageCount", Format("%03d", t.DopPageCount));
    batch.SetText("LIKV", t.LIKV != 0 ? "V" : "");
    RunBatch(batch);
    return true;
}

bool RQForm4Title::SaveToDocument(RQTarvikDocument& document) {
    if (!HasPageDocument()) return false;
    RQForm4TitleList& t = document.GetForm4Struct()->TitleList;

    RQCellBatch batch;
    std::string okved[3];
    for (int n = 0; n < 3; ++n) batch.GetValue(OkvedIds[n], okved[n]);
    // Missing cells leave empty texts and zeros.
    RQForm4TitleList read;
    batch.GetValue("REG_NUM", read.REG_NUM);
    batch.GetValue("KPS_NUM", read.KPS_NUM);
    batch.GetValue("INN", read.INN);
    batch.GetInt("KPP", read.KPP);
    batch.GetValue("OGRN", read.OGRN);
    batch.GetInt("QUART_NUM", read.QUART_NUM);
    batch.GetInt("YEAR_NUM", read.YEAR_NUM);
    batch.GetValue("NAME", read.NAME);
    batch.GetDate("CRE_DATE", read.CRE_DATE);
    batch.GetValue("CEO", read.CEO);
    batch.GetValue("CFO", read.CFO);
    batch.GetValue("AUTHOR", read.AUTHOR);
    batch.GetValue("PHONE", read.PHONE);
    batch.GetInt("NumCorr", read.NumCorr);
    batch.GetInt("NumDot", read.NumDot);
    batch.GetInt("T1R1C2", read.T1R1C2);
    batch.GetInt("T1R4C2", read.T1R4C2);
    batch.GetInt("T1R6C2", read.T1R6C2);
    batch.GetInt("BO_IF", read.BO_IF);
    batch.GetValue("POST_INDEX", read.POST_INDEX);
    batch.GetValue("ADDRESS_1", read.ADDRESS_1);
    batch.GetValue("ADDRESS_2", read.ADDRESS_2);
    batch.GetValue("ADDRESS_3", read.ADDRESS_3);
    batch.GetValue("ADDRESS_4", read.ADDRESS_4);
    batch.GetValue("ADDRESS_5", read.ADDRESS_5);
    batch.GetValue("HOUSE", read.HOUSE);
    batch.GetValue("KORPUS", read.KORPUS);
    batch.GetValue("OFFICE", read.OFFICE);
    batch.GetInt("EmployeeType", read.Upoln);
    batch.GetValue("DocumentName", read.UpolnDoc);
    batch.GetInt("DopPageCount", read.DopPageCount);
    auto pageCountCalculated = batch.IsCellReadOnly("SUM_PageCount");
    int pageCount = 0;
    batch.GetInt("SUM_PageCount", pageCount);
    // A page that does not answer leaves the document as it was.
    if (!RunBatch(batch)) return false;

    t.REG_NUM = read.REG_NUM;
    t.KPS_NUM = read.KPS_NUM;
    t.INN = PadInn(read.INN);
    t.KPP = read.KPP;
    t.OGRN = read.OGRN;
    t.QUART_NUM = read.QUART_NUM;
    t.YEAR_NUM = read.YEAR_NUM;
    t.NAME = read.NAME;
    t.CRE_DATE = read.CRE_DATE;
    t.CEO = read.CEO;
    t.CFO = read.CFO;
    t.AUTHOR = read.AUTHOR;
    t.PHONE = read.PHONE;
    t.NumCorr = read.NumCorr;
    t.NumDot = read.NumDot;
    t.T1R1C2 = read.T1R1C2;
    t.T1R4C2 = read.T1R4C2;
    t.T1R6C2 = read.T1R6C2;
    t.BO_IF = read.BO_IF;
    t.OKVED = JoinOkved(okved[0], okved[1], okved[2]);
    t.POST_INDEX = read.POST_INDEX;
    t.ADDRESS_1 = read.ADDRESS_1;
    t.ADDRESS_2 = read.ADDRESS_2;
    t.ADDRESS_3 = read.ADDRESS_3;
    t.ADDRESS_4 = read.ADDRESS_4;
    t.ADDRESS_5 = read.ADDRESS_5;
    t.HOUSE = read.HOUSE;
    t.KORPUS = read.KORPUS;
    t.OFFICE = read.OFFICE;
    t.Upoln = read.Upoln;
    t.UpolnDoc = read.UpolnDoc;
    t.DopPageCount = read.DopPageCount;
    // A calculated count is the print form's.
    t.PageCount = batch.Succeeded(pageCountCalculated) ? document.PrintPageCount() : pageCount;
    if (auto address = ComposeAddress(t)) t.CADDR = *address;
    return true;
}

bool RQForm4Title::ValidateCells(RQTarvikDocument& document) {
    if (!HasPageDocument()) return false;

    struct Read {
        RQCellBatch::Handle format;
        std::string text;
    };
    RQCellBatch reads;
    std::vector<Read> cells(TitleCells.size());
    for (std::size_t i = 0; i < TitleCells.size(); ++i) {
        cells[i].format = reads.CheckCellFormat(TitleCells[i].Id, TitleCells[i].Kind);
        reads.GetValue(TitleCells[i].Id, cells[i].text);
    }
    auto date = reads.CheckDate(DateIds[0], DateIds[1], DateIds[2]);
    auto okved1Empty = reads.IsCellEmpty(OkvedIds[0]);
    auto okved2Empty = reads.IsCellEmpty(OkvedIds[1]);
    auto okved3Empty = reads.IsCellEmpty(OkvedIds[2]);
    struct Requisite {
        RQCellBatch::Handle readOnly, format;
        std::string text;
    };
    std::vector<Requisite> requisites(TitleRequisiteCells.size());
    for (std::size_t i = 0; i < TitleRequisiteCells.size(); ++i) {
        const CellDescription& cell = TitleRequisiteCells[i];
        requisites[i].readOnly = reads.IsCellReadOnly(cell.Id);
        requisites[i].format = reads.CheckCellFormat(cell.Id, cell.Kind);
        reads.GetValue(cell.Id, requisites[i].text);
    }
    if (!RunBatch(reads)) return false;

    bool ok = true;
    RQCellBatch colours;
    for (std::size_t i = 0; i < TitleCells.size(); ++i) {
        const CellDescription& cell = TitleCells[i];
        if (!reads.Succeeded(cells[i].format)) {
            RQCellChecks::AddCellFinding(document, cell, cell.Row, cell.Id, cells[i].text);
            colours.SetCellColor(cell.Id, Red);
            ok = false;
        } else {
            colours.SetCellColor(cell.Id, IsWhiteWhenValid(cell.Id) ? White : Yellow);
        }
    }

    bool dateOk = reads.Succeeded(date);
    if (!dateOk) {
        RQErrorCellDescription finding;
        finding.Set(Table::ID_TITLE, Table::RECORD_ERROR, 0, 0, DateIds[0], "%s", DateMessage);
        document.AppendErrorCell(&finding);
        ok = false;
    }
    for (const char* id : DateIds) colours.SetCellColor(id, dateOk ? Yellow : Red);

    bool okvedWrong = reads.Succeeded(okved1Empty) &&
                      (!reads.Succeeded(okved2Empty) || !reads.Succeeded(okved3Empty));
    if (okvedWrong) {
        RQErrorCellDescription finding;
        finding.Set(Table::ID_TITLE, Table::RECORD_ERROR, 0, 0, OkvedIds[0], "%s", OkvedMessage);
        document.AppendErrorCell(&finding);
        ok = false;
    }
    for (const char* id : OkvedIds) colours.SetCellColor(id, okvedWrong ? Red : Yellow);

    for (std::size_t i = 0; i < TitleRequisiteCells.size(); ++i) {
        const CellDescription& cell = TitleRequisiteCells[i];
        if (reads.Succeeded(requisites[i].readOnly)) continue;
        if (!reads.Succeeded(requisites[i].format)) {
            RQCellChecks::AddCellFinding(document, cell, cell.Row, cell.Id, requisites[i].text);
            colours.SetCellColor(cell.Id, Red);
            ok = false;
        } else {
            colours.SetCellColor(cell.Id, Yellow);
        }
    }
    RunBatch(colours);
    return ok;
}

void RQForm4Title::MarkFindings(const RQTarvikDocument& document) {
    if (!HasPageDocument()) return;
    RQCellChecks::MarkFindings(*this, document, TitleCells, TitleRequisiteCells, {Table::ID_TITLE});
}

void RQForm4Title::OnCellLeft(const std::string&) {
    if (!workingCopy_) return;
    // The page count stays the report's: a calculated cell shows it again.
    const int pageCount = workingCopy_->PageCount;
    KeepPageInput(workingCopy_.get(), nullptr);
    workingCopy_->PageCount = pageCount;
}

void RQForm4Title::ShowPageCount(RQTarvikDocument& document) {
    if (!HasPageDocument() || !IsCellReadOnly("SUM_PageCount")) return;
    const int count = document.PrintPageCount();
    document.GetForm4Struct()->TitleList.PageCount = count;
    if (workingCopy_) workingCopy_->PageCount = count;
    SetText("SUM_PageCount", Format("%03d", count));
}

void RQForm4Title::OnCellDoubleClick(const std::string& id, bool isInput) {
    // The base has switched a "SUM..." cell already; the page count shows
    // the loaded report's count again when it became calculated.
    if (!isInput || !StartsWithSumNoCase(id) || strcasecmp(id.c_str(), "SUM_PageCount") != 0 ||
        !workingCopy_)
        return;
    if (IsCellReadOnly(id)) SetText(id, Format("%03d", workingCopy_->PageCount));
}
