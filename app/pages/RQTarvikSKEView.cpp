/*
 * Builds and reads the SKE table page itself rather than loading it from the page library. The
 * page is the library's head HTML, two empty spacer rows and the page end. The rows' texts are
 * handed to a script window, which brings the rows in view into the page from a row template. The
 * working copy is rows_, with shown_ marking which rows display their values. Reads, checks and
 * marking run over rows times 15 cells in chunks, with cell ids built from a column's prefix and a
 * 1-based row number. A table for which IsTooLarge holds shows only a notice, and its rows are
 * saved to the report unchanged.
 */
#include "RQTarvikSKEView.h"

#include <TarvikPages.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <vector>

#include "RQCellChecks.h"
#include "RQCellText.h"
#include "TarvikReference.h"

namespace {

using namespace CellKind;

constexpr auto SKE = RQErrorCellDescription::ID_TABLE_SKE;

constexpr const char* kRowStart =
    "\n<tr height=20 style='mso-height-source:userset;height:15.0pt'>\n";
constexpr const char* kRowEnd = "</tr>\n";
constexpr const char* kPageEnd = "</table></div></body></html>";

// How each cell of a row is written and read, in the order of SKECells.
enum class FieldKind { Text, Int, Amount };
// One entry per SKE column, in the same order as SKECells. Only the member pointer that matches
// Kind is set; the other two are null.
struct Column {
    const char* CellStart;
    const char* MaxLength;
    const char* CppType;
    FieldKind Kind;
    std::string RQForm4TableSKE::*Text;
    int RQForm4TableSKE::*Int;
    double RQForm4TableSKE::*Amount;
};

constexpr const char* kFirst =
    "\t<td height=20 class=xl12324372 style='height:15.0pt;border-top:none'>";
constexpr const char* kPlain = "\t<td class=xl12324372 style='border-top:none;border-left:none'>";
constexpr const char* kSpan10 =
    "\t<td colspan=10 class=xl12324372 style='border-top:none;border-left:none'>";
constexpr const char* kSpan11 =
    "\t<td colspan=11 class=xl12324372 style='border-top:none;border-left:none'>";

using R = RQForm4TableSKE;
// Index i here describes the same column as SKECells[i]. The field lookups below depend on that
// order.
const Column kColumns[15] = {
    {kFirst, "8", "string", FieldKind::Text, &R::OKVED, nullptr, nullptr},
    {kPlain, "2", "int", FieldKind::Int, nullptr, &R::ID_RISC, nullptr},
    {kPlain, "4", "float", FieldKind::Amount, nullptr, nullptr, &R::RATE_MIS},
    {kPlain, "2", "int", FieldKind::Int, nullptr, &R::RATE_DEC, nullptr},
    {kPlain, "2", "int", FieldKind::Int, nullptr, &R::RATE_INC, nullptr},
    {kPlain, "22", "float", FieldKind::Amount, nullptr, nullptr, &R::FOT},
    {kPlain, "22", "float", FieldKind::Amount, nullptr, nullptr, &R::C1},
    {kPlain, "22", "float", FieldKind::Amount, nullptr, nullptr, &R::C2},
    {kPlain, "22", "float", FieldKind::Amount, nullptr, nullptr, &R::C3},
    {kPlain, "22", "float", FieldKind::Amount, nullptr, nullptr, &R::FOTINV},
    {kSpan10, "22", "float", FieldKind::Amount, nullptr, nullptr, &R::I1},
    {kSpan10, "22", "float", FieldKind::Amount, nullptr, nullptr, &R::I2},
    {kSpan10, "22", "float", FieldKind::Amount, nullptr, nullptr, &R::I3},
    {kSpan11, "22", "float", FieldKind::Amount, nullptr, nullptr, &R::NC},
    {kSpan10, "22", "float", FieldKind::Amount, nullptr, nullptr, &R::RECKON},
};

// The text a cell of the row shows.
std::string CellText(const Column& column, const RQForm4TableSKE& row) {
    switch (column.Kind) {
        case FieldKind::Text:
            return row.*column.Text;
        case FieldKind::Int:
            return RQCellText::FormatInt(row.*column.Int);
        case FieldKind::Amount:
            return RQCellText::ShowAmount(row.*column.Amount);
    }
    // Reached only by a Kind outside the three handled.
    return {};
}

// The spacer rows that stand for the rows out of the page, above and below.
constexpr const char* kRowsBefore = "SKE_ROWS_BEFORE";
constexpr const char* kRowsAfter = "SKE_ROWS_AFTER";

std::string SpacerRowHtml(const char* id) {
    // A zero-height row with the given id; the script window fills in rows relative to these two.
    return std::string("\n<tr id='") + id + "' aria-hidden='true' style='height:0'></tr>\n";
}

// The sentence about a table too large to show (UTF-8).
std::string TooLargeText(std::size_t rows) {
    return "Строк в таблице СКЕ: " + std::to_string(rows) +
           ". Программа показывает таблицу, в которой не более " +
           std::to_string(RQTarvikSKEView::MaxShownRows) +
           " строк; строки этой таблицы сохраняются в отчете без изменений, изменить их в "
           "программе нельзя.";
}

// The one row of the page of a table too large to show.
std::string TooLargeRowHtml(std::size_t rows) {
    return std::string(kRowStart) + "\t<td colspan=99 id='SKE_TOO_LARGE' style='padding:8pt'>" +
           TooLargeText(rows) + "</td>\n" + kRowEnd;
}

}  // namespace

