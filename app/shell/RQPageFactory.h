// RQPageFactory: the one place that knows which page view shows which
// slot of the tab view, with the tab label and the finding tables of each.
#pragma once

#include <wx/string.h>

class RQPageView;
class RQTarvikDocument;
class wxWindow;

enum RQPageSlot {
    SlotTitle,
    SlotTable6_7,
    SlotTable6_1,
    SlotTable8_9,
    SlotTable10,
    SlotSKE,
    SlotCount
};

namespace RQPageFactory {

// A new page view of the slot as a child of parent, not yet loaded; null
// when the program has no view for the slot.
RQPageView* CreatePage(RQPageSlot slot, wxWindow* parent);
// Builds the SKE page of count rows from the document's rows. False when
// the page is not the SKE page or could not be built.
bool BuildSKEPage(RQPageView* page, int count, const RQTarvikDocument& document);
// The tab label of the slot: "Титульный лист", "Таб. 1,2", ...
wxString TabLabel(RQPageSlot slot);
// The slot that shows findings of the table (FORM4_TABLE_ID 1 to 8), or
// SlotCount for any other table.
RQPageSlot SlotOfTable(int tableId);

}  // namespace RQPageFactory
