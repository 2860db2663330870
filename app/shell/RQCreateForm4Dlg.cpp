/*
 * Edits the requisites of a Form-4 report (signatories, email, year, quarter, headcounts,
 * liquidation, the SKE table) on a private working document. The constructor builds the controls
 * and fills the year and quarter lists. TransferDataToWindow shows the working copy's title list.
 * TransferDataFromWindow reads the controls into an entry, has req::ApplyRequisites check it and
 * apply it to the working copy, and remembers the signatory names in the settings. LoadRequisites
 * and the load button replace the working copy, with RecallNames filling empty names.
 * StoreRequisites then copies the result into a target document.
 */
#include "RQCreateForm4Dlg.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valtext.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "NumberText.h"
#include "RQAccessible.h"
#include "RQClock.h"
#include "RQFileChooser.h"
#include "RQMessage.h"
#include "RQRequisites.h"
#include "RQSettings.h"

namespace req = tarvik::requisites;

namespace {

wxString U(const char* text) {
    return wxString::FromUTF8(text);
}

// Both overloads read the text as UTF-8, the encoding in which the report's strings and the
// literals of this dialog are passed to wx.
wxString U(const std::string& text) {
    return wxString::FromUTF8(text.c_str());
}

// The result is built from a C string, so it stops at the first embedded null character.
std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str().data());
}

// The longest texts a user may type. The items of the year list ("2024
// год") are longer and are shown whole.
constexpr unsigned long kNameLimit = 64;
constexpr unsigned long kEmailLimit = 50;
// OnYearChar refuses a printable key once the text that stays after the selection is replaced
// already has this many characters, so at most four digits are typed.
constexpr long kYearTypingLimit = 4;

// Shows a text in a limited edit. A longer text from a report is shown
// whole (the native edit would drop it): the limit then grows to its
// length, so the user can shorten it but not lengthen it.
void ShowLimited(wxTextCtrl* edit, const std::string& text, unsigned long limit) {
    const wxString value = wxString::FromUTF8(text.c_str());
    // For example, a 70-character name with limit 64 sets the limit to 70, while a 10-character
    // one keeps 64. ChangeValue, unlike SetValue, sends no text-changed event.
    edit->SetMaxLength(std::max<unsigned long>(limit, value.length()));
    edit->ChangeValue(value);
}

// The year is stored as the client-data pointer value itself, cast through intptr_t, so nothing is
// allocated or freed for the items. DataYear reverses the cast.
void* YearData(int year) {
    return reinterpret_cast<void*>(static_cast<std::intptr_t>(year));
}

int DataYear(void* data) {
    return static_cast<int>(reinterpret_cast<std::intptr_t>(data));
}

}  // namespace

// working_ starts as an empty document, so TransferDataToWindow has a form to read before anything
// is loaded. settings may be null, and then names are neither recalled nor kept.
RQCreateForm4Dlg::RQCreateForm4Dlg(wxWindow* parent, RQSettings* settings)
    : wxDialog(parent, wxID_ANY, U(RQText::CaptionText(RQCaption::Requisites))),
      working_(std::make_unique<RQTarvikDocument>()),
      settings_(settings) {
    CreateControls();
    FillLists();
}

RQCreateForm4Dlg::~RQCreateForm4Dlg() = default;

