#pragma once
// The table protocol, version 3 (docs/online-protocol.md): the messages as values, and their
// bounded parser and serialiser. Parse checks every limit (size, element count, depth, attribute
// length and count, value ranges) before it interprets anything; it never throws and never
// expands an entity or reads a DTD. Serialise(Parse(x)) gives x back for every message it accepts.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/game_state.h"
#include "game/rules.h"

namespace velkaro::online {

inline constexpr int kProtocolVersion = 3;
inline constexpr char kNamespace[] = "urn:x-velkaro:table";
inline constexpr std::size_t kMaxPayloadBytes = 4096;
inline constexpr int kMaxElements = 16;
inline constexpr int kMaxDepth = 3;
inline constexpr std::size_t kMaxAttributeBytes = 256;
inline constexpr int kMaxAttributes = 12;
inline constexpr int kMaxChainLength = 4096;
inline constexpr int kMaxMachines = 6;
// A move log sent to a machine that rejoins: at most this many parts, each carrying at most
// kMaxLogPartBytes of the log (base64 in the part's text).
inline constexpr int kMaxLogParts = 1000;
inline constexpr std::size_t kMaxLogPartBytes = 2400;

using Hash = std::array<std::uint8_t, 32>;

std::string HexOf(const Hash& hash);

struct SeatSpec {
    SeatKind kind = SeatKind::Person;
    std::string name;   // 0..35 printable characters; empty for an unnamed computer seat
    std::string owner;  // the owning machine's address; in `setup` only
    friend bool operator==(const SeatSpec&, const SeatSpec&) = default;
};

struct Hello {
    std::vector<SeatSpec> seats;  // 1..6, without owners
    friend bool operator==(const Hello&, const Hello&) = default;
};
struct Refuse {
    std::string who;
    std::string reason;  // "version", "full" or "late"
    int theirs = 0, ours = 0;
    friend bool operator==(const Refuse&, const Refuse&) = default;
};
struct TableSetup {
    RuleSet rules = RuleSet::American;
    std::vector<SeatSpec> seats;  // 1..6, in seat order, with owners
    friend bool operator==(const TableSetup&, const TableSetup&) = default;
};
struct Commit {
    Hash anchor{};
    int length = 0;  // 1..kMaxChainLength
    friend bool operator==(const Commit&, const Commit&) = default;
};
// A throw carries the thrower's own reveal for the throw it opens: its holds are fixed by then,
// and it owes that reveal at once in any case.
struct ThrowMove {
    int seat = 0;
    Hash link{};
    friend bool operator==(const ThrowMove&, const ThrowMove&) = default;
};
struct Reveal {
    int n = 0;  // the throw, from 1
    Hash link{};
    friend bool operator==(const Reveal&, const Reveal&) = default;
};
struct Withheld {
    int n = 0;  // the throw whose reveals this machine has waited out
    friend bool operator==(const Withheld&, const Withheld&) = default;
};
struct Waited {
    std::string who;  // the machine away from the room whose wait this machine has waited out
    friend bool operator==(const Waited&, const Waited&) = default;
};
struct HoldMove {
    int seat = 0, die = 0;
    friend bool operator==(const HoldMove&, const HoldMove&) = default;
};
// A booking and an undo carry the mover's digest of the game after them (see Table): the mover
// need not send it as a message of its own unless its game changed before the move came back.
struct BookMove {
    int seat = 0;
    Category category = Category::Ones;
    int column = 1;
    Hash digest{};
    friend bool operator==(const BookMove&, const BookMove&) = default;
};
struct UndoMove {
    int seat = 0;
    Hash digest{};
    friend bool operator==(const UndoMove&, const UndoMove&) = default;
};
struct Digest {
    int n = 0;  // the step (booking or undo), from 1
    Hash value{};
    friend bool operator==(const Digest&, const Digest&) = default;
};
struct Leave {
    friend bool operator==(const Leave&, const Leave&) = default;
};

// A machine back in the room after a lost connection: its new chain's anchor, which counts from
// the throw after this message.
struct Rejoin {
    Hash anchor{};
    int length = 0;  // 1..kMaxChainLength
    friend bool operator==(const Rejoin&, const Rejoin&) = default;
};
// One part of the move log sent to a rejoining machine `to`. The last part (part == parts) also
// names the number of entries and the digest of the state after the last one.
struct LogPart {
    std::string to;
    int part = 1, parts = 1;  // 1..kMaxLogParts
    int entries = 0;          // last part only
    Hash state{};             // last part only
    std::string data;         // 0..kMaxLogPartBytes bytes of the log
    friend bool operator==(const LogPart&, const LogPart&) = default;
};

// A line of the table's chat: plain text, shown as typed and never as markup (ValidChatText).
struct Chat {
    std::string text;
    friend bool operator==(const Chat&, const Chat&) = default;
};

// Host, before the setup: the table so far, for the machines in the room to show. It is never a
// move and never goes into the move log.
struct Lobby {
    RuleSet rules = RuleSet::American;
    std::vector<SeatSpec> seats;  // 0..6, with owners: the host's first, then by invitation
    friend bool operator==(const Lobby&, const Lobby&) = default;
};

using Message = std::variant<Hello, Refuse, TableSetup, Commit, ThrowMove, Reveal, Withheld, Waited, HoldMove, BookMove,
                             UndoMove, Digest, Leave, Rejoin, LogPart, Chat, Lobby>;

struct ParseError {
    enum class Kind { Malformed, Oversize, Version };
    Kind kind = Kind::Malformed;
    std::string detail;   // one line, for the log and the drop message
    int version = 0;      // Version: the version the message carries
    std::string element;  // Version: the message's element ("hello"), when it got that far
};

using ParseResult = std::variant<Message, ParseError>;

ParseResult Parse(std::string_view payload);
std::string Serialise(const Message& message);

// A chat line: 1..kMaxChatCharacters characters and at most kMaxAttributeBytes bytes of UTF-8,
// no control or format characters (no line breaks, no direction overrides).
inline constexpr int kMaxChatCharacters = 200;
bool ValidChatText(std::string_view text);
// `text` cut to the chat's bounds at a character boundary, with its control and format characters
// (line breaks among them) turned into spaces and the spaces at either end dropped.
std::string FittedChatText(std::string_view text);

// A name as a seat may carry it: at most 35 characters, no control characters.
bool ValidSeatName(std::string_view name);

std::string_view KindName(SeatKind kind);  // "person", "easy", "good", "expert", "master"

}  // namespace velkaro::online
