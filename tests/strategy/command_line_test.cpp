// velkaro-strategy: bad arguments give one line naming what is wrong and status 2; a good
// question gets its answer in the documented format.

#include "strategy/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "strategy_fixtures.h"

namespace velkaro::strategy {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

struct Bad {
    const char* args;
    const char* says;
};

const std::string kAdvise = "advise american --booked - --upper 0 --throws-left 2 --dice 12345";

const Bad kBad[] = {
    {"", "usage"},
    {"solve american", "unknown command 'solve'"},
    {"start", "one rule set"},
    {"start yatzy", "unknown rule set 'yatzy'"},
    {"start american extra", "one rule set"},
    {"advise", "needs a rule set"},
    {"advise yatzy --booked - --upper 0 --throws-left 2 --dice 12345", "unknown rule set 'yatzy'"},
    {"advise american --upper 0 --throws-left 2 --dice 12345", "missing --booked"},
    {"advise american --booked - --throws-left 2 --dice 12345", "missing --upper"},
    {"advise american --booked - --upper 0 --dice 12345", "missing --throws-left"},
    {"advise american --booked - --upper 0 --throws-left 2", "missing --dice"},
    {"advise american --booked - --upper 0 --throws-left 2 --dice", "--dice needs a value"},
    {"advise american --booked - --booked - --upper 0 --throws-left 2 --dice 12345", "--booked given twice"},
    {"advise american --booked - --upper 0 --throws-left 2 --dice 12345 --colour red", "unknown option '--colour'"},
    {"advise american --booked Kniffel --upper 0 --throws-left 2 --dice 12345", "unknown category 'Kniffel'"},
    {"advise american --booked fullhouse --upper 0 --throws-left 2 --dice 12345", "unknown category 'fullhouse'"},
    {"advise american --booked Flush --upper 0 --throws-left 2 --dice 12345", "Flush is not on the american card"},
    {"advise american --booked OnePair --upper 0 --throws-left 2 --dice 12345", "OnePair is not on the american card"},
    {"advise maxi --booked TwoPairColor --upper 0 --throws-left 2 --dice 123456", "TwoPairColor is not on the maxi"},
    {"advise triple --booked ThreePairs@1 --upper 0,0,0 --throws-left 2 --dice 12345", "not on the triple card"},
    {"advise triple --booked FullHouse --upper 0,0,0 --throws-left 2 --dice 12345", "needs a column 1..3"},
    {"advise triple --booked FullHouse@4 --upper 0,0,0 --throws-left 2 --dice 12345", "needs a column 1..3"},
    {"advise american --booked FullHouse@1 --upper 0 --throws-left 2 --dice 12345", "only under triple"},
    {"advise american --booked Chance,Chance --upper 0 --throws-left 2 --dice 12345", "booked twice"},
    {"advise american --booked - --upper 5 --throws-left 2 --dice 12345", "upper sum 5 cannot be made"},
    {"advise american --booked Ones --upper 6 --throws-left 2 --dice 12345", "upper sum 6 cannot be made"},
    {"advise american --booked - --upper -1 --throws-left 2 --dice 12345", "upper sum '-1'"},
    {"advise american --booked Sixes --upper 999999999 --throws-left 2 --dice 12345", "upper sum 999999999"},
    {"advise american --booked - --upper x --throws-left 2 --dice 12345", "upper sum 'x'"},
    {"advise american --booked - --upper 0,0,0 --throws-left 2 --dice 12345", "one sum"},
    {"advise triple --booked - --upper 0 --throws-left 2 --dice 12345", "three sums"},
    {"advise triple --booked Twos@2 --upper 0,2,0 --throws-left 2 --dice 12345", "column 2"},
    {"advise american --booked - --upper 0 --throws-left 3 --dice 12345", "throws left '3' outside 0..2"},
    {"advise american --booked - --upper 0 --throws-left -1 --dice 12345", "throws left '-1'"},
    {"advise american --booked - --upper 0 --throws-left two --dice 12345", "throws left 'two'"},
    {"advise american --booked - --upper 0 --throws-left 2 --dice 1234", "american has 5 dice"},
    {"advise maxi --booked - --upper 0 --throws-left 2 --dice 12345", "maxi has 6 dice"},
    {"advise american --booked - --upper 0 --throws-left 2 --dice 12347", "a face outside 1..6"},
    {"advise american --booked - --upper 0 --throws-left 2 --dice 1234a", "a face outside 1..6"},
    {"advise american --booked - --upper 0 --throws-left 2 --dice 12345 --points -3", "points '-3'"},
    {"advise american --booked - --upper 0 --throws-left 2 --dice 12345 --points 99999999999", "points '99999999999'"},
    {"advise american --booked - --upper 0 --throws-left 2 --dice 12345 --points 2147483647",
     "points '2147483647' is not a number 0..999999999"},
    {"advise american --booked Ones,Twos,Threes,Fours,Fives,Sixes,ThreeOfAKind,FourOfAKind,FullHouse,SmallStraight,"
     "LargeStraight,Chance,Yahtzee --upper 0 --throws-left 0 --dice 12345",
     "no free cell"},
};

TEST(CommandLine, BadArgumentsSayWhatIsWrongAndExitWithTwo) {
    for (const Bad& b : kBad) {
        SCOPED_TRACE(b.args);
        std::ostringstream out, err;
        EXPECT_EQ(RunCommandLine(Words(b.args), {}, out, err), 2);
        EXPECT_EQ(out.str(), "");
        const std::string message = err.str();
        EXPECT_NE(message.find(b.says), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line";
    }
}

TEST(CommandLine, ParsesAGoodPosition) {
    const Command command = ParseCommand(Words(
        "advise triple --booked FullHouse@2,Sixes@3,Ones@1 --upper 3,0,18 --throws-left 1 --dice 66341 --points 70"));
    const auto* advise = std::get_if<AdviseCommand>(&command);
    ASSERT_NE(advise, nullptr);
    const Position& p = advise->position;
    EXPECT_EQ(p.rules, RuleSet::Triple);
    EXPECT_FALSE(p.free[1][static_cast<int>(Category::FullHouse)]);
    EXPECT_TRUE(p.free[0][static_cast<int>(Category::FullHouse)]);
    EXPECT_FALSE(p.free[2][static_cast<int>(Category::Sixes)]);
    EXPECT_FALSE(p.free[0][static_cast<int>(Category::ThreePairs)]);
    EXPECT_EQ(p.upperSum, (std::array<int, 3>{3, 0, 18}));
    EXPECT_EQ(p.throwsLeft, 1);
    EXPECT_EQ(p.dice, testing::Dice("13466"));
    EXPECT_EQ(p.pointsBooked, 70);
}

TEST(CommandLine, ChoiceLines) {
    Choice keep;
    keep.keep = testing::Dice("335");
    keep.value = 12.3456789;
    EXPECT_EQ(ChoiceLine(RuleSet::American, keep), "12.345679 keep 3 3 5");
    keep.keep = {};
    EXPECT_EQ(ChoiceLine(RuleSet::American, keep), "12.345679 keep");
    Choice book;
    book.kind = Choice::Kind::Book;
    book.cell = {Category::FullHouse, 2};
    book.value = 250;
    EXPECT_EQ(ChoiceLine(RuleSet::Triple, book), "250.000000 book FullHouse@2");
    book.cell.column = 1;
    EXPECT_EQ(ChoiceLine(RuleSet::American, book), "250.000000 book FullHouse");
}

TEST(CommandLine, AnswersAdviseAndStart) {
    const fs::path folder = fs::temp_directory_path() / ("velkaro-command-line-test-" + std::to_string(getpid()));
    fs::remove_all(folder);
    std::ostringstream out, err;
    // Only Chance is free, no throw left: one line, the points booked plus the dice sum.
    const std::string args =
        "advise american --booked Ones,Twos,Threes,Fours,Fives,Sixes,ThreeOfAKind,FourOfAKind,FullHouse,"
        "SmallStraight,LargeStraight,Yahtzee --upper 63 --throws-left 0 --dice 12345 --points 100";
    EXPECT_EQ(RunCommandLine(Words(args), folder, out, err), 0);
    EXPECT_EQ(out.str(), "115.000000 book Chance\n");
    EXPECT_NE(err.str().find("computing the american table"), std::string::npos) << "progress while computing";

    std::ostringstream start, quiet;
    EXPECT_EQ(RunCommandLine({"start", "american"}, folder, start, quiet), 0);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.6f\n", testing::AmericanEngine().StartValue(RuleSet::American));
    EXPECT_EQ(start.str(), expected);
    EXPECT_EQ(quiet.str(), "") << "loaded from the cache: no progress";
    fs::remove_all(folder);
}

// The installed program itself: the status and the one line on stderr.
TEST(CommandLine, TheProgramExitsWithTwoOnBadArguments) {
    const fs::path err = fs::temp_directory_path() / ("velkaro-strategy-test-stderr-" + std::to_string(getpid()));
    const std::string command = std::string("'") + VELKARO_STRATEGY_PROGRAM +
                                "' advise american --booked - --upper 0 --throws-left 9 --dice 12345 2>'" +
                                err.string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(err);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "velkaro-strategy: throws left '9' outside 0..2");
    fs::remove(err);
}

}  // namespace
}  // namespace velkaro::strategy
