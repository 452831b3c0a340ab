/*
 * Turns a payload of bytes into one message and a message back into a payload, both as a small XML
 * document whose root element carries the protocol version. Reading goes in stages: the size
 * limit, then the XML into a tree of elements under limits on count and depth, then the root and
 * its version, and last the single element inside, whose name picks the message type. A stage that
 * refuses ends the reading: the inner readers give the reason as a string, which Parse wraps into
 * a ParseError. Writing checks nothing, so the two directions must be kept in step by hand:
 * element names, attribute names and which fields are optional.
 */
#include "online/protocol.h"

#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <charconv>
#include <map>
#include <optional>

#include "strategy/names.h"

namespace velkaro::online {
namespace {

// The position is the enumerator's value: KindNamed casts the index to SeatKind and KindName
// indexes with the kind, so "good" stands for value 2. A new kind needs its name at the matching
// place, and reordering changes what is sent.
constexpr std::array<std::string_view, 5> kKindNames = {"person", "easy", "good", "expert", "master"};

// Matches exactly, case included; an unknown name comes back empty and makes ReadSeat refuse the
// seat.
std::optional<SeatKind> KindNamed(std::string_view name) {
    for (std::size_t i = 0; i < kKindNames.size(); ++i)
        if (kKindNames[i] == name) return static_cast<SeatKind>(i);
    return std::nullopt;
}

// The attributes of one element, checked against the names it may carry.
class Attributes {
public:
    // Fills `error` and returns false on an attribute that is unknown, doubled or too long.
    bool Read(const QXmlStreamAttributes& attributes, std::initializer_list<std::string_view> allowed,
              std::string& error) {
        // Checked before the loop, so that an overlong list costs no conversions.
        if (attributes.size() > kMaxAttributes) {
            error = "too many attributes";
            return false;
        }
        for (const auto& a : attributes) {
            // An attribute without a prefix has no namespace even where its element has one by
            // default, so the protocol's own attributes pass here.
            if (!a.namespaceUri().isEmpty()) {
                error = "attribute in a foreign namespace";
                return false;
            }
            const std::string name = a.name().toString().toStdString();
            bool known = false;
            for (auto n : allowed) known = known || n == name;
            if (!known) {
                // The name is the sender's text, so no more than its first 32 bytes go into the
                // error.
                error = "unknown attribute " + name.substr(0, 32);
                return false;
            }
            const std::string value = a.value().toString().toStdString();
            // Counts UTF-8 bytes, not characters: 100 euro signs count as 300.
            if (value.size() > kMaxAttributeBytes) {
                error = "attribute " + name + " too long";
                return false;
            }
            // emplace leaves an existing entry alone and says so in `second`. It also means that
            // one Attributes object serves one element: a second Read that met the same name would
            // be refused.
            if (!values_.emplace(name, value).second) {
                error = "doubled attribute " + name;
                return false;
            }
        }
        return true;
    }

    // Empty for a missing attribute, while one that is present without content gives an empty
    // string. Callers that need content test for both.
    std::optional<std::string> Text(const std::string& name) const {
        auto it = values_.find(name);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }

    // A decimal number in [low, high] without sign or leading zeros.
    std::optional<int> Number(const std::string& name, int low, int high) const {
        auto text = Text(name);
        // Nine digits reach 999'999'999 at most, which fits an int, so the conversion below cannot
        // overflow.
        if (!text || text->empty() || text->size() > 9) return std::nullopt;
        // "0" passes and "07" does not, which leaves a number a single spelling.
        if (text->size() > 1 && (*text)[0] == '0') return std::nullopt;
        int value = 0;
        auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
        // from_chars stops at the first character it cannot use and still reports success: for
        // "12x" it gives 12 with `end` at the x, so the end has to be compared too.
        if (ec != std::errc() || end != text->data() + text->size()) return std::nullopt;
        if (value < low || value > high) return std::nullopt;
        return value;
    }

