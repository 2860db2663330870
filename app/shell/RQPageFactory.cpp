#include "RQPageFactory.h"

#include "RQPageView.h"
#include "RQShellText.h"
#include "TarvikDocument.h"

RQPageView* RQPageFactory::CreatePage(RQPageSlot slot, wxWindow* parent) {
    (void)parent;
    switch (slot) {
        default:
            return nullptr;
    }
}

bool RQPageFactory::BuildSKEPage(RQPageView* page, int count, const RQTarvikDocument& document) {
    (void)page;
    (void)count;
    (void)document;
    return false;
}

wxString RQPageFactory::TabLabel(RQPageSlot slot) {
    static const char* const labels[SlotCount] = {"Титульный лист", "Таб. 1,2", "Таб. 1.1",
                                                  "Таб. 3,4",       "Таб. 5",   "Таблица СКЕ"};
    return slot < SlotCount ? RQText::U8(labels[slot]) : wxString();
}

RQPageSlot RQPageFactory::SlotOfTable(int tableId) {
    using F = RQErrorCellDescription;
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
