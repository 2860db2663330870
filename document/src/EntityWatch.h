// Watches the bytes of a text for an entity declaration before the parser
// sees them. libxml2 2.9 guards against entity expansion (a few hundred
// bytes that expand to gigabytes) only under its default limits, which also
// stop a text, value or comment at 10 MB; the limits are lifted only for a
// text that declares no entity, and the watch tells when one does.
#pragma once

#include <cstddef>

namespace tarvik::xml {

class EntityWatch {
public:
    // Scans the next bytes; false once "<!ENTITY" has been seen, also across
    // the boundary of two calls. An entity can be declared in no other way,
    // a parameter entity included; the same bytes in a comment or a value
    // count too, which only keeps the default limits.
    bool Scan(const char* bytes, std::size_t length);

private:
    std::size_t matched_ = 0;
    bool seen_ = false;
};

}  // namespace tarvik::xml