// These prefixes form the cell ids, as "<Id>_<row>". Several contain underscores themselves, for
// example RATE_MIS.
const std::array<CellDescription, 15> RQTarvikSKEView::SKECells = {{
    Cell(SKE, 0, 1, "OKVED", Text),
    Cell(SKE, 0, 2, "ID_RISC", Integer),
    Cell(SKE, 0, 3, "RATE_MIS", Decimal),
    Cell(SKE, 0, 4, "RATE_DEC", Integer),
    Cell(SKE, 0, 5, "RATE_INC", Integer),
    Cell(SKE, 0, 6, "FOT", Decimal),
    Cell(SKE, 0, 7, "C1", Decimal),
    Cell(SKE, 0, 8, "C2", Decimal),
    Cell(SKE, 0, 9, "C3", Decimal),
    Cell(SKE, 0, 10, "FOTINV", Decimal),
    Cell(SKE, 0, 11, "I1", Decimal),
    Cell(SKE, 0, 12, "I2", Decimal),
    Cell(SKE, 0, 13, "I3", Decimal),
    Cell(SKE, 0, 14, "NC", Decimal),
    Cell(SKE, 0, 15, "RECKON", Decimal),
}};

RQTarvikSKEView::~RQTarvikSKEView() = default;

std::string RQTarvikSKEView::BuildSKERowHtml(int r, const RQForm4TableSKE* row) {
    return RowHtml(std::to_string(r), row);
}

// The number is the row's text. "{ROW}" yields the template that OpenRowWindow hands to the
// script. For example, number "4" gives the ids OKVED_4 through RECKON_4.
std::string RQTarvikSKEView::RowHtml(const std::string& number, const RQForm4TableSKE* row) {
    std::string html = kRowStart;
    for (int i = 0; i < int(std::size(SKECells)); ++i) {
        const Column& column = kColumns[i];
        html += column.CellStart;
        html += "<input type=\"text\" id=\"";
        html += SKECells[i].Id;
        html += "_" + number + "\" class='userInputCells' maxlength='";
        html += column.MaxLength;
        html += "' cppType='";
        html += column.CppType;
        html += "'";
        // Without a row the inputs carry no value attribute, as in the template.
        if (row) html += " value='" + HtmlText(CellText(column, *row)) + "'";
        html += "/></td>\n";
    }
    html += kRowEnd;
    return html;
}

