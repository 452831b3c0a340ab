/*
 * Checks Configuration against real files in a temporary directory: what a load takes from given
 * bytes, and which exact bytes a write leaves behind. The usual path is to put a file in place,
 * load it over a state with stale values and compare the result. Writes are mostly compared byte
 * for byte, since a player's own lines must survive them. The on/off switches that Configuration
 * tells itself are asked after a load, and SaveHighScores merges with the file unless a table was
 * first reported as cleared.
 */
#include "config/configuration.h"

#include <gtest/gtest.h>

#include <QDir>
#include <chrono>
#include <functional>
#include <iostream>
#include <random>
#include <string>

#include "scores/high_scores.h"
#include "tests/config/ini_lines.h"
#include "tests/config/temp_file.h"

namespace velkaro {
namespace {

// A clock with a fixed date, so that default dates can be compared. It counts how often the date
// is asked for.
class FixedClock final : public Clock {
public:
    std::int32_t MillisecondOfDayUtc() override { return 0; }
    std::string DateStamp() override {
        ++calls;
        return "01-Aug-97";
    }
    int calls = 0;
};

// What a load fills, the game's settings and the window's, read here as one.
struct Settings : GameState, WindowSettings {};

// The position of each rule set is the number stored for it, from 0 for Swedish to 4 for Triple,
// and kSectionNames follows the same order; SaveHighScoresWritesAll150KeysInOrder uses one index
// for both.
constexpr RuleSet kAllRules[] = {RuleSet::Swedish, RuleSet::American, RuleSet::Kismet, RuleSet::Maxi, RuleSet::Triple};
constexpr const char* kSectionNames[] = {"Score-Swedish", "Score-American", "Score-Kismet", "Score-Maxi",
                                         "Score-Triple"};

class ConfigurationTest : public TempFileTest {
protected:
    // A state whose settings all differ from the defaults, so that a load must set each of them.
    static Settings StaleState() {
        Settings state;
        // An input to the load, not a setting it fills: the default sound paths are built by
        // putting file names after it, hence the slash at the end.
        state.ProgramDir = "/opt/velkaro/";
        state.SoundOn = false;
        state.HintsOn = false;
        state.ActiveRules = RuleSet::Triple;
        state.Zoom = 150;
        state.SoundFile.Fill("stale");
        for (int rank = 1; rank <= kHighScoreRanks; ++rank) {
            state.HighScoreName[rank].Fill("stale");
            state.HighScorePoints[rank].Fill(-1);
            state.HighScoreDate[rank].Fill("stale");
        }
        return state;
    }

    Settings Loaded() {
        Settings state = StaleState();
        // The one object serves as both arguments, once as the game's settings and once as the
        // window's. A new Configuration each time makes sure that values come from the disk and
        // not from an object that wrote them.
        Configuration(path_).LoadConfiguration(state, state, clock_);
        return state;
    }

