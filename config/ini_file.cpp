#include "config/ini_file.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <algorithm>
#include <optional>
#include <thread>
#include <unordered_set>
#include <utility>

#include "config/player_files.h"

namespace velkaro {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsBreak(char c) { return c == '\n' || c == '\r'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Folded(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) c = FoldCase(c);
    return folded;
}

bool EqualFolded(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

std::size_t BodyStart(std::string_view bytes) { return bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0; }

// One line: its text is [begin, end), its line end [end, next); next == end on a last line
// without a line end.
struct Line {
    std::size_t begin;
    std::size_t end;
    std::size_t next;
};

Line LineAt(std::string_view bytes, std::size_t begin) {
    // A plain loop: find_first_of looks each byte up in the set, several times slower on a large file.
    std::size_t end = begin;
    while (end < bytes.size() && !IsBreak(bytes[end])) ++end;
    if (end == bytes.size()) return {begin, bytes.size(), bytes.size()};
    const bool crlf = bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n';
    return {begin, end, end + (crlf ? 2 : 1)};
}

// Whether the line can be a section header: only those need parsing where keys do not matter.
bool MayBeSection(std::string_view bytes, const Line& line) {
    std::size_t i = line.begin;
    while (i < line.end && IsBlank(bytes[i])) ++i;
    return i < line.end && bytes[i] == '[';
}

// The line end of the file's first line, so that added lines match the file.
std::string_view LineEndingOf(std::string_view bytes) {
    const std::size_t end = bytes.find_first_of("\r\n");
    if (end == std::string_view::npos || bytes[end] == '\n') return "\n";
    return (end + 1 < bytes.size() && bytes[end + 1] == '\n') ? "\r\n" : "\r";
}

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;        // section name or key
    std::string_view value;       // trimmed, quotes not yet removed
    std::size_t valueOffset = 0;  // where the value starts in the line, past the blanks after '='
};

ParsedLine ParseLine(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '#') return {};
    if (trimmed.front() == '[') {
        const std::size_t close = trimmed.find(']');
        if (close == std::string_view::npos) return {};
        return {LineKind::Section, Trim(trimmed.substr(1, close - 1)), {}, 0};
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) return {};
    const std::string_view key = Trim(text.substr(0, equals));
    if (key.empty()) return {};
    std::size_t valueOffset = equals + 1;
    while (valueOffset < text.size() && IsBlank(text[valueOffset])) ++valueOffset;
    return {LineKind::Key, key, Trim(text.substr(equals + 1)), valueOffset};
}

std::string_view Unquoted(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
    return value;
}

// The value as written on its line: one line whatever `text` holds, in quotes when a reader
// would otherwise trim it or take its own quotes off.
std::string EncodedValue(std::string_view text) {
    std::string value(text);
    for (char& c : value) {
        if (IsBreak(c) || c == '\0') c = ' ';
    }
    const bool quote = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()) ||
                                          (value.size() >= 2 && value.front() == '"' && value.back() == '"'));
    return quote ? '"' + value + '"' : value;
}

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string Capped(std::string_view text) {
    if (text.size() <= kIniMaxTextLength) return std::string(text);
    std::size_t cut = kIniMaxTextLength;
    if (IsUtf8Continuation(text[cut])) {
        for (std::size_t back = 1; back <= 3; ++back) {
            const char c = text[cut - back];
            if (IsUtf8Continuation(c)) continue;
            if (static_cast<unsigned char>(c) >= 0xC0) cut -= back;
            break;
        }
    }
    return std::string(text.substr(0, cut));
}

