// Where a write changed a file: the bytes before and after it share a prefix and a
// suffix; between them, from `at`, `removed` bytes were taken out and `inserted` put in.
#pragma once

#include <cstddef>
#include <string>

struct Splice {
    size_t at, removed, inserted;
};

inline Splice spliceBetween(const std::string& before, const std::string& after) {
    size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
        ++prefix;
    size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return {prefix, before.size() - prefix - suffix, after.size() - prefix - suffix};
}