    FixedClock clock_;
};

TEST_F(ConfigurationTest, NoFileGivesEveryDefault) {
    const Settings state = Loaded();
    EXPECT_TRUE(state.SoundOn);
    EXPECT_TRUE(state.HintsOn);
    EXPECT_FALSE(state.CoachOn);
    EXPECT_FALSE(state.ScoreSheetOn);
    EXPECT_EQ(state.Zoom, 100);
    EXPECT_EQ(state.Speed, ComputerSpeed::Normal);
    EXPECT_EQ(state.ActiveRules, RuleSet::American);
    EXPECT_EQ(state.SoundFile[1], "/opt/velkaro/rolldice.wav");
    EXPECT_EQ(state.SoundFile[2], "/opt/velkaro/select.wav");
    EXPECT_EQ(state.SoundFile[3], "/opt/velkaro/unselect.wav");
    EXPECT_EQ(state.SoundFile[4], "/opt/velkaro/highscore.wav");
    EXPECT_EQ(state.SoundFile[5], "/opt/velkaro/yahtzee.wav");
    for (int rank = 1; rank <= kHighScoreRanks; ++rank) {
        for (RuleSet rules : kAllRules) {
            SCOPED_TRACE(testing::Message() << "rank " << rank << " rules " << static_cast<int>(rules));
            EXPECT_EQ(state.HighScoreName[rank][rules], "Morvane Software");
            EXPECT_EQ(state.HighScorePoints[rank][rules], 0);
            EXPECT_EQ(state.HighScoreDate[rank][rules], "01-Aug-97");
        }
    }
    // One date for all 50 entries: the clock is asked once per load, so a load across midnight
    // cannot give two dates.
    EXPECT_EQ(clock_.calls, 1);
    EXPECT_FALSE(Exists());
}

// Each key stands on its own: what is stored is taken, in any letter case of key and section, and
// what is missing or no number gets its default. Switches are on for any number but 0, so Hints=7
// is on.
TEST_F(ConfigurationTest, StoredValuesAreTaken) {
    Put("[Settings]\n"
        "Sound=0\n"
        "Hints=7\n"
        "Rules=3\n"
        "coach=2\n"
        "scoresheet=3\n"
        "[Sounds]\n"
        "Sound1=\n"
        "sound2=/home/eva/click.wav\n"
        "[Score-Swedish]\n"
        "Namn2=Anna\n"
        "Score2=250\n"
        "Date2=02-Jan-99\n"
        "Score3=0x1F\n"
        "Score4=abc\n"
        "Score5=$1F\n"
        "[score-american]\n"
        "SCORE1=5\n"
        "Score2=400\n");
    const std::string before = Bytes();
    const Settings state = Loaded();
    EXPECT_FALSE(state.SoundOn);
    EXPECT_TRUE(state.HintsOn);
    EXPECT_TRUE(state.CoachOn);
    EXPECT_TRUE(state.ScoreSheetOn);
    EXPECT_EQ(state.ActiveRules, RuleSet::Maxi);
    // A key that is there but empty gives an empty path; a missing one, such as Sound3, gives the
    // default.
    EXPECT_EQ(state.SoundFile[1], "");
    EXPECT_EQ(state.SoundFile[2], "/home/eva/click.wav");
    EXPECT_EQ(state.SoundFile[3], "/opt/velkaro/unselect.wav");
    EXPECT_EQ(state.HighScoreName[2][RuleSet::Swedish], "Anna");
    EXPECT_EQ(state.HighScorePoints[2][RuleSet::Swedish], 250);
    EXPECT_EQ(state.HighScoreDate[2][RuleSet::Swedish], "02-Jan-99");
    // Both 0x1F and $1F are read as hexadecimal: 1 * 16 + 15 = 31. Score4=abc is no number and
    // gives 0.
    EXPECT_EQ(state.HighScorePoints[3][RuleSet::Swedish], 31);
    EXPECT_EQ(state.HighScorePoints[4][RuleSet::Swedish], 0);
    EXPECT_EQ(state.HighScorePoints[5][RuleSet::Swedish], 31);
    // Taken as stored, not sorted.
    EXPECT_EQ(state.HighScorePoints[1][RuleSet::American], 5);
    EXPECT_EQ(state.HighScorePoints[2][RuleSet::American], 400);
    EXPECT_EQ(state.HighScoreName[1][RuleSet::American], "Morvane Software");
    EXPECT_EQ(state.HighScorePoints[2][RuleSet::Kismet], 0);
    EXPECT_EQ(Bytes(), before);
}

// A speed outside 0 to 3 is not moved to the nearest end: 4 gives Normal and not Instant, -1 gives
// Normal and not Slow.
TEST_F(ConfigurationTest, AComputerSpeedOutsideTheFourIsNormal) {
    const struct {
        const char* stored;
        ComputerSpeed expected;
    } cases[] = {
        {"0", ComputerSpeed::Slow},    {"1", ComputerSpeed::Normal},    {"2", ComputerSpeed::Fast},
        {"3", ComputerSpeed::Instant}, {"0x3", ComputerSpeed::Instant}, {"4", ComputerSpeed::Normal},
        {"-1", ComputerSpeed::Normal}, {"", ComputerSpeed::Normal},     {"fast", ComputerSpeed::Normal},
    };
    for (const auto& c : cases) {
        Put(std::string("[Settings]\ncomputerspeed=") + c.stored + "\n");
        EXPECT_EQ(Loaded().Speed, c.expected) << "ComputerSpeed=" << c.stored;
    }
}

// 5 is the first number past the rule sets and 2147483647 the largest 32-bit one. Either taken
// unchecked would be no RuleSet and, used as an index, could point outside the score tables.
TEST_F(ConfigurationTest, RulesOutsideTheRuleSetsFallBackToAmerican) {
    const struct {
        const char* stored;
        RuleSet expected;
    } cases[] = {
        {"0", RuleSet::Swedish},   {"1", RuleSet::American},
        {"2", RuleSet::Kismet},    {"3", RuleSet::Maxi},
        {"4", RuleSet::Triple},    {"0x2", RuleSet::Kismet},
        {"5", RuleSet::American},  {"9", RuleSet::American},
        {"-1", RuleSet::American}, {"2147483647", RuleSet::American},
        {"x", RuleSet::American},
    };
    for (const auto& c : cases) {
        Put(std::string("[Settings]\nRules=") + c.stored + "\n");
        EXPECT_EQ(Loaded().ActiveRules, c.expected) << "Rules=" << c.stored;
    }
}

// A zoom reads as the nearest of its steps, and anything outside 100..200 as 100.
TEST_F(ConfigurationTest, ZoomReadsAsTheNearestStep) {
    // The steps are 100, 125, 150 and 200. 112 is 12 from 100 and 13 from 125, so it gives 100;
    // 113 is the other way round. 175 is 25 from both neighbours and gives the smaller, 150. 0x96
    // is 9 * 16 + 6 = 150.
    const struct {
        const char* stored;
        int expected;
    } cases[] = {
        {"100", 100},
        {"125", 125},
        {"150", 150},
        {"200", 200},
        // Between two steps: the nearer, and the smaller of two equally near.
        {"101", 100},
        {"112", 100},
        {"113", 125},
        {"137", 125},
        {"138", 150},
        {"175", 150},
        {"176", 200},
        // Outside the range, or no number.
        {"99", 100},
        {"0", 100},
        {"-150", 100},
        {"201", 100},
        {"400", 100},
        {"2147483647", 100},
        {"x", 100},
        {"", 100},
        {"0x96", 150},
    };
    for (const auto& c : cases) {
        Put(std::string("[Settings]\nZoom=") + c.stored + "\n");
        EXPECT_EQ(Loaded().Zoom, c.expected) << "Zoom=" << c.stored;
    }
}

// The first write adds the key as the last line of [Settings], ahead of [Sounds]; the second finds
// it and changes it in place. Storing 100 keeps the line although 100 is also the default.
TEST_F(ConfigurationTest, StoringTheZoomAddsItsKeyAndTouchesNoOtherLine) {
    const std::string before =
        "; kept as the player wrote it\n[Settings]\nSound=0\nCoach=1\n[Sounds]\nSound1=/s/1.wav\n";
    Put(before);
    Configuration configuration(path_);
    configuration.StoreZoom(150);
    EXPECT_EQ(Bytes(),
              "; kept as the player wrote it\n[Settings]\nSound=0\nCoach=1\nZoom=150\n[Sounds]\n"
              "Sound1=/s/1.wav\n");
    configuration.StoreZoom(100);
    EXPECT_EQ(Bytes(),
              "; kept as the player wrote it\n[Settings]\nSound=0\nCoach=1\nZoom=100\n[Sounds]\n"
              "Sound1=/s/1.wav\n");
    EXPECT_EQ(Loaded().Zoom, 100);
}

TEST_F(ConfigurationTest, TheOnlineSectionIsAddedWithoutTouchingAnyOtherLine) {
    const std::string before =
        "; kept as the player wrote it\n[Settings]\nSound=0\nZoom=125\n[Sounds]\nSound1=/s/1.wav\n";
    Put(before);
    Configuration configuration(path_);
    EXPECT_EQ(configuration.LoadOnlineSettings().address, "");
    // The values are in the order address, conference service, server, trusted server, trusted
    // fingerprint.
    configuration.StoreOnlineSettings({"anna@example.org", "tables.example.org", "", "", ""});
    // No trust keys for a player who never trusted a certificate.
    EXPECT_EQ(Bytes(), before + "[Online]\nAddress=anna@example.org\nConferenceService=tables.example.org\nServer=\n");

    // The trust keys are written now because they have values. Once they are in the file they stay
    // and are emptied by the third write, so they are left out only while they are both empty and
    // absent.
    configuration.StoreOnlineSettings({"anna@example.org", "", "127.0.0.1:5222", "example.org", "AB:CD"});
    const std::string trusted = before +
                                "[Online]\nAddress=anna@example.org\nConferenceService=\nServer=127.0.0.1:5222\n"
                                "TrustedServer=example.org\nTrustedFingerprint=AB:CD\n";
    EXPECT_EQ(Bytes(), trusted);
    const OnlineSettings loaded = configuration.LoadOnlineSettings();
    EXPECT_EQ(loaded.address, "anna@example.org");
    EXPECT_EQ(loaded.conferenceService, "");
    EXPECT_EQ(loaded.server, "127.0.0.1:5222");
    EXPECT_EQ(loaded.trustedServer, "example.org");
    EXPECT_EQ(loaded.trustedFingerprint, "AB:CD");

    // A trust withdrawn is emptied in place, not left behind.
    configuration.StoreOnlineSettings({"bo@example.net", "", "", "", ""});
    EXPECT_EQ(Bytes(), before +
                           "[Online]\nAddress=bo@example.net\nConferenceService=\nServer=\n"
                           "TrustedServer=\nTrustedFingerprint=\n");
    EXPECT_EQ(configuration.LoadOnlineSettings().trustedFingerprint, "");
}

// The chance-to-win switch is read with the other settings: on unless stored as 0, and what a
// write stores is what the configuration tells afterwards.
TEST_F(ConfigurationTest, TheChanceToWinSwitchIsReadWithTheSettingsAndFollowsItsWrite) {
    // The three cases are an empty file, a stored 0, and a stored 1 under lower-case names. The
    // switch is asked from the same object that did the load.
    for (const auto& [ini, on] : {std::pair{"", true}, std::pair{"[Settings]\nChanceToWin=0\n", false},
                                  std::pair{"[settings]\nchancetowin=1\n", true}}) {
        Put(ini);
        Configuration configuration(path_);
        Settings state = StaleState();
        configuration.LoadConfiguration(state, state, clock_);
        EXPECT_EQ(configuration.ChanceToWin(), on) << ini;
    }
    Put("[Settings]\nSound=0\n");
    Configuration configuration(path_);
    Settings state = StaleState();
    configuration.LoadConfiguration(state, state, clock_);
    configuration.StoreChanceToWin(false);
    // No load lies between the write and this question, so the store has to change the value in
    // memory as well as in the file.
    EXPECT_FALSE(configuration.ChanceToWin());
    EXPECT_EQ(Bytes(), "[Settings]\nSound=0\nChanceToWin=0\n");
}

// The whole-table and turn-sound switches: off unless stored as not 0, and added without
// touching other lines.
TEST_F(ConfigurationTest, TheWholeTableSwitchIsOffByDefaultAndAddedWithoutTouchingOtherLines) {
    const struct {
        std::string key;
        bool (Configuration::*read)() const;
        void (Configuration::*store)(bool);
    } switches[] = {{"WholeTable", &Configuration::WholeTable, &Configuration::StoreWholeTable},
                    {"TurnSound", &Configuration::TurnSound, &Configuration::StoreTurnSound}};
    for (const auto& s : switches) {
        std::string lower = s.key;
        // The cast is needed because std::tolower has no defined result for a negative char.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const auto& [ini, on] :
             {std::pair{std::string(), false}, std::pair{"[Settings]\n" + s.key + "=0\n", false},
              std::pair{"[settings]\n" + lower + "=1\n", true}}) {
            Put(ini);
            Configuration configuration(path_);
            Settings state = StaleState();
            configuration.LoadConfiguration(state, state, clock_);
            EXPECT_EQ((configuration.*s.read)(), on) << ini;
        }
        Put("; kept\n[Settings]\nSound=0\n");
        Configuration configuration(path_);
        Settings state = StaleState();
        configuration.LoadConfiguration(state, state, clock_);
        (configuration.*s.store)(true);
        EXPECT_TRUE((configuration.*s.read)()) << s.key;
        EXPECT_EQ(Bytes(), "; kept\n[Settings]\nSound=0\n" + s.key + "=1\n");
    }
}

TEST_F(ConfigurationTest, TheLastTableIsAddedWithoutTouchingAnyOtherLineAndReadBack) {
    const std::string before = "; kept as the player wrote it\n[Settings]\nSound=0\n";
    Put(before);
    Configuration configuration(path_);
    EXPECT_FALSE(configuration.LoadLastTable()) << "no table before one is stored";
    LastTable table;
    // Three players, but all six places are filled: the places past the count are stored and read
    // back too, with name and kind. An empty name, as in place 2, is kept as it is.
    table.count = 3;
    table.names = {"Anna", "", "Bo", "Cid", "", ""};
    table.seats = {SeatKind::Person, SeatKind::Expert, SeatKind::Person,
                   SeatKind::Easy,   SeatKind::Person, SeatKind::Good};
    configuration.StoreLastTable(table);
    EXPECT_EQ(Bytes(), before +
                           "[LastTable]\nPlayers=3\nName1=Anna\nSeat1=person\nName2=\nSeat2=expert\nName3=Bo\n"
                           "Seat3=person\nName4=Cid\nSeat4=easy\nName5=\nSeat5=person\nName6=\nSeat6=good\n");
    const std::optional<LastTable> loaded = configuration.LoadLastTable();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->count, 3);
    EXPECT_EQ(loaded->names, table.names);
    EXPECT_EQ(loaded->seats, table.seats);
}