constexpr std::int64_t kInt32Max = 2147483647;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Digits in `base`, at least one; none once the magnitude passes `limit`.
std::optional<std::int64_t> Magnitude(std::string_view digits, int base, std::int64_t limit) {
    if (digits.empty()) return std::nullopt;
    std::int64_t value = 0;
    for (char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0 || digit >= base) return std::nullopt;
        value = value * base + digit;
        if (value > limit) return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> ParsedInteger(std::string_view text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const auto value = Magnitude(text.substr(2), 16, kInt32Max);
        return value ? std::optional<std::int32_t>(static_cast<std::int32_t>(*value)) : std::nullopt;
    }
    if (text.starts_with('$')) {
        const auto value = Magnitude(text.substr(1), 16, kInt32Max);
        return value ? std::optional<std::int32_t>(static_cast<std::int32_t>(*value)) : std::nullopt;
    }
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    const auto value = Magnitude(text, 10, negative ? kInt32Max + 1 : kInt32Max);
    if (!value) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -*value : *value);
}

std::string LookupKey(std::string_view section, std::string_view key) {
    std::string joined = Folded(section);
    joined += '\n';
    joined += Folded(key);
    return joined;
}

bool HasBreakOrNul(std::string_view name) { return name.find_first_of(std::string_view("\r\n\0", 3)) != name.npos; }

void CheckName(std::string_view kind, std::string_view name, bool valid) {
    if (valid && !name.empty() && !HasBreakOrNul(name) && !IsBlank(name.front()) && !IsBlank(name.back())) return;
    throw std::invalid_argument("velkaro: the " + std::string(kind) + " name \"" + std::string(name) +
                                "\" cannot be stored in an INI file");
}

void CheckNames(std::string_view section, std::string_view key) {
    CheckName("section", section, section.find(']') == section.npos);
    CheckName("key", key,
              key.find('=') == key.npos && !key.starts_with('[') && !key.starts_with(';') && !key.starts_with('#'));
}

// The file as it is, for a write; a missing file is empty. A file that exists but cannot be
// read is not treated as empty: writing over it would lose every other key. Nor is anything but a
// regular file of at most kConfigurationFileLimit bytes read.
std::optional<std::string> ContentForWrite(const QString& path) {
    PlayerFileContent file = ReadPlayerFile(path, kConfigurationFileLimit);
    switch (file.status) {
        case PlayerFile::Status::Open:
            return file.bytes.toStdString();
        case PlayerFile::Status::Missing:
            return std::nullopt;
        case PlayerFile::Status::TooLarge:
            throw ConfigWriteError(
                path, file.reason + QCoreApplication::translate("ConfigWriteError",
                                                                " It is left as it is: a file this large is "
                                                                "not a configuration file of this game."));
        case PlayerFile::Status::NotRegular:
        case PlayerFile::Status::Failed:
            break;
    }
    throw ConfigWriteError(path, file.reason);
}

// `content` with `key` of `section` set to the encoded `value`; added lines end with `lineEnd`.
std::string WithValue(std::string content, std::string_view section, std::string_view key, std::string_view value,
                      std::string_view lineEnd) {
    const std::string_view bytes = content;
    bool inSection = false;
    bool sectionFound = false;
    std::size_t insertAt = bytes.size();  // after the last key of the section, or after its header
    bool insertNeedsBreak = false;
    for (std::size_t pos = BodyStart(bytes); pos < bytes.size();) {
        const Line line = LineAt(bytes, pos);
        const ParsedLine parsed = ParseLine(bytes.substr(line.begin, line.end - line.begin));
        if (parsed.kind == LineKind::Section) {
            if (sectionFound) break;
            inSection = sectionFound = EqualFolded(parsed.name, section);
        } else if (parsed.kind == LineKind::Key && inSection && EqualFolded(parsed.name, key)) {
            const std::size_t valueBegin = line.begin + parsed.valueOffset;
            content.replace(valueBegin, line.end - valueBegin, value);
            return content;
        }
        if (inSection && parsed.kind != LineKind::Other) {
            insertAt = line.next;
            insertNeedsBreak = line.next == line.end;
        }
        pos = line.next;
    }

    std::string added;
    if (!sectionFound) {
        insertNeedsBreak = bytes.size() > BodyStart(bytes) && !IsBreak(bytes.back());
    }
    if (insertNeedsBreak) added += lineEnd;
    if (!sectionFound) {
        added += '[';
        added += section;
        added += ']';
        added += lineEnd;
    }
    added += key;
    added += '=';
    added += value;
    added += lineEnd;
    if (lineEnd == "\r" && insertAt < bytes.size() && bytes[insertAt] == '\n') added += '\n';
    content.insert(insertAt, added);
    return content;
}

