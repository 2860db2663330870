// The check protocol as the program shows, prints and saves it: the
// library's HTML page (RQTarvikDocument::CreateCheckProtocol, windows-1251)
// made a UTF-8 page for the web views.
#pragma once

#include <string>

#include "TarvikDocument.h"

namespace tarvik::protocol {

// The protocol of the report: the document is copied, calculated and
// checked anew on the copy. Empty when it cannot be made.
std::string ProtocolHtml(const RQTarvikDocument& document);

// The protocol of the report file at path (loaded first). Empty, with the
// library's status in *code, when the file cannot be read as a report.
std::string ProtocolHtmlOfFile(const std::string& path, int* code);

// The library's windows-1251 page as UTF-8, its declaration of the
// character set changed with it.
std::string Utf8Page(const char* text, int length);

}  // namespace tarvik::protocol
