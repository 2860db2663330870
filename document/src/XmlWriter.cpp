// Writing the report in either dialect. The document is streamed into a
// windows-1251 text in the shape of the skeleton the dialect's schema
// declares: every element in declaration order, every declared attribute
// in declaration order, those the writer does not fill with an empty value.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "FileAccess.h"
#include "MarkupScan.h"
#include "ReportAttributes.h"
#include "TarvikDocument.h"
#include "TarvikReference.h"
#include "XmlFields.h"
#include "XmlSchema.h"
#include "XmlText.h"
#include "XmlWriterInternal.h"

namespace {

using namespace tarvik::xml;

constexpr int kOk = TARVIK_STATUS_OK;
constexpr int kNotEnoughMemory = TARVIK_STATUS_NOT_ENOUGH_MEMORY;
constexpr int kTooLarge = TARVIK_STATUS_TOO_LARGE;
constexpr int kFunctionFailed = TARVIK_STATUS_XML_FAILED;

constexpr std::string_view kDeclaration = R"(<?xml version="1.0" encoding="windows-1251"?>)";
// The version of the exchange format, as the instruction F4FORM carries it.
constexpr char kFormatVersion[] = "0.93";
// The root start tag of a saved report: the Fund's schema location and
// namespace.
constexpr std::string_view kSavedRoot =
    R"(<F4REPORT xsd:schemaLocation="http://fz122.fss.ru http://fz122.fss.ru/doc/f4form_2017_3.xsd")"
    R"( xmlns="http://fz122.fss.ru" xmlns:xsd="http://www.w3.org/2001/XMLSchema-instance">)";

// The attributes of one element in the schema's order, each with the field
// that fills it (null: declared but not filled, written empty). Fields whose
// attribute the schema does not declare are dropped.
template <class R>
struct Plan {
    struct Entry {
        const char* name;
        const AttributeField<R>* field;
    };
    std::vector<Entry> entries;

    template <std::size_t N>
    Plan(const SchemaElement& element, const AttributeField<R> (&fields)[N]) {
        std::unordered_map<std::string_view, const AttributeField<R>*> byName;
        for (const auto& field : fields) {
            if (field.write != WriteClass::NotFilled) byName.emplace(field.name, &field);
        }
        entries.reserve(element.attributes.size());
        for (const std::string& attribute : element.attributes) {
            const auto it = byName.find(attribute);
            entries.push_back({attribute.c_str(), it == byName.end() ? nullptr : it->second});
        }
    }
};

void AppendAttribute(std::string& out, const char* name, std::string_view text) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendAttributeText(out, text);
    out += '"';
}

// The attribute setters. Each turns the value into text; an empty text
// with omit set leaves the attribute out, any other text is written.
void SetAttributeText(std::string& out, const char* name, std::string_view text, bool omit) {
    if (!text.empty() || !omit) AppendAttribute(out, name, text);
}

// "%d" (or zero-padded to width); empty for 0 when omit is set.
void SetAttributeInt(std::string& out, const char* name, int value, bool omit, int width = 0) {
    SetAttributeText(out, name, value == 0 && omit ? std::string() : IntText(value, width), omit);
}

// Fixed point with places decimals; empty for exactly 0.0 when omit is set.
void SetAttributeDouble(std::string& out, const char* name, double value, int places, bool omit) {
    SetAttributeText(out, name, value == 0.0 && omit ? std::string() : AmountText(value, places),
                     omit);
}

// "YYYY-MM-DD" of the stored day; empty when no date is stored.
void SetAttributeDate(std::string& out, const char* name, time_t date, bool omit) {
    SetAttributeText(out, name, DateText(date), omit);
}