// A count of 1 or 7 is outside the range, and a missing count is refused as well. One unknown kind
// drops the whole table; it is not replaced by a default, as a missing kind is below.
TEST_F(ConfigurationTest, ALastTableThatIsNotWholeIsNotOffered) {
    const struct {
        const char* what;
        const char* ini;
    } cases[] = {
        {"one player", "[LastTable]\nPlayers=1\nName1=Anna\n"},
        {"seven players", "[LastTable]\nPlayers=7\n"},
        {"no count", "[LastTable]\nName1=Anna\nSeat1=good\n"},
        {"a kind this program does not know", "[LastTable]\nPlayers=2\nSeat2=grandmaster\n"},
    };
    for (const auto& c : cases) {
        Put(c.ini);
        EXPECT_FALSE(Configuration(path_).LoadLastTable()) << c.what;
    }
    Put("[lasttable]\nplayers=2\nname2=Bo\nseat2=Expert\n");
    const std::optional<LastTable> loaded = Configuration(path_).LoadLastTable();
    ASSERT_TRUE(loaded) << "names and kinds match in any letter case; missing seats are persons";
    EXPECT_EQ(loaded->names[1], "Bo");
    EXPECT_EQ(loaded->seats[1], SeatKind::Expert);
    EXPECT_EQ(loaded->seats[0], SeatKind::Person);
}

