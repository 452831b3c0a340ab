/*
 * Checks the ini reader and writer on small files given as bytes: a case puts a file in place,
 * reads or edits it, and compares the text or the whole file with what is expected. Reading is
 * tolerant and falls back to the caller's default, while writing changes one line, keeps the
 * others and refuses names that reading could not find again. The last tests hold the edit of many
 * keys at once to the result of single edits made in turn.
 */
#include "config/ini_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "tests/config/temp_file.h"

namespace velkaro {
namespace {

using namespace std::string_view_literals;

using IniFileTest = TempFileTest;

// One read: the file, the names asked for and the text that must come back. The file is a
// string_view so that a literal with the sv suffix can carry a NUL byte, where a plain C string
// would end.
struct TextCase {
    const char* name;
    std::string_view file;
    std::string_view section;
    std::string_view key;
    std::string_view expected;
};

// Each read passes DEFAULT as its fallback. An empty expected text therefore means that the key
// was found and holds nothing, while DEFAULT means that it was not found.
TEST_F(IniFileTest, ReadsTextAsAPersonWouldExpect) {
    // Blanks around a value go first and a pair of quotes after them, so blanks inside the quotes
    // survive: the quoted text in K=" a " keeps a space on both sides. A single quote is no pair
    // and stays.
    const TextCase cases[] = {
        {"plain", "[Sounds]\nSound1=a.wav\n", "Sounds", "Sound1", "a.wav"},
        {"empty value is empty, not the default", "[Sounds]\nSound1=\n", "Sounds", "Sound1", ""},
        {"blank value is empty", "[Sounds]\nSound1=  \t\n", "Sounds", "Sound1", ""},
        {"missing key", "[Sounds]\nSound2=x\n", "Sounds", "Sound1", "DEFAULT"},
        {"missing section", "[Other]\nSound1=x\n", "Sounds", "Sound1", "DEFAULT"},
        {"empty file", "", "Sounds", "Sound1", "DEFAULT"},
        {"section in other case", "[sOUNDS]\nSound1=x\n", "Sounds", "Sound1", "x"},
        {"key in other case", "[Sounds]\nSOUND1=x\n", "sounds", "sound1", "x"},
        {"blanks around names and value", "  [ Sounds ]  \n\t Sound1 \t=\t a b \t\n", "Sounds", "Sound1", "a b"},
        {"quotes taken off", "[S]\nK=\" a \"\n", "S", "K", " a "},
        {"a lone quote stays", "[S]\nK=\"a\n", "S", "K", "\"a"},
        {"comment with ;", "[S]\n;K=x\nK=y\n", "S", "K", "y"},
        {"comment with #", "[S]\n  #K=x\n", "S", "K", "DEFAULT"},
        {"; and # inside a value", "[S]\nK=a;b # c\n", "S", "K", "a;b # c"},
        {"= inside a value", "[S]\nK=a=b\n", "S", "K", "a=b"},
        {"key before any section", "K=x\n[S]\n", "S", "K", "DEFAULT"},
        {"first key wins", "[S]\nK=1\nk=2\n", "S", "K", "1"},
        {"only the first of two equal sections", "[S]\nA=1\n[T]\n[s]\nK=2\n", "S", "K", "DEFAULT"},
        {"text after the bracket", "[S] ; note\nK=x\n", "S", "K", "x"},
        {"unclosed bracket is no section", "[T\nK=2\n", "T", "K", "DEFAULT"},
        {"line without = is skipped", "[S]\nnonsense\nK=x\n", "S", "K", "x"},
        {"CRLF", "[S]\r\nK=x\r\n", "S", "K", "x"},
        {"lone CR", "[S]\rK=x\r", "S", "K", "x"},
        {"mixed line ends", "[A]\r\nK=1\n[S]\rX=2\r\n\n\rK=x\r\n", "S", "K", "x"},
        {"no line end at the end", "[S]\nK=x", "S", "K", "x"},
        {"byte order mark", "\xEF\xBB\xBF[S]\nK=x\n", "S", "K", "x"},
        {"UTF-8 and invalid bytes", "[S]\nK=\xC3\xA5\xFF\xFE\x80\n", "S", "K", "\xC3\xA5\xFF\xFE\x80"},
        {"NUL in a value, read as a space as a write stores it", "[S]\nK=a\0b\n"sv, "S", "K", "a b"},
        {"a name with a line break finds nothing", "[S]\nK=x\n", "S\nK", "", "DEFAULT"},
    };
    for (const TextCase& c : cases) {
        Put(c.file);
        EXPECT_EQ(Visible(IniFile(path_).ReadText(c.section, c.key, "DEFAULT")), Visible(c.expected))
            << c.name << ": file " << Visible(c.file);
    }
}

// Nothing has been put at path_; both kinds of read must answer with the default and not throw.
TEST_F(IniFileTest, MissingFileGivesDefaults) {
    const IniFile ini(path_);
    EXPECT_EQ(ini.ReadText("Sounds", "Sound1", "x.wav"), "x.wav");
    EXPECT_EQ(ini.ReadInteger("Settings", "Rules", 1), 1);
}

// The whole value, without blanks and quotes around it, must be a number that fits a signed 32-bit
// integer, or the default comes back. Hexadecimal takes no sign and does not wrap: 0x80000000 is
// 2147483648, one above the largest value, so it gives 42 and not a negative number.
TEST_F(IniFileTest, ReadsIntegers) {
    // Leading zeros do not make a number octal or too long: 007 is 7, and 28 digits that end in 17
    // are 17. The smallest value is spelled -2147483647 - 1 because 2147483648 by itself does not
    // fit an int.
    const struct {
        std::string_view stored;
        std::int32_t expected;  // the default is 42
    } cases[] = {
        {"0x1F", 31},
        {"0X1f", 31},
        {"$1F", 31},
        {"abc", 42},
        {"123", 123},
        {"-5", -5},
        {"+5", 5},
        {"007", 7},
        {"  12  ", 12},
        {"\"12\"", 12},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 42},
        {"-2147483649", 42},
        {"99999999999999999999", 42},
        {"0x7FFFFFFF", 2147483647},
        {"0x80000000", 42},
        {"$FFFFFFFF", 42},
        {"0x", 42},
        {"$", 42},
        {"0x1G", 42},
        {"$-1", 42},
        {"-0x1", 42},
        {"12abc", 42},
        {"1 2", 42},
        {"", 42},
        {"-", 42},
        {"0000000000000000000000000017", 17},
    };
    for (const auto& c : cases) {
        Put("[Score-Swedish]\nScore3=" + std::string(c.stored) + "\n");
        EXPECT_EQ(IniFile(path_).ReadInteger("Score-Swedish", "Score3", 42), c.expected) << "stored " << c.stored;
    }
}

// The limit counts bytes, not characters. After 1022 letters the two-byte character would end at
// byte 1024, so it is dropped whole and 1022 bytes remain. After 1021 letters it ends exactly at
// 1023 and stays.
TEST_F(IniFileTest, TextIsCutAt1023BytesButNotInsideACharacter) {
    const std::string ring = "\xC3\xA5";  // a two-byte character
    // Continuation bytes without a lead byte form no character, so the cut does not step back for
    // them: 1020 letters and three of the stray bytes fill the 1023.
    const struct {
        const char* name;
        std::string stored;
        std::string expected;
    } cases[] = {
        {"exactly the limit", std::string(1023, 'a'), std::string(1023, 'a')},
        {"longer", std::string(5000, 'a'), std::string(1023, 'a')},
        {"character across the limit", std::string(1022, 'a') + ring + "b", std::string(1022, 'a')},
        {"character ending at the limit", std::string(1021, 'a') + ring + "b", std::string(1021, 'a') + ring},
        {"stray continuation bytes", std::string(1020, 'a') + std::string(10, '\x80'),
         std::string(1020, 'a') + std::string(3, '\x80')},
    };
    for (const auto& c : cases) {
        Put("[S]\nK=" + c.stored + "\n");
        const std::string read = IniFile(path_).ReadText("S", "K", "");
        // Sizes come first, so a wrong cut shows as two numbers ahead of two very long strings.
        EXPECT_EQ(read.size(), c.expected.size()) << c.name;
        EXPECT_EQ(read, c.expected) << c.name;
    }
    // The limit holds for the default too: 2000 bytes passed in come back as 1023.
    EXPECT_EQ(IniFile(path_).ReadText("S", "Missing", std::string(2000, 'd')), std::string(1023, 'd'));
}

// The directory sub does not exist either. Making the object, reading and taking a snapshot must
// leave it so; directories are created by a write.
TEST_F(IniFileTest, NeitherMakingNorReadingCreatesAFile) {
    const QString path = PathOf("sub/Velkaro.ini");
    const IniFile ini(path);
    (void)ini.ReadText("S", "K", "");
    (void)ini.ReadInteger("S", "K", 0);
    (void)ini.Snapshot();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(QFileInfo::exists(PathOf("sub")));
}

// One edit with the entire file before and after it, so a byte changed anywhere else fails the
// case too.
struct WriteCase {
    const char* name;
    std::string_view before;
    std::string_view section;
    std::string_view key;
    std::string_view value;
    std::string_view after;
};

TEST_F(IniFileTest, WritesOneLineAndKeepsEveryOtherByte) {
    // Uneven spacing, a line that is no key, an empty line and a comment: an edit elsewhere must
    // leave all of these as they are.
    constexpr std::string_view kHandWritten =
        "; Velkaro, edited by hand\n"
        "[Settings]\n"
        "  sound = 1   \n"
        "Hints=1\n"
        "a line without an equals sign\n"
        "\n"
        "# the sounds\n"
        "[Sounds]\n"
        "Sound1=x\n";
    // A new key goes behind the last key of its section, or behind the header when there is none,
    // which keeps comments before the next section in place. The line end follows the file with
    // one exception: a lone CR put before the LF of an empty line would read as a single CRLF and
    // the empty line would be gone, so B=2 gets a CRLF there.
    const WriteCase cases[] = {
        {"replaces a value, keeping the spelling and spacing before it", kHandWritten, "Settings", "Sound", "0",
         "; Velkaro, edited by hand\n[Settings]\n  sound = 0\nHints=1\na line without an equals sign\n\n"
         "# the sounds\n[Sounds]\nSound1=x\n"},
        {"adds a key after the last key of its section", kHandWritten, "Settings", "Rules", "3",
         "; Velkaro, edited by hand\n[Settings]\n  sound = 1   \nHints=1\nRules=3\na line without an equals sign\n\n"
         "# the sounds\n[Sounds]\nSound1=x\n"},
        {"adds a section at the end", kHandWritten, "Score-Maxi", "Namn1", "Eva",
         "; Velkaro, edited by hand\n[Settings]\n  sound = 1   \nHints=1\na line without an equals sign\n\n"
         "# the sounds\n[Sounds]\nSound1=x\n[Score-Maxi]\nNamn1=Eva\n"},
        {"new section after a last line without line end", "[Settings]\nSound=1", "Sounds", "Sound1", "a",
         "[Settings]\nSound=1\n[Sounds]\nSound1=a\n"},
        {"new key after a last line without line end", "[Settings]\nSound=1", "Settings", "Rules", "2",
         "[Settings]\nSound=1\nRules=2\n"},
        {"key under a bare header", "[Settings]", "Settings", "Sound", "0", "[Settings]\nSound=0\n"},
        {"CRLF stays CRLF", "[Settings]\r\nSound=1\r\n", "Settings", "Rules", "2",
         "[Settings]\r\nSound=1\r\nRules=2\r\n"},
        {"CRLF in a new section", "[Settings]\r\nSound=1\r\n", "Sounds", "Sound1", "a",
         "[Settings]\r\nSound=1\r\n[Sounds]\r\nSound1=a\r\n"},
        {"CRLF value replaced", "[Settings]\r\nSound=1\r\nHints=1\r\n", "Settings", "Sound", "0",
         "[Settings]\r\nSound=0\r\nHints=1\r\n"},
        {"lone CR stays lone CR", "[S]\rA=1\r", "S", "B", "2", "[S]\rA=1\rB=2\r"},
        {"a lone CR before an LF would swallow the empty line", "[S]\rA=1\n\n[T]\r", "S", "B", "2",
         "[S]\rA=1\nB=2\r\n\n[T]\r"},
        {"names matched in any case", "[SETTINGS]\nSOUND=1\n", "Settings", "Sound", "0", "[SETTINGS]\nSOUND=0\n"},
        {"byte order mark kept", "\xEF\xBB\xBF[Settings]\nSound=1\n", "Settings", "Sound", "0",
         "\xEF\xBB\xBF[Settings]\nSound=0\n"},
        {"first of two equal sections", "[S]\nA=1\n[T]\n[s]\nK=2\n", "S", "K", "9", "[S]\nA=1\nK=9\n[T]\n[s]\nK=2\n"},
        {"first of two equal keys", "[S]\nK=1\nk=2\n", "S", "K", "9", "[S]\nK=9\nk=2\n"},
        {"a comment before the next section stays with it", "[S]\nA=1\n\n; scores\n[T]\n", "S", "B", "2",
         "[S]\nA=1\nB=2\n\n; scores\n[T]\n"},
        {"a key before any section is not the key", "Sound=1\n[Settings]\n", "Settings", "Sound", "0",
         "Sound=1\n[Settings]\nSound=0\n"},
        {"commented key is not the key", "[S]\n;K=1\n", "S", "K", "2", "[S]\nK=2\n;K=1\n"},
        {"line breaks and NUL become spaces", "[S]\nK=1\n", "S", "K", "a\r\nb\0c\rd\ne"sv, "[S]\nK=a  b c d e\n"},
        {"blanks at the ends are quoted", "[S]\nK=1\n", "S", "K", " x\t", "[S]\nK=\" x\t\"\n"},
        {"a quoted value is quoted again", "[S]\nK=1\n", "S", "K", "\"x\"", "[S]\nK=\"\"x\"\"\n"},
        {"empty value", "[S]\nK=1\n", "S", "K", "", "[S]\nK=\n"},
        {"other bytes kept around the line", "\xFF\xFE\n[S]\nK=1\n\x80\x81", "S", "K", "2",
         "\xFF\xFE\n[S]\nK=2\n\x80\x81"},
    };
    for (const WriteCase& c : cases) {
        Put(c.before);
        // Quotes are added where reading would lose something. Blanks at the ends would be
        // stripped, and a pair of quotes already present would be taken off, so a quoted x is
        // stored with a second pair around it.
        IniFile(path_).WriteText(c.section, c.key, c.value);
        EXPECT_EQ(Visible(Bytes()), Visible(c.after)) << c.name;
    }
}

// Neither a nor b exists, so the first write has to make both. The later ones build on the file as
// it then stands: Rules joins the section already there, and [Sounds] is added at the end.
TEST_F(IniFileTest, WriteCreatesTheFileAndItsDirectory) {
    const QString path = PathOf("a/b/Velkaro.ini");
    IniFile ini(path);
    ini.WriteInteger("Settings", "Sound", 0);
    ini.WriteInteger("Settings", "Rules", -12);
    ini.WriteText("Sounds", "Sound1", "/x/a.wav");
    EXPECT_EQ(Bytes(path), "[Settings]\nSound=0\nRules=-12\n[Sounds]\nSound1=/x/a.wav\n");
}

// These are values that reading could change or misread if they were stored carelessly: blanks at
// the ends, whole and half pairs of quotes, and text that looks like a header or a comment.
TEST_F(IniFileTest, WhatIsWrittenReadsBackByteForByte) {
    const std::string_view values[] = {
        "",
        " leading",
        "trailing ",
        "\tboth\t",
        "\"quoted\"",
        "\"",
        "\"\"",
        "\"a",
        "a\"",
        "a=b;c#d",
        "[Settings]",
        "; not a comment",
        "\xC3\x85sa \xE6\x97\xA5\xE6\x9C\xAC",
        "\xFF\xFE\xC3 invalid",
        "\x01\x02\x7F",
    };
    IniFile ini(path_);
    // All values go into one file, as K0 to K14, before any is read back, so a value that spoiled
    // a neighbouring line would be noticed as well.
    for (std::size_t i = 0; i < std::size(values); ++i) {
        ini.WriteText("S", "K" + std::to_string(i), values[i]);
    }
    // One snapshot answers all the reads. The fallback <missing> tells a lost key from the empty
    // value stored as K0.
    const IniSnapshot snapshot = ini.Snapshot();
    for (std::size_t i = 0; i < std::size(values); ++i) {
        EXPECT_EQ(Visible(snapshot.ReadText("S", "K" + std::to_string(i), "<missing>")), Visible(values[i]))
            << "file " << Visible(Bytes());
    }
}

// The value brings a [Settings] header and keys of its own. With each CR and LF turned into a
// space it stays on one line, and the Sound=1 that was there before is still the one found.
TEST_F(IniFileTest, ALineBreakInAValueAddsNoKey) {
    Put("[Settings]\nSound=1\n");
    IniFile ini(path_);
    ini.WriteText("Score-Swedish", "Namn1", "Eve\n[Settings]\nSound=0\r\nRules=4\r[Score-Swedish]\nScore1=999");
    // The fallback -1 occurs nowhere in the file, so it shows that Rules and Score1 do not exist
    // as keys, whereas Sound must give its stored 1.
    EXPECT_EQ(ini.ReadInteger("Settings", "Sound", -1), 1);
    EXPECT_EQ(ini.ReadInteger("Settings", "Rules", -1), -1);
    EXPECT_EQ(ini.ReadInteger("Score-Swedish", "Score1", -1), -1);
    EXPECT_EQ(ini.ReadText("Score-Swedish", "Namn1", ""), "Eve [Settings] Sound=0  Rules=4 [Score-Swedish] Score1=999");
    EXPECT_EQ(Bytes(),
              "[Settings]\nSound=1\n[Score-Swedish]\nNamn1=Eve [Settings] Sound=0  Rules=4 [Score-Swedish] "
              "Score1=999\n");
}

// The error has to carry the path both in its message and in Path(), and the file that stands in
// the way must keep its bytes.
TEST_F(IniFileTest, WriteIntoAPathUnderARegularFileThrowsAndChangesNothing) {
    const QString blocker = PathOf("blocker");
    Put(blocker, "[Settings]\nSound=1\n");
    const QString path = blocker + "/Velkaro.ini";
    IniFile ini(path);
    try {
        ini.WriteInteger("Settings", "Sound", 0);
        FAIL() << "no error";
    } catch (const ConfigWriteError& error) {
        const std::string expected = "Unable to write to " + path.toStdString();
        const std::string message = error.what();
        EXPECT_EQ(message.substr(0, expected.size()), expected);
        // The message either ends with the path or goes on in a new line. The size is compared
        // first, so the index is used only when there is a character behind the path.
        EXPECT_TRUE(message.size() == expected.size() || message[expected.size()] == '\n') << message;
        EXPECT_EQ(error.Path(), path);
    }
    EXPECT_EQ(Bytes(blocker), "[Settings]\nSound=1\n");
}

// The target name is taken by a directory with a file in it. The listing includes hidden entries,
// so a temporary file left beside it by the failed write would be seen.
TEST_F(IniFileTest, WriteOverADirectoryThrowsAndLeavesNothingBehind) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir("Velkaro.ini"));
    Put(PathOf("Velkaro.ini/keep"), "k");
    EXPECT_THROW(IniFile(path_).WriteText("S", "K", "v"), ConfigWriteError);
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"Velkaro.ini"});
    EXPECT_EQ(Bytes(PathOf("Velkaro.ini/keep")), "k");
}

