// The print form: the extended document transformed with the embedded print
// stylesheet into HTML, and the print command that hands the pages to the
// print service the program registered.
#include <libxml/tree.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "NumberText.h"
#include "TarvikDocument.h"
#include "XmlSchema.h"
#include "XmlText.h"
#include "XmlWriterInternal.h"

namespace {

constexpr int kOk = TARVIK_STATUS_OK;
constexpr int kNotEnoughMemory = TARVIK_STATUS_NOT_ENOUGH_MEMORY;
constexpr int kFunctionFailed = TARVIK_STATUS_XML_FAILED;

constexpr int kPayOrderLines = 9;

RQPrintService* registeredService = nullptr;

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct StylesheetFree {
    void operator()(xsltStylesheet* sheet) const { xsltFreeStylesheet(sheet); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;
using StylesheetPtr = std::unique_ptr<xsltStylesheet, StylesheetFree>;

// The block of payment-order lines a date belongs to: lines 1-3 for the
// first month of a quarter, 4-6 for the second, 7-9 for the third. A date
// that does not convert goes to the first block.
int PayOrderBlock(time_t date) {
    std::tm local{};
    if (!localtime_r(&date, &local)) return 0;
    return local.tm_mon % 3;
}

// The nine payment-order lines of printed table 2 (NUM1..NUM9, DT1..DT9,
// PO_SUM1..PO_SUM9 of F4INFO), filled as the page of tables 1 and 2 fills
// them: each order in turn goes into the first line of its month's block
// whose sum is still empty; an order with sum 0 leaves its sum empty, so the
// next order of that month takes the same line. The orders that end on no
// line (a block of three filled lines, or a zero sum taken over) are printed
// all the same, below the lines of their month: each as an element
// PO_EXTRA of F4INFO with BLOCK (1 to 3), NUM, DT and PO_SUM, in report
// order. Not enough memory for an element fails the print form.
int PlacePayOrders(xmlNode* info, const RQForm4Chapter2& chapter) {
    struct Line {
        std::string num, date, sum;
        int order = -1;
    } lines[kPayOrderLines];
    const int count = chapter.PayOrders ? std::max(chapter.PayOrderCount, 0) : 0;
    auto sumText = [](double sum) {
        return sum == 0.0 ? std::string() : tarvik::numbers::AmountText(sum, 2);
    };
    for (int i = 0; i < count; ++i) {
        const RQForm4PayOrder& order = chapter.PayOrders[i];
        const int first = PayOrderBlock(order.DT) * 3;
        for (int n = first; n < first + 3; ++n) {
            if (!lines[n].sum.empty()) continue;
            lines[n].num = order.NUM;
            lines[n].date = tarvik::xml::DateText(order.DT);
            lines[n].sum = sumText(order.SUM);
            lines[n].order = i;
            break;
        }
    }
    auto set = [](xmlNode* node, const std::string& name, const std::string& value) {
        xmlSetProp(node, reinterpret_cast<const xmlChar*>(name.c_str()),
                   reinterpret_cast<const xmlChar*>(value.c_str()));
    };
    for (int n = 1; n <= kPayOrderLines; ++n) {
        set(info, "NUM" + std::to_string(n), lines[n - 1].num);
        set(info, "PO_SUM" + std::to_string(n), lines[n - 1].sum);
        set(info, "DT" + std::to_string(n), lines[n - 1].date);
    }
    std::vector<bool> onLine(static_cast<std::size_t>(count), false);
    for (const Line& line : lines)
        if (line.order >= 0) onLine[static_cast<std::size_t>(line.order)] = true;
    for (int i = 0; i < count; ++i) {
        const RQForm4PayOrder& order = chapter.PayOrders[i];
        if (onLine[static_cast<std::size_t>(i)] || order.IsEmpty()) continue;
        xmlNode* extra =
            xmlNewChild(info, nullptr, reinterpret_cast<const xmlChar*>("PO_EXTRA"), nullptr);
        if (!extra) return kNotEnoughMemory;
        set(extra, "BLOCK", std::to_string(PayOrderBlock(order.DT) + 1));
        set(extra, "NUM", order.NUM);
        set(extra, "DT", tarvik::xml::DateText(order.DT));
        set(extra, "PO_SUM", sumText(order.SUM));
    }
    return kOk;
}

xmlNode* ChildElement(xmlNode* parent, const char* name) {
    for (xmlNode* node = parent ? parent->children : nullptr; node; node = node->next) {
        if (node->type == XML_ELEMENT_NODE &&
            std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0)
            return node;
    }
    return nullptr;
}

const char* PartName(RQTarvikDocument::PRINT_PART part) {
    switch (part) {
        case RQTarvikDocument::PRINT_PORTRAIT:
            return "'portrait'";
        case RQTarvikDocument::PRINT_LANDSCAPE:
            return "'landscape'";
        case RQTarvikDocument::PRINT_ALL:
            break;
    }
    return "'all'";
}

// The embedded print stylesheet, compiled.
StylesheetPtr LoadStylesheet() {
    const std::string_view text = tarvik::xml::EmbeddedResource(RQTarvikDocument::XML_PRINT_XSL);
    if (text.empty() || text.size() >= INT_MAX) return nullptr;
    xmlDoc* doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "print.xsl", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return nullptr;
    // The stylesheet takes ownership of the document once compiled.
    xsltStylesheet* sheet = xsltParseStylesheetDoc(doc);
    if (!sheet) xmlFreeDoc(doc);
    return StylesheetPtr(sheet);
}

// Applies the stylesheet for one part; the HTML text in UTF-8.
int Transform(xsltStylesheet* sheet, xmlDoc* report, RQTarvikDocument::PRINT_PART part,
              std::string& html) {
    const char* params[] = {"part", PartName(part), nullptr};
    xsltTransformContext* context = xsltNewTransformContext(sheet, report);
    if (!context) return kFunctionFailed;
    // The form reads nothing but the report: no files, no network.
    xsltSecurityPrefs* prefs = xsltNewSecurityPrefs();
    if (prefs) {
        for (xsltSecurityOption option :
             {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
              XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
            xsltSetSecurityPrefs(prefs, option, xsltSecurityForbid);
        xsltSetCtxtSecurityPrefs(prefs, context);
    }
    DocPtr result(xsltApplyStylesheetUser(sheet, report, params, nullptr, nullptr, context));
    const bool failed = context->state != XSLT_STATE_OK;
    xsltFreeTransformContext(context);
    if (prefs) xsltFreeSecurityPrefs(prefs);
    if (!result || failed) return kFunctionFailed;
    xmlChar* bytes = nullptr;
    int size = 0;
    if (xsltSaveResultToString(&bytes, &size, result.get(), sheet) != 0 || !bytes) {
        xmlFree(bytes);
        return kFunctionFailed;
    }
    int status = kOk;
    try {
        html.assign(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        status = kNotEnoughMemory;
    }
    xmlFree(bytes);
    return status;
}

int CopyOut(const std::string& html, char*& text, int& length) {
    if (html.size() >= INT_MAX) return kNotEnoughMemory;
    char* buffer = new (std::nothrow) char[html.size() + 1];
    if (!buffer) return kNotEnoughMemory;
    std::memcpy(buffer, html.data(), html.size() + 1);
    text = buffer;
    length = static_cast<int>(html.size());
    return kOk;
}

}  // namespace

RQPrintService::~RQPrintService() = default;

void SetPrintService(RQPrintService* service) {
    registeredService = service;
}

RQPrintService* GetPrintService() {
    return registeredService;
}

bool RQTarvikDocument::HasLandscapePages() const {
    const int count = Form4.SKERows ? std::max(Form4.SKECount, 0) : 0;
    for (int i = 0; i < count; ++i) {
        if (!Form4.SKERows[i].OKVED.empty()) return true;
    }
    return false;
}

namespace {

// The print form's parts from one extended document, html[i] for parts[i].
int CreatePrintHtml(RQTarvikDocument& document, const RQTarvikDocument::PRINT_PART* parts,
                    std::string* html, int count) {
    xmlDoc* built = nullptr;
    if (const int result =
            tarvik::xml::CreateXmlDocument(document, RQTarvikDocument::XML_EXTENDED, built);
        result != kOk)
        return result;
    DocPtr report(built);
    xmlNode* root = xmlDocGetRootElement(report.get());
    xmlNode* info = ChildElement(root, "F4INFO");
    if (!info) return kFunctionFailed;
    if (const int result = PlacePayOrders(info, document.GetForm4Struct()->Chapter2); result != kOk)
        return result;
    const StylesheetPtr sheet = LoadStylesheet();
    if (!sheet) return kFunctionFailed;
    for (int i = 0; i < count; ++i) {
        if (const int result = Transform(sheet.get(), report.get(), parts[i], html[i]);
            result != kOk)
            return result;
    }
    return kOk;
}

}  // namespace

int RQTarvikDocument::GetPrintHtml(char*& text, int& length) {
    return GetPrintHtml(PRINT_ALL, text, length);
}

int RQTarvikDocument::GetPrintHtml(PRINT_PART part, char*& text, int& length) {
    std::string html;
    if (const int result = CreatePrintHtml(*this, &part, &html, 1); result != kOk) return result;
    return CopyOut(html, text, length);
}

int RQTarvikDocument::PrintReport(bool, bool) {
    // A report print always goes to the printer through the print dialog,
    // whatever the arguments say.
    const PRINT_PART parts[] = {PRINT_PORTRAIT, PRINT_LANDSCAPE};
    std::string html[2];
    const int result = CreatePrintHtml(*this, parts, html, HasLandscapePages() ? 2 : 1);
    RQPrintService* service = GetPrintService();
    if (result != kOk) {
        if (service) service->ShowPrintError("Не удалось загрузить шаблон печати", "Ошибка печати");
        return result;
    }
    // Without a print service nothing is printed.
    if (service) service->PrintPages(RQPrintSettings(), html[0], html[1]);
    return kOk;
}