int RQTarvikSKEView::BuildSKEPage(int count, const RQTarvikDocument& document) {
    SetPageReady(false);
    const RQForm4* report = document.GetForm4Struct();
    // A negative count builds an empty table.
    const std::size_t rows = count > 0 ? static_cast<std::size_t>(count) : 0;
    try {
        rows_.assign(rows, RQForm4TableSKE());
        shown_.assign(rows, 0);
        // Only the first min(count, SKECount) rows come from the report and are marked shown. For
        // example, count 5 and SKECount 3 leave rows 4 and 5 blank and unshown.
        for (std::size_t r = 0; r < rows && report->SKERows && r < std::size_t(report->SKECount);
             ++r) {
            rows_[r] = report->SKERows[r];
            shown_[r] = 1;
        }
    } catch (const std::bad_alloc&) {
        rows_.clear();
        shown_.clear();
        // On failure the view shows an empty page, returns 0 and stays not ready.
        ResetDocument();  // the empty page
        return 0;
    }
    return BuildPage();
}

void RQTarvikSKEView::RestorePage() {
    // The SKE page is rebuilt from the working copy, since LoadPage builds nothing here.
    BuildPage();
}

int RQTarvikSKEView::BuildPage() {
    SetPageReady(false);
    // The rows' texts go to the window onto the table, which brings the
    // rows in view into the page.
    nlohmann::json texts = nlohmann::json::array();
    try {
        if (!IsTooLarge())
            for (std::size_t r = 0; r < rows_.size(); ++r) {
                nlohmann::json row = nlohmann::json::array();
                for (const Column& column : kColumns)
                    row.push_back(shown_[r] ? CellText(column, rows_[r]) : std::string());
                texts.push_back(std::move(row));
            }
    } catch (const std::bad_alloc&) {
        windowOpen_ = false;
        ResetDocument();  // the empty page
        return 0;
    }
    // A page that shows a table already takes the new rows alone.
    if (!IsTooLarge() && windowOpen_ && HasPageDocument() && OpenRowWindow(texts)) {
        rowCount_ = int(rows_.size());
        SetPageReady(true);
        return 1;
    }

    // Cleared before the rebuild, so that a failure below never leaves the window counted as open.
    windowOpen_ = false;
    char* buffer = nullptr;
    std::uint64_t size = 0;
    // With a null buffer the first call yields the size of the head HTML. Any result other than 1
    // is passed on to the caller.
    int result = GetHtmlText(HTML_DOC_SKE_HEAD, buffer, size);
    if (result != 1) {
        ResetDocument();  // the empty page
        return result;
    }
    const std::uint64_t length = size;
    // One byte more than the size, all zeroed, for the second call that fills it.
    std::unique_ptr<char[]> head(new (std::nothrow) char[length + 1]());
    if (!head) return 0;
    buffer = head.get();
    size = length + 1;
    result = GetHtmlText(HTML_DOC_SKE_HEAD, buffer, size);
    if (result != 1) return result;

    std::string page(head.get(), size);
    head.reset();
    if (IsTooLarge()) {
        page += TooLargeRowHtml(rows_.size());
    } else {
        page += SpacerRowHtml(kRowsBefore);
        page += SpacerRowHtml(kRowsAfter);
    }
    page += kPageEnd;

    // Any failure from here on returns 0 with the page not ready.
    if (!ResetDocument() || !WriteHtml(page)) return 0;
    if (!IsTooLarge()) {
        if (!OpenRowWindow(texts)) return 0;
        windowOpen_ = true;
    }
    rowCount_ = int(rows_.size());
    SetPageReady(true);
    return 1;
}

bool RQTarvikSKEView::OpenRowWindow(const nlohmann::json& texts) {
    nlohmann::json prefixes = nlohmann::json::array();
    for (const CellDescription& cell : SKECells) prefixes.push_back(cell.Id);
    // Row 0 is the first shown. The two spacer ids bound where the rows go, the template's "{ROW}"
    // takes each row number, and the prefixes name the columns.
    const nlohmann::json options = {
        {"before", kRowsBefore},
        {"after", kRowsAfter},
        {"template", RowHtml("{ROW}", nullptr)},
        {"prefixes", std::move(prefixes)},
        {"shown", 0},
    };
    // Invalid UTF-8 in a text is replaced rather than thrown on.
    std::string script = options.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The dump of a JSON object always ends in '}', so removing it lets the texts join the same
    // object.
    script.pop_back();  // the closing brace: the texts go in after
    script +=
        ",\"texts\":" + texts.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "}";
    std::string answer;
    // The window must answer with the number of rows it took. For example, three rows must answer
    // "3", and any other answer fails the open.
    return RunScript("String(tarvikOpenRowWindow(" + script + "))", &answer) &&
           answer == std::to_string(texts.size());
}

