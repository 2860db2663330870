// libFuzzer target: the whole way of tarvik-check through a report text:
// load, calculations, the control, the protocol, and the report written
// and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "TarvikDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    RQTarvikDocument doc;
    const int loaded =
        doc.LoadXML(RQTarvikDocument::XML_EXCHANGE, text.c_str(), static_cast<int>(text.size()));
    if (loaded != TARVIK_STATUS_OK && loaded != TARVIK_STATUS_MISSING_NODE) return 0;
    doc.CalculateReport();
    doc.GetErrorCells()->Clear();
    doc.CheckReportCalculate();
    char* buffer = nullptr;
    int length = 0, status = 0;
    if (doc.CreateCheckProtocol(buffer, length, status) == TARVIK_STATUS_OK)
        Form4Document_Delete(buffer);
    for (const auto type : {RQTarvikDocument::XML_EXCHANGE, RQTarvikDocument::XML_EXTENDED}) {
        if (doc.GetXML(type, buffer, length) != TARVIK_STATUS_OK) continue;
        // What the writer wrote, the reader reads.
        RQTarvikDocument again;
        if (again.LoadXML(type, buffer, length) != TARVIK_STATUS_OK) std::abort();
        Form4Document_Delete(buffer);
    }
    return 0;
}