void RQCreateForm4Dlg::CreateControls() {
    // The controls are created on the static box's own window, which wx expects as the parent of
    // the children of a wxStaticBoxSizer.
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, U("Информация о Форме-4"));
    wxWindow* panel = box->GetStaticBox();

    // Two columns, labels and controls; only the control column grows when the dialog widens.
    auto* grid = new wxFlexGridSizer(2, FromDIP(wxSize(12, 6)));
    grid->AddGrowableCol(1, 1);
    // Adds a label and its control as one grid row and links them with RQLinkLabel. The label is
    // returned so a long one can be wrapped.
    auto addRow = [&](const char* labelText, wxWindow* control, bool grow) {
        auto* label = new wxStaticText(panel, wxID_ANY, U(labelText));
        grid->Add(label, wxSizerFlags().CenterVertical());
        grid->Add(control, grow ? wxSizerFlags().Expand() : wxSizerFlags().Left());
        RQLinkLabel(label, control);
        return label;
    };
    // Created in the order of the form, which is also the Tab order.
    auto textEdit = [&](int id, unsigned long limit) {
        auto* edit =
            new wxTextCtrl(panel, id, wxString(), wxDefaultPosition, FromDIP(wxSize(320, -1)));
        edit->SetMaxLength(limit);
        return edit;
    };
    auto digitsEdit = [&](int id) {
        // wxFILTER_DIGITS lets only digits be entered, so the headcount and SKE count fields hold
        // no sign or separator.
        auto* edit = new wxTextCtrl(panel, id, wxString(), wxDefaultPosition,
                                    FromDIP(wxSize(90, -1)), 0, wxTextValidator(wxFILTER_DIGITS));
        return edit;
    };

    ceo_ = textEdit(ID_CEO, kNameLimit);
    addRow("ФИО руководителя", ceo_, true);
    cfo_ = textEdit(ID_CFO, kNameLimit);
    addRow("ФИО главного бухгалтера", cfo_, true);
    author_ = textEdit(ID_AUTHOR, kNameLimit);
    addRow("ФИО исполнителя", author_, true);
    email_ = textEdit(ID_EMAIL, kEmailLimit);
    addRow("Email", email_, true);

    year_ = new wxComboBox(panel, ID_YEAR, wxString(), wxDefaultPosition, FromDIP(wxSize(160, -1)),
                           0, nullptr, wxCB_DROPDOWN);
    // Key presses in the editable year box pass through OnYearChar, which limits only what is
    // typed, not the items chosen from the list.
    year_->Bind(wxEVT_CHAR, &RQCreateForm4Dlg::OnYearChar, this);
    addRow("Отчетный год", year_, false);
    quarter_ = new wxChoice(panel, ID_QUARTER, wxDefaultPosition, FromDIP(wxSize(160, -1)));
    addRow("Отчетный квартал", quarter_, false);

    workers_ = digitsEdit(ID_WORKERS);
    addRow("Численность работников", workers_, false);
    disabled_ = digitsEdit(ID_DISABLED);
    addRow("из них: работающих инвалидов", disabled_, false);
    harmful_ = digitsEdit(ID_HARMFUL);
    wxStaticText* harmfulLabel = addRow(
        "из них: работающих, занятых на работах с вредными и (или) опасными "
        "производственными факторами",
        harmful_, false);
    harmfulLabel->Wrap(FromDIP(300));
    box->Add(grid, wxSizerFlags().Expand().Border(wxALL, FromDIP(10)));

    liquidation_ = new wxCheckBox(panel, ID_LIQUIDATION, U("Прекращение деятельности"));
    box->Add(liquidation_, wxSizerFlags().Border(wxLEFT | wxRIGHT, FromDIP(10)));

    auto* skeRow = new wxBoxSizer(wxHORIZONTAL);
    ske_ = new wxCheckBox(panel, ID_SKE, U("Добавить таблицу расшифровки по СКЕ"));
    skeRow->Add(ske_, wxSizerFlags().CenterVertical());
    skeRow->AddSpacer(FromDIP(18));
    skeCountLabel_ = new wxStaticText(panel, ID_SKE_COUNT_LABEL, U("кол-во записей:"));
    skeRow->Add(skeCountLabel_, wxSizerFlags().CenterVertical());
    skeRow->AddSpacer(FromDIP(6));
    skeCount_ = digitsEdit(ID_SKE_COUNT);
    skeRow->Add(skeCount_, wxSizerFlags().CenterVertical());
    RQLinkLabel(skeCountLabel_, skeCount_);
    box->Add(skeRow, wxSizerFlags().Expand().Border(wxALL, FromDIP(10)));
    // Toggling the SKE box enables or disables the count field together with its label.
    ske_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnSkeClicked(); });

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* load = new wxButton(this, ID_LOAD_FILE, U("Загрузить данные из файла отчета"));
    load->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnLoadFile(); });
    buttons->Add(load, wxSizerFlags().CenterVertical());
    buttons->AddStretchSpacer();
    auto* standard = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, U("Продолжить"));
    ok->SetDefault();
    standard->AddButton(ok);
    standard->AddButton(new wxButton(this, wxID_CANCEL, U("Отмена")));
    standard->Realize();
    buttons->Add(standard, wxSizerFlags().CenterVertical());

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(box, wxSizerFlags(1).Expand().Border(wxALL, FromDIP(10)));
    top->Add(buttons, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(10)));
    SetSizerAndFit(top);
    // The count starts disabled to match the unchecked SKE box. TransferDataToWindow enables it
    // when the report has SKE records.
    EnableSkeCount(false);
    CentreOnParent();
}

