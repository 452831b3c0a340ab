// MergeHighScores: a table in memory merged with the table another game left in the file.

#include "scores/high_scores.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/fakes.h"

namespace velkaro {
namespace {

constexpr RuleSet kRules = RuleSet::Swedish;

// A table from "name:points" texts, ranks 1 to 10; the date is "d" for all.
GameState WithTable(const std::vector<std::string>& entries) {
    GameState s = testing::FreshState();
    for (int rank = 1; rank <= kHighScoreRanks; ++rank) {
        const std::string& text = entries[static_cast<std::size_t>(rank - 1)];
        const std::size_t colon = text.find(':');
        s.HighScoreName[rank][kRules] = text.substr(0, colon);
        s.HighScorePoints[rank][kRules] = std::stoi(text.substr(colon + 1));
        s.HighScoreDate[rank][kRules] = "d";
    }
    return s;
}

std::vector<HighScoreEntry> Entries(const std::vector<std::string>& entries) {
    std::vector<HighScoreEntry> list;
    for (const std::string& text : entries) {
        const std::size_t colon = text.find(':');
        list.push_back({text.substr(0, colon), std::stoi(text.substr(colon + 1)), "d"});
    }
    return list;
}

std::vector<std::string> TableOf(const GameState& s) {
    std::vector<std::string> table;
    for (int rank = 1; rank <= kHighScoreRanks; ++rank) {
        table.push_back(s.HighScoreName[rank][kRules] + ":" + std::to_string(s.HighScorePoints[rank][kRules]));
    }
    return table;
}

const std::vector<std::string> kOld = {"a:190", "b:180", "c:170", "d:160", "e:150",
                                       "f:140", "g:130", "h:120", "i:110", "j:100"};

TEST(MergeHighScores, CasesOfTwoGamesAndOneFile) {
    const struct {
        const char* what;
        std::vector<std::string> memory;
        std::vector<std::string> file;
        bool changed;
        std::vector<std::string> merged;
    } cases[] = {
        {"the file as this game left it", kOld, kOld, false, kOld},
        {"a file with fewer ranks, all held", kOld, {"a:190", "b:180"}, false, kOld},
        {"no file table", kOld, {}, false, kOld},
        // This game entered X; the other entered Y and saved first.
        {"both entered one",
         {"a:190", "b:180", "X:175", "c:170", "d:160", "e:150", "f:140", "g:130", "h:120", "i:110"},
         {"a:190", "Y:185", "b:180", "c:170", "d:160", "e:150", "f:140", "g:130", "h:120", "i:110"},
         true,
         {"a:190", "Y:185", "b:180", "X:175", "c:170", "d:160", "e:150", "f:140", "g:130", "h:120"}},
        // Equal points: this game's new entry first (as InsertHighScore puts a new entry above an
        // equal one), then the file's entries in the file's order.
        {"the two new entries equal each other and an old one",
         {"a:190", "b:180", "X:170", "c:170", "d:160", "e:150", "f:140", "g:130", "h:120", "i:110"},
         {"a:190", "b:180", "Y:170", "c:170", "d:160", "e:150", "f:140", "g:130", "h:120", "i:110"},
         true,
         {"a:190", "b:180", "X:170", "Y:170", "c:170", "d:160", "e:150", "f:140", "g:130", "h:120"}},
        // The entry this game pushed off rank 10 is in the file still; it stays off.
        {"the dropped rank 10 and a tie at the cut",
         {"X:300", "a:190", "b:180", "c:170", "d:160", "e:150", "f:140", "g:130", "h:120", "i:120"},
         {"a:190", "b:180", "c:170", "d:160", "e:150", "f:140", "g:130", "h:120", "i:120", "j:120"},
         true,
         {"X:300", "a:190", "b:180", "c:170", "d:160", "e:150", "f:140", "g:130", "h:120", "i:120"}},
        // The same entry twice in the file, once in memory: it counts twice.
        {"an entry both hold, and its twin",
         {"a:190", "b:180", "c:170", "d:160", "e:150", "f:140", "g:130", "h:120", "i:110", "j:100"},
         {"a:190", "a:190", "b:180", "c:170", "d:160", "e:150", "f:140", "g:130", "h:120", "i:110"},
         true,
         {"a:190", "a:190", "b:180", "c:170", "d:160", "e:150", "f:140", "g:130", "h:120", "i:110"}},
        // A table kept as stored when nothing is to be merged, even unsorted.
        {"a hand-edited unsorted table, nothing new",
         {"j:100", "a:190", "b:180", "c:170", "d:160", "e:150", "f:140", "g:130", "h:120", "i:110"},
         {"a:190", "b:180", "c:170", "d:160", "e:150", "f:140", "g:130", "h:120", "i:110", "j:100"},
         false,
         {"j:100", "a:190", "b:180", "c:170", "d:160", "e:150", "f:140", "g:130", "h:120", "i:110"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameState s = WithTable(c.memory);
        const GameState before = s;
        EXPECT_EQ(MergeHighScores(s, kRules, Entries(c.file)), c.changed);
        EXPECT_EQ(TableOf(s), c.merged);
        EXPECT_EQ(s.HighScoreName[1][RuleSet::American], before.HighScoreName[1][RuleSet::American]);
    }
}

TEST(MergeHighScores, AnEntryIsNameDateAndPoints) {
    GameState s = WithTable(kOld);
    std::vector<HighScoreEntry> file = Entries(kOld);
    file[2].date = "other day";  // c:170 of another day is another entry
    EXPECT_TRUE(MergeHighScores(s, kRules, file));
    EXPECT_EQ(s.HighScoreName[3][kRules], "c");
    EXPECT_EQ(s.HighScoreDate[3][kRules], "d");
    EXPECT_EQ(s.HighScoreName[4][kRules], "c");
    EXPECT_EQ(s.HighScoreDate[4][kRules], "other day");
    EXPECT_EQ(s.HighScoreName[10][kRules], "i") << "j:100 fell off";
}

}  // namespace
}  // namespace velkaro