TEST_F(ConfigurationTest, TheOnlineSectionIsReadInAnyLetterCaseAndMissingKeysAreEmpty) {
    Put("[online]\naddress=anna@example.org\ntrustedfingerprint=01:02\n[Settings]\nSound=1\n");
    const OnlineSettings loaded = Configuration(path_).LoadOnlineSettings();
    EXPECT_EQ(loaded.address, "anna@example.org");
    EXPECT_EQ(loaded.trustedFingerprint, "01:02");
    EXPECT_EQ(loaded.conferenceService, "");
    EXPECT_EQ(loaded.server, "");
    EXPECT_EQ(loaded.trustedServer, "");
}

// Every entry distinct, with the texts a player can type.
Settings FilledTables() {
    Settings state;
    for (int rank = 1; rank <= kHighScoreRanks; ++rank) {
        for (RuleSet rules : kAllRules) {
            const std::string tag = std::to_string(rank) + "/" + std::to_string(static_cast<int>(rules));
            // Rank 1 gets the characters that can mean something in such a file: quotes, the
            // equals sign, the semicolon and the hash, besides a letter of two bytes in UTF-8.
            // They have to come back unchanged.
            state.HighScoreName[rank][rules] = rank == 1 ? "\xC3\x85sa \"the\" = best; #1 " + tag : "Player " + tag;
            // Points fall with the rank, as in a real table: 3010 for rank 1 of Maxi, which is
            // rule set 3, down to 3002 for rank 9. Rank 10 gets -10, so a negative number is
            // stored and read too.
            state.HighScorePoints[rank][rules] = rank == 10 ? -rank : 1000 * static_cast<int>(rules) + 11 - rank;
            state.HighScoreDate[rank][rules] =
                std::to_string(rank) + "-Maj-0" + std::to_string(static_cast<int>(rules));
        }
    }
    // An empty name has to come back empty and not as the default name.
    state.HighScoreName[3][RuleSet::Maxi] = "";
    return state;
}

