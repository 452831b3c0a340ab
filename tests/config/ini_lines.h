#pragma once
// An INI file compared line by line before and after one write, worked out apart from the INI
// layer so that it can check it.

#include <string>
#include <string_view>
#include <vector>

#include "tests/config/visible.h"

namespace velkaro {

struct TextLine {
    std::string_view text;
    std::string_view end;  // "\n", "\r\n", "\r", or empty on a last line without one
    bool operator==(const TextLine&) const = default;
};

inline std::vector<TextLine> LinesOf(std::string_view bytes) {
    std::vector<TextLine> lines;
    std::size_t begin = 0;
    while (begin < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", begin);
        if (end == bytes.npos) {
            lines.push_back({bytes.substr(begin), {}});
            break;
        }
        const std::size_t length = bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back({bytes.substr(begin, end - begin), bytes.substr(end, length)});
        begin = end + length;
    }
    return lines;
}

namespace ini_lines_detail {

inline std::string_view KeyPart(std::string_view text) {
    const std::size_t equals = text.find('=');
    return equals == text.npos ? text : text.substr(0, equals + 1);
}

inline bool IsKeyLine(std::string_view text, std::string_view key) {
    std::string_view name = KeyPart(text);
    if (!name.ends_with('=')) return false;
    name.remove_suffix(1);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    if (name.size() != key.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 'a' - 'A') : c; };
        if (fold(name[i]) != fold(key[i])) return false;
    }
    return true;
}

inline std::string Shown(const std::vector<TextLine>& lines, std::size_t from, std::size_t to) {
    std::string shown;
    for (std::size_t i = from; i < to; ++i) shown += " [" + Visible(lines[i].text) + Visible(lines[i].end) + "]";
    return shown.empty() ? " nothing" : shown;
}

}  // namespace ini_lines_detail

// Empty when `after` is `before` after one write of `key` in `section`: either the key's line
// changed after its '=', or the line "key=..." added, after a new line "[section]" or not, with
// at most a line end added to a last line that had none; every other line, its text and its line
// end, as it was. Otherwise what changed besides.
inline std::string OtherLinesChanged(std::string_view before, std::string_view after, std::string_view section,
                                     std::string_view key) {
    using namespace ini_lines_detail;
    if (before == after) return {};
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (before.starts_with(kByteOrderMark)) {
        if (!after.starts_with(kByteOrderMark)) return "the byte order mark was lost";
        before.remove_prefix(kByteOrderMark.size());
        after.remove_prefix(kByteOrderMark.size());
    }
    const std::vector<TextLine> b = LinesOf(before);
    const std::vector<TextLine> a = LinesOf(after);
    std::size_t front = 0;
    while (front < b.size() && front < a.size() && b[front] == a[front]) ++front;
    std::size_t back = 0;
    while (back < b.size() - front && back < a.size() - front && b[b.size() - 1 - back] == a[a.size() - 1 - back]) {
        ++back;
    }
    const std::size_t bEnd = b.size() - back;
    const std::size_t aEnd = a.size() - back;
    const std::string change = ":" + Shown(b, front, bEnd) + " became" + Shown(a, front, aEnd);

    if (bEnd - front == 1 && aEnd - front == 1 && b[front].end == a[front].end &&
        KeyPart(b[front].text) == KeyPart(a[front].text) && IsKeyLine(a[front].text, key)) {
        return {};
    }
    std::size_t added = front;
    if (bEnd - front == 1) {
        // Only a last line without a line end may change, by getting one.
        if (bEnd != b.size() || !b[front].end.empty() || a[front].text != b[front].text || a[front].end.empty()) {
            return "a line changed" + change;
        }
        ++added;
    } else if (bEnd != front) {
        return "lines changed" + change;
    }
    if (aEnd - added == 2 && a[added].text == "[" + std::string(section) + "]" && !a[added].end.empty()) ++added;
    if (aEnd - added != 1 || !a[added].text.starts_with(std::string(key) + "=") || a[added].end.empty()) {
        return "not one key line added" + change;
    }
    return {};
}

}  // namespace velkaro