// Polling rather than QLockFile's own wait, whose sleeps double from 100 ms: a burst of writes
// by another program would otherwise cost each waiting write far more than the burst itself.
constexpr std::chrono::milliseconds kLockRetryInterval{2};

// What tells one hold of the lock from the next: the holder and when it made the lock file.
QString LockHolder(const QLockFile& lock) {
    qint64 pid = 0;
    QString host;
    QString application;
    if (!lock.getLockInfo(&pid, &host, &application)) return {};
    return QStringLiteral("%1@%2 %3")
        .arg(pid)
        .arg(host, QFileInfo(lock.fileName()).lastModified().toString(Qt::ISODateWithMs));
}

bool IsOlderThan(const QString& path, std::chrono::milliseconds age) {
    const QDateTime modified = QFileInfo(path).lastModified();
    return modified.isValid() && modified.msecsTo(QDateTime::currentDateTime()) > age.count();
}

// Takes `lock` for a write of `path`; the wait starts again whenever the lock changes hands.
void TakeWriteLock(QLockFile& lock, const QString& path, std::chrono::milliseconds wait) {
    lock.setStaleLockTime(kIniLockStaleTime);
    QString holder;
    QDeadlineTimer deadline(wait);
    while (!lock.tryLock()) {
        if (lock.error() != QLockFile::LockFailedError) {
            throw ConfigWriteError(
                path, QCoreApplication::translate("ConfigWriteError", "The lock file %1 cannot be created.")
                          .arg(lock.fileName()));
        }
        const QString current = LockHolder(lock);
        // QLockFile would wait for the stale time. The removal fails while a writer holds the file
        // lock, which it takes right after making the file, long before the age is reached.
        if (current.isEmpty() && IsOlderThan(lock.fileName(), kIniUnfilledLockAge)) lock.removeStaleLockFile();
        if (current != holder) {
            holder = current;
            deadline.setRemainingTime(wait);
        } else if (deadline.hasExpired()) {
            throw ConfigWriteError(
                path, QCoreApplication::translate("ConfigWriteError",
                                                  "Another program has held the lock file %1 for %2 seconds.")
                          .arg(lock.fileName())
                          .arg(std::chrono::duration<double>(wait).count()));
        }
        std::this_thread::sleep_for(kLockRetryInterval);
    }
}

}  // namespace

std::string IniWithText(std::string_view bytes, std::string_view section, std::string_view key, std::string_view text) {
    CheckNames(section, key);
    return WithValue(std::string(bytes), section, key, EncodedValue(text), LineEndingOf(bytes));
}

