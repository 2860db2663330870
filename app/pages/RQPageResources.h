// The scripts compiled into the page view library (resources/*.js).
#pragma once

#include <cstddef>
#include <string_view>

// Each embedded script comes as a byte array with its length held apart, so it is read by that
// size and not by a terminator.
extern const unsigned char tarvik_pages_amounts[];
extern const std::size_t tarvik_pages_amounts_size;
extern const unsigned char tarvik_pages_cellops[];
extern const std::size_t tarvik_pages_cellops_size;
extern const unsigned char tarvik_pages_pagescript[];
extern const std::size_t tarvik_pages_pagescript_size;
extern const unsigned char tarvik_pages_rowrange[];
extern const std::size_t tarvik_pages_rowrange_size;
extern const unsigned char tarvik_pages_rowwindow[];
extern const std::size_t tarvik_pages_rowwindow_size;

// Views the bytes as text without copying them; the view lasts as long as the array, which has
// static storage.
inline std::string_view EmbeddedText(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
