// Joining PDF files page by page into one file, with qpdf. No GUI: the
// printer uses it to put the portrait pages and the landscape pages of the
// print form into one document.
#pragma once

#include <string>
#include <vector>

namespace tarvik::print {

// Writes every page of the inputs, in order, into output, a regular file
// (or a new one): written beside it and renamed over it, so a failure
// leaves an existing file untouched; a folder, a device, a pipe or a socket
// is refused and left as it is. False with a reason in Russian in error
// (when given) when an input cannot be read or output cannot be written,
// qpdf's detail in detail.
bool JoinPdfFiles(const std::vector<std::string>& inputs, const std::string& output,
                  std::string* error, std::string* detail = nullptr);

}  // namespace tarvik::print
