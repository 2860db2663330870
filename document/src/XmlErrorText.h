// The Russian sentence for an error of the XML parser.
#pragma once

#include <string>

namespace tarvik::xml {

// What went wrong, for the libxml2 error code and the names it reported
// with it (the element or attribute, empty when none): "элемент «TITLE» не
// закрыт", and so on. A general sentence for the rarer codes.
std::string ParserErrorText(int code, const std::string& name, const std::string& otherName);

// Whether libxml2's message tells of one of its size limits ("Huge input
// lookup", "AttValue length too long", "Excessive depth in document", ...)
// rather than of broken markup or of memory.
bool IsParserLimit(const std::string& message);

// The limits of the parser, in Russian, for a text read with the limits
// lifted (XML_PARSE_HUGE) or with libxml2's default ones: "текст, значение
// атрибута или комментарий длиннее 10 МБ ...".
std::string ParserLimitText(bool lifted);

}  // namespace tarvik::xml
