// A byte-level look at the markup before the parser sees it. libxml2 takes
// time quadratic in the size of one piece of markup in two ways: it checks
// the attributes of one element against each other (50 000 attributes took
// 24 s), and its push parser, which the streaming reader drives in chunks
// of 512 bytes, looks through the whole unfinished start tag, comment,
// instruction, declaration or CDATA section again for each chunk that holds
// a ">" (one start tag of 10 MB took 106 s). The scan follows the markup as
// the text streams by, so that a piece beyond any report is refused first.
#pragma once

#include <cstddef>

namespace tarvik::xml {

class MarkupScan {
public:
    // Far more than the attributes of any element of either dialect (the
    // extended schema declares 472 in all).
    static constexpr int kMaxAttributes = 1000;
    // Far more than any piece of markup of a report: a start tag with every
    // attribute of the extended schema at the longest value it allows (255
    // characters) takes about 250 KB.
    static constexpr std::size_t kMaxMarkupLength = std::size_t{1} << 20;

    enum class Fault {
        None,
        TooManyAttributes,  // a start tag with more than kMaxAttributes
        TooLong,            // a piece of markup longer than kMaxMarkupLength
    };
    // What the long piece of markup is.
    enum class Markup { StartTag, EndTag, Comment, Instruction, Declaration, Section };

    // Scans the next bytes of the text; false as soon as a fault is found.
    // Zero bytes (UTF-16) are passed over.
    bool Scan(const char* bytes, std::size_t length);
    Fault GetFault() const { return fault_; }
    Markup LongMarkup() const;
    // The line (from 1) where the scan stopped; where the markup at fault
    // began.
    int Line() const { return line_; }
    int MarkupLine() const { return markupLine_; }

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
    Fault fault_ = Fault::None;
    char quote_ = 0;
    char previous_ = 0, beforePrevious_ = 0;
    int attributes_ = 0;
    int depth_ = 0;          // brackets of a declaration's internal subset
    int commentLength_ = 0;  // characters of a comment after "<!-"
    int line_ = 1;
    int markupLine_ = 1;
    std::size_t markupLength_ = 0;
};

}  // namespace tarvik::xml
