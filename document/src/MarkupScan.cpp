#include "MarkupScan.h"

namespace tarvik::xml {

bool AttributeCounter::Scan(const char* bytes, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        const char c = bytes[i];
        if (c == '\0') continue;
        if (c == '\n') ++line_;
        switch (state_) {
            case State::Text:
                if (c == '<') state_ = State::Open;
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
                    if (++attributes_ > kMaxAttributes) return false;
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
                } else if (c == '[') {
                    state_ = State::Section;
                } else {
                    state_ = State::Declaration;
                    depth_ = 0;
                    quote_ = 0;
                }
                break;
            case State::Comment:
                if (c == '>' && previous_ == '-' && beforePrevious_ == '-') state_ = State::Text;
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
        beforePrevious_ = previous_;
        previous_ = c;
    }
    return true;
}

}  // namespace tarvik::xml
