/*
 * Asks for a PDF file name through RQFileChooser, starting in the folder given and keyed to the
 * PDF folder setting. It then calls the writer under a busy cursor. A failure is shown with the
 * writer's message and the printer's last error detail.
 */
#include "RQSavePdf.h"

#include <wx/utils.h>

#include "RQFileChooser.h"
#include "RQMessage.h"
#include "RQReportPrinter.h"
#include "RQSettings.h"

using RQText::U8;

bool RQSavePdf(wxWindow* parent, RQSettings& settings, const RQReportPrinter& printer,
               const wxString& proposedName, const wxString& folder, const RQPdfWriter& write) {
    RQFileRequest request;
    request.title = U8("Сохранить в PDF");
    request.filter = U8("Документ PDF (*.pdf)|*.pdf");
    request.folderKey = RQSettings::PdfFolder;
    request.folder = folder;
    request.name = proposedName;
    request.extension = "pdf";
    request.caption = RQCaption::Print;
    const wxString path = RQFileChooser(parent, &settings).Save(request);
    // An empty path means the user cancelled; nothing is written and no message is shown.
    if (path.empty()) return false;
    std::string error;
    {
        // The inner scope ends the busy cursor before the error message box appears.
        wxBusyCursor wait;
        if (write(path.utf8_string(), &error)) return true;
    }
    RQMessage::Show(parent, U8(error), RQCaption::Print, wxOK | wxICON_EXCLAMATION,
                    U8(printer.LastErrorDetail()));
    return false;
}
