// Loading the report from a file or a text: a single pass of libxml2's
// streaming reader fills the record; the element lookups, the attribute
// readings, the status codes and the state each failure leaves are those
// of a lookup of the elements anywhere in the document.
#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <string_view>

#include "DocumentAccess.h"
#include "FileAccess.h"
#include "TarvikDocument.h"
#include "TarvikNextQuarter.h"
#include "XmlErrorText.h"
#include "XmlReaderInternal.h"
#include "XmlText.h"

namespace {

using namespace tarvik::xml;

constexpr int kOk = TARVIK_STATUS_OK;
constexpr int kNotEnoughMemory = TARVIK_STATUS_NOT_ENOUGH_MEMORY;
constexpr int kMissingNode = TARVIK_STATUS_MISSING_NODE;
constexpr int kTooLarge = TARVIK_STATUS_TOO_LARGE;
constexpr int kBadStructure = TARVIK_STATUS_BAD_STRUCTURE;
constexpr int kFunctionFailed = TARVIK_STATUS_XML_FAILED;

// Why a file read ends before the size it had when it was opened.
constexpr const char* kReadShort = "файл прочитан не полностью: он стал короче, пока его читали";

constexpr std::string_view kBareDeclaration = R"(<?xml version="1.0"?>)";
constexpr std::string_view kCp1251Declaration = R"(<?xml version="1.0" encoding="windows-1251"?>)";

// ----- The text handed to the parser

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i], b = prefix[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && StartsWithNoCase(a, b);
}

// The encoding named by the declaration at the start of the text; empty
// when there is none.
std::string DeclaredEncoding(std::string_view text) {
    if (text.substr(0, 5) != "<?xml") return {};
    std::string_view head = text.substr(0, std::min<std::size_t>(text.size(), 1024));
    head = head.substr(0, head.find("?>"));
    auto at = head.find("encoding");
    if (at == std::string_view::npos) return {};
    at = head.find_first_of("\"'", at);
    if (at == std::string_view::npos) return {};
    const auto end = head.find(head[at], at + 1);
    if (end == std::string_view::npos) return {};
    return std::string(head.substr(at + 1, end - at - 1));
}

bool IsKnownEncoding(const std::string& name) {
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(name.c_str());
    if (!handler) return false;
    xmlCharEncCloseFunc(handler);
    return true;
}

// An encoding name with letter case, '-' and '_' left out.
std::string PlainName(const std::string& name) {
    std::string plain;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != '-' && c != '_') plain += c;
    }
    return plain;
}

// How the bytes of a text become characters.
enum class Decoding {
    Declared,  // by the parser, as the declaration or byte order mark says
    Utf8,      // UTF-8 as declared, read as windows-1251 if it is not valid
    Windows1251,
};

// Windows-1251 (by the library's own table) for a text without a byte
// order mark whose declaration names no encoding, windows-1251 itself, or
// one that no converter knows (such as "ANSI", which programs writing in
// the system's code page put there); UTF-8 when the declaration names it;
// the parser's decoding by the declaration otherwise.
Decoding ChooseDecoding(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF" || text.substr(0, 2) == "\xFE\xFF" ||
        text.substr(0, 2) == "\xFF\xFE")
        return Decoding::Declared;
    if (text.size() >= 2 && (text[0] == '\0' || text[1] == '\0')) return Decoding::Declared;
    const std::string declared = DeclaredEncoding(text);
    const std::string plain = PlainName(declared);
    if (plain == "utf8") return Decoding::Utf8;
    if (declared.empty() || !IsKnownEncoding(declared) || plain == "windows1251" ||
        plain == "cp1251" || plain == "xcp1251")
        return Decoding::Windows1251;
    return Decoding::Declared;
}

// Whether the parser reads the text as UTF-8, so that the bytes the entity
// watch sees are the characters the parser sees: windows-1251 (decoded to
// UTF-8 by the library, the declaration ignored), UTF-8 as declared, or
// UTF-8 by its byte order mark with no other encoding declared. A text the
// parser decodes by another name (UTF-7 among them) could spell a
// declaration in other bytes.
bool ParsedAsUtf8(std::string_view text, Decoding decoding) {
    if (decoding != Decoding::Declared) return true;
    if (text.substr(0, 3) != "\xEF\xBB\xBF") return false;
    const std::string declared = PlainName(DeclaredEncoding(text.substr(3)));
    return declared.empty() || declared == "utf8";
}

