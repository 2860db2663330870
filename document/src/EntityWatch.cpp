#include "EntityWatch.h"

#include <string_view>

namespace tarvik::xml {

namespace {

constexpr std::string_view kDeclaration = "<!ENTITY";

}  // namespace

bool EntityWatch::Scan(const char* bytes, std::size_t length) {
    for (std::size_t i = 0; i < length && !seen_; ++i) {
        // No proper prefix of the mark is also its suffix but "<" itself.
        if (bytes[i] == kDeclaration[matched_]) {
            seen_ = ++matched_ == kDeclaration.size();
        } else {
            matched_ = bytes[i] == '<' ? 1 : 0;
        }
    }
    return !seen_;
}

}  // namespace tarvik::xml
