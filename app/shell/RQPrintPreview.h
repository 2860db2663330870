// RQPrintPreview: the print form of a report as the page of the print
// preview. The form is the one RQReportPrinter prints (RQTarvikDocument::
// GetPrintHtml, both parts), made for the screen without changing what
// goes on paper:
//   - the form's rules for print apply on screen too, its rules for the
//     screen not at all, so each page is laid out as it prints;
//   - each page of the form sits on a sheet of class "rq-sheet" (A4,
//     "portrait" or "landscape" as that part prints, with the margins of
//     the print settings): white, shadowed, on a grey background;
//   - while the report is compared with another, the page "Перечень
//     изменений" comes last, after the landscape pages, as the PDF has it.
#pragma once

#include <string>

#include "RQChangeListPage.h"
#include "TarvikDocument.h"

namespace tarvik::preview {

// The preview page of the report's form: the portrait pages, then the
// landscape SKE pages, then the page of changes when one is given. Empty
// when the form cannot be made. The document is not changed.
std::string PreviewHtml(const RQTarvikDocument& document,
                        const RQChangeListPage* changes = nullptr);

// The print form's HTML (UTF-8) made into the preview page.
std::string PreviewHtml(std::string printHtml, const RQPrintSettings& settings);

}  // namespace tarvik::preview