// Whether the text is UTF-16 or UTF-32 (a byte order mark, or a zero byte
// among its first two), whose characters carry zero bytes of their own.
bool IsWideText(std::string_view text) {
    return text.substr(0, 2) == "\xFE\xFF" || text.substr(0, 2) == "\xFF\xFE" ||
           (text.size() >= 2 && (text[0] == '\0' || text[1] == '\0'));
}

// Whether the text can be XML at all: after an optional byte order mark and
// blanks it starts with "<" (or it is UTF-16/32, which the parser judges).
bool LooksLikeMarkup(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (text.size() >= 2 && (text[0] == '\0' || text[1] == '\0' ||
                             text.substr(0, 2) == "\xFE\xFF" || text.substr(0, 2) == "\xFF\xFE"))
        return true;
    const auto first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '<';
}

// Splits the text into the pieces the parser reads: the root start tag
// "<F4REPORT ...>" loses its attributes (the Fund's namespace and schema
// location) and becomes a plain "<F4REPORT>" in its place, so that every
// element is read by its plain name.
std::vector<std::string_view> NormaliseRoot(std::string_view text) {
    static constexpr std::string_view kTag = "<F4REPORT";
    std::size_t root = 0;
    while ((root = text.find(kTag, root)) != std::string_view::npos) {
        const std::size_t next = root + kTag.size();
        if (next < text.size() && std::strchr(" \t\r\n>/", text[next]) != nullptr) break;
        root = next;
    }
    if (root == std::string_view::npos) return {text};
    const auto close = text.find('>', root);
    if (close == std::string_view::npos) return {text};
    const bool empty = text[close - 1] == '/';
    return {text.substr(0, root), empty ? "<F4REPORT/>" : "<F4REPORT>", text.substr(close + 1)};
}

// The next bytes of the text as they stand: the pieces, then the file.
int ReadRaw(XmlReadState& state, char* buffer, int length) {
    int done = 0;
    while (done < length && state.piece < state.pieces.size()) {
        const std::string_view piece = state.pieces[state.piece];
        const std::size_t n = std::min<std::size_t>(piece.size() - state.offset,
                                                    static_cast<std::size_t>(length - done));
        std::memcpy(buffer + done, piece.data() + state.offset, n);
        done += static_cast<int>(n);
        state.offset += n;
        if (state.offset == piece.size()) {
            ++state.piece;
            state.offset = 0;
        }
    }
    if (done < length && state.fd >= 0 && state.fileRead < state.fileSize) {
        // A file that grows while it is read is read up to the size it had
        // when it was opened.
        const std::size_t want =
            std::min(static_cast<std::size_t>(length - done), state.fileSize - state.fileRead);
        long n = tarvik::file::ReadSome(state.fd, buffer + done, want);
        if (n < 0) {
            state.readError = errno;
            return -1;
        }
        // The file ends before the size it had: it was cut while read.
        if (n == 0) state.endedEarly = true;
        state.fileRead += static_cast<std::size_t>(n);
        if (state.endsAtZero) {
            // The text ends at its first zero byte: the rest of the file is
            // not read.
            if (const void* zero = std::memchr(buffer + done, '\0', static_cast<std::size_t>(n))) {
                n = static_cast<const char*>(zero) - (buffer + done);
                state.fd = -1;
            }
        }
        done += static_cast<int>(n);
    }
    // An entity declaration never reaches the parser without its limits.
    if (state.limitsLifted && !state.entities.Scan(buffer, static_cast<std::size_t>(done))) {
        state.entityDeclared = true;
        return -1;
    }
    if (!state.markup.Scan(buffer, static_cast<std::size_t>(done))) {
        state.markupFault = true;
        return -1;
    }
    if (state.checkUtf8) state.utf8.Add(buffer, static_cast<std::size_t>(done));
    return done;
}