bool RQTarvikSKEView::LoadPage() {
    // The SKE page has no library page to load; BuildSKEPage builds it.
    return false;
}

bool RQTarvikSKEView::LoadFromDocument(const RQTarvikDocument& document, bool defer) {
    // A deferred load leaves the page as it was; it is built on a later call.
    if (defer) return true;
    return BuildSKEPage(document.GetForm4Struct()->SKECount, document) == 1;
}

bool RQTarvikSKEView::FillPage() {
    // The page is filled while it is built, so filling only reports whether that has happened.
    return IsPageReady();
}

namespace {

// Records the read of cell i of the row into the row.
RQCellBatch::Handle AddRead(RQCellBatch& batch, const std::string& id, int i,
                            RQForm4TableSKE& row) {
    const Column& column = kColumns[i];
    switch (column.Kind) {
        case FieldKind::Text:
            return batch.GetValue(id, row.*column.Text);
        case FieldKind::Int:
            return batch.GetInt(id, row.*column.Int);
        case FieldKind::Amount:
            return batch.GetFloat(id, row.*column.Amount);
    }
    // Reached only by a Kind outside the three handled, with no read added.
    return 0;
}

}  // namespace

std::string RQTarvikSKEView::OpeningNotice() const {
    return IsTooLarge() ? TooLargeText(rows_.size()) : std::string();
}

bool RQTarvikSKEView::SaveToDocument(RQTarvikDocument& document) {
    if (!HasPageDocument()) return false;
    // rowCount_ is set to rows_.size() each time a build succeeds.
    const std::size_t count = static_cast<std::size_t>(rowCount_);
    if (IsTooLarge()) {
        // The page shows no cells: the rows are those of the report.
        RQForm4* report = document.GetForm4Struct();
        // rows_ is copied over unchanged, since the page offers no cells to read.
        report->SKECount = rowCount_;
        if (!report->AllocTableSKE()) return false;
        std::copy(rows_.begin(), rows_.end(), report->SKERows.get());
        return true;
    }
    // Read into rows of their own, a part of the table at a time (a large
    // table in one batch would outlast the script timeout); the document
    // changes only when every cell of every row was read.
    std::vector<RQForm4TableSKE> read;
    std::vector<RQCellBatch::Handle> handles;
    try {
        read.resize(count);
        handles.resize(count * 15);
    } catch (const std::bad_alloc&) {
        return false;
    }
    bool complete = true;
    const bool answered = RQCellChecks::RunInChunks(
        *this, count * 15,
        [&](RQCellBatch& batch, std::size_t first, std::size_t end) {
            for (std::size_t k = first; k < end; ++k) {
                // Index k walks the rows one cell at a time. For example, k 32 gives row index 2
                // (page row 3) and column 2, RATE_MIS.
                const std::size_t r = k / 15;
                const int i = int(k % 15);
                handles[k] =
                    AddRead(batch, RQCellChecks::RowCellId(SKECells[i].Id, int(r) + 1), i, read[r]);
            }
        },
        [&](RQCellBatch& batch, std::size_t first, std::size_t end) {
            // Checking stops at the first failed read.
            for (std::size_t k = first; k < end && complete; ++k)
                complete = batch.Succeeded(handles[k]);
        });
    if (!answered || !complete) return false;

    RQForm4* report = document.GetForm4Struct();
    report->SKECount = rowCount_;
    // With zero rows a failed allocation is accepted and leaves an empty table.
    if (!report->AllocTableSKE() && count > 0) return false;
    for (std::size_t r = 0; r < count; ++r) report->SKERows[r] = read[r];
    // The page's rows are the working copy from now on.
    rows_ = std::move(read);
    // Every row now holds values read from the page, so all are marked shown.
    shown_.assign(count, 1);
    return true;
}