void RQCreateForm4Dlg::FillLists() {
    // The years come from req::ReportYears for the current year (tm_year counts from 1900), and
    // the first one is selected. The quarter comes from QuarterIndexForMonth for the current month
    // (tm_mon counts from 0).
    const std::tm today = tarvik::Clock::LocalNow();
    for (int year : req::ReportYears(today.tm_year + 1900))
        year_->Append(U(req::YearItemText(year)), YearData(year));
    year_->SetSelection(0);
    for (const char* text : req::kQuarterTexts) quarter_->Append(U(text));
    quarter_->SetSelection(req::QuarterIndexForMonth(today.tm_mon + 1));
}

bool RQCreateForm4Dlg::TransferDataToWindow() {
    const RQForm4& form = *working_->GetForm4Struct();
    const RQForm4TitleList& title = form.TitleList;
    // A YEAR_NUM of 0 leaves the year that FillLists selected.
    if (title.YEAR_NUM != 0) {
        int found = wxNOT_FOUND;
        // The year is matched by client data, not by item text; if a year repeated, the last match
        // would be taken.
        for (unsigned int i = 0; i < year_->GetCount(); ++i) {
            if (DataYear(year_->GetClientData(i)) == title.YEAR_NUM) found = static_cast<int>(i);
        }
        // A report older than the list shows its own year rather than
        // silently taking the current one.
        if (found != wxNOT_FOUND)
            year_->SetSelection(found);
        else
            year_->ChangeValue(U(req::YearItemText(title.YEAR_NUM)));
    }
    // A report that has its period keeps it; a new one gets the period that
    // ended last.
    const int quarter = req::QuarterIndexForNum(title.QUART_NUM);
    // A negative index, for a number that is not a known quarter, leaves the selection as
    // FillLists set it.
    if (quarter >= 0) quarter_->SetSelection(quarter);

    ShowLimited(ceo_, title.CEO, kNameLimit);
    ShowLimited(cfo_, title.CFO, kNameLimit);
    ShowLimited(author_, title.AUTHOR, kNameLimit);
    ShowLimited(email_, title.EMAIL, kEmailLimit);
    // The headcounts are shown as plain integer texts, which the digits-only validators accept
    // when the user edits them.
    workers_->ChangeValue(U(tarvik::numbers::IntText(title.T1R1C2)));
    disabled_->ChangeValue(U(tarvik::numbers::IntText(title.T1R4C2)));
    harmful_->ChangeValue(U(tarvik::numbers::IntText(title.T1R6C2)));
    // SKE shows as checked, with its count, only when SKECount is positive. Otherwise the count
    // field is emptied and disabled.
    ske_->SetValue(form.SKECount > 0);
    EnableSkeCount(form.SKECount > 0);
    skeCount_->ChangeValue(form.SKECount > 0 ? U(tarvik::numbers::IntText(form.SKECount))
                                             : wxString());
    liquidation_->SetValue(title.LIKV != 0);
    return true;
}

// Collects the raw texts of the controls without checking them. The year is the combo's typed or
// chosen text, and the quarter is the selection index, wxNOT_FOUND when none is selected.
RQRequisitesEntry RQCreateForm4Dlg::ReadEntry() const {
    RQRequisitesEntry entry;
    entry.ceo = Utf8(ceo_->GetValue());
    entry.cfo = Utf8(cfo_->GetValue());
    entry.author = Utf8(author_->GetValue());
    entry.email = Utf8(email_->GetValue());
    entry.year = Utf8(year_->GetValue());
    entry.quarter = quarter_->GetSelection();
    entry.workers = Utf8(workers_->GetValue());
    entry.disabled = Utf8(disabled_->GetValue());
    entry.harmful = Utf8(harmful_->GetValue());
    entry.liquidation = liquidation_->GetValue();
    entry.ske = ske_->GetValue();
    entry.skeCount = Utf8(skeCount_->GetValue());
    return entry;
}