// 5 rule sets times 10 ranks times 3 keys make the 150. The expected text is put together table
// after table, and within a rank in the order name, score, date.
TEST_F(ConfigurationTest, SaveHighScoresWritesAll150KeysInOrder) {
    Settings saved = FilledTables();
    Configuration(path_).SaveHighScores(saved);

    std::string expected;
    for (int r = 0; r < kRuleSetCount; ++r) {
        expected += std::string("[") + kSectionNames[r] + "]\n";
        for (int rank = 1; rank <= kHighScoreRanks; ++rank) {
            const RuleSet rules = kAllRules[r];
            const std::string name = saved.HighScoreName[rank][rules];
            const std::string n = std::to_string(rank);
            expected += "Namn" + n + "=" + (name.ends_with(' ') ? '"' + name + '"' : name) + "\n";
            expected += "Score" + n + "=" + std::to_string(saved.HighScorePoints[rank][rules]) + "\n";
            expected += "Date" + n + "=" + saved.HighScoreDate[rank][rules] + "\n";
        }
    }
    EXPECT_EQ(Visible(Bytes()), Visible(expected));

    Settings loaded = StaleState();
    Configuration(path_).LoadConfiguration(loaded, loaded, clock_);
    EXPECT_EQ(loaded.HighScoreName, saved.HighScoreName);
    EXPECT_EQ(loaded.HighScorePoints, saved.HighScorePoints);
    EXPECT_EQ(loaded.HighScoreDate, saved.HighScoreDate);
}

