// GTK's file printer, the one that writes PDF files: found by what it is,
// the printer of the "file" print backend, never by its name. GTK names it
// from its own message catalogue ("Печать в файл" when the program speaks
// Russian), and a print job finds its printer by that name.
#pragma once

#include <string>

namespace tarvik::print {

// The name of the file printer in this process's language; empty when GTK
// offers none within timeoutMs, with GTK's detail in error (when given).
// Found once, then remembered.
std::string FilePrinterName(int timeoutMs, std::string* error);

}  // namespace tarvik::print