std::string IniWithTexts(std::string_view bytes, const std::vector<IniEdit>& edits) {
    for (const IniEdit& edit : edits) CheckNames(edit.section, edit.key);

    // The edits by section, in the order each section first comes up.
    std::vector<std::string> order;
    std::unordered_map<std::string, std::vector<const IniEdit*>> bySection;
    for (const IniEdit& edit : edits) {
        auto [it, added] = bySection.try_emplace(Folded(edit.section));
        if (added) order.push_back(it->first);
        it->second.push_back(&edit);
    }

    // An edit changes the first section of its name alone: from its header to the next header, or
    // to the end of the file. Each is found in one pass and edited on its own.
    struct Region {
        std::size_t begin;
        std::size_t end;
        const std::vector<const IniEdit*>* edits;
    };
    std::vector<Region> regions;
    std::unordered_set<std::string> seen;
    for (std::size_t pos = BodyStart(bytes); pos < bytes.size();) {
        const Line line = LineAt(bytes, pos);
        pos = line.next;
        if (!MayBeSection(bytes, line)) continue;
        const ParsedLine parsed = ParseLine(bytes.substr(line.begin, line.end - line.begin));
        if (parsed.kind == LineKind::Section) {
            if (!regions.empty() && regions.back().end == bytes.size()) regions.back().end = line.begin;
            std::string folded = Folded(parsed.name);
            const auto found = bySection.find(folded);
            if (found != bySection.end() && seen.insert(std::move(folded)).second) {
                regions.push_back({line.begin, bytes.size(), &found->second});
            }
        }
    }

    const std::string_view lineEnd = LineEndingOf(bytes);
    const auto edited = [lineEnd](std::string text, const std::vector<const IniEdit*>& sectionEdits) {
        for (const IniEdit* edit : sectionEdits) {
            text = WithValue(std::move(text), edit->section, edit->key, EncodedValue(edit->text), lineEnd);
        }
        return text;
    };
    std::string result;
    result.reserve(bytes.size() + 64 * edits.size());
    std::size_t copied = 0;
    for (const Region& region : regions) {
        result.append(bytes.substr(copied, region.begin - copied));
        result += edited(std::string(bytes.substr(region.begin, region.end - region.begin)), *region.edits);
        copied = region.end;
    }
    result.append(bytes.substr(copied));
    // Sections that are not in the file are added at its end, each with its keys.
    for (const std::string& folded : order) {
        if (seen.contains(folded)) continue;
        if (result.size() > BodyStart(result) && !IsBreak(result.back())) result += lineEnd;
        result += edited(std::string(), bySection.at(folded));
    }
    return result;
}

ConfigWriteError::ConfigWriteError(const QString& path, const QString& reason)
    : std::runtime_error((QCoreApplication::translate("ConfigWriteError", "Unable to write to %1").arg(path) +
                          (reason.isEmpty() ? QString() : '\n' + reason))
                             .toStdString()),
      path_(path) {}

IniSnapshot::IniSnapshot(std::string_view bytes) : IniSnapshot(bytes, nullptr) {}

IniSnapshot::IniSnapshot(std::string_view bytes, const std::vector<std::string_view>& sections)
    : IniSnapshot(bytes, &sections) {}

IniSnapshot::IniSnapshot(std::string_view bytes, const std::vector<std::string_view>* only) {
    std::unordered_set<std::string> wanted;
    if (only != nullptr) {
        for (std::string_view section : *only) wanted.insert(Folded(section));
    }
    std::unordered_set<std::string> sections;
    std::string prefix;  // folded current section and '\n'
    bool collecting = false;
    for (std::size_t pos = BodyStart(bytes); pos < bytes.size();) {
        const Line line = LineAt(bytes, pos);
        pos = line.next;
        if (!collecting && !MayBeSection(bytes, line)) continue;
        const ParsedLine parsed = ParseLine(bytes.substr(line.begin, line.end - line.begin));
        if (parsed.kind == LineKind::Section) {
            prefix = Folded(parsed.name);
            collecting = sections.insert(prefix).second && (only == nullptr || wanted.contains(prefix));
            prefix += '\n';
        } else if (parsed.kind == LineKind::Key && collecting) {
            const auto [it, added] = values_.try_emplace(prefix + Folded(parsed.name), Unquoted(parsed.value));
            // As a write stores it: text after a NUL would otherwise be lost to every C string.
            if (added) std::replace(it->second.begin(), it->second.end(), '\0', ' ');
        }
    }
}

std::string IniSnapshot::ReadText(std::string_view section, std::string_view key, std::string_view defaultText) const {
    if (HasBreakOrNul(section) || HasBreakOrNul(key)) return Capped(defaultText);
    const auto found = values_.find(LookupKey(section, key));
    return Capped(found == values_.end() ? defaultText : std::string_view(found->second));
}

