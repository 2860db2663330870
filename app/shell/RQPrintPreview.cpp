#include "RQPrintPreview.h"

#include <cstdio>

namespace tarvik::preview {

namespace {

// Replaces every "from" in the text by "to".
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Inserts the part before the last "tag" of the text (at its end without
// one).
void InsertBefore(std::string& text, const std::string& tag, const std::string& part) {
    auto at = text.rfind(tag);
    text.insert(at == std::string::npos ? text.size() : at, part);
}

// The sheets: A4 in the orientation of the page inside. A portrait page
// prints within the margins of the settings; a landscape page prints on a
// sheet without margins and carries them itself.
std::string SheetStyle(const RQPrintSettings& settings) {
    char margins[64];
    std::snprintf(margins, sizeof margins, "%.3fin %.3fin", settings.ContentTop,
                  settings.ContentLeft);
    return std::string(
               "<style type=\"text/css\">\n"
               "@media screen {\n"
               "  html { background: #808080; }\n"
               "  body { background: transparent; margin: 0; padding: 16px 0 8px 0; }\n"
               "  .rq-sheet { box-sizing: border-box; background: #ffffff;"
               " overflow: hidden; margin: 0 auto 16px auto;"
               " box-shadow: 2px 3px 8px rgba(0, 0, 0, 0.55); }\n"
               "  .rq-sheet.portrait { width: 21cm; height: 29.7cm; padding: ") +
           margins +
           "; }\n"
           "  .rq-sheet.portrait.grows { height: auto; min-height: 29.7cm; }\n"
           "  .rq-sheet.landscape { width: 29.7cm; height: 21cm; padding: 0; }\n"
           "  .rq-sheet .page { box-shadow: none; }\n"
           "}\n"
           "</style>\n";
}

// Puts every page of the form on a sheet of its own.
const char* const kSheetScript =
    "<script>(function () {\n"
    "  var pages = document.querySelectorAll('.page');\n"
    "  for (var i = 0; i < pages.length; ++i) {\n"
    "    var page = pages[i], sheet = document.createElement('div');\n"
    "    sheet.className = 'rq-sheet ' +\n"
    "        (page.classList.contains('landscape') ? 'landscape' : 'portrait') +\n"
    "        (page.classList.contains('grows') ? ' grows' : '');\n"
    "    page.parentNode.insertBefore(sheet, page);\n"
    "    sheet.appendChild(page);\n"
    "  }\n"
    "})();</script>\n";

}  // namespace

std::string PreviewHtml(std::string printHtml, const RQPrintSettings& settings) {
    // The form's own screen rules give way to its print rules.
    ReplaceAll(printHtml, "@media screen", "@media not all");
    ReplaceAll(printHtml, "@media print", "@media all");
    InsertBefore(printHtml, "</head>", SheetStyle(settings));
    InsertBefore(printHtml, "</body>", kSheetScript);
    return printHtml;
}

std::string PreviewHtml(const RQTarvikDocument& document, const RQChangeListPage* changes) {
    // Making the form stores the page count into the record: a copy.
    RQTarvikDocument copy(document);
    char* text = nullptr;
    int length = 0;
    if (copy.GetPrintHtml(RQTarvikDocument::PRINT_ALL, text, length) != 0) return {};
    std::string html(text, static_cast<std::size_t>(length));
    Form4Document_Delete(text);
    if (changes) AddChangeListPage(html, changes->changes, changes->comparedWith);
    return PreviewHtml(std::move(html), RQPrintSettings{});
}

}  // namespace tarvik::preview