// The parser's input: the raw bytes, or windows-1251 decoded to UTF-8.
int ReadPieces(void* context, char* buffer, int length) {
    auto& state = *static_cast<XmlReadState*>(context);
    if (!state.decodeWindows1251) return ReadRaw(state, buffer, length);
    // A byte becomes at most three.
    state.rawBuffer.resize(static_cast<std::size_t>(std::max(1, length / 3)));
    const int n = ReadRaw(state, state.rawBuffer.data(), static_cast<int>(state.rawBuffer.size()));
    if (n <= 0) return n;
    state.decoded.clear();
    AppendUtf8FromWindows1251(
        state.decoded, std::string_view(state.rawBuffer.data(), static_cast<std::size_t>(n)));
    std::memcpy(buffer, state.decoded.data(), state.decoded.size());
    return static_cast<int>(state.decoded.size());
}

// Whether the beginning of a file holds the whole root start tag, or
// something other than blanks before it, so that the rest can be streamed.
bool HeadIsEnough(std::string_view head) {
    if (head.find_first_not_of(" \t\r\n") == std::string_view::npos) return false;
    const auto root = head.find("<F4REPORT");
    return root != std::string_view::npos && head.find('>', root) != std::string_view::npos;
}

void CollectError(void* context, xmlErrorPtr error) {
    auto& state = *static_cast<XmlReadState*>(context);
    if (!error || error->level < XML_ERR_ERROR) return;
    const bool fatal = error->level == XML_ERR_FATAL;
    // The text is rejected at its first fatal error; stopping the parser of
    // the document there spares a text full of faults the cost of reporting
    // every one. (The parsers of entity contents, one level deeper, are left
    // to report their failure to the document's parser.)
    if (fatal && error->ctxt) {
        auto* parser = static_cast<xmlParserCtxtPtr>(error->ctxt);
        if (parser->depth == 0) xmlStopParser(parser);
    }
    if (!state.parserMessage.empty() && (state.parserFatal || !fatal)) return;
    state.parserFatal = fatal;
    state.parserLine = error->line;
    state.parserColumn = error->int2;
    state.parserCode = error->code;
    state.parserName = error->str1 ? error->str1 : "";
    state.parserOtherName = error->str2 ? error->str2 : "";
    state.parserMessage = error->message ? error->message : "";
    while (!state.parserMessage.empty() &&
           (state.parserMessage.back() == '\n' || state.parserMessage.back() == ' '))
        state.parserMessage.pop_back();
    state.parserLimit = IsParserLimit(state.parserMessage);
}

void IgnoreGenericError(void*, const char*, ...) {}

// The piece of markup the scan found too long, as the message names it.
const char* MarkupName(tarvik::xml::MarkupScan::Markup markup) {
    using Markup = tarvik::xml::MarkupScan::Markup;
    switch (markup) {
        case Markup::EndTag:
            return "закрывающий тег";
        case Markup::Comment:
            return "комментарий";
        case Markup::Instruction:
            return "инструкция обработки";
        case Markup::Declaration:
            return "объявление <!…>";
        case Markup::Section:
            return "раздел CDATA";
        default:
            return "начальный тег элемента с атрибутами";
    }
}

std::string Quoted(const std::string& name) {
    return "«" + name + "»";
}

void SetValidateError(RQTarvikDocument& document, std::string reason) {
    RQTarvikDocumentAccess::SetValidateError(document, std::move(reason));
}

}  // namespace

// ----- Reading attribute values