std::int32_t IniSnapshot::ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const {
    if (HasBreakOrNul(section) || HasBreakOrNul(key)) return defaultValue;
    const auto found = values_.find(LookupKey(section, key));
    if (found == values_.end()) return defaultValue;
    return ParsedInteger(found->second).value_or(defaultValue);
}

IniFile::IniFile(QString path) : path_(std::move(path)) {}

IniSnapshot IniFile::Snapshot() const {
    const PlayerFileContent file = ReadPlayerFile(path_, kConfigurationFileLimit);
    return IniSnapshot(std::string_view(file.bytes.constData(), static_cast<std::size_t>(file.bytes.size())));
}

IniSnapshot IniFile::Snapshot(const std::vector<std::string_view>& sections) const {
    const PlayerFileContent file = ReadPlayerFile(path_, kConfigurationFileLimit);
    return IniSnapshot(std::string_view(file.bytes.constData(), static_cast<std::size_t>(file.bytes.size())), sections);
}

std::string IniFile::ReadText(std::string_view section, std::string_view key, std::string_view defaultText) const {
    return Snapshot().ReadText(section, key, defaultText);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const {
    return Snapshot().ReadInteger(section, key, defaultValue);
}

void IniFile::WriteText(std::string_view section, std::string_view key, std::string_view text) {
    CheckNames(section, key);
    const std::vector<IniEdit> edits = {{std::string(section), std::string(key), std::string(text)}};
    Update({}, [&edits](const IniSnapshot&) { return edits; });
}

void IniFile::WriteTexts(const std::vector<IniEdit>& edits) {
    for (const IniEdit& edit : edits) CheckNames(edit.section, edit.key);
    Update({}, [&edits](const IniSnapshot&) { return edits; });
}

void IniFile::Update(const std::vector<std::string_view>& read,
                     const std::function<std::vector<IniEdit>(const IniSnapshot& current)>& edits) {
    // The lock file goes beside the file, so the directory must be there first.
    const QString directory = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(directory)) {
        throw ConfigWriteError(
            path_,
            QCoreApplication::translate("ConfigWriteError", "The directory %1 cannot be created.").arg(directory));
    }
    QLockFile lock(path_ + QStringLiteral(".lock"));
    TakeWriteLock(lock, path_, lockWait_);

    const std::optional<std::string> before = ContentForWrite(path_);
    const std::string_view current = before ? std::string_view(*before) : std::string_view();
    const std::string after = IniWithTexts(current, edits(IniSnapshot(current, read)));
    if (before && after == *before) return;
    // A file past the bound would not be read again: the change would be lost with everything else.
    if (after.size() > static_cast<std::size_t>(kConfigurationFileLimit)) {
        throw ConfigWriteError(
            path_, QCoreApplication::translate("ConfigWriteError",
                                               "The file would grow to more than %1 MiB, more than this game "
                                               "reads; it is left as it is.")
                       .arg(kConfigurationFileLimit / kMiB));
    }

    // Unbuffered: commit() flushes a buffer but renames the file even when that flush fails
    // part-way, as on a full disk, which would put a file cut short in place of the old one.
    // Written directly, a short write shows here, and writing on gets the system's reason.
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) throw ConfigWriteError(path_, file.errorString());
    for (std::size_t done = 0; done < after.size();) {
        const qint64 written = file.write(after.data() + done, static_cast<qint64>(after.size() - done));
        if (written <= 0) {
            const QString reason = file.errorString();
            file.cancelWriting();
            throw ConfigWriteError(path_, reason);
        }
        done += static_cast<std::size_t>(written);
    }
    if (!file.commit()) throw ConfigWriteError(path_, file.errorString());
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
    WriteText(section, key, std::to_string(value));
}

}  // namespace velkaro
