// Saving a PDF copy, the same way for the print form, the check protocol
// and the guide: the file dialog of the PDF folder (or of the folder
// given, the report's own), the name proposed with ".pdf" added to a name
// typed without it, then the file written by the printer under a busy
// cursor; a failure is told as the printer words it, with its detail as
// the extended text.
#pragma once

#include <wx/string.h>

#include <functional>
#include <string>

class RQReportPrinter;
class RQSettings;
class wxWindow;

// Writes the PDF at path; false with the reason in *error.
using RQPdfWriter = std::function<bool(const std::string& path, std::string* error)>;

// True when the file was written; false when the user cancelled or it
// failed (and was told).
bool RQSavePdf(wxWindow* parent, RQSettings& settings, const RQReportPrinter& printer,
               const wxString& proposedName, const wxString& folder, const RQPdfWriter& write);