    // Reads what HexOf writes: exactly 64 digits, lower case. Capital letters are refused, so that
    // a hash has one spelling.
    std::optional<Hash> HashValue(const std::string& name) const {
        auto text = Text(name);
        if (!text || text->size() != 64) return std::nullopt;
        Hash hash{};
        for (std::size_t i = 0; i < 32; ++i) {
            int byte = 0;
            for (int k = 0; k < 2; ++k) {
                const char c = (*text)[2 * i + static_cast<std::size_t>(k)];
                int digit = 0;
                if (c >= '0' && c <= '9')
                    digit = c - '0';
                else if (c >= 'a' && c <= 'f')
                    digit = c - 'a' + 10;
                else
                    return std::nullopt;
                // The high digit comes first: for "a7" the byte is 10 after the first round and 10
                // * 16 + 7 = 167 after the second.
                byte = byte * 16 + digit;
            }
            hash[i] = static_cast<std::uint8_t>(byte);
        }
        return hash;
    }

private:
    // Attribute name to value, both in UTF-8. After a failed Read it may be partly filled, so
    // callers stop there and look nothing up.
    std::map<std::string, std::string> values_;
};

// Leaves the version at 0 and the element name empty; Parse fills those two for a version error
// alone.
ParseError Malformed(std::string detail) { return ParseError{ParseError::Kind::Malformed, std::move(detail), 0, {}}; }

// One element and its attributes as read; children for the two messages that have them.
struct Element {
    std::string name;
    QXmlStreamAttributes attributes;
    // A vector may be a member of its own element type while that type is still incomplete (since
    // C++17), so the tree needs no pointers.
    std::vector<Element> children;
    std::string text;  // a log part's only
};

// Reads the whole payload into elements, enforcing the limits. Text between elements must be
// white space; comments and processing instructions are refused with everything else.
std::variant<Element, ParseError> ReadTree(std::string_view payload) {
    QXmlStreamReader reader(QByteArray(payload.data(), static_cast<qsizetype>(payload.size())));
    // The elements that are open, outermost first. An element moves into its parent when it ends,
    // and the outermost one becomes `root`.
    std::vector<Element> stack;
    std::optional<Element> root;
    int elements = 0;
    // atEnd() is also true after an error, so leaving the loop does not prove a complete document;
    // hence the checks after it.
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        switch (token) {
            case QXmlStreamReader::StartDocument:
            case QXmlStreamReader::EndDocument:
            case QXmlStreamReader::NoToken:
                break;
            case QXmlStreamReader::StartElement: {
                if (root) return Malformed("content after the message");
                // Counts over the whole payload and never goes down, the table element included.
                // This check and the next come before the push, so the limits bound what the tree
                // can hold.
                if (++elements > kMaxElements) return Malformed("too many elements");
                // The stack's size is the number of elements open around the new one, so kMaxDepth
                // elements may be nested and one more is refused.
                if (static_cast<int>(stack.size()) >= kMaxDepth) return Malformed("nested too deep");
                // Children inherit a default namespace, but one may declare another for itself, so
                // each element is tested and not just the root.
                if (reader.namespaceUri() != QLatin1String(kNamespace))
                    return Malformed("element outside the table namespace");
                // The attributes are kept as they came: which ones are allowed depends on the
                // message, and that is decided in ReadMessage and ReadSeat.
                stack.push_back(Element{reader.name().toString().toStdString(), reader.attributes(), {}, {}});
                break;
            }
            case QXmlStreamReader::EndElement: {
                // The reader reports an end only for an element it has started, so the stack is
                // not empty here. The element is moved out first because pop_back destroys it.
                Element done = std::move(stack.back());
                stack.pop_back();
                if (stack.empty())
                    root = std::move(done);
                else
                    stack.back().children.push_back(std::move(done));
                break;
            }
            case QXmlStreamReader::Characters:
                // Indentation and line breaks between elements are dropped here, before the test
                // for text that follows.
                if (reader.isWhitespace()) break;
                // Only a log part, directly inside the table element, carries text.
                if (stack.size() != 2 || stack.back().name != "log" || reader.isCDATA())
                    return Malformed("text in a message");
                // Appends, so that text from an earlier token of the same log part is kept.
                stack.back().text += reader.text().toString().toStdString();
                break;
            case QXmlStreamReader::Invalid:
                return Malformed("not well-formed XML: " + reader.errorString().left(80).toStdString());
            default:  // DTD, entity references, comments, processing instructions
                return Malformed("markup that a message may not carry");
        }
    }
    if (reader.hasError()) return Malformed("not well-formed XML: " + reader.errorString().left(80).toStdString());
    if (!root) return Malformed("no message");
    return std::move(*root);
}

// Gives the seat or, as the string, the reason for refusing it. With `withOwner` the owner is
// required; without it an owner attribute is refused as unknown.
std::variant<SeatSpec, std::string> ReadSeat(const Element& e, bool withOwner) {
    if (e.name != "seat" || !e.children.empty()) return std::string("expected a seat");
    Attributes a;
    std::string error;
    if (withOwner ? !a.Read(e.attributes, {"kind", "name", "owner"}, error)
                  : !a.Read(e.attributes, {"kind", "name"}, error))
        return error;
    SeatSpec seat;
    auto kind = a.Text("kind");
    if (!kind || !KindNamed(*kind)) return std::string("bad seat kind");
    seat.kind = *KindNamed(*kind);
    seat.name = a.Text("name").value_or("");
    if (!ValidSeatName(seat.name)) return std::string("bad seat name");
    if (withOwner) {
        auto owner = a.Text("owner");
        if (!owner || owner->empty()) return std::string("seat without owner");
        seat.owner = *owner;
    }
    return seat;
}

// Finds the type by the element's name. Each branch first lets need() check the attribute names,
// then reads the values, where a missing attribute shows as an empty optional and is refused like
// a bad one unless the branch gives it a default.
std::variant<Message, std::string> ReadMessage(const Element& e) {
    Attributes a;
    std::string error;
    const bool leaf = e.children.empty();
    // Refuses child elements except in the three messages made of seats, then loads the attributes
    // into `a`. It fills `error` whenever it returns false, and may run once per message, since
    // `a` keeps what it has read.
    auto need = [&](std::initializer_list<std::string_view> allowed) {
        if (!leaf && e.name != "hello" && e.name != "setup" && e.name != "lobby") {
            error = "unexpected children";
            return false;
        }
        return a.Read(e.attributes, allowed, error);
    };
    // The specific reason from need() wins over the branch's own text.
    auto bad = [&](const char* what) -> std::variant<Message, std::string> {
        return error.empty() ? std::string(what) : error;
    };
    if (e.name == "hello" || e.name == "setup" || e.name == "lobby") {
        const bool withOwners = e.name != "hello";
        const bool isLobby = e.name == "lobby";
        // The conditional runs just one of the two need() calls, so `a` is filled once.
        if (!(withOwners ? need({"rules"}) : need({}))) return bad("bad attributes");
        std::vector<SeatSpec> seats;
        // A lobby may still be without seats; a hello or a setup needs at least one.
        if ((e.children.empty() && !isLobby) || e.children.size() > static_cast<std::size_t>(kMaxPlayers))
            return std::string(isLobby ? "0..6 seats" : "1..6 seats");
        // One bad seat refuses the whole message.
        for (const auto& child : e.children) {
            auto seat = ReadSeat(child, withOwners);
            if (auto* why = std::get_if<std::string>(&seat)) return *why;
            seats.push_back(std::get<SeatSpec>(seat));
        }
        // A hello ends here because it carries no rules to read.
        if (!withOwners) return Hello{std::move(seats)};
        auto rules = a.Text("rules");
        // A missing name and an unknown one both end as an empty rule set.
        auto ruleSet = rules ? strategy::RuleSetNamed(*rules) : std::nullopt;
        if (!ruleSet) return std::string("bad rules");
        if (isLobby) return Lobby{*ruleSet, std::move(seats)};
        return TableSetup{*ruleSet, std::move(seats)};
    }
    if (e.name == "refuse") {
        if (!need({"who", "reason", "theirs", "ours"})) return bad("");
        Refuse r;
        r.who = a.Text("who").value_or("");
        r.reason = a.Text("reason").value_or("");
        if (r.who.empty() || (r.reason != "version" && r.reason != "full" && r.reason != "late"))
            return std::string("bad refuse");
        // The two numbers are optional: missing or out of range they become 0 and the refusal
        // still counts. Serialise writes them for the reason "version" alone.
        r.theirs = a.Number("theirs", 0, 1'000'000).value_or(0);
        r.ours = a.Number("ours", 0, 1'000'000).value_or(0);
        return r;
    }
    if (e.name == "commit") {
        if (!need({"anchor", "length"})) return bad("");
        auto anchor = a.HashValue("anchor");
        auto length = a.Number("length", 1, kMaxChainLength);
        if (!anchor || !length) return std::string("bad commit");
        return Commit{*anchor, *length};
    }
    if (e.name == "throw") {
        if (!need({"seat", "link"})) return bad("");
        // Seats, like dice and columns, count from 1 in messages.
        auto seat = a.Number("seat", 1, kMaxPlayers);
        auto link = a.HashValue("link");
        if (!seat) return std::string("bad seat");
        if (!link) return std::string("bad link");
        return ThrowMove{*seat, *link};
    }
    if (e.name == "undo") {
        if (!need({"seat", "digest"})) return bad("");
        auto seat = a.Number("seat", 1, kMaxPlayers);
        auto digest = a.HashValue("digest");
        if (!seat) return std::string("bad seat");
        if (!digest) return std::string("bad digest");
        return UndoMove{*seat, *digest};
    }
    if (e.name == "reveal" || e.name == "digest") {
        const bool reveal = e.name == "reveal";
        if (!(reveal ? need({"n", "link"}) : need({"n", "value"}))) return bad("");
        auto n = a.Number("n", 1, 100'000);
        // The two messages have the same shape, but the hash is under "link" in a reveal and under
        // "value" in a digest.
        auto hash = a.HashValue(reveal ? "link" : "value");
        if (!n || !hash) return std::string("bad ") + e.name;
        if (reveal) return Reveal{*n, *hash};
        return Digest{*n, *hash};
    }
    if (e.name == "withheld") {
        if (!need({"n"})) return bad("");
        auto n = a.Number("n", 1, 100'000);
        if (!n) return std::string("bad withheld");
        return Withheld{*n};
    }
    if (e.name == "waited") {
        if (!need({"who"})) return bad("");
        auto who = a.Text("who");
        if (!who || who->empty()) return std::string("bad waited");
        return Waited{*who};
    }
    if (e.name == "hold") {
        if (!need({"seat", "die"})) return bad("");
        auto seat = a.Number("seat", 1, kMaxPlayers);
        // Checks the range and no more: whether the die is in play, and whether this holds or
        // frees it, depends on the game (see MoveOf).
        auto die = a.Number("die", 1, kMaxDice);
        if (!seat || !die) return std::string("bad hold");
        return HoldMove{*seat, *die};
    }
    if (e.name == "book") {
        if (!need({"seat", "category", "column", "digest"})) return bad("");
        auto seat = a.Number("seat", 1, kMaxPlayers);
        // The widest column range of any message, since the rule set is not known while parsing;
        // whether the column fits the game is checked when the move is applied.
        auto column = a.Number("column", 1, kTripleColumns);
        auto name = a.Text("category");
        auto category = name ? strategy::CategoryNamed(*name) : std::nullopt;
        auto digest = a.HashValue("digest");
        if (!seat || !column || !category || !digest) return std::string("bad book");
        return BookMove{*seat, *category, *column, *digest};
    }
    if (e.name == "leave") {
        if (!need({})) return bad("");
        return Leave{};
    }
    if (e.name == "rejoin") {
        if (!need({"anchor", "length"})) return bad("");
        auto anchor = a.HashValue("anchor");
        auto length = a.Number("length", 1, kMaxChainLength);
        if (!anchor || !length) return std::string("bad rejoin");
        return Rejoin{*anchor, *length};
    }
    if (e.name == "log") {
        if (!need({"to", "part", "parts", "entries", "state"})) return bad("");
        LogPart l;
        l.to = a.Text("to").value_or("");
        auto part = a.Number("part", 1, kMaxLogParts);
        auto parts = a.Number("parts", 1, kMaxLogParts);
        if (l.to.empty() || !part || !parts || *part > *parts) return std::string("bad log part");
        l.part = *part;
        l.parts = *parts;
        // The last part alone closes the log with the entry count and the state. Of three parts, 1
        // and 2 must carry neither and 3 must carry both.
        if (l.part == l.parts) {
            auto entries = a.Number("entries", 1, 10'000'000);
            auto state = a.HashValue("state");
            if (!entries || !state) return std::string("a last log part without its entries and state");
            l.entries = *entries;
            l.state = *state;
        } else if (a.Text("entries") || a.Text("state")) {
            return std::string("entries or state before the last log part");
        }
        const QByteArray text = QByteArray::fromStdString(e.text);
        // With this option a character outside the Base64 alphabet fails the decoding; without it
        // such characters would be skipped and altered data could pass.
        auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
        // The limit is on the decoded bytes; the text itself is about a third longer.
        if (!decoded || decoded.decoded.size() > static_cast<qsizetype>(kMaxLogPartBytes))
            return std::string("bad log data");
        l.data = decoded.decoded.toStdString();
        return l;
    }
    if (e.name == "say") {
        if (!need({"text"})) return bad("");
        auto text = a.Text("text");
        if (!text || !ValidChatText(*text)) return std::string("bad chat line");
        return Chat{*text};
    }
    return std::string("unknown message");
}

// Picks the name by the variant's index, so the list must follow the order of Message's
// alternatives: index 0 is "hello", index 3 is "commit".
const char* ElementName(const Message& m) {
    constexpr const char* names[] = {"hello", "refuse", "setup", "commit", "throw", "reveal", "withheld", "waited",
                                     "hold",  "book",   "undo",  "digest", "leave", "rejoin", "log",      "say",   "lobby"};
    // Catches a type added without a name. It compares the counts and not the order, so two
    // swapped names would still compile.
    static_assert(std::size(names) == std::variant_size_v<Message>);
    return names[m.index()];
}

}  // namespace

// Two lower-case digits for each byte, high half first: 167 gives 10 and 7, so "a7".
std::string HexOf(const Hash& hash) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(64);
    for (auto b : hash) {
        text.push_back(digits[b >> 4]);
        text.push_back(digits[b & 15]);
    }
    return text;
}

// at() throws std::out_of_range for a value that has no name in the table.
std::string_view KindName(SeatKind kind) { return kKindNames.at(static_cast<std::size_t>(kind)); }

bool ValidSeatName(std::string_view name) {
    const QString text = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    // Decoding puts a replacement character where the bytes are not valid, so encoding again then
    // gives other bytes than came in.
    if (text.toUtf8() != QByteArray(name.data(), static_cast<qsizetype>(name.size()))) return false;  // bad UTF-8
    // Counts UTF-16 units, so a character outside the basic plane, such as most emoji, counts as
    // two.
    if (text.size() > kPlayerNameMaxLength) return false;
    for (QChar c : text)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) return false;
    return true;
}