// Writes the attributes of one element from its record.
template <class R>
void WriteAttributes(std::string& out, const Plan<R>& plan, const R& record) {
    for (const auto& entry : plan.entries) {
        const AttributeField<R>* field = entry.field;
        if (!field) {
            AppendAttribute(out, entry.name, {});  // declared, not filled
            continue;
        }
        const bool omit = field->write != WriteClass::Always;
        if (field->write == WriteClass::Never) {
            SetAttributeText(out, entry.name, {}, omit);
            continue;
        }
        const FieldAddr value = field->at(record);
        switch (field->format) {
            case Format::Text:
                SetAttributeText(out, entry.name, value.Text(), omit);
                break;
            case Format::Text128:
                SetAttributeText(out, entry.name, FirstChars(value.Text(), 128), omit);
                break;
            case Format::Int:
                SetAttributeInt(out, entry.name, value.Int(), omit);
                break;
            case Format::Int2:
                SetAttributeInt(out, entry.name, value.Int(), omit, 2);
                break;
            case Format::Int3:
                SetAttributeInt(out, entry.name, value.Int(), omit, 3);
                break;
            case Format::Fixed1:
                SetAttributeDouble(out, entry.name, value.Amount(), 1, omit);
                break;
            case Format::Fixed2:
                SetAttributeDouble(out, entry.name, value.Amount(), 2, omit);
                break;
            case Format::Date:
                SetAttributeDate(out, entry.name, value.Date(), omit);
                break;
        }
    }
}

// Streams one document of a dialect.
class XmlReportWriter {
public:
    XmlReportWriter(const SchemaElement& root, bool savedForm)
        : root_(root), savedForm_(savedForm) {}

    const SchemaElement* Element(std::string_view name) const { return root_.Child(name); }

    // Line break between two tags of the saved form.
    void Break() {
        if (savedForm_) out_ += "\r\n";
    }

    template <class R>
    void EmptyElement(const SchemaElement& element, const Plan<R>& plan, const R& record) {
        StartTag(element, plan, record);
        out_ += "/>";
        Break();
    }

    template <class R>
    void StartTag(const SchemaElement& element, const Plan<R>& plan, const R& record) {
        out_ += '<';
        out_ += element.name;
        WriteAttributes(out_, plan, record);
    }

    void CloseStartTag() {
        out_ += '>';
        Break();
    }

    void EndTag(const std::string& name) {
        out_ += "</";
        out_ += name;
        out_ += '>';
        Break();
    }

    std::string& Out() { return out_; }

private:
    const SchemaElement& root_;
    bool savedForm_;
    std::string out_;
};

// ----- The document

int FillPayOrder(XmlReportWriter& writer, const RQForm4PayOrder* payOrder) {
    const SchemaElement* info = writer.Element("F4INFO");
    const SchemaElement* element = info ? info->Child("PAYM_ORDER") : nullptr;
    if (!element || !payOrder) return kFunctionFailed;
    writer.EmptyElement(*element, Plan<RQForm4PayOrder>(*element, kPayOrderAttributes), *payOrder);
    return kOk;
}

constexpr int kDogovRowsPerPage = 36;
constexpr int kSkeRowsPerPage = 30;

// The landscape pages of the SKE breakdown: 30 rows a page, printed when
// a row carries an OKVED.
int SkePageCount(const RQForm4& form) {
    const int rows = form.SKERows ? std::max(form.SKECount, 0) : 0;
    bool printed = false;
    for (int i = 0; i < rows && !printed; ++i) printed = !form.SKERows[i].OKVED.empty();
    return printed ? (rows + kSkeRowsPerPage - 1) / kSkeRowsPerPage : 0;
}

// Page numbers of the print form: title page, table 1, then table 1.1 (36
// rows a page, when it has a row that is not empty), table 2, tables 3 and
// 4 (when not both empty) and table 5, the last portrait page; the SKE
// pages follow it and count with the form.
void NumberPages(const RQForm4& form, TitleRecord& title) {
    const RQForm4Chapter2& chapter = form.Chapter2;
    const int rows = chapter.Table6_1Rows ? std::max(chapter.Table6_1Count, 0) : 0;
    bool allEmpty = true;
    for (int i = 0; i < rows && allEmpty; ++i) allEmpty = chapter.Table6_1Rows[i].IsEmpty();
    title.PageTitle = 1;
    title.PageTable6 = 2;
    title.PageTable61 = allEmpty ? 0 : 3;
    title.PageTable7 = allEmpty ? 3 : 3 + (rows + kDogovRowsPerPage - 1) / kDogovRowsPerPage;
    const bool noTables34 = chapter.Table8.IsEmpty() && chapter.Table9.IsEmpty();
    title.PageTable8 = noTables34 ? 0 : title.PageTable7 + 1;
    title.PageTable10 = noTables34 ? title.PageTable7 + 1 : title.PageTable7 + 2;
    title.PageCount = title.PageTable10 + SkePageCount(form);
}