// Refused are names that reading would not find again. Blanks at the ends are stripped on reading,
// a key with an equals sign would be split there, and a line starting with a semicolon, a hash or
// a bracket is no key. The exception is std::invalid_argument, so a bad name can be told from a
// failed write.
TEST_F(IniFileTest, NamesThatCannotBeReadBackAreRefused) {
    const struct {
        std::string_view section;
        std::string_view key;
    } cases[] = {
        {"", "K"},      {"S", ""},   {"S]", "K"},  {"S", "K=1"}, {"S\n", "K"}, {"S", "K\rL"},
        {"S", "K\0"sv}, {" S", "K"}, {"S", "K\t"}, {"S", "[K"},  {"S", ";K"},  {"S", "#K"},
    };
    // Put once for all the cases, since each refused write has to leave the file as it was for the
    // next.
    Put("[S]\nK=1\n");
    for (const auto& c : cases) {
        EXPECT_THROW(IniFile(path_).WriteText(c.section, c.key, "2"), std::invalid_argument)
            << "section " << Visible(c.section) << " key " << Visible(c.key);
        EXPECT_EQ(Bytes(), "[S]\nK=1\n");
    }
}

// The one-pass edit of many keys gives the file that editing them one by one gives, whatever the
// file: random files of sections (some twice, in other letter cases), keys, comments, blank and
// broken lines, every kind of line end, a byte order mark, no line end at the end.
TEST(IniWithTexts, IsEachEditInTurn) {
    // The seed is fixed, so a failing round comes back on the next run. With another standard
    // library the rounds may differ, since the distribution's algorithm is left open by the
    // standard.
    std::mt19937 random(20261222);
    // Gives 0 to n - 1, which suits an index into n entries; n must be at least 1.
    const auto below = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // Several names differ in letter case only, such as A and a, so repeated sections and matches
    // across cases come up often.
    const std::string_view sections[] = {"A", "a", "Score-Maxi", "SCORE-MAXI", "B b", "Sounds"};
    const std::string_view keys[] = {"K", "k", "Namn1", "NAMN1", "Score10", "x y"};
    const std::string_view ends[] = {"\n", "\r\n", "\r", "\n\n", "\r\r\n"};
    const std::string_view others[] = {"; comment", "# comment", "", "  ", "[broken", "no equals", "=v", " [A] "};
    for (int round = 0; round < 2000; ++round) {
        std::string file = below(8) == 0 ? "\xEF\xBB\xBF" : "";
        // From 0 to 11 lines; with 0 the file is empty or holds just the byte order mark.
        const int lines = below(12);
        for (int i = 0; i < lines; ++i) {
            // On average one line in four is a header, two are keys and one is something else.
            switch (below(4)) {
                case 0:
                    file += "[" + std::string(sections[below(std::size(sections))]) + "]";
                    break;
                case 1:
                case 2:
                    file +=
                        std::string(keys[below(std::size(keys))]) + (below(2) ? "=" : " = ") + "v" + std::to_string(i);
                    break;
                default:
                    file += others[below(std::size(others))];
                    break;
            }
            // Lines in between always get a line end, and the last one goes without in about half
            // the files.
            if (i + 1 < lines || below(2) == 0) file += ends[below(std::size(ends))];
        }
        std::vector<IniEdit> edits;
        const int count = 1 + below(8);
        for (int i = 0; i < count; ++i) {
            // One list may name the same key more than once. The number in the text tells which
            // edit won, and the spaced text needs quotes when stored.
            edits.push_back({std::string(sections[below(std::size(sections))]),
                             std::string(keys[below(std::size(keys))]),
                             below(4) == 0 ? " spaced " : "e" + std::to_string(i)});
        }
        std::string expected = file;
        // Each single edit works on the result of the one before, so with two edits of one key the
        // later value stays.
        for (const IniEdit& edit : edits) expected = IniWithText(expected, edit.section, edit.key, edit.text);
        // Stops at the first round that differs, whose file is then printed.
        ASSERT_EQ(Visible(IniWithTexts(file, edits)), Visible(expected))
            << "round " << round << ", file " << Visible(file);
    }
}

TEST_F(IniFileTest, WriteTextsIsOneReplacementOfTheFile) {
    Put("[S]\nA=1\n");
    IniFile ini(path_);
    // By the time of the third edit the second has added [T] behind [S], yet C must still go under
    // A in [S].
    ini.WriteTexts({{"S", "A", "2"}, {"T", "B", "3"}, {"S", "C", "4"}});
    EXPECT_EQ(Bytes(), "[S]\nA=2\nC=4\n[T]\nB=3\n");
    // A name that cannot be stored refuses the whole write.
    EXPECT_THROW(ini.WriteTexts({{"S", "A", "5"}, {"S", "bad=key", "6"}}), std::invalid_argument);
    // A is still 2: the valid first edit was not stored either, so a write takes all of its edits
    // or none.
    EXPECT_EQ(Bytes(), "[S]\nA=2\nC=4\n[T]\nB=3\n");
}

}  // namespace
}  // namespace velkaro