namespace {
// Control characters include tabs and line breaks, which keeps a chat text to one line; format
// characters include invisible ones such as the zero-width joiner.
bool Unprintable(QChar c) { return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format; }
}  // namespace

// Used on chat lines that arrive. Both limits apply, bytes and characters, and the cheap byte test
// comes before any decoding.
bool ValidChatText(std::string_view text) {
    if (text.empty() || text.size() > kMaxAttributeBytes) return false;
    const QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    if (decoded.toUtf8() != QByteArray(text.data(), static_cast<qsizetype>(text.size()))) return false;  // bad UTF-8
    // Counts whole code points, unlike the limit on seat names: an emoji of two UTF-16 units is
    // one character here. White space alone is no chat line.
    if (decoded.toUcs4().size() > kMaxChatCharacters || decoded.trimmed().isEmpty()) return false;
    for (QChar c : decoded)
        if (Unprintable(c)) return false;
    return true;
}

// Shapes free text to the rules of ValidChatText: a tab becomes a blank, the ends are trimmed and
// the rest is cut to both limits. Text with nothing printable comes out empty, which ValidChatText
// refuses, so the caller has to expect that.
std::string FittedChatText(std::string_view text) {
    QString decoded = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    for (QChar& c : decoded)
        if (Unprintable(c)) c = QLatin1Char(' ');
    // Trimmed before the cut, so that leading blanks use up none of the limit.
    decoded = decoded.trimmed();
    // Whole characters only: a surrogate pair is never split.
    QString fitted;
    // Counts characters while `i` counts UTF-16 units; after one emoji made of a pair,
    // `characters` is 1 and `i` is 2.
    int characters = 0;
    for (qsizetype i = 0; i < decoded.size() && characters < kMaxChatCharacters; ++characters) {
        const qsizetype width = decoded[i].isHighSurrogate() && i + 1 < decoded.size() ? 2 : 1;
        const QString next = decoded.mid(i, width);
        // Measured before appending: with two bytes left, a euro sign of three bytes is left out
        // whole and the text ends there.
        if (static_cast<std::size_t>((fitted + next).toUtf8().size()) > kMaxAttributeBytes) break;
        fitted += next;
        i += width;
    }
    // The cut may have fallen just after a blank between words, hence the second trim.
    return fitted.trimmed().toStdString();
}