namespace tarvik::xml {

namespace {

bool AppendNodes(const xmlDoc* doc, const xmlNode* node, std::string& value, std::size_t budget,
                 int depth) {
    if (depth > 40) return false;
    for (; node; node = node->next) {
        if (node->type == XML_TEXT_NODE && node->content) {
            value += reinterpret_cast<const char*>(node->content);
        } else if (node->type == XML_ENTITY_REF_NODE) {
            const xmlEntity* entity = xmlGetDocEntity(doc, node->name);
            if (!entity) continue;
            if (entity->etype == XML_INTERNAL_PREDEFINED_ENTITY) {
                if (entity->content) value += reinterpret_cast<const char*>(entity->content);
            } else if (entity->etype == XML_INTERNAL_GENERAL_ENTITY) {
                // External entities are never resolved; internal ones are
                // expanded from their parsed content within the budget.
                if (!AppendNodes(doc, entity->children, value, budget, depth + 1)) return false;
            }
        }
        if (value.size() > budget) return false;
    }
    return true;
}

}  // namespace

bool AttributeValue(const xmlAttr* attribute, std::string& value, std::size_t budget) {
    value.clear();
    return AppendNodes(attribute->doc, attribute->children, value, budget, 0);
}

bool IsWholeNumberText(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return true;
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    const bool negative = text.front() == '-';
    if (negative || text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
    // Beyond the range of int the field would hold its limit, not the number.
    long long value = 0;
    for (const char c : text) {
        value = value * 10 + (c - '0');
        if (value > 2147483648LL) return false;
    }
    return value <= (negative ? 2147483648LL : 2147483647LL);
}

void StoreField(const FieldAddr& field, std::string_view text) {
    void* target = const_cast<void*>(field.field);
    switch (field.type) {
        case FieldType::Text:
            static_cast<std::string*>(target)->assign(text);
            break;
        case FieldType::Int:
            *static_cast<int*>(target) = ReadInt(text);
            break;
        case FieldType::Amount:
            *static_cast<double*>(target) = ReadAmount(text);
            break;
        case FieldType::Date:
            ReadDate(text, *static_cast<time_t*>(target));
            break;
    }
}

}  // namespace tarvik::xml

// ----- The reader

namespace {

// The КПП attribute: the file holds it as a number, without the leading
// zero ("10501001" for 010501001). Anything the number cannot be, and a
// number too short to be a КПП, is kept as the file holds it.
void SetFileKpp(RQForm4TitleList& title, const std::string& text) {
    const bool digits = !text.empty() && text.size() <= 9 &&
                        text.find_first_not_of("0123456789") == std::string::npos;
    const int value = digits ? ReadInt(text) : 0;
    title.KPP = value >= 10000000 ? value : 0;
    title.KPP_TEXT = title.KPP != 0 || (digits && value == 0) ? std::string() : text;
}

int ParseTitleList(const XmlNode& title, RQForm4* form) {
    RQForm4TitleList& t = form->TitleList;
    TitleRecord read;
    if (!ReadAttributes(title, read, kTitleAttributes, "TITLE")) return kFunctionFailed;
    t = std::move(static_cast<RQForm4TitleList&>(read));
    SetFileKpp(t, read.KppAttribute);
    const bool noParts = t.POST_INDEX.empty() && t.ADDRESS_1.empty() && t.ADDRESS_2.empty() &&
                         t.ADDRESS_3.empty() && t.ADDRESS_4.empty() && t.ADDRESS_5.empty() &&
                         t.HOUSE.empty() && t.KORPUS.empty() && t.OFFICE.empty();
    if (noParts && !t.CADDR.empty()) ParseAddressString(form);
    return kOk;
}

int ParseChapter2(const XmlNode& info, RQForm4* form) {
    return ReadAttributes(info, form->Chapter2, kChapterAttributes, "F4INFO") ? kOk
                                                                              : kFunctionFailed;
}

int ParsePayOrder(const XmlNode* node, RQForm4PayOrder* payOrder) {
    if (!node || !payOrder) return kMissingNode;
    return ReadAttributes(*node, *payOrder, kPayOrderAttributes) ? kOk : kFunctionFailed;
}

int ParseTable61Table(RQTarvikDocument& document, XmlReadState& state, RQForm4* form) {
    RQForm4Chapter2& chapter = form->Chapter2;
    chapter.Table6_1Count = static_cast<int>(state.dogovRows.size());
    if (!chapter.AllocTable6_1()) {
        chapter.Table6_1Count = 0;
        SetValidateError(document,
                         "Недостаточно памяти для строк таблицы 1.1 " + state.locative + ".");
        return kNotEnoughMemory;
    }
    for (int i = 0; i < chapter.Table6_1Count; ++i) {
        chapter.Table6_1Rows[i] = std::move(state.dogovRows.front());
        state.dogovRows.pop_front();
    }
    return kOk;
}

int ParseSKETable(RQTarvikDocument& document, XmlReadState& state, RQForm4* form) {
    form->SKECount = static_cast<int>(state.skeRows.size());
    if (!form->AllocTableSKE()) {
        form->SKECount = 0;
        SetValidateError(document,
                         "Недостаточно памяти для строк таблицы СКЕ " + state.locative + ".");
        return kNotEnoughMemory;
    }
    for (int i = 0; i < form->SKECount; ++i) {
        form->SKERows[i] = std::move(state.skeRows.front());
        state.skeRows.pop_front();
    }
    return kOk;
}

// Walks the text once. The first TITLE and the first F4INFO with its
// PAYM_ORDER children are read as they pass, the table rows are collected;
// the counts decide the result when the text has been read to its end.
int ParseXMLDocument(RQTarvikDocument& document, XmlReadState& state, RQForm4* form) {
    xmlTextReaderPtr reader = state.reader;
    int infoDepth = -1;  // depth of the first F4INFO while inside it
    int walk = kOk;
    int status;
    while (walk == kOk && (status = xmlTextReaderRead(reader)) == 1) {
        const int type = xmlTextReaderNodeType(reader);
        if (type == XML_READER_TYPE_END_ELEMENT) {
            if (xmlTextReaderDepth(reader) == infoDepth) infoDepth = -1;
            continue;
        }
        if (type != XML_READER_TYPE_ELEMENT) continue;
        const XmlNode node{xmlTextReaderCurrentNode(reader), &state};
        const std::string_view name(reinterpret_cast<const char*>(xmlTextReaderConstName(reader)));
        const int depth = xmlTextReaderDepth(reader);
        if (depth == 0 && name != "F4REPORT") {
            // Whatever TITLE and F4INFO another kind of document holds, it is
            // not a report.
            form->Clear();
            SetValidateError(document, state.subject +
                                           " не является отчетом по форме 4-ФСС: его корневой " +
                                           "элемент — «" + std::string(name) + "», а не F4REPORT.");
            return kFunctionFailed;
        }
        if (infoDepth >= 0 && depth == infoDepth + 1 && EqualsNoCase(name, "PAYM_ORDER")) {
            walk = ParsePayOrder(&node, &state.payOrders.emplace_back());
        }
        if (name == "TITLE") {
            if (++state.titleCount == 1) walk = ParseTitleList(node, form);
        } else if (name == "F4INFO") {
            if (++state.infoCount == 1) {
                walk = ParseChapter2(node, form);
                if (!xmlTextReaderIsEmptyElement(reader)) infoDepth = depth;
            }
        } else if (name == "F4DOGOV") {
            RQForm4Table6_1& row = state.dogovRows.emplace_back();
            const int n = static_cast<int>(state.dogovRows.size());
            if (!ReadAttributes(node, row, kDogovAttributes, "F4DOGOV", n)) walk = kFunctionFailed;
        } else if (name == "F4DECODE") {
            RQForm4TableSKE& row = state.skeRows.emplace_back();
            const int n = static_cast<int>(state.skeRows.size());
            if (!ReadAttributes(node, row, kSkeAttributes, "F4DECODE", n)) walk = kFunctionFailed;
        }
    }
    if (walk == kOk && status == 0 && state.fd >= 0 && state.fileRead < state.fileSize) {
        form->Clear();
        SetValidateError(document, state.subject + ": " + kReadShort + ".");
        return kFunctionFailed;
    }
    if (walk != kOk || status != 0) {
        form->Clear();
        if (state.readError != 0) {
            SetValidateError(document, state.subject + ": не удалось прочитать файл: " +
                                           tarvik::file::SystemMessage(state.readError) + ".");
            return TarvikSystemStatus(state.readError);
        }
        // The parser's complaint about a text cut short is not the reason.
        if (state.endedEarly) {
            SetValidateError(document, state.subject + ": " + kReadShort + ".");
            return kFunctionFailed;
        }
        if (state.markupFault &&
            state.markup.GetFault() == tarvik::xml::MarkupScan::Fault::TooManyAttributes) {
            SetValidateError(document,
                             state.subject + " не является отчетом: у элемента в строке " +
                                 std::to_string(state.markup.Line()) + " больше " +
                                 std::to_string(tarvik::xml::MarkupScan::kMaxAttributes) +
                                 " атрибутов, столько не бывает ни у одного элемента отчета.");
        } else if (state.markupFault) {
            SetValidateError(
                document, state.subject + " не прочитан: " + MarkupName(state.markup.LongMarkup()) +
                              " в строке " + std::to_string(state.markup.MarkupLine()) +
                              " длиннее 1 МБ, такой разметки не бывает в отчете.");
            return kTooLarge;
        } else if (state.entityBudgetExceeded) {
            SetValidateError(document,
                             state.subject +
                                 ": значение атрибута после подстановки сущностей больше 1 МБ, "
                                 "столько не бывает ни в одном поле отчета.");
        } else if (state.entityDeclared) {
            SetValidateError(document, state.subject + ": файл не удалось прочитать заново.");
        } else if (state.parserLimit) {
            SetValidateError(document,
                             state.subject + " не прочитан: в строке " +
                                 std::to_string(state.parserLine) +
                                 " часть текста больше предела XML-анализатора (libxml2: " +
                                 state.parserMessage +
                                 "). Предел: " + ParserLimitText(state.limitsLifted) + ".");
            return kTooLarge;
        } else if (state.parserCode == XML_ERR_NO_MEMORY) {
            SetValidateError(document, state.subject + ": недостаточно памяти для разбора XML.");
            return kNotEnoughMemory;
        } else if (!state.parserMessage.empty()) {
            // The Russian sentence first; libxml2's own words after it.
            std::string where = "строка " + std::to_string(state.parserLine);
            if (state.parserColumn > 0) where += ", столбец " + std::to_string(state.parserColumn);
            SetValidateError(
                document,
                state.subject + " не является правильным XML-документом: " + where + ": " +
                    ParserErrorText(state.parserCode, state.parserName, state.parserOtherName) +
                    " (libxml2: " + state.parserMessage + ").");
        } else {
            SetValidateError(document, state.subject + " не является правильным XML-документом.");
        }
        return kFunctionFailed;
    }

    if (state.titleCount != 1) {
        form->Clear();
        SetValidateError(
            document, state.titleCount == 0
                          ? "Нет титульного листа (элемента TITLE) " + state.locative + "."
                          : "Титульный лист (элемент TITLE) должен быть один, а " + state.locative +
                                " их " + std::to_string(state.titleCount) + ".");
        return kBadStructure;
    }
    if (state.infoCount == 0) {
        form->Chapter2.Clear();
        SetValidateError(document, "Нет раздела 1 (элемента F4INFO) " + state.locative + ".");
        return kBadStructure;
    }

    // The pay orders of the first F4INFO.
    const int payOrders = static_cast<int>(state.payOrders.size());
    form->Chapter2.PayOrderCount = payOrders;
    if (payOrders > 0) {
        if (!form->Chapter2.AllocPayOrder()) {
            form->Chapter2.PayOrderCount = 0;
            SetValidateError(document,
                             "Недостаточно памяти для платежных поручений " + state.locative + ".");
            return kNotEnoughMemory;
        }
        for (int i = 0; i < payOrders; ++i)
            form->Chapter2.PayOrders[i] = std::move(state.payOrders[i]);
    }
    state.payOrders.clear();
    form->ReadFaults = std::move(state.faults);

    if (!state.dogovRows.empty()) {
        if (const int result = ParseTable61Table(document, state, form); result != kOk)
            return result;
    }
    if (!state.skeRows.empty()) return ParseSKETable(document, state, form);
    return kOk;
}

// Loads from the size bytes at text, followed by the rest of the file fd
// (when not -1) whose size is fileSize.
int LoadXMLText(RQTarvikDocument& document, const char* text, std::size_t size,
                const std::string& sourceName, int fd = -1, std::size_t fileSize = 0) {
    std::string_view content(text, size);
    document.Clear();
    RQForm4* form = document.GetForm4Struct();
    std::string subject, locative;
    if (sourceName.empty()) {
        subject = "Текст отчета";
        locative = "в тексте отчета";
    } else {
        subject = "Файл " + Quoted(sourceName);
        locative = "в файле " + Quoted(sourceName);
    }
    // An 8-bit text ends at its first zero byte, as a zero-terminated text
    // does: zero bytes after the report (padding that some programs leave
    // at the end of a file) and whatever follows them are not read.
    const bool endsAtZero = !IsWideText(content);
    if (endsAtZero) {
        if (const auto zero = content.find('\0'); zero != std::string_view::npos) {
            content = content.substr(0, zero);
            fd = -1;
        }
    }
    if (fd < 0 && content.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        SetValidateError(document, subject + " пуст: в нем нет XML-документа.");
        return kFunctionFailed;
    }
    if (!LooksLikeMarkup(content)) {
        SetValidateError(document,
                         subject + " не является XML-документом: текст не начинается с «<».");
        return kFunctionFailed;
    }
    const Decoding decoding = ChooseDecoding(content);
    const off_t restart = fd >= 0 ? ::lseek(fd, 0, SEEK_CUR) : -1;
    // libxml2 reports some errors (those of its encoding converters) to
    // the process, not to the reader: they are collected too, and nothing
    // reaches standard error.
    const xmlGenericErrorFunc genericError = xmlGenericError;
    void* const genericContext = xmlGenericErrorContext;
    const xmlStructuredErrorFunc structuredError = xmlStructuredError;
    void* const structuredContext = xmlStructuredErrorContext;
    xmlSetGenericErrorFunc(nullptr, IgnoreGenericError);

    int result = kOk;
    // A UTF-8 text that is not valid UTF-8 is read again as windows-1251, as
    // other programs write such files; a text that turns out to declare an
    // entity is read again under the parser's default limits.
    bool asWindows1251 = decoding == Decoding::Windows1251;
    bool liftLimits = ParsedAsUtf8(content, decoding);
    for (;;) {
        XmlReadState state;
        state.subject = subject;
        state.locative = locative;
        state.endsAtZero = endsAtZero;
        state.fd = fd;
        state.fileSize = fileSize;
        state.fileRead = content.size();
        state.pieces = NormaliseRoot(content);
        state.decodeWindows1251 = asWindows1251;
        state.checkUtf8 = decoding == Decoding::Utf8 && !asWindows1251;
        state.limitsLifted = liftLimits;
        // Decoded by the library, or read with the limits lifted: UTF-8,
        // whatever the declaration says, so that the parser reads the
        // characters the entity watch saw.
        const bool utf8 = state.decodeWindows1251 || state.limitsLifted;
        xmlSetStructuredErrorFunc(&state, CollectError);
        state.reader = xmlReaderForIO(
            ReadPieces, nullptr, &state, nullptr, utf8 ? "UTF-8" : nullptr,
            XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                (utf8 ? XML_PARSE_IGNORE_ENC : 0) | (state.limitsLifted ? XML_PARSE_HUGE : 0));
        if (!state.reader) {
            SetValidateError(document, state.subject + ": не удалось запустить разбор XML.");
            result = kFunctionFailed;
            break;
        }
        xmlTextReaderSetStructuredErrorHandler(state.reader, CollectError, &state);
        try {
            result = ParseXMLDocument(document, state, form);
        } catch (const std::bad_alloc&) {
            form->Clear();
            SetValidateError(document, state.subject + ": недостаточно памяти для чтения отчета.");
            result = kNotEnoughMemory;
        }
        xmlFreeTextReader(state.reader);
        if (result == kOk || state.readError != 0 || state.markupFault) break;
        if (state.entityDeclared) {
            liftLimits = false;
        } else if (state.checkUtf8 && !state.utf8.Valid()) {
            asWindows1251 = true;
        } else {
            break;
        }
        if (fd >= 0 && ::lseek(fd, restart, SEEK_SET) != restart) break;
        document.Clear();
    }
    xmlSetStructuredErrorFunc(structuredContext, structuredError);
    xmlSetGenericErrorFunc(genericContext, genericError);
    // The file keeps the running totals alone: their carried parts are what
    // the totals hold beyond their months.
    if (result == kOk) DeriveCarriedParts(&form->Chapter2);
    return result;
}

}  // namespace

// ----- Loading

namespace {

// Loads the report file at path; a bare declaration is given the
// windows-1251 one on disk too when rewrite is true, in memory only when
// not.
int LoadFile(RQTarvikDocument& document, const char* path, bool rewrite) {
    using namespace tarvik::file;
    constexpr std::size_t kHead = 64 * 1024;
    const std::string pathText = path ? path : "";
    const std::string subject = "Файл " + Quoted(pathText);
    int result = kOk;
    InputFile file;
    std::string text;
    FileStatus status = file.Open(pathText.c_str());
    // The beginning of the file; the rest is streamed to the parser, unless
    // the whole text is needed here.
    if (status.code == 0) status = file.Read(std::min(file.Size(), kHead), text);
    const bool bare = StartsWithNoCase(text, kBareDeclaration);
    if (status.code == 0 && text.size() < file.Size() && (bare || !HeadIsEnough(text)))
        status = file.Read(file.Size() - text.size(), text);
    if (status.code == 0 && text.size() < std::min(file.Size(), kHead))
        status = {kFunctionFailed, kReadShort};
    if (status.code != 0) {
        result = status.code;
        SetValidateError(document, subject + ": " + status.reason + ".");
    } else if (bare) {
        // A declaration without an encoding: the file is given the
        // windows-1251 declaration on disk, after a backup copy (or only
        // the text read, when the file is to stay as it is).
        if (text.size() < file.Size()) {
            result = kFunctionFailed;
            SetValidateError(document, subject + ": " + kReadShort + ".");
        } else {
            if (rewrite) {
                const char* tmp = std::getenv("TMPDIR");
                const std::time_t now = std::time(nullptr);
                std::tm local{};
                char stamp[64] = "";
                if (localtime_r(&now, &local))
                    std::strftime(stamp, sizeof stamp, "%d.%m.%Y %H_%M_%S", &local);
                // Best effort: the folder may not exist, or not be the user's.
                WriteBackupCopy(tmp && *tmp ? tmp : "/tmp", "Halvorn/Dorrel",
                                "(" + std::string(stamp) + ")_" + BaseName(pathText), text,
                                file.Mode());
            }
            const std::string_view rest = std::string_view(text).substr(kBareDeclaration.size());
            if (!rewrite || ReplaceFile(pathText.c_str(), kCp1251Declaration, rest) == 0)
                text.replace(0, kBareDeclaration.size(), kCp1251Declaration);
            result = LoadXMLText(document, text.data(), text.size(), pathText);
        }
    } else {
        const bool whole = text.size() >= file.Size();
        result = LoadXMLText(document, text.data(), text.size(), pathText,
                             whole ? -1 : file.Descriptor(), file.Size());
    }
    return result;
}

}  // namespace

int RQTarvikDocument::LoadXML(XML_TYPE, const char* path) {
    const int result = LoadFile(*this, path, true);
    FileName = tarvik::file::BaseName(path ? path : "");
    return result;
}

int RQTarvikDocument::ReadXML(XML_TYPE, const char* path) {
    const int result = LoadFile(*this, path, false);
    FileName = tarvik::file::BaseName(path ? path : "");
    return result;
}

int LoadXMLUnchanged(RQTarvikDocument& document, const char* path) {
    return LoadFile(document, path, false);
}

// The text runs to its terminating zero; the length is not consulted.
int RQTarvikDocument::LoadXML(XML_TYPE, const char* text, int) {
    const std::size_t size = text ? std::strlen(text) : 0;
    // As a file of that size is, the text is refused unread.
    if (size > tarvik::file::kMaxReportSize) {
        SetValidateError(*this, "Текст отчета " + tarvik::file::TooLargeReason(size) + ".");
        return kTooLarge;
    }
    return LoadXMLText(*this, text ? text : "", size, std::string());
}