int FillTitleList(RQTarvikDocument::XML_TYPE type, XmlReportWriter& writer, RQForm4* form) {
    const SchemaElement* element = writer.Element("TITLE");
    if (!element) return kFunctionFailed;
    TitleRecord title;
    static_cast<RQForm4TitleList&>(title) = form->TitleList;
    // The exchange file holds the КПП as a number (no leading zero), the
    // print form its nine characters; a КПП the number cannot hold goes as
    // it stands, never as another one.
    const RQForm4TitleList& t = form->TitleList;
    title.KppAttribute = type == RQTarvikDocument::XML_EXTENDED || !t.KPP_TEXT.empty()
                             ? ShownKpp(t)
                             : (t.KPP == 0 ? std::string() : IntText(t.KPP));
    if (type == RQTarvikDocument::XML_EXTENDED) {
        NumberPages(*form, title);
        form->TitleList.PageCount = title.PageCount;
    }
    writer.EmptyElement(*element, Plan<TitleRecord>(*element, kTitleAttributes), title);
    return kOk;
}

int FillChapter2(XmlReportWriter& writer, const RQForm4* form) {
    const SchemaElement* element = writer.Element("F4INFO");
    const SchemaElement* payOrder = element ? element->Child("PAYM_ORDER") : nullptr;
    if (!payOrder) return kFunctionFailed;
    const RQForm4Chapter2& chapter = form->Chapter2;
    const Plan<RQForm4Chapter2> plan(*element, kChapterAttributes);
    const int count = chapter.PayOrders ? std::max(chapter.PayOrderCount, 0) : 0;
    if (count == 0) {
        writer.EmptyElement(*element, plan, chapter);
        return kOk;
    }
    writer.StartTag(*element, plan, chapter);
    writer.CloseStartTag();
    for (int i = 0; i < count; ++i) {
        if (const int result = FillPayOrder(writer, &chapter.PayOrders[i]); result != kOk)
            return result;
    }
    writer.EndTag(element->name);
    return kOk;
}

int FillDogov(XmlReportWriter& writer, const RQForm4* form) {
    const SchemaElement* element = writer.Element("F4DOGOV");
    if (!element) return kFunctionFailed;
    const RQForm4Chapter2& chapter = form->Chapter2;
    const int count = chapter.Table6_1Rows ? std::max(chapter.Table6_1Count, 0) : 0;
    const Plan<RQForm4Table6_1> plan(*element, kDogovAttributes);
    for (int i = 0; i < count; ++i) writer.EmptyElement(*element, plan, chapter.Table6_1Rows[i]);
    return kOk;
}

int FillSKETable(XmlReportWriter& writer, const RQForm4* form) {
    const SchemaElement* element = writer.Element("F4DECODE");
    if (!element) return kFunctionFailed;
    const int count = form->SKERows ? std::max(form->SKECount, 0) : 0;
    const Plan<RQForm4TableSKE> plan(*element, kSkeAttributes);
    for (int i = 0; i < count; ++i) writer.EmptyElement(*element, plan, form->SKERows[i]);
    return kOk;
}

}  // namespace