TEST_F(ConfigurationTest, ANameWithLineBreaksAddsNoKey) {
    Settings saved = FilledTables();
    // Written as it stands, this name would bring lines of its own for Rules, Sound and Score1
    // into the file.
    saved.HighScoreName[1][RuleSet::Swedish] = "Eve\n[Settings]\nRules=4\r\nSound=0\r[Score-Swedish]\nScore1=999";
    Configuration(path_).SaveHighScores(saved);
    const Settings loaded = Loaded();
    EXPECT_EQ(loaded.ActiveRules, RuleSet::American);
    EXPECT_TRUE(loaded.SoundOn);
    // Each line break character becomes one space, so the CR LF after Rules=4 leaves two.
    EXPECT_EQ(loaded.HighScoreName[1][RuleSet::Swedish], "Eve [Settings] Rules=4  Sound=0 [Score-Swedish] Score1=999");
    // Puts the changed name into the expected tables, so that whole tables can be compared and any
    // other difference is an error.
    saved.HighScoreName[1][RuleSet::Swedish] = loaded.HighScoreName[1][RuleSet::Swedish];
    EXPECT_EQ(loaded.HighScoreName, saved.HighScoreName);
    EXPECT_EQ(loaded.HighScorePoints, saved.HighScorePoints);
    EXPECT_EQ(loaded.HighScoreDate, saved.HighScoreDate);
}

TEST_F(ConfigurationTest, SettingsWritesTouchOnlyTheirKeys) {
    Configuration configuration(path_);
    // There is no file yet; the first write makes it. Keys then follow in the order of the calls,
    // each at the end of its own section.
    configuration.StoreSound(false);
    configuration.StoreRules(RuleSet::Kismet);
    Settings state;
    for (int i = 1; i <= 5; ++i) state.SoundFile[i] = "/s/" + std::to_string(i) + ".wav";
    state.HintsOn = false;
    configuration.StoreSoundSettings(state, state.HintsOn);
    configuration.StoreCoach(true);
    configuration.StoreScoreSheet(true);
    EXPECT_EQ(Bytes(),
              "[Settings]\nSound=0\nRules=2\nHints=0\nCoach=1\nScoreSheet=1\n"
              "[Sounds]\nSound1=/s/1.wav\nSound2=/s/2.wav\nSound3=/s/3.wav\nSound4=/s/4.wav\nSound5=/s/5.wav\n");
    configuration.StoreComputerSpeed(ComputerSpeed::Instant);
    EXPECT_EQ(Bytes(),
              "[Settings]\nSound=0\nRules=2\nHints=0\nCoach=1\nScoreSheet=1\nComputerSpeed=3\n"
              "[Sounds]\nSound1=/s/1.wav\nSound2=/s/2.wav\nSound3=/s/3.wav\nSound4=/s/4.wav\nSound5=/s/5.wav\n");

    // The second round stores other values in another order. The keys keep their places, which
    // shows that a write changes an existing line and does not add a second one.
    configuration.StoreCoach(false);
    configuration.StoreScoreSheet(false);
    configuration.StoreSound(true);
    configuration.StoreRules(RuleSet::Swedish);
    state.HintsOn = true;
    state.SoundFile[3] = "";
    configuration.StoreSoundSettings(state, state.HintsOn);
    configuration.StoreComputerSpeed(ComputerSpeed::Slow);
    EXPECT_EQ(Bytes(),
              "[Settings]\nSound=1\nRules=0\nHints=1\nCoach=0\nScoreSheet=0\nComputerSpeed=0\n"
              "[Sounds]\nSound1=/s/1.wav\nSound2=/s/2.wav\nSound3=\nSound4=/s/4.wav\nSound5=/s/5.wav\n");
    const Settings loaded = Loaded();
    EXPECT_EQ(loaded.ActiveRules, RuleSet::Swedish);
    EXPECT_FALSE(loaded.CoachOn);
    EXPECT_FALSE(loaded.ScoreSheetOn);
    EXPECT_EQ(loaded.Speed, ComputerSpeed::Slow);
    EXPECT_EQ(loaded.SoundFile, state.SoundFile);
}

