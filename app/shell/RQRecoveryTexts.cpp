#include "RQRecoveryTexts.h"

#include <glib.h>

#include <thread>
#include <utility>

std::string DocumentText(RQTarvikDocument& document, RQTarvikDocument::XML_TYPE type) {
    char* text = nullptr;
    int length = 0;
    std::string result;
    if (document.GetXML(type, text, length) == 0 && text) result.assign(text, size_t(length));
    Form4Document_Delete(text);
    return result;
}

std::shared_ptr<const RQRecoveryTexts> RQRecoveryTexts::Make(
    std::shared_ptr<RQTarvikDocument> report, std::string unchangedText) {
    auto texts = std::make_shared<RQRecoveryTexts>();
    std::thread([texts, report = std::move(report), unchanged = std::move(unchangedText)] {
        const std::string exchange = DocumentText(*report, RQTarvikDocument::XML_EXCHANGE);
        texts->unchanged = !unchanged.empty() && exchange == unchanged;
        if (!texts->unchanged)
            texts->extended = DocumentText(*report, RQTarvikDocument::XML_EXTENDED);
        texts->ready.store(true, std::memory_order_release);
        g_main_context_wakeup(nullptr);
    }).detach();
    return texts;
}
