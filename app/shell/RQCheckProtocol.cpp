/*
 * Makes the check protocol page with the library, either for a document in memory or for a report
 * file loaded by path. The library's windows-1251 HTML is turned into UTF-8 with its charset
 * declaration rewritten to match. TakePage hands the library's buffer back on every path, whether
 * or not the page was made.
 */
#include "RQCheckProtocol.h"

#include <wx/strconv.h>
#include <wx/string.h>

namespace tarvik::protocol {

namespace {

// The page the library made, then released.
std::string TakePage(int code, char* text, int length) {
    std::string page;
    if (code == 0 && text) page = Utf8Page(text, length);
    // Called whatever the code was, so no buffer the library gave is kept.
    Form4Document_Delete(text);
    return page;
}

}  // namespace

std::string Utf8Page(const char* text, int length) {
    wxCSConv windows1251(wxFONTENCODING_CP1251);
    std::string page = wxString(text, windows1251, std::size_t(length)).utf8_string();
    const std::string declared = "charset=windows-1251";
    // Every occurrence is rewritten. The search goes on from the replaced spot, and the new text
    // does not contain the old one, so the loop ends.
    for (auto at = page.find(declared); at != std::string::npos; at = page.find(declared, at))
        page.replace(at, declared.size(), "charset=utf-8");
    return page;
}

std::string ProtocolHtml(const RQTarvikDocument& document) {
    // CreateCheckProtocol works on a copy, so the caller's document is left as it was.
    RQTarvikDocument copy(document);
    char* text = nullptr;
    int length = 0, status = 0;
    const int code = copy.CreateCheckProtocol(text, length, status);
    return TakePage(code, text, length);
}

std::string ProtocolHtmlOfFile(const std::string& path, int* code) {
    RQTarvikDocument document;
    char* text = nullptr;
    int length = 0, status = 0;
    const int result = document.CreateCheckProtocol(path.c_str(), text, length, status);
    if (code) *code = result;
    return TakePage(result, text, length);
}

}  // namespace tarvik::protocol