TEST_F(ConfigurationTest, EveryWriteReportsAFailure) {
    // A plain file stands where the path needs a directory, so nothing can be created below it.
    // Unlike missing write permission, this also stops root.
    const QString blocker = PathOf("blocker");
    Put(blocker, "x");
    const QString path = blocker + "/Velkaro.ini";
    Settings state = FilledTables();
    const struct {
        const char* name;
        std::function<void(Configuration&)> write;
    } cases[] = {
        {"SaveHighScores", [&](Configuration& c) { c.SaveHighScores(state); }},
        {"StoreSound", [](Configuration& c) { c.StoreSound(false); }},
        {"StoreRules", [](Configuration& c) { c.StoreRules(RuleSet::Maxi); }},
        {"StoreCoach", [](Configuration& c) { c.StoreCoach(true); }},
        {"StoreScoreSheet", [](Configuration& c) { c.StoreScoreSheet(true); }},
        {"StoreZoom", [](Configuration& c) { c.StoreZoom(125); }},
        {"StoreComputerSpeed", [](Configuration& c) { c.StoreComputerSpeed(ComputerSpeed::Fast); }},
        {"StoreSoundSettings", [&](Configuration& c) { c.StoreSoundSettings(state, state.HintsOn); }},
    };
    for (const auto& c : cases) {
        Configuration configuration(path);
        try {
            c.write(configuration);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ConfigWriteError& error) {
            EXPECT_TRUE(std::string(error.what()).starts_with("Unable to write to " + path.toStdString()))
                << c.name << ": " << error.what();
        }
    }
    EXPECT_EQ(Bytes(blocker), "x");
}

