/*
 * Reads a PDF back by running poppler's pdfinfo and pdftotext through a shell pipe and parsing
 * their text output with regular expressions. PdfPageCount supplies the count that PdfPages needs
 * for its page range. PdfPages fills one PdfPage per page from the "size" and "rot" lines. PdfPage
 * then judges orientation and A4 from those sizes in points.
 */
#include "PdfProbe.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <regex>

namespace tarvik::testsupport {

namespace {

// The standard output of a command.
std::string Run(const std::string& command) {
    std::string out;
    // The unique_ptr's deleter runs pclose on every return; when popen fails, the result is an
    // empty string.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        out.append(buffer.data(), n);
    return out;
}

// Single quotes make the shell take a path with spaces as one argument.
std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

}  // namespace

bool PdfPage::Landscape() const {
    const bool wide = width > height;
    // A rotation of 90 or 270 turns the page, e.g. 595 x 842 with rot 90 is not wide but counts as
    // landscape.
    return rotation % 180 == 0 ? wide : !wide;
}

bool PdfPage::A4() const {
    const double shortSide = std::min(width, height), longSide = std::max(width, height);
    // Sizes are compared in either orientation within 2 points, e.g. 842 x 595 gives differences
    // 0.3 and 0.1, so true.
    return std::abs(shortSide - 595.3) < 2 && std::abs(longSide - 841.9) < 2;
}

int PdfPageCount(const std::string& pdf) {
    std::smatch m;
    const std::string info = Run("pdfinfo " + Quoted(pdf) + " 2>/dev/null");
    static const std::regex pages(R"(Pages:\s+(\d+))");
    return std::regex_search(info, m, pages) ? std::stoi(m[1]) : -1;
}

std::vector<PdfPage> PdfPages(const std::string& pdf, int count) {
    // Pages with no matching line keep size 0 and rotation 0.
    std::vector<PdfPage> pages(static_cast<std::size_t>(count));
    const std::string info = Run("pdfinfo -f 1 -l " + std::to_string(count) + " " + Quoted(pdf));
    static const std::regex size(R"(Page\s+(\d+) size:\s+([\d.]+) x ([\d.]+))");
    static const std::regex rot(R"(Page\s+(\d+) rot:\s+(\d+))");
    for (auto it = std::sregex_iterator(info.begin(), info.end(), size);
         it != std::sregex_iterator(); ++it) {
        const int n = std::stoi((*it)[1]);
        // Numbers outside 1..count are skipped so that n - 1 stays inside the vector.
        if (n < 1 || n > count) continue;
        pages[n - 1].width = std::stod((*it)[2]);
        pages[n - 1].height = std::stod((*it)[3]);
    }
    for (auto it = std::sregex_iterator(info.begin(), info.end(), rot);
         it != std::sregex_iterator(); ++it) {
        const int n = std::stoi((*it)[1]);
        if (n >= 1 && n <= count) pages[n - 1].rotation = std::stoi((*it)[2]);
    }
    return pages;
}

std::string PdfPageText(const std::string& pdf, int page) {
    const std::string n = std::to_string(page);
    // Passing "-" as the output makes pdftotext write to standard output, which Run collects.
    return Run("pdftotext -layout -f " + n + " -l " + n + " " + Quoted(pdf) + " -");
}

}  // namespace tarvik::testsupport