namespace tarvik::xml {

int CreateXmlDocument(RQTarvikDocument& document, RQTarvikDocument::XML_TYPE type,
                      std::string& text, bool savedForm) {
    RQForm4& form = *document.GetForm4Struct();
    const SchemaElement* root = DialectRoot(type);
    if (!root) return kFunctionFailed;
    for (const char* name : {"TITLE", "F4INFO", "F4DOGOV", "F4DECODE"}) {
        if (!root->Child(name)) return kFunctionFailed;
    }
    try {
        XmlReportWriter writer(*root, savedForm);
        std::string& out = writer.Out();
        const RQForm4Chapter2& chapter = form.Chapter2;
        out.reserve(8192 + static_cast<std::size_t>(std::max(chapter.Table6_1Count, 0)) * 256 +
                    static_cast<std::size_t>(std::max(form.SKECount, 0)) * 320 +
                    static_cast<std::size_t>(std::max(chapter.PayOrderCount, 0)) * 64);
        out += kDeclaration;
        writer.Break();
        out += "<?F4FORM version=\"";
        out += kFormatVersion;
        out += "\"?>";
        writer.Break();
        out += savedForm ? kSavedRoot : std::string_view("<F4REPORT>");
        writer.Break();
        for (const SchemaElement& element : root->children) {
            int result = kOk;
            if (element.name == "TITLE") {
                result = FillTitleList(type, writer, &form);
            } else if (element.name == "F4INFO") {
                result = FillChapter2(writer, &form);
            } else if (element.name == "F4DOGOV") {
                result = FillDogov(writer, &form);
            } else if (element.name == "F4DECODE") {
                result = FillSKETable(writer, &form);
            }
            // F4INF1 is never written.
            if (result != kOk) return result;
        }
        out += "</F4REPORT>";
        writer.Break();
        text.swap(out);
    } catch (const std::bad_alloc&) {
        return kNotEnoughMemory;
    }
    return kOk;
}

int CreateXmlDocument(RQTarvikDocument& report, RQTarvikDocument::XML_TYPE type,
                      struct _xmlDoc*& document) {
    document = nullptr;
    std::string text;
    if (const int result = CreateXmlDocument(report, type, text); result != kOk) return result;
    if (text.size() >= INT_MAX) return kTooLarge;
    // The library's own text, with no entity declaration: libxml2's limits
    // on the length of a value are lifted, so that a report that loaded
    // also prints.
    document =
        xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
    return document ? kOk : kFunctionFailed;
}

}  // namespace tarvik::xml

// ----- Text and file

namespace {

static_assert(tarvik::file::kMaxReportSize < INT_MAX, "a saved text's length fits an int");

// The saved text of the document; a text no load would read back is
// refused: larger than a report can be, or with a start tag beyond the
// markup a load reads (texts of hundreds of thousands of characters).
int SavedText(RQTarvikDocument& report, RQTarvikDocument::XML_TYPE type, std::string& text) {
    if (const int result = tarvik::xml::CreateXmlDocument(report, type, text, true); result != kOk)
        return result;
    if (text.size() > tarvik::file::kMaxReportSize) return kTooLarge;
    tarvik::xml::MarkupScan markup;
    return markup.Scan(text.data(), text.size()) ? kOk : kTooLarge;
}

}  // namespace

int RQTarvikDocument::PrintPageCount() const {
    TitleRecord title;
    NumberPages(Form4, title);
    return title.PageCount;
}

int RQTarvikDocument::LandscapePageCount() const {
    return SkePageCount(Form4);
}

int RQTarvikDocument::GetXML(XML_TYPE type, char*& text, int& length) {
    std::string document;
    if (const int result = SavedText(*this, type, document); result != kOk) return result;
    char* buffer = new (std::nothrow) char[document.size() + 1];
    if (!buffer) return kNotEnoughMemory;
    std::memcpy(buffer, document.data(), document.size() + 1);
    text = buffer;
    length = static_cast<int>(document.size());
    return kOk;
}

int RQTarvikDocument::SaveXML(XML_TYPE type, const char* path) {
    std::string document;
    if (const int result = SavedText(*this, type, document); result != kOk) return result;
    if (!path || !*path) return TarvikSystemStatus(ENOENT);
    const int error = tarvik::file::ReplaceFile(path, document, {});
    return error == 0 ? kOk : TarvikSystemStatus(error);
}

const char* ExchangeFormatVersion() {
    return kFormatVersion;
}
