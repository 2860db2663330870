// The Russian sentence for an error of the XML parser.
#pragma once

#include <string>

namespace tarvik::xml {

// What went wrong, for the libxml2 error code and the names it reported
// with it (the element or attribute, empty when none): "элемент «TITLE» не
// закрыт", and so on. A general sentence for the rarer codes.
std::string ParserErrorText(int code, const std::string& name, const std::string& otherName);

}  // namespace tarvik::xml
