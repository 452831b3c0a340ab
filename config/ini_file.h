#pragma once
// A small INI file service: text and integers under a section and a key, in a file that a
// person may also edit by hand. Every other line of the file is left exactly as it was.
//
// The text of the file:
// - Lines end with LF, CRLF or a lone CR, mixed as they come. A UTF-8 byte order mark at the
//   start is skipped when reading and kept when writing.
// - Space and tab around a line, a section name, a key and a value are not part of them.
// - A line starting with ';' or '#' is a comment. There are no comments at the end of a line:
//   ';' and '#' inside a value belong to the value (file names may hold them).
// - "[name]" starts a section; text after the first ']' is ignored. A line starting with '['
//   without a ']' is neither a section nor a key.
// - "key=value" is a key of the current section; the key ends at the first '='. Keys before
//   the first section belong to no section and are never found. A line without '=' is ignored.
// - Section and key names match without regard to ASCII letter case. When a section occurs
//   twice, only the first is used (read and written); within it the first matching key wins.
// - A value enclosed in double quotes is read without them, so that white space at its ends
//   survives: the writer quotes exactly the values that would otherwise read back changed.
// - Text is bytes; no encoding is assumed or checked. The program stores UTF-8.
//
// Reads never fail: an unreadable, missing or garbled file gives the defaults. Reading is one
// pass over the file, linear in its size, whatever it holds. Only a regular file of at most
// kConfigurationFileLimit bytes (config/player_files.h) is read: anything else (a FIFO, a device,
// a directory, a larger file) reads as empty, and a write refuses to replace it.
// Writes are atomic: the new file is written beside the old one and renamed over it, so a
// crash, a kill or a full disk leaves either the old file or the new one, never a torn one.
// A write reads the file, edits it and replaces it; two programs doing that at once would each
// put back the other's old value. Writers therefore take the lock file "<file>.lock" beside the
// file (QLockFile) for the read, the edit and the replacement, so concurrent writers of different
// keys lose neither. Readers take no lock: the rename gives them the old file or the new one.

#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velkaro {

// A write that could not be made. what() is "Unable to write to <path>", followed by a newline
// and the system's reason when there is one.
class ConfigWriteError : public std::runtime_error {
public:
    ConfigWriteError(const QString& path, const QString& reason);
    const QString& Path() const { return path_; }

private:
    QString path_;
};

// The most bytes a read of text returns; a longer value is cut, never inside a UTF-8 sequence.
inline constexpr std::size_t kIniMaxTextLength = 1023;

// How long a write waits for a lock that one other writer keeps holding before it gives up. A
// queue of other writers that each take and release the lock in turn does not count against it.
inline constexpr std::chrono::milliseconds kIniLockWait{5000};
// A lock file that no running writer holds is taken over: at once when the process named in it
// is gone; after kIniUnfilledLockAge when it names none, as a writer killed between making it
// and filling it in leaves it; after kIniLockStaleTime otherwise (its process id taken by another
// program). A running writer's lock is never taken over, however old: it holds a file lock
// (flock) on it from the moment it is made, and a lock file is only removed under that file lock.
inline constexpr std::chrono::milliseconds kIniLockStaleTime{3000};
inline constexpr std::chrono::milliseconds kIniUnfilledLockAge{250};

// The file that held `bytes` (empty for a missing file) after WriteText(section, key, text), by
// the rules of WriteText: the edit on bytes alone, which WriteText applies to the file. Throws
// std::invalid_argument for the names WriteText refuses.
std::string IniWithText(std::string_view bytes, std::string_view section, std::string_view key, std::string_view text);

// One key's new value, for many keys in one write.
struct IniEdit {
    std::string section;
    std::string key;
    std::string text;
};
// IniWithText of each edit in turn, in one pass over `bytes` instead of one per edit.
std::string IniWithTexts(std::string_view bytes, const std::vector<IniEdit>& edits);

// The content of the file at one moment, parsed once, for many reads.
class IniSnapshot {
public:
    IniSnapshot() = default;  // an empty file
    explicit IniSnapshot(std::string_view bytes);
    // The named sections alone: every key of any other section reads as missing. Quicker on a
    // large file, most of whose lines it need not parse.
    IniSnapshot(std::string_view bytes, const std::vector<std::string_view>& sections);

    // The stored text, or `defaultText` when the section or the key is missing. A key stored
    // with an empty value reads as empty. At most kIniMaxTextLength bytes.
    std::string ReadText(std::string_view section, std::string_view key, std::string_view defaultText) const;
    // The stored text as a 32-bit signed integer: decimal with an optional sign, or hexadecimal
    // after "0x", "0X" or "$". A missing key, any other text or a number out of range gives
    // `defaultValue`.
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const;

private:
    IniSnapshot(std::string_view bytes, const std::vector<std::string_view>* only);

    // Folded "section\nkey" -> value, unquoted; no name holds a line break, so the join is
    // unambiguous.
    std::unordered_map<std::string, std::string> values_;
};

class IniFile {
public:
    // Remembers the path; touches no file.
    explicit IniFile(QString path);
    const QString& Path() const { return path_; }
    // How long a write waits for a lock that another writer keeps holding: kIniLockWait unless
    // set otherwise.
    void SetLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }

    // Reads the file once; a missing or unreadable file is an empty one.
    IniSnapshot Snapshot() const;
    // The named sections alone (IniSnapshot's constructor of that kind).
    IniSnapshot Snapshot(const std::vector<std::string_view>& sections) const;
    // Snapshot().ReadText(...) and Snapshot().ReadInteger(...): each reads the file again.
    std::string ReadText(std::string_view section, std::string_view key, std::string_view defaultText) const;
    std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const;

    // Gives the key its value on disk before returning: replaces the value of the existing key,
    // or adds the key after the last key of the section, or adds the section at the end of the
    // file; creates the file and its directory when missing. New lines end the way the file's
    // first line does (LF in a new file), except that an added line ending in a lone CR before an
    // LF ends with CRLF, so that the two do not join into one line end and swallow a line. A CR,
    // LF or NUL in `text` is stored as a space, so a value stays on its line. Nothing is written
    // when the file already holds the same bytes.
    // Holds the lock file "<path>.lock" from the read to the replacement. When another writer has
    // held it for kIniLockWait, or the lock file cannot be made, throws ConfigWriteError and
    // writes nothing: writing without the lock could undo the other writer's change unseen,
    // whereas the error tells the user that this change was not stored.
    // Throws ConfigWriteError when the file cannot be read or replaced; the file is then as it
    // was. Throws std::invalid_argument for a section or key name that could not be read back
    // (empty, with a line break or NUL, white space at an end, ']' in a section, '=' in a key,
    // a key starting with '[', ';' or '#'); the file is not touched.
    void WriteText(std::string_view section, std::string_view key, std::string_view text);
    // WriteText of the decimal digits, with '-' when negative.
    void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
    // WriteText of each edit in turn, as one write: the file is read, edited and replaced once, so
    // either all the edits reach it or, on an error, none.
    void WriteTexts(const std::vector<IniEdit>& edits);
    // As WriteTexts, with edits made from the file as it is once the lock is held: `edits` is
    // called once with the sections `read` of its content (empty for a missing file), so that a
    // writer can merge what another program wrote since. Throws what WriteText throws, and what
    // `edits` throws.
    void Update(const std::vector<std::string_view>& read,
                const std::function<std::vector<IniEdit>(const IniSnapshot& current)>& edits);

private:
    QString path_;
    std::chrono::milliseconds lockWait_ = kIniLockWait;
};

}  // namespace velkaro
