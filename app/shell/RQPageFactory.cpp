/*
 * Maps each RQPageSlot to its page view class and tab label, and maps each finding table to its
 * slot. Slots or tables outside the known set yield null, an empty label or SlotCount.
 */
#include "RQPageFactory.h"

#include "RQForm4Table10View.h"
#include "RQForm4Table6_1View.h"
#include "RQForm4Table6_7View.h"
#include "RQForm4Table8_9View.h"
#include "RQForm4Title.h"
#include "RQPageView.h"
#include "RQShellText.h"
#include "RQTarvikSKEView.h"
#include "TarvikDocument.h"

// Each call makes a new view; as a child window it is destroyed together with parent.
RQPageView* RQPageFactory::CreatePage(RQPageSlot slot, wxWindow* parent) {
    switch (slot) {
        case SlotTitle:
            return new RQForm4Title(parent);
        case SlotTable6_7:
            return new RQForm4Table6_7View(parent);
        case SlotTable6_1:
            return new RQForm4Table6_1View(parent);
        case SlotTable8_9:
            return new RQForm4Table8_9View(parent);
        case SlotTable10:
            return new RQForm4Table10View(parent);
        case SlotSKE:
            return new RQTarvikSKEView(parent);
        default:
            return nullptr;
    }
}

bool RQPageFactory::BuildSKEPage(RQPageView* page, int count, const RQTarvikDocument& document) {
    // False when the page is not an RQTarvikSKEView, and also for any result of the view's
    // BuildSKEPage other than exactly 1.
    auto* ske = dynamic_cast<RQTarvikSKEView*>(page);
    return ske && ske->BuildSKEPage(count, document) == 1;
}

wxString RQPageFactory::TabLabel(RQPageSlot slot) {
    // The order of the labels must follow RQPageSlot: labels[SlotTable8_9] is "Таб. 3,4".
    static const char* const labels[SlotCount] = {"Титульный лист", "Таб. 1,2", "Таб. 1.1",
                                                  "Таб. 3,4",       "Таб. 5",   "Таблица СКЕ"};
    // SlotCount or any higher value yields an empty label instead of reading past the array.
    return slot < SlotCount ? RQText::U8(labels[slot]) : wxString();
}

RQPageSlot RQPageFactory::SlotOfTable(int tableId) {
    using F = RQErrorCellDescription;
    // Some slots show two tables: ID_TABLE6 and ID_TABLE7 both map to SlotTable6_7, and ID_TABLE8
    // and ID_TABLE9 both map to SlotTable8_9.
    switch (tableId) {
        case F::ID_TITLE:
            return SlotTitle;
        case F::ID_TABLE6:
        case F::ID_TABLE7:
            return SlotTable6_7;
        case F::ID_TABLE6_1:
            return SlotTable6_1;
        case F::ID_TABLE8:
        case F::ID_TABLE9:
            return SlotTable8_9;
        case F::ID_TABLE10:
            return SlotTable10;
        case F::ID_TABLE_SKE:
            return SlotSKE;
        default:
            return SlotCount;
    }
}
