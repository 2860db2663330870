// A PDF file read back with poppler's tools (pdfinfo, pdftotext): its
// pages, their size and orientation, the text of a page.
#pragma once

#include <string>
#include <vector>

namespace tarvik::testsupport {

struct PdfPage {
    double width = 0, height = 0;
    int rotation = 0;
    bool Landscape() const;
    bool A4() const;
};

// The number of pages; -1 when the file is no PDF.
int PdfPageCount(const std::string& pdf);
// Pages 1 to count.
std::vector<PdfPage> PdfPages(const std::string& pdf, int count);
// The text of one page, lines kept in their layout.
std::string PdfPageText(const std::string& pdf, int page);

}  // namespace tarvik::testsupport
