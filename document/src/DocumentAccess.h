// What the library's own sources may touch of a document beyond its public
// interface: the validation text a failed load leaves, and a load that
// never rewrites the file.
#pragma once

#include <string>
#include <utility>

#include "TarvikDocument.h"

struct RQTarvikDocumentAccess {
    static void SetValidateError(RQTarvikDocument& document, std::string reason) {
        document.ValidateError = std::move(reason);
    }
};

// Loads the report file at path as LoadXML does, but leaves the file as it
// is: a declaration without an encoding is given the windows-1251 one in
// the text read only. The document's file name is not changed.
int LoadXMLUnchanged(RQTarvikDocument& document, const char* path);
