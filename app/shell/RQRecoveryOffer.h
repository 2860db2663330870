// RQRecoveryOffer: at start, before the start dialog, the recovery copies
// that programs no longer running have left are offered one at a time, the
// latest change first: "Восстановить" shows the report (and ends the
// offer: one report at a time), "Удалить" removes the copy, "Позже" leaves
// it for a later start. Copies of programs still running are never seen.
#pragma once

#include <wx/string.h>

class CTarvikView;
struct RQRecoveryInfo;

class RQRecoveryOffer {
public:
    // Offers the copies left in the view's recovery folder. True when a
    // report was restored.
    static bool Run(CTarvikView& view);
    // The question for a copy: "Найден несохраненный отчет «файл» (рег.
    // номер …, период, изменен …). Восстановить?".
    static wxString Question(const RQRecoveryInfo& info);
};
