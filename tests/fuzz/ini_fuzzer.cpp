// libFuzzer target for the INI layer, on bytes alone (IniSnapshot and IniWithText, the edit that
// IniFile::WriteText applies to the file).
//
// Input: byte 0 picks the section and byte 1 the key from the lists below, bytes 2 and 3 are the
// length of the value (little-endian), then the value, then the file.
//
// Properties:
// - any file parses and reads without a crash;
// - after a write, the key reads back as the value with CR, LF and NUL as spaces, cut at
//   kIniMaxTextLength bytes but never inside a UTF-8 sequence;
// - every other key of the lists reads as before;
// - every other line of the file, its text and its line end, is as it was;
// - IniWithTexts of several edits gives the file that IniWithText of each in turn gives.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "config/ini_file.h"
#include "tests/config/ini_lines.h"

namespace {

using velkaro::IniSnapshot;
using velkaro::kIniMaxTextLength;
using velkaro::Visible;

// Names in two spellings each, so that matching without regard to case is exercised.
constexpr std::string_view kSections[] = {"Settings", "SETTINGS", "Sounds", "Score-Swedish", "S", "a b"};
constexpr std::string_view kKeys[] = {"Sound", "sound", "Rules", "Sound1", "Namn10", "K", "x y"};

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Fold(a[i]) != Fold(b[i])) return false;
    }
    return true;
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
bool IsLead(char c) { return static_cast<unsigned char>(c) >= 0xC0; }

// Whether `read` is what reading a key written as `written` may give.
bool ReadsBackAs(std::string_view written, std::string_view read) {
    std::string stored(written);
    for (char& c : stored) {
        if (c == '\r' || c == '\n' || c == '\0') c = ' ';
    }
    if (stored.size() <= kIniMaxTextLength) return read == stored;
    if (!std::string_view(stored).starts_with(read)) return false;
    const std::size_t cap = kIniMaxTextLength;
    // The character that would cross the cap: its lead byte within the last three before it.
    std::size_t lead = cap;
    if (IsContinuation(stored[cap])) {
        for (std::size_t back = 1; back <= 3; ++back) {
            if (IsContinuation(stored[cap - back])) continue;
            if (IsLead(stored[cap - back])) lead = cap - back;
            break;
        }
    }
    return read.size() == lead;
}

[[noreturn]] void Fail(const char* what, std::string_view section, std::string_view key, std::string_view value,
                       std::string_view before, std::string_view after, const std::string& detail) {
    std::fprintf(stderr, "ini_fuzzer: %s\n  section [%s] key [%s]\n  value  [%s]\n  before [%s]\n  after  [%s]\n  %s\n",
                 what, Visible(section).c_str(), Visible(key).c_str(), Visible(value).c_str(), Visible(before).c_str(),
                 Visible(after).c_str(), detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    const std::string_view section = kSections[data[0] % std::size(kSections)];
    const std::string_view key = kKeys[data[1] % std::size(kKeys)];
    const std::size_t valueLength = std::min<std::size_t>(data[2] | (data[3] << 8), size - 4);
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 4, size - 4);
    const std::string_view value = bytes.substr(0, valueLength);
    const std::string_view before = bytes.substr(valueLength);

    const IniSnapshot old(before);
    for (std::string_view s : kSections) {
        for (std::string_view k : kKeys) {
            (void)old.ReadInteger(s, k, 0);
        }
    }

    const std::string after = velkaro::IniWithText(before, section, key, value);
    const IniSnapshot written(after);
    const std::string read = written.ReadText(section, key, "<missing>");
    if (!ReadsBackAs(value, read)) Fail("the value does not read back", section, key, value, before, after, read);

    for (std::string_view s : kSections) {
        for (std::string_view k : kKeys) {
            if (SameName(s, section) && SameName(k, key)) continue;
            const std::string was = old.ReadText(s, k, "<missing>");
            const std::string is = written.ReadText(s, k, "<missing>");
            if (was != is) {
                Fail("another key changed", section, key, value, before, after,
                     std::string(s) + "/" + std::string(k) + ": [" + Visible(was) + "] became [" + Visible(is) + "]");
            }
        }
    }

    const std::string lines = velkaro::OtherLinesChanged(before, after, section, key);
    if (!lines.empty()) Fail("other lines changed", section, key, value, before, after, lines);

    // The one-pass edit of several keys is the edits in turn: this one, one more, this one again.
    const std::string_view otherSection = kSections[(data[0] / std::size(kSections)) % std::size(kSections)];
    const std::string_view otherKey = kKeys[(data[1] / std::size(kKeys)) % std::size(kKeys)];
    const std::vector<velkaro::IniEdit> edits = {{std::string(section), std::string(key), std::string(value)},
                                                 {std::string(otherSection), std::string(otherKey), "v2"},
                                                 {std::string(section), std::string(key), "v3"}};
    std::string inTurn(before);
    for (const auto& edit : edits) inTurn = velkaro::IniWithText(inTurn, edit.section, edit.key, edit.text);
    const std::string onePass = velkaro::IniWithTexts(before, edits);
    if (onePass != inTurn) Fail("the one-pass edit differs", section, key, value, before, onePass, Visible(inTurn));
    return 0;
}