void RQTarvikSKEView::OnCellLeft(const std::string& id) {
    // The last underscore is taken because prefixes contain underscores. For example,
    // "RATE_MIS_12" gives the prefix "RATE_MIS" and row 12.
    const auto separator = id.rfind('_');
    if (separator == std::string::npos || !CanReadPage()) return;
    const std::string prefix = id.substr(0, separator);
    // atoi gives 0 for a suffix that is not a number, and the range check rejects it.
    const int r = std::atoi(id.c_str() + separator + 1);
    if (r < 1 || std::size_t(r) > rows_.size()) return;
    for (int i = 0; i < int(std::size(SKECells)); ++i) {
        if (prefix != SKECells[i].Id) continue;
        // Only the left cell is read, into a copy of its row, and the row is replaced only when
        // that read succeeded.
        RQForm4TableSKE row = rows_[r - 1];
        RQCellBatch batch;
        auto handle = AddRead(batch, id, i, row);
        if (RunBatch(batch) && batch.Succeeded(handle)) {
            rows_[r - 1] = std::move(row);
            shown_[r - 1] = 1;
        }
        return;
    }
}

RQBlockPlan RQTarvikSKEView::PlanBlock(const std::string& id, const RQBlockRows& block,
                                       const std::vector<RQPasteCell>& cells) {
    (void)cells;  // every cell of a row can be typed into
    const auto separator = id.rfind('_');
    RQTableRowsTarget target;
    target.table = RQImportTable::SKE;
    target.name = "Таблица СКЕ";
    target.question = "таблицу СКЕ";
    // An id without an underscore starts at row 1 and uses the whole id as the field.
    target.startRow = separator == std::string::npos ? 1 : std::atoi(id.c_str() + separator + 1);
    target.startField = id.substr(0, separator);
    target.rowCount = rowCount_;
    target.maxRows = MaxShownRows;
    return PlanTableRows(block, target);
}