// The order of the checks decides which error the caller sees: size, well-formed XML, the table
// element, its version, and the message itself last.
ParseResult Parse(std::string_view payload) {
    // Refused before the XML reader copies or reads anything.
    if (payload.size() > kMaxPayloadBytes)
        return ParseError{
            ParseError::Kind::Oversize, "oversize message (" + std::to_string(payload.size()) + " bytes)", 0, {}};
    auto tree = ReadTree(payload);
    if (auto* error = std::get_if<ParseError>(&tree)) return *error;
    const Element& root = std::get<Element>(tree);
    if (root.name != "table") return Malformed("not a table message");
    Attributes a;
    std::string error;
    // The root may carry "v" and nothing else, so another version is recognised as such only while
    // its table element keeps this form.
    if (!a.Read(root.attributes, {"v"}, error)) return Malformed(error);
    auto version = a.Number("v", 0, 1'000'000);
    if (!version) return Malformed("no protocol version");
    // Comes before the version test because the version error takes the name of the first child,
    // which must exist.
    if (root.children.size() != 1) return Malformed("a message carries exactly one element");
    // Compared before the message is read: an element that another version has added would
    // otherwise be reported as malformed instead of as a version difference.
    if (*version != kProtocolVersion)
        return ParseError{
            ParseError::Kind::Version,
            "protocol version " + std::to_string(*version) + ", this table speaks " + std::to_string(kProtocolVersion),
            *version, root.children.front().name.substr(0, 16)};
    // The element's name goes in front of the reason, so a bad die reads "hold: bad hold".
    auto message = ReadMessage(root.children.front());
    if (auto* why = std::get_if<std::string>(&message))
        return Malformed(root.children.front().name.substr(0, 16) + ": " + *why);
    return std::get<Message>(message);
}