TEST_F(ConfigurationTest, HostileFilesLoadAndStayUntouched) {
    std::mt19937 random(20240601);
    std::string noise(10 * 1024 * 1024, '\0');
    for (char& c : noise) c = static_cast<char>(random());

    std::string manySections;
    // The one key that is checked stands behind 100,000 other sections, so the reader has to get
    // to the end of the file.
    for (int i = 0; i < 100000; ++i)
        manySections += "[Section" + std::to_string(i) + "]\nKey=" + std::to_string(i) + "\n";
    manySections += "[Score-Triple]\nScore10=77\n";

    // The value is cut to its first 1023 bytes when it is loaded as a sound path, as the check
    // below expects; the line in the file keeps its full length.
    std::string longLine = "[Sounds]\nSound1=" + std::string(10 * 1024 * 1024, 'a');

    // All of these have to stay within kConfigurationFileLimit even after the Rules write below; a
    // file past it reads as empty and refuses writes, and the checks would fail. Cases without a
    // check just have to load, stay unchanged and then take the write.
    const struct {
        const char* name;
        std::string bytes;
        std::function<void(const Settings&)> check;
    } cases[] = {
        {"10 MB of random bytes", noise, nullptr},
        {"10 MB of NUL", std::string(10 * 1024 * 1024, '\0'), nullptr},
        {"100,000 sections", manySections,
         [](const Settings& s) { EXPECT_EQ(s.HighScorePoints[10][RuleSet::Triple], 77); }},
        {"a 10 MB line", longLine, [](const Settings& s) { EXPECT_EQ(s.SoundFile[1], std::string(1023, 'a')); }},
        {"mixed line ends", "[Settings]\r\nSound=0\rHints=0\n\r\nRules=3\n\r[Sounds]\r\r\nSound1=x\r\n\n\r\rSound2=y",
         [](const Settings& s) {
             // CR, LF and CR LF each end a line, so Sound=0 and Hints=0 are two keys though only a
             // CR stands between them.
             EXPECT_FALSE(s.SoundOn);
             EXPECT_FALSE(s.HintsOn);
             EXPECT_EQ(s.ActiveRules, RuleSet::Maxi);
             EXPECT_EQ(s.SoundFile[1], "x");
             EXPECT_EQ(s.SoundFile[2], "y");
         }},
        {"invalid UTF-8",
         "[Score-Swedish]\nNamn1=\xC3\x28\xFF\xFE\x80\xED\xA0\x80\n[\xFF\xFE]\nScore1=5\n[Settings\xC0]\nSound=0\n",
         [](const Settings& s) {
             EXPECT_EQ(s.HighScoreName[1][RuleSet::Swedish], "\xC3\x28\xFF\xFE\x80\xED\xA0\x80");
             // Score1=5 stands under a section with another name, so it must not count for
             // Swedish. For the same reason a Settings section with a stray byte in its name is
             // not Settings, and the sound stays on.
             EXPECT_EQ(s.HighScorePoints[1][RuleSet::Swedish], 0);
             EXPECT_TRUE(s.SoundOn);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Put(c.bytes);
        const auto start = std::chrono::steady_clock::now();
        const Settings state = Loaded();
        std::cout << c.name << ": loaded in "
                  << std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count()
                  << " ms" << std::endl;
        if (c.check) c.check(state);
        // Compared as a truth value, since a failed EXPECT_EQ would print megabytes.
        EXPECT_TRUE(Bytes() == c.bytes) << "the file changed";

        // Even in such a file a write may change just its own line, so OtherLinesChanged has to
        // find nothing, and the next load has to see the new rules.
        Configuration(path_).StoreRules(RuleSet::Kismet);
        EXPECT_EQ(OtherLinesChanged(c.bytes, Bytes(), "Settings", "Rules"), "");
        EXPECT_EQ(Loaded().ActiveRules, RuleSet::Kismet);
    }
}

TEST(ConfigurationFilePath, IsInTheUsersConfigDirectory) {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // qgetenv gives an empty value for an unset variable as well, so whether it was set has to be
    // asked separately to restore it rightly.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    EXPECT_EQ(ConfigurationFilePath(), dir.path() + "/Velkaro.ini");
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(ConfigurationFilePath(), QDir::homePath() + "/.config/Velkaro.ini");
    // Neither set: the root's .config, named without a doubled slash.
    const QByteArray home = qgetenv("HOME");
    const bool homeSet = qEnvironmentVariableIsSet("HOME");
    qunsetenv("HOME");
    EXPECT_EQ(ConfigurationFilePath(), "/.config/Velkaro.ini");
    // The environment belongs to the whole process, so it is put back for the tests that follow. A
    // variable that was not set before needs nothing, as it is unset by now.
    if (homeSet) qputenv("HOME", home);
    if (wasSet) qputenv("XDG_CONFIG_HOME", saved);
}

// Two games over one file: the second to save keeps what the first saved since both started, and
// its own table becomes the merged one; a cleared table replaces the file's without a merge.
TEST_F(ConfigurationTest, SaveHighScoresMergesWhatAnotherGameSavedAndAClearReplaces) {
    Configuration(path_).StoreSound(true);
    Settings first = Loaded();
    Settings second = Loaded();
    Configuration firstFile(path_);
    Configuration secondFile(path_);
    // Both load before either saves; neither state knows of the other's entry until the merge.
    firstFile.LoadConfiguration(first, first, clock_);
    secondFile.LoadConfiguration(second, second, clock_);

    InsertHighScore(first, RuleSet::Maxi, 250, "First", "01-Dec-26");
    firstFile.SaveHighScores(first);
    InsertHighScore(second, RuleSet::Maxi, 300, "Second", "02-Dec-26");
    InsertHighScore(second, RuleSet::Kismet, 10, "Kim", "02-Dec-26");
    // The second state has no "First" in it, so that entry can come only from the file, which the
    // save has to read before it writes.
    secondFile.SaveHighScores(second);

    const Settings stored = Loaded();
    EXPECT_EQ(stored.HighScoreName[1][RuleSet::Maxi], "Second");
    EXPECT_EQ(stored.HighScoreName[2][RuleSet::Maxi], "First");
    EXPECT_EQ(stored.HighScoreDate[2][RuleSet::Maxi], "01-Dec-26");
    EXPECT_EQ(stored.HighScorePoints[2][RuleSet::Maxi], 250);
    EXPECT_EQ(stored.HighScoreName[1][RuleSet::Kismet], "Kim");
    EXPECT_EQ(second.HighScoreName, stored.HighScoreName) << "the second game shows the merged tables";
    EXPECT_EQ(second.HighScorePoints, stored.HighScorePoints);

    // The first game saves again: it takes Second and Kim in and loses nothing of its own.
    firstFile.SaveHighScores(first);
    EXPECT_EQ(first.HighScoreName, stored.HighScoreName);
    EXPECT_EQ(Loaded().HighScoreName, stored.HighScoreName);

    ClearHighScores(first, RuleSet::Maxi, "03-Dec-26");
    // Has to be called before the save. Without it the merge would take Second and First back out
    // of the file and undo the clearing.
    firstFile.TableCleared(RuleSet::Maxi);
    firstFile.SaveHighScores(first);
    const Settings cleared = Loaded();
    EXPECT_EQ(cleared.HighScoreName[1][RuleSet::Maxi], kClearedHighScoreName);
    EXPECT_EQ(cleared.HighScoreName[1][RuleSet::Kismet], "Kim") << "only the cleared table is replaced";
    // The next save merges again, and finds nothing to take back.
    firstFile.SaveHighScores(first);
    // A plain merge is enough now: the file holds the cleared table, so no old score can return
    // from it.
    EXPECT_EQ(Loaded().HighScoreName[1][RuleSet::Maxi], kClearedHighScoreName);
    EXPECT_EQ(first.HighScoreName[1][RuleSet::Maxi], kClearedHighScoreName);
}

}  // namespace
}  // namespace velkaro
