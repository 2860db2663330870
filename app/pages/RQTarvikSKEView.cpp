#include "RQTarvikSKEView.h"

#include <TarvikPages.h>

#include <memory>
#include <new>
#include <vector>

#include "RQCellChecks.h"
#include "RQCellText.h"

namespace {

constexpr auto SKE = RQErrorCellDescription::ID_TABLE_SKE;
constexpr auto S = RQTarvikDocument::CELL_TYPE_STRONG_STRING;
constexpr auto D = RQTarvikDocument::CELL_TYPE_DWORD;
constexpr auto F = RQTarvikDocument::CELL_TYPE_FLOAT;

constexpr const char* kRowStart =
    "\n<tr height=20 style='mso-height-source:userset;height:15.0pt'>\n";
constexpr const char* kRowEnd = "</tr>\n";
constexpr const char* kPageEnd = "</table></div></body></html>";

// How each cell of a row is written and read, in the order of SKECells.
enum class FieldKind { Text, Int, Amount };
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
const Column kColumns[15] = {
    {kFirst, "8", "string", FieldKind::Text, &R::OKVED, nullptr, nullptr},
    {kPlain, "2", "int", FieldKind::Int, nullptr, &R::ID_RISC, nullptr},
    {kPlain, "4", "float", FieldKind::Amount, nullptr, nullptr, &R::RATE_MIS},
    {kPlain, "2", "int", FieldKind::Int, nullptr, &R::RATE_DEC, nullptr},
    {kPlain, "2", "int", FieldKind::Int, nullptr, &R::RATE_INC, nullptr},
    {kPlain, "17", "float", FieldKind::Amount, nullptr, nullptr, &R::FOT},
    {kPlain, "17", "float", FieldKind::Amount, nullptr, nullptr, &R::C1},
    {kPlain, "17", "float", FieldKind::Amount, nullptr, nullptr, &R::C2},
    {kPlain, "17", "float", FieldKind::Amount, nullptr, nullptr, &R::C3},
    {kPlain, "17", "float", FieldKind::Amount, nullptr, nullptr, &R::FOTINV},
    {kSpan10, "17", "float", FieldKind::Amount, nullptr, nullptr, &R::I1},
    {kSpan10, "17", "float", FieldKind::Amount, nullptr, nullptr, &R::I2},
    {kSpan10, "17", "float", FieldKind::Amount, nullptr, nullptr, &R::I3},
    {kSpan11, "17", "float", FieldKind::Amount, nullptr, nullptr, &R::NC},
    {kSpan10, "17", "float", FieldKind::Amount, nullptr, nullptr, &R::RECKON},
};

// The text as the value of an attribute in single quotes: it shows as it
// was typed and closes no attribute or element.
std::string AttributeText(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

std::string ValueText(const Column& column, const RQForm4TableSKE& row) {
    switch (column.Kind) {
        case FieldKind::Text:
            return AttributeText(row.*column.Text);
        case FieldKind::Int:
            return RQCellText::FormatInt(row.*column.Int);
        case FieldKind::Amount:
            return RQCellText::FormatAmount(row.*column.Amount);
    }
    return {};
}

}  // namespace

const CellDescription RQTarvikSKEView::SKECells[15] = {
    {SKE, 0, 1, "OKVED", S, ""},    {SKE, 0, 2, "ID_RISC", D, ""},  {SKE, 0, 3, "RATE_MIS", F, ""},
    {SKE, 0, 4, "RATE_DEC", D, ""}, {SKE, 0, 5, "RATE_INC", D, ""}, {SKE, 0, 6, "FOT", F, ""},
    {SKE, 0, 7, "C1", F, ""},       {SKE, 0, 8, "C2", F, ""},       {SKE, 0, 9, "C3", F, ""},
    {SKE, 0, 10, "FOTINV", F, ""},  {SKE, 0, 11, "I1", F, ""},      {SKE, 0, 12, "I2", F, ""},
    {SKE, 0, 13, "I3", F, ""},      {SKE, 0, 14, "NC", F, ""},      {SKE, 0, 15, "RECKON", F, ""},
};

RQTarvikSKEView::~RQTarvikSKEView() = default;

std::string RQTarvikSKEView::BuildSKERowHtml(int r, const RQForm4TableSKE* row) {
    const std::string number = std::to_string(r);
    std::string html = kRowStart;
    for (int i = 0; i < 15; ++i) {
        const Column& column = kColumns[i];
        html += column.CellStart;
        html += "<input type=\"text\" id=\"";
        html += SKECells[i].Id;
        html += "_" + number + "\" class='userInputCells' maxlength='";
        html += column.MaxLength;
        html += "' cppType='";
        html += column.CppType;
        html += "'";
        if (row) html += " value='" + ValueText(column, *row) + "'";
        html += "/></td>\n";
    }
    html += kRowEnd;
    return html;
}

int RQTarvikSKEView::BuildSKEPage(int count, const RQTarvikDocument& document) {
    SetPageReady(false);
    char* buffer = nullptr;
    std::uint64_t size = 0;
    int result = GetHtmlText(HTML_DOC_SKE_HEAD, buffer, size);
    if (result != 1) {
        ResetDocument();  // the empty page
        return result;
    }
    const std::uint64_t length = size;
    std::unique_ptr<char[]> head(new (std::nothrow) char[length + 1]());
    if (!head) return 0;
    buffer = head.get();
    size = length + 1;
    result = GetHtmlText(HTML_DOC_SKE_HEAD, buffer, size);
    if (result != 1) return result;

    std::string page;
    try {
        page.assign(head.get(), size);
        head.reset();
        const RQForm4* report = document.GetForm4Struct();
        for (int r = 1; r <= count; ++r) {
            const RQForm4TableSKE* row =
                report->SKERows && r - 1 < report->SKECount ? &report->SKERows[r - 1] : nullptr;
            page += BuildSKERowHtml(r, row);
        }
    } catch (const std::bad_alloc&) {
        // What fitted is shown.
    }
    page += kPageEnd;

    if (!ResetDocument() || !WriteHtml(page)) return 0;
    rowCount_ = count > 0 ? count : 0;
    SetPageReady(true);
    return 1;
}

bool RQTarvikSKEView::LoadPage() {
    return false;
}

bool RQTarvikSKEView::LoadFromDocument(const RQTarvikDocument& document, bool defer) {
    if (defer) return true;
    return BuildSKEPage(document.GetForm4Struct()->SKECount, document) == 1;
}

bool RQTarvikSKEView::FillPage() {
    return IsPageReady();
}

bool RQTarvikSKEView::SaveToDocument(RQTarvikDocument& document) {
    if (!HasPageDocument()) return false;
    RQForm4* report = document.GetForm4Struct();
    report->SKECount = rowCount_;
    report->AllocTableSKE();
    const int count = report->SKECount;
    // Read into rows of their own first: a missing cell ends the read, and
    // nothing after it reaches the document.
    std::vector<RQForm4TableSKE> read(static_cast<std::size_t>(count));
    std::vector<RQCellBatch::Handle> handles;
    handles.reserve(static_cast<std::size_t>(count) * 15);
    RQCellBatch batch;
    for (int r = 1; r <= count; ++r) {
        RQForm4TableSKE& row = read[r - 1];
        for (int i = 0; i < 15; ++i) {
            const Column& column = kColumns[i];
            const std::string id = RQCellChecks::RowCellId(SKECells[i].Id, r);
            switch (column.Kind) {
                case FieldKind::Text:
                    handles.push_back(batch.GetValue(id, row.*column.Text));
                    break;
                case FieldKind::Int:
                    handles.push_back(batch.GetInt(id, row.*column.Int));
                    break;
                case FieldKind::Amount:
                    handles.push_back(batch.GetFloat(id, row.*column.Amount));
                    break;
            }
        }
    }
    if (!batch.Empty()) RunBatch(batch);
    std::size_t next = 0;
    for (int r = 1; r <= count; ++r) {
        RQForm4TableSKE& target = report->SKERows[r - 1];
        const RQForm4TableSKE& source = read[r - 1];
        for (int i = 0; i < 15; ++i) {
            if (!batch.Succeeded(handles[next++])) return false;
            const Column& column = kColumns[i];
            switch (column.Kind) {
                case FieldKind::Text:
                    target.*column.Text = source.*column.Text;
                    break;
                case FieldKind::Int:
                    target.*column.Int = source.*column.Int;
                    break;
                case FieldKind::Amount:
                    target.*column.Amount = source.*column.Amount;
                    break;
            }
        }
    }
    return true;
}

bool RQTarvikSKEView::ValidateCells(RQTarvikDocument& document) {
    if (!HasPageDocument() || rowCount_ == 0) return true;
    std::vector<RQCellChecks::Cell> cells;
    cells.reserve(static_cast<std::size_t>(rowCount_) * 15);
    for (int r = 1; r <= rowCount_; ++r)
        for (const CellDescription& d : SKECells)
            cells.push_back({RQCellChecks::RowCellId(d.Id, r), &d, r});
    return RQCellChecks::Validate(*this, document, cells);
}

void RQTarvikSKEView::MarkFindings(const RQTarvikDocument& document) {
    if (!HasPageDocument()) return;
    RQCellBatch batch;
    for (const CellDescription& d : SKECells)
        for (int r = 1; r <= rowCount_; ++r)
            batch.SetCellColor(RQCellChecks::RowCellId(d.Id, r), RQCellChecks::UserColour);
    batch.HighlightErrorCells(*document.GetErrorCells(), RQErrorCellDescription::ID_TABLE_SKE);
    RunBatch(batch);
}
