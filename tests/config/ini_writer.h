#pragma once
// The values that ini_writer stores, so that a test can tell which of its writes reached the file.

#include <charconv>
#include <string>
#include <string_view>

namespace velkaro {

// Write `i` (from 1) of a run tagged `tag`. The length varies with `i`, so that a file cut short
// or mixed from two versions cannot pass for a whole one.
inline std::string WriterValue(std::string_view tag, int i) {
    return std::string(tag) + '-' + std::to_string(i) + std::string(static_cast<std::size_t>(i % 40), '~');
}

// The `i` of WriterValue(tag, i); 0 for any other text.
inline int WriterIndex(std::string_view tag, std::string_view value) {
    if (!value.starts_with(tag) || value.size() == tag.size() || value[tag.size()] != '-') return 0;
    const std::string_view rest = value.substr(tag.size() + 1);
    int i = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), i);
    if (error != std::errc() || i <= 0) return 0;
    return value == WriterValue(tag, i) ? i : 0;
}

}  // namespace velkaro