bool RQCreateForm4Dlg::TransferDataFromWindow() {
    const RQRequisitesEntry entry = ReadEntry();
    // ApplyRequisites judges the entry against the current year and applies it to the working
    // copy. It may also say that the CFO or author takes the CEO's name, and that is echoed in the
    // controls even when the entry is rejected.
    const RQRequisitesVerdict verdict = req::ApplyRequisites(
        entry, *working_->GetForm4Struct(), tarvik::Clock::LocalNow().tm_year + 1900);
    if (verdict.cfoFromCeo) cfo_->ChangeValue(ceo_->GetValue());
    if (verdict.authorFromCeo) author_->ChangeValue(ceo_->GetValue());
    // Returning false keeps the dialog open after the message, so the user can correct the field.
    if (!verdict.accepted) {
        RQMessage::Show(this, U(verdict.message), RQCaption::Fill, wxOK | wxICON_EXCLAMATION);
        return false;
    }
    const RQForm4TitleList& title = working_->GetForm4Struct()->TitleList;
    // Names are remembered under the registration number, read from the working copy's title just
    // applied rather than from the controls.
    if (settings_) settings_->KeepNames(title.REG_NUM, {title.CFO, title.AUTHOR});
    return true;
}

// Fills only an empty CFO and an empty author. Nothing happens without settings or with an empty
// registration number.
void RQCreateForm4Dlg::RecallNames() {
    RQForm4TitleList& title = working_->GetForm4Struct()->TitleList;
    if (!settings_ || title.REG_NUM.empty()) return;
    const RQSettings::Signatories names = settings_->NamesOf(title.REG_NUM);
    if (title.CFO.empty()) title.CFO = names.chiefAccountant;
    if (title.AUTHOR.empty()) title.AUTHOR = names.author;
}

void RQCreateForm4Dlg::LoadRequisites(const RQTarvikDocument& source) {
    // A fresh document receives only what CopyRequisites copies, so nothing else of source's form
    // reaches the working copy.
    working_ = std::make_unique<RQTarvikDocument>();
    req::CopyRequisites(*source.GetForm4Struct(), *working_->GetForm4Struct());
    RecallNames();
}

// Returns what req::StoreRequisites returns; the working copy itself is read, not changed.
bool RQCreateForm4Dlg::StoreRequisites(RQTarvikDocument& target) const {
    return req::StoreRequisites(*working_->GetForm4Struct(), *target.GetForm4Struct());
}

void RQCreateForm4Dlg::EnableSkeCount(bool enable) {
    skeCount_->Enable(enable);
    skeCountLabel_->Enable(enable);
}

void RQCreateForm4Dlg::OnSkeClicked() {
    EnableSkeCount(ske_->GetValue());
}

// Control characters, Delete and Ctrl or Alt combinations pass through unchecked, so editing keys
// and shortcuts keep working.
void RQCreateForm4Dlg::OnYearChar(wxKeyEvent& event) {
    const wxChar typed = event.GetUnicodeKey();
    if (typed == WXK_NONE || typed < WXK_SPACE || typed == WXK_DELETE || event.ControlDown() ||
        event.AltDown()) {
        event.Skip();
        return;
    }
    long from = 0;
    long to = 0;
    year_->GetSelection(&from, &to);
    // kept is the length that stays after the key replaces the selection. With "2024" typed and
    // all of it selected, kept is 0 and the key is taken. With nothing selected, kept is 4: the
    // bell rings and the key is dropped by not calling Skip.
    const long kept = static_cast<long>(year_->GetValue().length()) - (to - from);
    if (kept >= kYearTypingLimit) {
        wxBell();
        return;
    }
    event.Skip();
}

void RQCreateForm4Dlg::OnLoadFile() {
    // wx takes the filter without the closing "|" of the Windows form.
    RQFileRequest request;
    request.title = U("Открыть");
    request.filter = U("Файл отчета (*.xml)|*.xml");
    request.folderKey = RQSettings::ReportFolder;
    const wxString path = RQFileChooser(this, settings_).Open(request);
    if (path.empty()) return;

    // Loaded into a document of its own: a failed load leaves the working
    // copy, and so what the controls show, as it was.
    auto loaded = std::make_unique<RQTarvikDocument>();
    int status = 0;
    {
        wxBusyCursor busy;
        // The busy cursor lasts only for the load, ending before any message appears. A nonzero
        // status means the load failed.
        status = loaded->LoadXML(RQTarvikDocument::XML_EXTENDED, path.fn_str());
    }
    if (status != 0) {
        // The document's own validation text is shown when it has one; otherwise a general message
        // is shown.
        const char* reason = loaded->GetValidateError();
        RQMessage::Show(this, U(reason ? reason : "Не удалось загрузить файл отчета."),
                        RQCaption::Load, wxOK | wxICON_EXCLAMATION);
        return;
    }
    working_ = std::move(loaded);
    // Names missing from the file are filled from those remembered before the controls are
    // refreshed from the new copy.
    RecallNames();
    TransferDataToWindow();
}
