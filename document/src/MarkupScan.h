// A byte-level look at the markup before the parser sees it: libxml2
// checks the attributes of one element against each other, which takes
// time quadratic in their number (50 000 attributes took 24 s). The scan
// counts the attributes of each start tag as the text streams by, so that
// an element with more than any report element can have is refused first.
#pragma once

#include <cstddef>

namespace tarvik::xml {

class AttributeCounter {
public:
    // Far more than the attributes of any element of either dialect (the
    // extended schema declares 472 in all).
    static constexpr int kMaxAttributes = 1000;

    // Scans the next bytes of the text; false as soon as a start tag has
    // more than kMaxAttributes attributes. Zero bytes (UTF-16) are passed
    // over.
    bool Scan(const char* bytes, std::size_t length);
    // The line (from 1) where the scan stopped.
    int Line() const { return line_; }

private:
    enum class State {
        Text,
        Open,
        StartTag,
        Quoted,
        EndTag,
        Instruction,
        Bang,
        Comment,
        Section,
        Declaration
    };
    State state_ = State::Text;
    char quote_ = 0;
    char previous_ = 0, beforePrevious_ = 0;
    int attributes_ = 0;
    int depth_ = 0;  // brackets of a declaration's internal subset
    int line_ = 1;
};

}  // namespace tarvik::xml
