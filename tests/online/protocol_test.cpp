// The table protocol's parser and serialiser, and the dice's hash chains and faces, without a
// network.

#include "online/protocol.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <array>
#include <map>

#include "online/dice.h"

namespace velkaro::online {
namespace {

// The version is passed as text, not as a number, so that a test can send one that no integer
// prints as, such as 01. The default follows kProtocolVersion, which keeps the other payloads
// current when the version is raised.
std::string Wrap(const std::string& inner, const std::string& version = std::to_string(kProtocolVersion)) {
    return "<table xmlns='urn:x-velkaro:table' v='" + version + "'>" + inner + "</table>";
}

Hash Filled(std::uint8_t byte) {
    Hash h{};
    h.fill(byte);
    return h;
}

TEST(Protocol, EveryMessageComesBackAsItWasSent) {
    // Samples with edges: names and chat that XML must escape, the highest seat and die, the
    // largest log part and an empty one. The first log part holds a zero byte, so its length, 23,
    // is given by hand; a string built from the literal alone would end at that byte. Its literal
    // is split after \x10 because the b, e and a that follow are hex digits and would join the
    // escape. Entries and state are zero except in a last part, here 3 of 3 and 1 of 1.
    const std::vector<Message> messages = {
        Hello{{{SeatKind::Person, "Åsa", ""}, {SeatKind::Expert, "", ""}}},
        Refuse{"x@example.org", "version", 2, 1},
        Refuse{"y@example.org", "full", 0, 0},
        TableSetup{RuleSet::Triple, {{SeatKind::Good, "Bo", "b@example.org"}, {SeatKind::Person, "A<&>\"'", "a@x"}}},
        Commit{Filled(0xab), 4096},
        ThrowMove{3, Filled(0x5a)},
        Reveal{17, Filled(0x01)},
        Withheld{2},
        Waited{"cid@three.example"},
        HoldMove{6, 6},
        BookMove{1, Category::FullHouse, 3, Filled(0x6b)},
        UndoMove{2, Filled(0x7d)},
        Digest{99, Filled(0xfe)},
        Leave{},
        Rejoin{Filled(0x33), 4096},
        LogPart{"bea@two.example", 1, 3, 0, Hash{},
                std::string("m\0\x10"
                            "bea@two.example <&>\xff",
                            23)},
        LogPart{"bea@two.example", 3, 3, 1234, Filled(0x7c), std::string(kMaxLogPartBytes, '\xfe')},
        LogPart{"b@x", 1, 1, 1, Filled(0x01), ""},
        Chat{"<b>hi</b> & 'bye' \xc3\xa5"},
        Chat{std::string(kMaxAttributeBytes, 'x').substr(0, kMaxChatCharacters)},
        Lobby{RuleSet::Swedish, {}},
        Lobby{RuleSet::Maxi, {{SeatKind::Person, "Anna", "anna@one.example"}, {SeatKind::Easy, "", "bo@two.example"}}},
    };
    for (const Message& m : messages) {
        const std::string text = Serialise(m);
        // Checked on the way out, since Parse turns down anything longer as Oversize and a legal
        // message must not reach that limit.
        EXPECT_LE(text.size(), kMaxPayloadBytes) << text;
        const ParseResult back = Parse(text);
        ASSERT_TRUE(std::holds_alternative<Message>(back)) << text << "\n" << std::get<ParseError>(back).detail;
        EXPECT_TRUE(std::get<Message>(back) == m) << text;
    }
}

// A master seat travels by its name, as the other strengths do.
TEST(Protocol, AMasterSeatComesBackAsItWasSent) {
    const Message hello = Hello{{{SeatKind::Master, "", ""}, {SeatKind::Person, "Bo", ""}}};
    const std::string text = Serialise(hello);
    // The round trip alone would pass with any spelling that both directions share, so the word on
    // the wire is checked by itself; another machine's parser depends on it.
    EXPECT_NE(text.find("master"), std::string::npos) << text;
    const ParseResult back = Parse(text);
    ASSERT_TRUE(std::holds_alternative<Message>(back)) << text;
    EXPECT_TRUE(std::get<Message>(back) == hello) << text;
}

// A chat line's bounds: characters, bytes, UTF-8, no control or format characters, not blank.
TEST(Protocol, ChatLinesAreBoundedPlainTextAndCutToFit) {
    const std::string e = "\xc3\xa9";  // two bytes
    struct Case {
        std::string text;
        bool valid;
    };
    std::string manyE;
    for (int i = 0; i < 128; ++i) manyE += e;
    const std::vector<Case> cases = {
        {"hello", true},
        {std::string(kMaxChatCharacters, 'x'), true},
        {std::string(kMaxChatCharacters + 1, 'x'), false},
        {manyE, true},       // 256 bytes
        {manyE + e, false},  // 258 bytes, 129 characters
        {"", false},
        {"   ", false},
        {"two\nlines", false},
        {"tab\there", false},
        {"\xe2\x80\xae"
         "reversed",
         false},  // a direction override
        {"bad \xff utf-8", false},
        {"\xf0\x9f\x8e\xb2 dice", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValidChatText(c.text), c.valid) << c.text;
        // The text goes into the attribute unescaped, so a case may not hold an apostrophe, an
        // ampersand or a less-than sign: those would break the XML and test something else.
        const ParseResult parsed = Parse(Wrap("<say text='" + c.text + "'/>"));
        if (c.valid) {
            EXPECT_TRUE(std::holds_alternative<Message>(parsed)) << c.text;
        }
        // Past the attribute's own bound the parser refuses before it looks at the text.
        if (!c.valid && c.text.size() <= kMaxAttributeBytes && c.text.find('\n') == std::string::npos &&
            c.text.find('\t') == std::string::npos) {
            // Raw line breaks and tabs are kept out of this check because an XML parser turns them
            // into spaces inside an attribute: "two\nlines" arrives as "two lines", which is a
            // valid line. ValidChatText above still sees them as they are.
            EXPECT_TRUE(std::holds_alternative<ParseError>(parsed)) << c.text;
        }
    }
    // What the chat line sends: cut at a character, control characters made spaces, trimmed.
    EXPECT_EQ(FittedChatText(" two\nlines "), "two lines");
    EXPECT_EQ(FittedChatText(std::string(300, 'x')), std::string(kMaxChatCharacters, 'x'));
    EXPECT_EQ(FittedChatText(manyE + e + e), manyE);
    std::string dice;
    for (int i = 0; i < 70; ++i) dice += "\xf0\x9f\x8e\xb2";  // four bytes each: 64 fit
    // 70 dice are only 70 characters, fewer than the 128 accepted above, but 280 bytes, so it is
    // the byte bound that cuts: 64 times 4 is 256. The cut falls between characters; one inside a
    // die would leave broken UTF-8, which the next check would catch.
    EXPECT_EQ(FittedChatText(dice), dice.substr(0, 256));
    EXPECT_TRUE(ValidChatText(FittedChatText(dice)));
    // Nothing but white space fits to an empty string, and an empty line is not valid, so a caller
    // has to test the result before sending it.
    EXPECT_EQ(FittedChatText("\n\t "), "");
    EXPECT_FALSE(std::holds_alternative<Message>(Parse(Wrap("<say/>"))));
    EXPECT_FALSE(std::holds_alternative<Message>(Parse(Wrap("<say text='a' seat='1'/>"))));
}

TEST(Protocol, TheLargestSetupAndLobbyFitTheSizeLimit) {
    // A name of 35 characters is the longest taken, as 36 is among the refused payloads below, and
    // the owner fills an attribute to its bound. Setup and lobby carry the same seats, so both are
    // measured.
    TableSetup setup{RuleSet::Maxi, {}};
    for (int i = 0; i < kMaxPlayers; ++i)
        setup.seats.push_back({SeatKind::Expert, std::string(35, 'W'), std::string(kMaxAttributeBytes, 'a')});
    for (const Message& m : {Message{setup}, Message{Lobby{setup.rules, setup.seats}}}) {
        const std::string text = Serialise(m);
        EXPECT_LE(text.size(), kMaxPayloadBytes);
        EXPECT_TRUE(std::holds_alternative<Message>(Parse(text)));
    }
}

struct BadCase {
    const char* name;
    std::string payload;
    ParseError::Kind kind;
};

TEST(Protocol, RefusesEveryMalformedOversizeOrForeignPayload) {
    // 64 lower-case hex digits, the written form of a 32-byte hash, so it passes as a link, digest
    // or state wherever the fault lies elsewhere.
    const std::string hash(64, 'a');
    // Every throw here carries its link, so that each case spoils one thing only.
    const std::string link = " link='" + hash + "'";
    // Payloads are written out in full where Wrap would mend the fault, as with a missing
    // namespace or closing tag. Version 01 is Malformed, being no proper number, while 1 is well
    // formed and only another Version. The control character is written as a reference, since a
    // raw tab would become a space. The payload one byte over the limit is cut off inside its
    // padding and is no longer well-formed XML, yet Oversize is expected: the length has to be
    // checked before the XML is parsed.
    const std::vector<BadCase> cases = {
        {"empty", "", ParseError::Kind::Malformed},
        {"not XML", "hello there", ParseError::Kind::Malformed},
        {"unclosed", "<table xmlns='urn:x-velkaro:table' v='3'><throw seat='1'" + link + "/>",
         ParseError::Kind::Malformed},
        {"wrong namespace", "<table xmlns='urn:other' v='3'><throw seat='1'" + link + "/></table>",
         ParseError::Kind::Malformed},
        {"no namespace", "<table v='3'><throw seat='1'" + link + "/></table>", ParseError::Kind::Malformed},
        {"no version", "<table xmlns='urn:x-velkaro:table'><throw seat='1'" + link + "/></table>",
         ParseError::Kind::Malformed},
        {"version with leading zero", Wrap("<throw seat='1'" + link + "/>", "01"), ParseError::Kind::Malformed},
        {"other version", Wrap("<throw seat='1'" + link + "/>", "1"), ParseError::Kind::Version},
        {"two messages", Wrap("<throw seat='1'" + link + "/><throw seat='1'" + link + "/>"),
         ParseError::Kind::Malformed},
        {"no message", Wrap(""), ParseError::Kind::Malformed},
        {"unknown message", Wrap("<shuffle/>"), ParseError::Kind::Malformed},
        {"unknown attribute", Wrap("<throw seat='1'" + link + " faces='66666'/>"), ParseError::Kind::Malformed},
        {"throw without its link", Wrap("<throw seat='1'/>"), ParseError::Kind::Malformed},
        {"throw with a short link", Wrap("<throw seat='1' link='abc'/>"), ParseError::Kind::Malformed},
        {"seat 0", Wrap("<throw seat='0'" + link + "/>"), ParseError::Kind::Malformed},
        {"seat 7", Wrap("<throw seat='7'" + link + "/>"), ParseError::Kind::Malformed},
        {"negative seat", Wrap("<throw seat='-1'" + link + "/>"), ParseError::Kind::Malformed},
        {"seat with space", Wrap("<throw seat='1 '" + link + "/>"), ParseError::Kind::Malformed},
        {"huge number", Wrap("<reveal n='99999999999999999999' link='" + hash + "'/>"), ParseError::Kind::Malformed},
        {"missing attribute", Wrap("<hold seat='1'/>"), ParseError::Kind::Malformed},
        {"die 7", Wrap("<hold seat='1' die='7'/>"), ParseError::Kind::Malformed},
        {"short hash", Wrap("<reveal n='1' link='abc'/>"), ParseError::Kind::Malformed},
        {"upper-case hash", Wrap("<reveal n='1' link='" + std::string(64, 'A') + "'/>"), ParseError::Kind::Malformed},
        {"unknown category", Wrap("<book seat='1' category='Sevens' column='1' digest='" + hash + "'/>"),
         ParseError::Kind::Malformed},
        {"column 4", Wrap("<book seat='1' category='Chance' column='4' digest='" + hash + "'/>"),
         ParseError::Kind::Malformed},
        {"booking without its digest", Wrap("<book seat='1' category='Chance' column='1'/>"),
         ParseError::Kind::Malformed},
        {"undo without its digest", Wrap("<undo seat='1'/>"), ParseError::Kind::Malformed},
        {"children in a move", Wrap("<throw seat='1'" + link + "><throw seat='1'" + link + "/></throw>"),
         ParseError::Kind::Malformed},
        {"nested too deep", Wrap("<hello><seat kind='easy' name=''><seat/></seat></hello>"),
         ParseError::Kind::Malformed},
        {"seven seats",
         Wrap("<hello>" +
              [] {
                  std::string s;
                  for (int i = 0; i < 7; ++i) s += "<seat kind='easy' name=''/>";
                  return s;
              }() +
              "</hello>"),
         ParseError::Kind::Malformed},
        {"too many elements",
         Wrap("<hello>" +
              [] {
                  std::string s;
                  for (int i = 0; i < 20; ++i) s += "<seat kind='easy' name=''/>";
                  return s;
              }() +
              "</hello>"),
         ParseError::Kind::Malformed},
        {"no seats", Wrap("<hello/>"), ParseError::Kind::Malformed},
        {"bad kind", Wrap("<hello><seat kind='god' name=''/></hello>"), ParseError::Kind::Malformed},
        {"name too long", Wrap("<hello><seat kind='person' name='" + std::string(36, 'x') + "'/></hello>"),
         ParseError::Kind::Malformed},
        {"control character in a name", Wrap("<hello><seat kind='person' name='a&#9;b'/></hello>"),
         ParseError::Kind::Malformed},
        {"attribute too long", Wrap("<refuse who='" + std::string(300, 'x') + "' reason='full'/>"),
         ParseError::Kind::Malformed},
        {"setup without owner", Wrap("<setup rules='american'><seat kind='easy' name=''/></setup>"),
         ParseError::Kind::Malformed},
        {"lobby seat without owner", Wrap("<lobby rules='swedish'><seat kind='easy' name=''/></lobby>"),
         ParseError::Kind::Malformed},
        {"lobby without rules", Wrap("<lobby/>"), ParseError::Kind::Malformed},
        {"lobby of seven seats",
         Wrap("<lobby rules='swedish'>" +
              [] {
                  // A lobby seat needs an owner, so each has one here; without it the case would
                  // repeat the one for the missing owner and leave the count untested.
                  std::string seats;
                  for (int i = 0; i < 7; ++i) seats += "<seat owner='a' kind='easy' name=''/>";
                  return seats;
              }() +
              "</lobby>"),
         ParseError::Kind::Malformed},
        {"bad rules", Wrap("<setup rules='poker'><seat owner='a' kind='easy' name=''/></setup>"),
         ParseError::Kind::Malformed},
        {"text in a message", Wrap("<throw seat='1'" + link + ">six</throw>"), ParseError::Kind::Malformed},
        {"comment", Wrap("<!-- hi --><throw seat='1'" + link + "/>"), ParseError::Kind::Malformed},
        {"processing instruction", Wrap("<?x y?><throw seat='1'" + link + "/>"), ParseError::Kind::Malformed},
        {"CDATA", Wrap("<throw seat='1'" + link + "><![CDATA[x]]></throw>"), ParseError::Kind::Malformed},
        {"entity expansion",
         "<!DOCTYPE t [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>]>" +
             Wrap("<hello><seat kind='person' name='&b;'/></hello>"),
         ParseError::Kind::Malformed},
        {"external entity",
         "<!DOCTYPE t [<!ENTITY x SYSTEM 'file:///etc/passwd'>]>" +
             Wrap("<hello><seat kind='person' name='&x;'/></hello>"),
         ParseError::Kind::Malformed},
        {"1 MB", Wrap("<throw seat='1'" + link + "/>" + std::string(1 << 20, ' ')), ParseError::Kind::Oversize},
        {"one byte over the limit",
         Wrap("<throw seat='1'" + link + "/>" + std::string(kMaxPayloadBytes, ' ')).substr(0, kMaxPayloadBytes + 1),
         ParseError::Kind::Oversize},
        {"not UTF-8", Wrap("<hello><seat kind='person' name='\xff\xfe'/></hello>"), ParseError::Kind::Malformed},
        {"rejoin without its anchor", Wrap("<rejoin length='4096'/>"), ParseError::Kind::Malformed},
        {"log part over its size",
         Wrap("<log to='b@x' part='1' parts='2'>" +
              QByteArray(static_cast<qsizetype>(kMaxLogPartBytes + 1), 'x').toBase64().toStdString() + "</log>"),
         ParseError::Kind::Malformed},
        {"log part not base64", Wrap("<log to='b@x' part='1' parts='2'>*not*</log>"), ParseError::Kind::Malformed},
        {"log part in CDATA", Wrap("<log to='b@x' part='1' parts='2'><![CDATA[eA==]]></log>"),
         ParseError::Kind::Malformed},
        {"last log part without its state", Wrap("<log to='b@x' part='2' parts='2' entries='3'>eA==</log>"),
         ParseError::Kind::Malformed},
        {"log entries before the last part",
         Wrap("<log to='b@x' part='1' parts='2' entries='3' state='" + hash + "'>eA==</log>"),
         ParseError::Kind::Malformed},
        {"log part beyond its parts", Wrap("<log to='b@x' part='3' parts='2'>eA==</log>"), ParseError::Kind::Malformed},
        {"too many log parts", Wrap("<log to='b@x' part='1' parts='1001'>eA==</log>"), ParseError::Kind::Malformed},
        {"log part without its addressee", Wrap("<log part='1' parts='2'>eA==</log>"), ParseError::Kind::Malformed},
        {"content after the message", Wrap("<throw seat='1'" + link + "/>") + "<table/>", ParseError::Kind::Malformed},
    };
    for (const BadCase& c : cases) {
        const ParseResult result = Parse(c.payload);
        // A payload accepted by mistake ends the test, since there is no error to read from it; a
        // wrong kind only fails its own case and the loop goes on.
        ASSERT_TRUE(std::holds_alternative<ParseError>(result)) << c.name << " was accepted";
        EXPECT_EQ(std::get<ParseError>(result).kind, c.kind) << c.name << ": " << std::get<ParseError>(result).detail;
    }
}

TEST(Protocol, AnotherVersionIsNamedWithBothVersions) {
    const ParseResult result = Parse(Wrap("<hello><seat kind='easy' name=''/></hello>", "2"));
    ASSERT_TRUE(std::holds_alternative<ParseError>(result));
    const ParseError& e = std::get<ParseError>(result);
    EXPECT_EQ(e.kind, ParseError::Kind::Version);
    EXPECT_EQ(e.version, 2);
    EXPECT_EQ(e.element, "hello");
    // The 3 is written out here and in some payloads above, so it has to be changed by hand when
    // kProtocolVersion changes.
    EXPECT_EQ(e.detail, "protocol version 2, this table speaks 3");
}

TEST(Dice, EachRevealHashesToTheLinkBeforeItAndNoOtherLinkDoes) {
    // The chain is spent backwards: RevealFor(1) hashes once to the anchor, RevealFor(2) once to
    // RevealFor(1), and so on to the 50th. A receiver who knows the last link can therefore check
    // the next one but cannot work it out in advance.
    const HashChain chain(Filled(7), 50);
    EXPECT_EQ(chain.Length(), 50);
    Hash previous = chain.Anchor();
    for (int n = 1; n <= 50; ++n) {
        // StepsToLink returns how many hashings lead from the new link to the known one, or 0 when
        // the given limit is reached first. With a limit of 1, only the direct successor passes.
        EXPECT_EQ(StepsToLink(chain.RevealFor(n), previous, 1), 1) << n;
        previous = chain.RevealFor(n);
    }
    // A machine back after throws 3..5 skips their links: three steps.
    EXPECT_EQ(StepsToLink(chain.RevealFor(5), chain.RevealFor(2), 3), 3);
    // The distance is 3 as before, but with a limit of 2 the search stops short and gives 0; the
    // limit is what keeps a machine from skipping more links than it missed.
    EXPECT_EQ(StepsToLink(chain.RevealFor(5), chain.RevealFor(2), 2), 0) << "a reveal must reach back exactly";
    const HashChain other(Filled(8), 50);
    EXPECT_EQ(StepsToLink(other.RevealFor(1), chain.Anchor(), 50), 0) << "another chain's link does not verify";
    EXPECT_NE(HashChain::Generate(4).Anchor(), HashChain::Generate(4).Anchor());
}

TEST(Dice, FacesDependOnEveryRevealAndOnTheThrow) {
    const std::array<Hash, 2> reveals{Filled(1), Filled(2)};
    const auto faces = FacesFrom(1, reveals, 6);
    ASSERT_EQ(faces.size(), 6u);
    for (int f : faces) EXPECT_TRUE(f >= 1 && f <= 6);
    // A throw carries no faces, and a faces attribute is refused above; each machine works them
    // out from the reveals, so the same input must give the same dice.
    EXPECT_EQ(FacesFrom(1, reveals, 6), faces) << "every machine derives the same faces";
    const std::array<Hash, 2> changed{Filled(1), Filled(3)};
    int differ = 0;
    // Counts the throws out of 20 whose five dice change with the last reveal. Two unrelated
    // throws agree by chance once in 6^5 = 7,776, so 18 leaves ample room, and since the input is
    // fixed the count is the same on every run.
    for (int n = 1; n <= 20; ++n) differ += FacesFrom(n, reveals, 5) != FacesFrom(n, changed, 5) ? 1 : 0;
    EXPECT_GE(differ, 18) << "the last reveal changes the faces";
    EXPECT_NE(FacesFrom(2, reveals, 30), FacesFrom(1, reveals, 30));
}

TEST(Dice, FacesAreEvenlySpread) {
    // 600,000 faces from distinct seeds: each face within 1% of 100,000 (about 3.5 standard
    // deviations). A byte taken modulo 6 would give faces 1..4 about 100,800 and 5, 6 about 98,400.
    std::map<int, int> count;
    for (int n = 1; n <= 100'000; ++n) {
        // Only 251 different reveals occur, but the throw number goes into the derivation too:
        // throws 1 and 252 share a reveal and still have different seeds. The remainder stays
        // below 256 and so fits the byte.
        const std::array<Hash, 1> reveal{Filled(static_cast<std::uint8_t>(n % 251))};
        for (int f : FacesFrom(n, reveal, 6)) ++count[f];
    }
    for (int face = 1; face <= 6; ++face) {
        // The lower bound is the one that finds a modulo bias: 98,400 is below 99,000, whereas
        // 100,800 would still pass under 101,000.
        EXPECT_GT(count[face], 99'000) << face;
        EXPECT_LT(count[face], 101'000) << face;
    }
}

}  // namespace
}  // namespace velkaro::online
