/*
 * Shows the report's title block on the title page and reads it back. LoadFromDocument keeps a
 * working copy of the block and builds the opening notice. After navigation, a timer runs
 * FillPage, which writes that copy to the cells in one batch. SaveToDocument reads the cells in
 * one batch and changes the document only when the page answered. The TitleFields table drives the
 * one-to-one exchange both ways, while the activity code, ИНН, КПП, quarter, page counts and
 * liquidation flag are converted by hand. ValidateCells checks each cell's format, then runs the
 * date, activity-code, hand-total and saved-cell steps.
 */
#include "RQForm4Title.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "RQCellChecks.h"
#include "RQCellText.h"
#include "RQDateCheck.h"
#include "RQHandTotalCheck.h"
#include "TarvikPages.h"

namespace {

using namespace CellKind;
using Table = RQErrorCellDescription;

// The table id that every cell description and finding in this file uses.
constexpr auto Title = Table::ID_TITLE;  // the title page

// Part n of SplitOkved goes into OkvedIds[n], so the order here is the order of the code's parts.
constexpr std::array<const char*, 3> OkvedIds = {"OKVED_1", "OKVED_2", "OKVED_3"};

// The activity code's three cells: the first may be left empty only with
// the other two.
class ActivityCodeCheck final : public RQCellCheckStep {
public:
    // Only queues one emptiness query per cell; the handles are answered when the batch runs, so
    // Apply must come after that run.
    void AddReads(RQCellBatch& reads) override {
        for (std::size_t n = 0; n < OkvedIds.size(); ++n)
            empty_[n] = reads.IsCellEmpty(OkvedIds[n]);
    }
    bool Apply(const RQCellBatch& reads, RQTarvikDocument& document, Marks& marks) override {
        // Wrong when the first cell is reported empty but either other cell is not. Example: "",
        // "11", "" is wrong, and "", "", "" passes.
        const bool wrong = reads.Succeeded(empty_[0]) &&
                           (!reads.Succeeded(empty_[1]) || !reads.Succeeded(empty_[2]));
        if (wrong) {
            RQErrorCellDescription finding;
            finding.Set(Table::ID_TITLE, Table::RECORD_ERROR, 0, 0, OkvedIds[0], "%s",
                        "Ошибка заполнения поля ОКВЭД.");
            document.AppendErrorCell(&finding);
        }
        // All three cells get the same state, so they are painted together as one field.
        for (const char* id : OkvedIds)
            marks.emplace_back(
                id, wrong ? RQCellBatch::CellState::Error : RQCellBatch::CellState::User);
        // False exactly when a finding was appended above.
        return !wrong;
    }

private:
    // Handles into the read batch, set by AddReads and read by Apply.
    std::array<RQCellBatch::Handle, 3> empty_{};
};

bool StartsWithSumNoCase(const std::string& id) {
    // Case-insensitive prefix test: "sum_PageCount" matches, and a two-character id never does.
    return id.size() >= 3 && strncasecmp(id.c_str(), "SUM", 3) == 0;
}

std::string Format(const char* format, int value) {
    // Sixteen bytes hold any int in the formats used here; snprintf truncates anything longer
    // instead of overrunning.
    char text[16];
    // Example: Format("%03d", 7) gives "007", and Format("%02d", 3) gives "03".
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Characters (not bytes) of a UTF-8 text.
std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). Example: "ИНН" is 6
    // bytes and counts as 3.
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

// ValidateCells checks each of these by its kind, and IsRequisiteCell marks the ones also listed
// in TitleRequisiteCells as Calculated.
const std::array<CellDescription, 37> RQForm4Title::TitleCells = {{
    Cell(Title, 0, 0, "REG_NUM", Integer),
    Cell(Title, 0, 0, "KPS_NUM", Integer),
    Cell(Title, 0, 0, "DOP_NUM", Integer),
    Cell(Title, 0, 0, "INN", Text),
    Cell(Title, 0, 0, "KPP", Text),
    Cell(Title, 0, 0, "OGRN", Text),
    Cell(Title, 0, 0, "OKOPF", Integer),
    Cell(Title, 0, 0, "OKATO", Text),
    Cell(Title, 0, 0, "OKPO", Text),
    Cell(Title, 0, 0, "OKFS", Integer),
    Cell(Title, 0, 0, "QUART_NUM", Integer),
    Cell(Title, 0, 0, "YEAR_NUM", Integer),
    Cell(Title, 0, 0, "NAME", Text),
    Cell(Title, 0, 0, "WRO", Integer),
    Cell(Title, 0, 0, "CEO", Text),
    Cell(Title, 0, 0, "PHONE", Text),
    Cell(Title, 0, 0, "NumCorr", Integer),
    Cell(Title, 0, 0, "NumDot", Integer),
    Cell(Title, 0, 0, "TaxType", Text),
    Cell(Title, 0, 0, "TaxType2", Text),
    Cell(Title, 0, 0, "TaxType3", Text),
    Cell(Title, 0, 0, "T1R1C2", Integer),
    Cell(Title, 0, 0, "T1R2C2", Integer),
    Cell(Title, 0, 0, "T1R4C2", Integer),
    Cell(Title, 0, 0, "T1R6C2", Integer),
    Cell(Title, 0, 0, "BO_IF", Integer),
    Cell(Title, 0, 0, "DopPageCount", Integer),
    Cell(Title, 0, 0, "POST_INDEX", Text),
    Cell(Title, 0, 0, "ADDRESS_1", Text),
    Cell(Title, 0, 0, "ADDRESS_2", Text),
    Cell(Title, 0, 0, "ADDRESS_3", Text),
    Cell(Title, 0, 0, "ADDRESS_4", Text),
    Cell(Title, 0, 0, "ADDRESS_5", Text),
    Cell(Title, 0, 0, "HOUSE", Text),
    Cell(Title, 0, 0, "KORPUS", Text),
    Cell(Title, 0, 0, "OFFICE", Text),
    Cell(Title, 0, 0, "EmployeeType", Integer),
}};

// Passed to RQHandTotalCheck and to MarkFindings; it lists PageCount, which TitleCells does not.
const std::array<CellDescription, 11> RQForm4Title::TitleRequisiteCells = {{
    Cell(Title, 0, 0, "QUART_NUM", Integer),
    Cell(Title, 0, 0, "YEAR_NUM", Integer),
    Cell(Title, 0, 0, "TaxType", Integer),
    Cell(Title, 0, 0, "TaxType2", Integer),
    Cell(Title, 0, 0, "TaxType3", Integer),
    Cell(Title, 0, 0, "CEO", Text),
    Cell(Title, 0, 0, "T1R1C2", Integer),
    Cell(Title, 0, 0, "T1R2C2", Integer),
    Cell(Title, 0, 0, "T1R4C2", Integer),
    Cell(Title, 0, 0, "T1R6C2", Integer),
    Cell(Title, 0, 0, "PageCount", Integer),
}};

namespace {

// A linear search over the 11 requisite cells, comparing ids exactly.
bool IsRequisiteCell(std::string_view id) {
    for (const CellDescription& cell : RQForm4Title::TitleRequisiteCells)
        if (id == cell.Id) return true;
    return false;
}

// The cells that show one field of the title block as it is, in the order
// the page is filled: the page and the block are exchanged through this
// table in both directions. The special cells (activity code, quarter,
// page counts, liquidation flag) are handled by hand.
enum class FieldKind { Text, Int, Date };
// Only the member pointer that matches Kind is set; the other two are null, and the switches below
// dereference only the one that matches.
struct TitleField {
    const char* Id;
    FieldKind Kind;
    std::string RQForm4TitleList::*Text;
    int RQForm4TitleList::*Int;
    time_t RQForm4TitleList::*Date;
};
constexpr TitleField TextField(const char* id, std::string RQForm4TitleList::*field) {
    return {id, FieldKind::Text, field, nullptr, nullptr};
}
constexpr TitleField IntField(const char* id, int RQForm4TitleList::*field) {
    return {id, FieldKind::Int, nullptr, field, nullptr};
}
using TitleList = RQForm4TitleList;
// FillPage writes these and SaveToDocument reads them in this order. A field whose id is not in
// TitleCells is checked as a saved cell in ValidateCells. The cell "EmployeeType" maps to Upoln.
constexpr std::array<TitleField, 27> TitleFields = {{
    TextField("REG_NUM", &TitleList::REG_NUM),
    TextField("KPS_NUM", &TitleList::KPS_NUM),
    TextField("OGRN", &TitleList::OGRN),
    IntField("YEAR_NUM", &TitleList::YEAR_NUM),
    TextField("NAME", &TitleList::NAME),
    {"CRE_DATE", FieldKind::Date, nullptr, nullptr, &TitleList::CRE_DATE},
    TextField("CEO", &TitleList::CEO),
    TextField("CFO", &TitleList::CFO),
    TextField("AUTHOR", &TitleList::AUTHOR),
    TextField("PHONE", &TitleList::PHONE),
    IntField("NumCorr", &TitleList::NumCorr),
    IntField("NumDot", &TitleList::NumDot),
    IntField("T1R1C2", &TitleList::T1R1C2),
    IntField("T1R4C2", &TitleList::T1R4C2),
    IntField("T1R6C2", &TitleList::T1R6C2),
    IntField("BO_IF", &TitleList::BO_IF),
    TextField("POST_INDEX", &TitleList::POST_INDEX),
    TextField("ADDRESS_1", &TitleList::ADDRESS_1),
    TextField("ADDRESS_2", &TitleList::ADDRESS_2),
    TextField("ADDRESS_3", &TitleList::ADDRESS_3),
    TextField("ADDRESS_4", &TitleList::ADDRESS_4),
    TextField("ADDRESS_5", &TitleList::ADDRESS_5),
    TextField("HOUSE", &TitleList::HOUSE),
    TextField("KORPUS", &TitleList::KORPUS),
    TextField("OFFICE", &TitleList::OFFICE),
    IntField("EmployeeType", &TitleList::Upoln),
    TextField("DocumentName", &TitleList::UpolnDoc),
}};

// Records the write of the field into its cell. A number shows as an
// exchange towards the page writes it: a zero as an empty cell.
void AddWrite(RQCellBatch& batch, const TitleField& field, const RQForm4TitleList& title) {
    // A zero int is written as an empty cell. Example: NumCorr 0 gives "", and 3 gives
    // FormatInt(3).
    switch (field.Kind) {
        case FieldKind::Text:
            batch.SetText(field.Id, title.*field.Text);
            break;
        case FieldKind::Int: {
            const int value = title.*field.Int;
            batch.SetText(field.Id, value == 0 ? std::string() : RQCellText::FormatInt(value));
            break;
        }
        case FieldKind::Date:
            batch.SetDate(field.Id, title.*field.Date);
            break;
    }
}

// Records the read of the cell into the field; a missing cell leaves an
// empty text, a zero or no date.
void AddRead(RQCellBatch& batch, const TitleField& field, RQForm4TitleList& title) {
    // Only queues the read; the member receives its value when the batch runs.
    switch (field.Kind) {
        case FieldKind::Text:
            batch.GetValue(field.Id, title.*field.Text);
            break;
        case FieldKind::Int:
            batch.GetInt(field.Id, title.*field.Int);
            break;
        case FieldKind::Date:
            batch.GetDate(field.Id, title.*field.Date);
            break;
    }
}

// Copies just this one member, so members missing from TitleFields (INN, OKVED, PageCount, CADDR)
// keep their value in the target.
void CopyField(const TitleField& field, const RQForm4TitleList& from, RQForm4TitleList& to) {
    switch (field.Kind) {
        case FieldKind::Text:
            to.*field.Text = from.*field.Text;
            break;
        case FieldKind::Int:
            to.*field.Int = from.*field.Int;
            break;
        case FieldKind::Date:
            to.*field.Date = from.*field.Date;
            break;
    }
}

}  // namespace

RQForm4Title::RQForm4Title(wxWindow* parent, wxWindowID id) : RQPageView(parent, id) {
    // The view owns the timer, so its event comes back to this view's OnFillTimer.
    fillTimer_.SetOwner(this);
    Bind(wxEVT_TIMER, &RQForm4Title::OnFillTimer, this, fillTimer_.GetId());
}

RQForm4Title::~RQForm4Title() {
    // No fill stays pending once the view is destroyed.
    fillTimer_.Stop();
}

bool RQForm4Title::LoadPage() {
    // A fill still pending for the previous load does not run against the new navigation.
    fillTimer_.Stop();
    return NavigateToLibraryPage(HTML_DOC_TITLE);
}

void RQForm4Title::OnNavigateComplete2(const std::string&) {
    // The page fills a moment after it has loaded.
    fillTimer_.StartOnce(FillDelayMs);
}

void RQForm4Title::OnFillTimer(wxTimerEvent&) {
    // The page is marked ready whether or not FillPage wrote anything.
    FillPage();
    SetPageReady(true);
}

bool RQForm4Title::LoadFromDocument(const RQTarvikDocument& document, bool defer) {
    try {
        // The new copy replaces the old one only after Set has finished; on bad_alloc the view
        // keeps no copy, and FillPage then returns false.
        auto copy = std::make_unique<RQForm4TitleList>();
        copy->Set(&document.GetForm4Struct()->TitleList);
        workingCopy_ = std::move(copy);
        // Told once, as the report opens; the check tells it again.
        openingNotice_.clear();
        if (!workingCopy_->KPP_TEXT.empty())
            openingNotice_ = "КПП «" + workingCopy_->KPP_TEXT +
                             "» не записать в файл отчета: там КПП — число из 9 цифр. Он "
                             "показан как есть и будет сохранен как есть; проверьте его.";
        if (!document.GetForm4Struct()->ReadFaults.empty()) {
            // Checks a copy of the document with its error list cleared, so read faults become
            // notice lines without adding findings to the document itself. Each message gets a
            // closing "." and a newline before it unless it comes first.
            RQTarvikDocument scratch(document);
            scratch.GetErrorCells()->Clear();
            bool ok = true;
            scratch.CheckReadFaults(ok);
            for (int i = 0; i < scratch.GetErrorCells()->Size(); ++i)
                openingNotice_ += (openingNotice_.empty() ? "" : "\n") +
                                  scratch.GetErrorCells()->Get(i)->Message + ".";
        }
    } catch (const std::bad_alloc&) {
        workingCopy_.reset();
        return false;
    }
    // With defer set, OnFillTimer fills the page after navigation instead.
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
    // Cuts at dots into at most three parts; with no dot, or a dot first, the rest becomes this
    // part. Example: "47.11.2 " gives "47", "11", "2", and "47" gives "47", "", "".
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
    // Example: ("47", "11", "") gives "47.11", and ("47", "", "2") gives "47..2", so an empty
    // middle keeps its place.
    if (!b.empty()) okved += "." + b;
    if (!c.empty()) {
        if (b.empty()) okved += ".";
        okved += "." + c;
    }
    return okved;
}

std::string RQForm4Title::PadInn(std::string inn) {
    // Only an organisation's number: zeros before any other text would
    // make a number of the wrong length look right.
    if (CharacterCount(inn) == 10) inn.insert(0, "00");
    return inn;
}

std::string RQForm4Title::ShownInn(const std::string& inn) {
    // Undoes PadInn only for "00" followed by ten digits. Example: "007701234567" shows as
    // "7701234567".
    const bool kept = inn.size() == 12 && inn.compare(0, 2, "00") == 0 &&
                      inn.find_first_not_of("0123456789") == std::string::npos;
    return kept ? inn.substr(2) : inn;
}

std::optional<std::string> RQForm4Title::ComposeAddress(const RQForm4TitleList& title) {
    // Each part keeps its comma slot once text has started. Example: POST_INDEX "123456" with only
    // ADDRESS_2 "Moscow" gives "123456,, Moscow,,,,,,".
    const std::string* parts[] = {&title.ADDRESS_1, &title.ADDRESS_2, &title.ADDRESS_3,
                                  &title.ADDRESS_4, &title.ADDRESS_5, &title.HOUSE,
                                  &title.KORPUS,    &title.OFFICE};
    bool any = !title.POST_INDEX.empty();
    for (const std::string* part : parts) any = any || !part->empty();
    // With nullopt, SaveToDocument leaves CADDR as it was.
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

    // A separate probe must run first, because whether SUM_PageCount is written depends on its
    // read-only answer.
    RQCellBatch probe;
    auto pageCountCalculated = probe.IsCellReadOnly("SUM_PageCount");
    RunBatch(probe);

    RQCellBatch batch;
    auto okved = SplitOkved(t.OKVED);
    // All three cells are cleared first, so a shorter code leaves no old part behind; writing
    // stops at the first empty part.
    for (const char* id : OkvedIds) batch.SetText(id, "");
    for (std::size_t n = 0; n < OkvedIds.size() && !okved[n].empty(); ++n)
        batch.SetText(OkvedIds[n], okved[n]);
    for (const TitleField& field : TitleFields) AddWrite(batch, field, t);
    // The ИНН and the КПП as the form writes them: an organisation's ten
    // digits, the nine characters of the КПП with its leading zero.
    batch.SetText("INN", ShownInn(t.INN));
    batch.SetText("KPP", ShownKpp(t));
    // The quarter is always two digits: 3 shows as "03".
    batch.SetText("QUART_NUM", Format("%02d", t.QUART_NUM));
    // A count typed by hand (cell not read-only) is left as the user entered it.
    if (probe.Succeeded(pageCountCalculated))
        batch.SetText("SUM_PageCount", Format("%03d", t.PageCount));
    batch.SetText("DopPageCount", Format("%03d", t.DopPageCount));
    // Any nonzero LIKV shows as "V".
    batch.SetText("LIKV", t.LIKV != 0 ? "V" : "");
    RunBatch(batch);
    return true;
}

bool RQForm4Title::SaveToDocument(RQTarvikDocument& document) {
    if (!HasPageDocument()) return false;
    // The document's own block, changed only after RunBatch has succeeded.
    RQForm4TitleList& t = document.GetForm4Struct()->TitleList;

    RQCellBatch batch;
    std::array<std::string, 3> okved;
    for (std::size_t n = 0; n < OkvedIds.size(); ++n) batch.GetValue(OkvedIds[n], okved[n]);
    // A fresh list, so a page that fails to answer leaves t untouched.
    RQForm4TitleList read;
    for (const TitleField& field : TitleFields) AddRead(batch, field, read);
    std::string kpp;
    batch.GetValue("INN", read.INN);
    batch.GetValue("KPP", kpp);
    batch.GetInt("QUART_NUM", read.QUART_NUM);
    batch.GetInt("DopPageCount", read.DopPageCount);
    // Queued in the same batch as the value, so both answers come from one run.
    auto pageCountCalculated = batch.IsCellReadOnly("SUM_PageCount");
    batch.GetInt("SUM_PageCount", read.PageCount);
    // A page that does not answer leaves the document as it was.
    if (!RunBatch(batch)) return false;

    for (const TitleField& field : TitleFields) CopyField(field, read, t);
    t.INN = PadInn(read.INN);
    SetTypedKpp(t, kpp);
    t.OKVED = JoinOkved(okved[0], okved[1], okved[2]);
    t.QUART_NUM = read.QUART_NUM;
    t.DopPageCount = read.DopPageCount;
    // A calculated count is the print form's.
    t.PageCount = batch.Succeeded(pageCountCalculated) ? document.PrintPageCount() : read.PageCount;
    // CADDR is replaced only when some address part has text.
    if (auto address = ComposeAddress(t)) t.CADDR = *address;
    return true;
}

bool RQForm4Title::ValidateCells(RQTarvikDocument& document) {
    if (!HasPageDocument()) return false;
    // A cell the page may present as calculated shows it when well formed;
    // the totals' step paints it as a user cell when it was entered by hand.
    std::vector<RQCellChecks::Cell> cells;
    // Requisite cells start as Calculated; RQHandTotalCheck later paints a hand-entered one as a
    // user cell.
    for (const CellDescription& cell : TitleCells)
        cells.push_back({cell.Id, &cell, cell.Row,
                         IsRequisiteCell(cell.Id) ? RQCellBatch::CellState::Calculated
                                                  : RQCellBatch::CellState::User});
    // Checks the CRE_DATE day, month and year cells of row 0 as one date.
    RQDateCheck date({{RQCellText::MakeDateIds("CRE_DATE", 0), Table::ID_TITLE, 0, 0}},
                     RQDateCheck::Naming::DayCell);
    ActivityCodeCheck activityCode;
    RQHandTotalCheck requisites(TitleRequisiteCells);
    // The fields saved as they are, and the page count.
    std::vector<std::string> saved{"SUM_PageCount"};
    // Here the list becomes SUM_PageCount, CFO, AUTHOR and DocumentName; every other non-date
    // field is already in TitleCells.
    for (const TitleField& field : TitleFields)
        if (field.Kind != FieldKind::Date &&
            std::none_of(TitleCells.begin(), TitleCells.end(), [&](const CellDescription& cell) {
                return field.Id == std::string_view(cell.Id);
            }))
            saved.push_back(field.Id);
    RQCellChecks::SavedCells unchecked(std::move(saved));
    // The steps run in this order.
    return RQCellChecks::Validate(*this, document, cells, {},
                                  {&date, &activityCode, &requisites, &unchecked});
}

void RQForm4Title::MarkFindings(const RQTarvikDocument& document) {
    if (!HasPageDocument()) return;
    // Only findings of the title table are painted.
    RQCellChecks::MarkFindings(*this, document, TitleCells, TitleRequisiteCells, {Table::ID_TITLE});
}

void RQForm4Title::OnCellLeft(const std::string& id) {
    if (!workingCopy_) return;
    // The page count stays the report's: a calculated cell shows it again.
    const int pageCount = workingCopy_->PageCount;
    // The КПП is checked only when the page was read into the working copy.
    const bool read = KeepPageInput(workingCopy_.get(), nullptr);
    workingCopy_->PageCount = pageCount;
    // A КПП the exchange file cannot hold is told at once, in the cell.
    if (read && id == "KPP") {
        // An empty fault gives the User state, which clears an earlier error colour; otherwise the
        // message goes onto the cell.
        const std::string fault = KppFault(*workingCopy_);
        RQCellBatch batch;
        batch.SetCellState(
            "KPP", fault.empty() ? RQCellBatch::CellState::User : RQCellBatch::CellState::Error,
            fault);
        RunBatch(batch);
    }
}

void RQForm4Title::ShowPageCount(RQTarvikDocument& document) {
    if (!HasPageDocument() || !IsCellReadOnly("SUM_PageCount")) return;
    // The same count goes into the document, the working copy and the page, so a later fill shows
    // the same number.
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
    // The count is shown again only when the switch made the cell calculated; a cell switched to
    // hand entry keeps its text.
    if (IsCellReadOnly(id)) SetText(id, Format("%03d", workingCopy_->PageCount));
}