// Writes the fields as they stand, with no check of ranges, texts or the payload's size; a message
// that breaks the limits is refused by the Parse that reads it.
std::string Serialise(const Message& message) {
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartElement(QString::fromLatin1(kNamespace), QStringLiteral("table"));
    // Puts the elements written below without a prefix into the table namespace, which ReadTree
    // demands of each element.
    w.writeDefaultNamespace(QString::fromLatin1(kNamespace));
    w.writeAttribute(QStringLiteral("v"), QString::number(kProtocolVersion));
    w.writeStartElement(QString::fromLatin1(ElementName(message)));
    // The writer escapes characters such as < and quotes, so names and chat lines go in unchanged.
    auto attr = [&](const char* name, const std::string& value) {
        w.writeAttribute(QString::fromLatin1(name), QString::fromStdString(value));
    };
    auto num = [&](const char* name, int value) { attr(name, std::to_string(value)); };
    auto seats = [&](const std::vector<SeatSpec>& list, bool owners) {
        for (const auto& s : list) {
            w.writeEmptyElement(QStringLiteral("seat"));
            if (owners) attr("owner", s.owner);
            attr("kind", std::string(KindName(s.kind)));
            attr("name", s.name);
        }
    };
    // A type without a branch, such as Leave, gives an element with no attributes. A new type with
    // fields needs its branch here, as the compiler does not ask for one.
    std::visit(
        [&](const auto& m) {
            using T = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<T, Hello>) {
                seats(m.seats, false);
            } else if constexpr (std::is_same_v<T, Refuse>) {
                attr("who", m.who);
                attr("reason", m.reason);
                if (m.reason == "version") {
                    num("theirs", m.theirs);
                    num("ours", m.ours);
                }
            } else if constexpr (std::is_same_v<T, TableSetup> || std::is_same_v<T, Lobby>) {
                // Must come before the seats: the writer adds attributes to the element started
                // last, and each seat starts another.
                attr("rules", std::string(strategy::RuleSetName(m.rules)));
                seats(m.seats, true);
            } else if constexpr (std::is_same_v<T, Commit>) {
                attr("anchor", HexOf(m.anchor));
                num("length", m.length);
            } else if constexpr (std::is_same_v<T, ThrowMove>) {
                num("seat", m.seat);
                attr("link", HexOf(m.link));
            } else if constexpr (std::is_same_v<T, UndoMove>) {
                num("seat", m.seat);
                attr("digest", HexOf(m.digest));
            } else if constexpr (std::is_same_v<T, Reveal>) {
                num("n", m.n);
                attr("link", HexOf(m.link));
            } else if constexpr (std::is_same_v<T, Withheld>) {
                num("n", m.n);
            } else if constexpr (std::is_same_v<T, Waited>) {
                attr("who", m.who);
            } else if constexpr (std::is_same_v<T, HoldMove>) {
                num("seat", m.seat);
                num("die", m.die);
            } else if constexpr (std::is_same_v<T, BookMove>) {
                num("seat", m.seat);
                attr("category", std::string(strategy::CategoryName(m.category)));
                num("column", m.column);
                attr("digest", HexOf(m.digest));
            } else if constexpr (std::is_same_v<T, Digest>) {
                num("n", m.n);
                attr("value", HexOf(m.value));
            } else if constexpr (std::is_same_v<T, Rejoin>) {
                attr("anchor", HexOf(m.anchor));
                num("length", m.length);
            } else if constexpr (std::is_same_v<T, LogPart>) {
                attr("to", m.to);
                num("part", m.part);
                num("parts", m.parts);
                // The same condition as in ReadMessage, which refuses these two on an earlier part
                // and demands them on the last.
                if (m.part == m.parts) {
                    num("entries", m.entries);
                    attr("state", HexOf(m.state));
                }
                // Base64 because the log's bytes may include some that XML text cannot carry. It
                // follows the attributes, since writing text closes the start tag.
                w.writeCharacters(QString::fromLatin1(QByteArray::fromStdString(m.data).toBase64()));
            } else if constexpr (std::is_same_v<T, Chat>) {
                attr("text", m.text);
            }
        },
        message);
    // Closes the message's element, then the table around it.
    w.writeEndElement();
    w.writeEndElement();
    return out.toStdString();
}

}  // namespace velkaro::online
