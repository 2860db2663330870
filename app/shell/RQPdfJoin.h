// Joining PDF files page by page into one file, with qpdf. No GUI: the
// printer uses it to put the portrait pages and the landscape pages of the
// print form into one document.
#pragma once

#include <string>
#include <vector>

namespace tarvik::print {

// Writes every page of the inputs, in order, into output. The file is
// written beside output and renamed over it, so a failure leaves an
// existing file untouched. False with a reason in Russian in error (when
// given) when an input cannot be read or output cannot be written, the
// system's detail (in its own language) in detail.
bool JoinPdfFiles(const std::vector<std::string>& inputs, const std::string& output,
                  std::string* error, std::string* detail = nullptr);

}  // namespace tarvik::print
