// RQHelpGuide: the program's short user guide ("Помощь → Справка", F1),
// made when it is asked for from what the program itself holds, so that it
// says what the program does:
//   - the rows and columns of every table as the form's pages caption them
//     (read from the page library's markup);
//   - every rule of the control, from the report library's list of rules;
//   - every shortcut of the main window's menu.
// Each page of the form has its section with an anchor of its own; F1 on a
// page opens the guide at that page's section.
//
// The guide is shown in a document window of the main window, one at a
// time: asked again, the window shown is reused. Its "Печать…" and
// "Сохранить в PDF…" print it through the program's printer, as the print
// preview does with the report.
#pragma once

#include <string>

#include "RQPageFactory.h"

class RQDocumentWindow;
class RQReportPrinter;
class RQSettings;
class wxMenuBar;
class wxWindow;

namespace RQHelpGuide {

// The name of the guide's window among the children of its parent.
inline constexpr const char* kWindowName = "tarvik-help";

// The guide's HTML (UTF-8) with the shortcuts of the menu bar.
std::string Html(const wxMenuBar& menu);

// The anchor of the page's section ("tables3_4"); empty for SlotCount.
std::string Anchor(RQPageSlot slot);

// The edition of the form the pages show: the approval line of the title
// page, "Приложение № 1 к приказу … (в редакции приказа … № 275)", as one
// line; empty when the page cannot be read.
std::string FormEdition();

// Shows the guide over parent at the page's section (at its start for
// SlotCount) and returns its window; the window's page is loaded and
// scrolled when this returns (within a few seconds). printer and settings
// (the PDF folder) must outlive the window.
RQDocumentWindow* Show(wxWindow* parent, const wxMenuBar& menu, RQPageSlot slot,
                       RQReportPrinter& printer, RQSettings& settings);

// The guide's window of parent, or null.
RQDocumentWindow* Find(wxWindow* parent);

}  // namespace RQHelpGuide
