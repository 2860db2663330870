/*
 * Follows the markup byte by byte with a small state machine whose state, line count and last two
 * characters persist between calls, so a start tag, comment or section split across chunks is
 * tracked as one piece. Scan is fed the text in order. Each piece of markup is measured from its
 * "<", and each start tag's "=" signs outside quotes are counted. The first piece to pass a limit
 * sets the fault. After that, GetFault, LongMarkup, Line and MarkupLine tell what happened and
 * where, and later calls to Scan return false at once.
 */
#include "MarkupScan.h"

namespace tarvik::xml {

bool MarkupScan::Scan(const char* bytes, std::size_t length) {
    // The fault sticks: once it is set, no further bytes are looked at.
    if (fault_ != Fault::None) return false;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = bytes[i];
        // A zero byte also skips the line count, the length and the history of the last two
        // characters, so a UTF-16 "-->" with zero bytes between its characters still closes a
        // comment.
        if (c == '\0') continue;
        if (c == '\n') ++line_;
        // The length counts the "<" (set to 1 below) and every byte up to and including the
        // closing ">"; the byte that would make it kMaxMarkupLength + 1 is refused.
        if (state_ != State::Text && ++markupLength_ > kMaxMarkupLength) {
            fault_ = Fault::TooLong;
            return false;
        }
        switch (state_) {
            case State::Text:
                if (c == '<') {
                    state_ = State::Open;
                    markupLength_ = 1;
                    markupLine_ = line_;
                }
                break;
            case State::Open:
                if (c == '!') {
                    state_ = State::Bang;
                } else if (c == '?') {
                    state_ = State::Instruction;
                } else if (c == '/') {
                    state_ = State::EndTag;
                } else {
                    state_ = State::StartTag;
                    attributes_ = 0;
                }
                break;
            case State::StartTag:
                if (c == '"' || c == '\'') {
                    quote_ = c;
                    state_ = State::Quoted;
                } else if (c == '=') {
                    // Each "=" outside quotes counts as one attribute; the 1001st in one start tag
                    // faults.
                    if (++attributes_ > kMaxAttributes) {
                        fault_ = Fault::TooManyAttributes;
                        return false;
                    }
                } else if (c == '>') {
                    state_ = State::Text;
                }
                break;
            case State::Quoted:
                if (c == quote_) state_ = State::StartTag;
                break;
            case State::EndTag:
                if (c == '>') state_ = State::Text;
                break;
            case State::Instruction:
                if (c == '>' && previous_ == '?') state_ = State::Text;
                break;
            case State::Bang:
                if (c == '-') {
                    state_ = State::Comment;
                    commentLength_ = 0;
                } else if (c == '[') {
                    state_ = State::Section;
                } else {
                    state_ = State::Declaration;
                    depth_ = 0;
                    quote_ = 0;
                }
                break;
            case State::Comment:
                // "-->" after the second dash of "<!--": "<!---->" at the
                // shortest, never "<!-->".
                if (++commentLength_ >= 4 && c == '>' && previous_ == '-' && beforePrevious_ == '-')
                    state_ = State::Text;
                break;
            case State::Section:
                if (c == '>' && previous_ == ']' && beforePrevious_ == ']') state_ = State::Text;
                break;
            case State::Declaration:
                if (quote_ != 0) {
                    if (c == quote_) quote_ = 0;
                } else if (c == '"' || c == '\'') {
                    quote_ = c;
                } else if (c == '[') {
                    ++depth_;
                } else if (c == ']') {
                    --depth_;
                } else if (c == '>' && depth_ <= 0) {
                    state_ = State::Text;
                }
                break;
        }
        // These are kept across calls, so a "-->", "?>" or "]]>" split between chunks is still
        // found.
        beforePrevious_ = previous_;
        previous_ = c;
    }
    return true;
}

// Names the kind from the state the scan stopped in; Bang, the byte right after "<!", counts as a
// declaration, and the default covers Open, StartTag, Quoted and Text.
MarkupScan::Markup MarkupScan::LongMarkup() const {
    switch (state_) {
        case State::EndTag:
            return Markup::EndTag;
        case State::Instruction:
            return Markup::Instruction;
        case State::Comment:
            return Markup::Comment;
        case State::Section:
            return Markup::Section;
        case State::Bang:
        case State::Declaration:
            return Markup::Declaration;
        default:
            return Markup::StartTag;
    }
}

}  // namespace tarvik::xml