bool RQTarvikSKEView::PutBlock(const RQBlockPlan& plan) {
    if (!CanReadPage() || plan.values.empty() || IsTooLarge()) return false;
    try {
        // A negative newRows adds no rows. Added rows are default and stay unshown until a value
        // lands in them.
        const std::size_t count = rows_.size() + std::size_t(std::max(plan.newRows, 0));
        rows_.resize(count);
        shown_.resize(count, 0);
        for (const RQBlockValue& value : plan.values) {
            // Values for rows outside 1 to count are skipped.
            if (value.row < 1 || std::size_t(value.row) > count) continue;
            RQForm4TableSKE& row = rows_[value.row - 1];
            for (const Column& column : kColumns) {
                // The column's index comes from its offset in kColumns, which matches its place in
                // SKECells.
                if (value.field != SKECells[&column - kColumns].Id) continue;
                switch (column.Kind) {
                    case FieldKind::Text:
                        row.*column.Text = value.shown;
                        break;
                    case FieldKind::Int:
                        // Integers take the number at the start of the text, and amounts are read
                        // as cell amounts. The rows are changed directly, so no OnCellLeft
                        // follows.
                        row.*column.Int = RQCellText::ParseLeadingInt(value.shown);
                        break;
                    case FieldKind::Amount:
                        row.*column.Amount = RQCellText::ReadCellAmount(value.shown);
                        break;
                }
            }
            shown_[value.row - 1] = 1;
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The window onto the table takes the rows' texts anew.
    if (BuildPage() != 1) return false;
    NoteCellsChanged(plan.values.back().id);
    return true;
}

namespace {

bool SameField(const Column& column, const RQForm4TableSKE& a, const RQForm4TableSKE& b) {
    switch (column.Kind) {
        case FieldKind::Text:
            return a.*column.Text == b.*column.Text;
        case FieldKind::Int:
            return a.*column.Int == b.*column.Int;
        case FieldKind::Amount:
            return a.*column.Amount == b.*column.Amount;
    }
    return false;
}

// The working rows kept for an undo: the rows and whether each shows its
// values.
struct SkeRows : RQPageRows {
    std::vector<RQForm4TableSKE> rows;
    std::vector<char> shown;

    // Rows from another page type never match; otherwise the shown flags, the row count and every
    // field must all be equal.
    bool Same(const RQPageRows& other) const override {
        const auto* kept = dynamic_cast<const SkeRows*>(&other);
        if (!kept || kept->shown != shown || kept->rows.size() != rows.size()) return false;
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (const Column& column : kColumns)
                if (!SameField(column, rows[r], kept->rows[r])) return false;
        return true;
    }
    std::size_t Bytes() const override {
        // An estimate: the fixed size of each row plus its OKVED string's heap capacity. Other
        // members are counted at their size only.
        std::size_t bytes = sizeof(*this) + shown.size() + rows.size() * sizeof(RQForm4TableSKE);
        for (const RQForm4TableSKE& row : rows) bytes += row.OKVED.capacity();
        return bytes;
    }
};

}  // namespace

std::shared_ptr<const RQPageRows> RQTarvikSKEView::KeepRows() const {
    // A table too large to show keeps no snapshot, and a failed copy also yields null.
    if (IsTooLarge()) return nullptr;
    try {
        auto kept = std::make_shared<SkeRows>();
        kept->rows = rows_;
        kept->shown = shown_;
        return kept;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool RQTarvikSKEView::PutRows(const RQPageRows& rows) {
    // Only snapshots taken by KeepRows of this view are accepted.
    const auto* kept = dynamic_cast<const SkeRows*>(&rows);
    if (!kept || !CanReadPage() || IsTooLarge()) return false;
    try {
        rows_ = kept->rows;
        shown_ = kept->shown;
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The window onto the table takes the rows' texts anew.
    if (BuildPage() != 1) return false;
    // The first cell of row 1 names the change, or an empty id when no rows remain.
    NoteCellsChanged(rows_.empty() ? std::string() : RQCellChecks::RowCellId(SKECells[0].Id, 1));
    return true;
}

int RQTarvikSKEView::FirstFreeRow() const {
    std::size_t free = rows_.size();
    for (; free > 0; --free) {
        const RQForm4TableSKE& row = rows_[free - 1];
        // A row is empty when it is unshown, or when it has no OKVED, ID_RISC is 0 and every
        // amount is 0. RATE_DEC and RATE_INC are not checked.
        const bool empty =
            !shown_[free - 1] ||
            (row.OKVED.empty() && row.ID_RISC == 0 &&
             std::all_of(std::begin(kColumns), std::end(kColumns), [&](const Column& c) {
                 return c.Kind != FieldKind::Amount || row.*c.Amount == 0;
             }));
        if (!empty) break;
    }
    // The 1-based row after the last non-empty one. For example, with 5 rows whose last non-empty
    // row is 3, the result is 4; with no non-empty rows it is 1.
    return int(free) + 1;
}

bool RQTarvikSKEView::ValidateCells(RQTarvikDocument& document) {
    if (!HasPageDocument()) return false;
    // Nothing to check, which counts as passing.
    if (rowCount_ == 0 || IsTooLarge()) return true;
    std::vector<RQCellChecks::Cell> cells;
    cells.reserve(static_cast<std::size_t>(rowCount_) * 15);
    for (int r = 1; r <= rowCount_; ++r)
        for (const CellDescription& d : SKECells)
            cells.push_back({RQCellChecks::RowCellId(d.Id, r), &d, r});
    return RQCellChecks::Validate(*this, document, cells);
}

void RQTarvikSKEView::MarkFindings(const RQTarvikDocument& document) {
    if (!HasPageDocument() || IsTooLarge()) return;
    const std::size_t count = static_cast<std::size_t>(rowCount_) * 15;
    const bool answered = RQCellChecks::RunInChunks(
        *this, count, [](RQCellBatch& batch, std::size_t first, std::size_t end) {
            // Every cell is first returned to the user state, chunk by chunk.
            for (std::size_t k = first; k < end; ++k)
                batch.SetCellState(RQCellChecks::RowCellId(SKECells[k % 15].Id, int(k / 15) + 1),
                                   RQCellChecks::CellState::User);
        });
    // If the reset went unanswered, no highlighting follows.
    if (!answered) return;
    RQCellBatch batch;
    batch.HighlightErrorCells(*document.GetErrorCells(), RQErrorCellDescription::ID_TABLE_SKE);
    // A batch with no SKE findings is not run.
    if (!batch.Empty()) RunBatch(batch);
}
