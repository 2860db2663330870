/*
 * Makes the recovery texts on a detached thread: the exchange text is compared with the unchanged
 * one, and the extended text is made only when they differ.
 */
#include "RQRecoveryTexts.h"

#include <glib.h>

#include <thread>
#include <utility>

#include "RQReportFile.h"

std::shared_ptr<const RQRecoveryTexts> RQRecoveryTexts::Make(
    std::shared_ptr<RQTarvikDocument> report, std::string unchangedText) {
    auto texts = std::make_shared<RQRecoveryTexts>();
    std::thread([texts, report = std::move(report), unchanged = std::move(unchangedText)] {
        const std::string exchange = DocumentText(*report, RQTarvikDocument::XML_EXCHANGE);
        texts->unchanged = !unchanged.empty() && exchange == unchanged;
        if (!texts->unchanged)
            texts->extended = DocumentText(*report, RQTarvikDocument::XML_EXTENDED);
        // Release pairs with the acquire in Ready(): a reader that sees true also sees both fields
        // written.
        texts->ready.store(true, std::memory_order_release);
        g_main_context_wakeup(nullptr);
    }).detach();
    return texts;
}
