// Rows of two reports of one organisation paired by what identifies them:
// a table 1.1 row by the receiving organisation, an SKE row by its OKVED.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "TarvikDocument.h"

namespace tarvik::rows {

inline std::string Key(const RQForm4Table6_1& row) {
    return row.REG_NUM_P + '\n' + row.INN_P;
}
inline std::string Key(const RQForm4TableSKE& row) {
    return row.OKVED;
}

// For each row of rows, the index of its pair in others, or -1: the n-th
// row with a key is paired with the n-th row of others with that key.
template <class R>
std::vector<int> Match(const R* rows, int count, const R* others, int otherCount) {
    std::map<std::string, std::vector<int>> byKey;
    for (int i = 0; others && i < otherCount; ++i) byKey[Key(others[i])].push_back(i);
    std::map<std::string, std::size_t> used;
    std::vector<int> pairs;
    for (int i = 0; rows && i < count; ++i) {
        const std::string key = Key(rows[i]);
        const auto found = byKey.find(key);
        std::size_t& n = used[key];
        pairs.push_back(found != byKey.end() && n < found->second.size() ? found->second[n] : -1);
        ++n;
    }
    return pairs;
}

}  // namespace tarvik::rows
