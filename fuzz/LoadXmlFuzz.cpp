// libFuzzer target: LoadXML from a text, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "TarvikDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    RQTarvikDocument doc;
    doc.LoadXML(RQTarvikDocument::XML_EXCHANGE, text.c_str(), static_cast<int>(text.size()));
    return 0;
}
