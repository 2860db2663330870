// The reader's view of the report text: elements as the streaming parser
// delivers them, and what a load collects on its way through the text.
#pragma once

#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "EntityWatch.h"
#include "MarkupScan.h"
#include "ReportAttributes.h"
#include "TarvikDocument.h"
#include "XmlFields.h"
#include "XmlText.h"

namespace tarvik::xml {

struct XmlReadState;

// One element at the parser's current position, with its attributes.
struct XmlNode {
    const xmlNode* node = nullptr;
    XmlReadState* state = nullptr;

    // Calls visit(name, value) for every attribute without a namespace
    // prefix, in document order. Entity references in a value are expanded
    // within a fixed budget; false when the budget is exceeded.
    template <class Visit>
    bool ForEachAttribute(Visit&& visit) const;
};

// The state of one load: where the text comes from, what the parser said
// and what was collected for the record.
struct XmlReadState {
    // Pieces of the text handed to the parser in order (the root start tag
    // normalised).
    std::vector<std::string_view> pieces;
    std::size_t piece = 0, offset = 0;
    // Then the rest of the file, when the text is only its beginning.
    int fd = -1;
    std::size_t fileSize = 0, fileRead = 0;
    // An 8-bit text: it ends at its first zero byte.
    bool endsAtZero = false;
    int readError = 0;
    bool endedEarly = false;  // the file ended before its size at opening
    // The markup, followed before the parser sees it: too many attributes
    // or a piece too long stop the read (markupFault).
    tarvik::xml::MarkupScan markup;
    bool markupFault = false;
    // The parser's limits lifted (XML_PARSE_HUGE): then the text is watched
    // for an entity declaration, and the read stops before the parser sees
    // one (entityDeclared), to be read again under the default limits.
    bool limitsLifted = false;
    tarvik::xml::EntityWatch entities;
    bool entityDeclared = false;
    // Windows-1251 decoded by the library (rawBuffer, decoded: its buffers),
    // or UTF-8 checked as it passes.
    bool decodeWindows1251 = false;
    bool checkUtf8 = false;
    tarvik::xml::Utf8Check utf8;
    std::string rawBuffer, decoded;

    // How the messages name the text: "Файл «…»" or "Текст отчета".
    std::string subject;
    std::string locative;  // "в файле «…»" or "в тексте отчета"

    xmlTextReaderPtr reader = nullptr;
    std::string parserMessage;
    int parserLine = 0;
    int parserColumn = 0;
    int parserCode = 0;
    std::string parserName, parserOtherName;  // the names the error reported
    bool parserFatal = false;
    bool parserLimit = false;  // the error is a size limit of the parser
    bool entityBudgetExceeded = false;
    std::string valueBuffer;

    int titleCount = 0;
    int infoCount = 0;
    // Collected in blocks: no row is moved while the text is read.
    std::deque<RQForm4PayOrder> payOrders;
    std::deque<RQForm4Table6_1> dogovRows;
    std::deque<RQForm4TableSKE> skeRows;
    // Values that their whole-number fields cannot hold.
    std::vector<RQReadFault> faults;
};

// The value of an attribute: its text, with entity references expanded up
// to budget bytes in total. False when the budget would be exceeded.
bool AttributeValue(const xmlAttr* attribute, std::string& value, std::size_t budget);

// Stores the attribute text into the field as its type reads it.
void StoreField(const FieldAddr& field, std::string_view text);

// Splits the one-line registration address of the title page (CADDR) into
// its nine parts.
void ParseAddressString(RQForm4* form);

// Whether a whole-number field holds the text as it stands: blanks around
// an optional sign and digits within the range of int, or nothing at all.
bool IsWholeNumberText(std::string_view text);

// Reads every attribute of the node that names a field the table reads.
// With an element name, a whole-number field whose text it cannot hold is
// noted in the state's faults under that element and the 1-based row.
template <class R, std::size_t N>
bool ReadAttributes(const XmlNode& node, R& record, const AttributeField<R> (&fields)[N],
                    const char* element = nullptr, int row = 0) {
    std::size_t next = 0;  // attributes usually come in the table's order
    return node.ForEachAttribute([&](const char* name, std::string_view value) {
        for (std::size_t k = 0; k < N; ++k) {
            const std::size_t i = (next + k) % N;
            if (fields[i].read && std::strcmp(name, fields[i].name) == 0) {
                const FieldAddr field = fields[i].at(record);
                StoreField(field, value);
                if (element && node.state && field.type == FieldType::Int &&
                    !IsWholeNumberText(value))
                    node.state->faults.push_back(
                        {element, name, row, std::string(value), field.Int()});
                next = i + 1;
                return;
            }
        }
    });
}

template <class Visit>
bool XmlNode::ForEachAttribute(Visit&& visit) const {
    constexpr std::size_t kValueBudget = 1 << 20;
    for (const xmlAttr* a = node ? node->properties : nullptr; a; a = a->next) {
        if (a->ns) continue;
        const char* name = reinterpret_cast<const char*>(a->name);
        const xmlNode* c = a->children;
        if (!c) {
            visit(name, std::string_view());
        } else if (c->type == XML_TEXT_NODE && !c->next && c->content) {
            visit(name, std::string_view(reinterpret_cast<const char*>(c->content)));
        } else {
            if (!tarvik::xml::AttributeValue(a, state->valueBuffer, kValueBudget)) {
                state->entityBudgetExceeded = true;
                return false;
            }
            visit(name, std::string_view(state->valueBuffer));
        }
    }
    return true;
}

}  // namespace tarvik::xml
