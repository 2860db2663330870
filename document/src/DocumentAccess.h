// What the library's own sources may touch of a document beyond its public
// interface: the validation text a failed load leaves.
#pragma once

#include <string>
#include <utility>

#include "TarvikDocument.h"

struct RQTarvikDocumentAccess {
    static void SetValidateError(RQTarvikDocument& document, std::string reason) {
        document.ValidateError = std::move(reason);
    }
};
