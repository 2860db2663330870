// The writer's documents as the library's other parts use them: the report
// text of a dialect and the same text parsed for the print transform.
#pragma once

#include <string>

#include "TarvikDocument.h"

struct _xmlDoc;

namespace tarvik::xml {

// The document of the dialect as text without line breaks and with a plain
// F4REPORT root, or (savedForm) as the saved text. Writing XML_EXTENDED
// stores the print form's page count into TitleList.PageCount.
int CreateXmlDocument(RQTarvikDocument& document, RQTarvikDocument::XML_TYPE type,
                      std::string& text, bool savedForm = false);
// The same document parsed into a libxml2 tree for the print transform;
// the caller frees it with xmlFreeDoc.
int CreateXmlDocument(RQTarvikDocument& report, RQTarvikDocument::XML_TYPE type,
                      struct _xmlDoc*& document);

}  // namespace tarvik::xml
