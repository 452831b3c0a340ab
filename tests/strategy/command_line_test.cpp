// velkaro-strategy: bad arguments give one line naming what is wrong and status 2; a good
// question gets its answer in the documented format.

#include "strategy/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "strategy_fixtures.h"

namespace velkaro::strategy {
namespace {

namespace fs = std::filesystem;

// Splits at whitespace as a shell would, but knows no quotes, so an argument with a space in it
// cannot be written this way. An empty string gives no words at all, which is how the first row of
// kBad runs the program without arguments.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// `args` is the whole command as one string, split by Words when the row is run. `says` is looked
// up as a part of the message, so the rest of the wording may change without touching the row. It
// must not be empty, since an empty text is found in any message.
struct Bad {
    const char* args;
    const char* says;
};

const std::string kAdvise = "advise american --booked - --upper 0 --throws-left 2 --dice 12345";

// Most rows are a good command with one thing broken, so the expected message can come from that
// one thing alone. Some sit on a limit: 2147483647 fits a 32-bit int but is above the 999999999
// allowed for points, and Ones cannot give an upper sum of 6 with five dice. `--upper -1` shows
// that a value may begin with a dash and is still read as the option's value. The limit of 6
// counts the asking player too: six --seat are one too many for advise --to-win, while chance is
// refused at seven.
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
    {"advise american --booked - --upper 0 --throws-left 2 --dice 12345 --to-win", "--to-win needs the other seats"},
    {"advise american --booked - --upper 0 --throws-left 2 --dice 12345 --seat -/0/0", "--seat is for --to-win"},
    {"advise american --booked - --upper 0 --throws-left 2 --dice 12345 --to-win --seat -/0",
     "needs BOOKED/UPPER/POINTS"},
    {"advise american --booked - --upper 0 --throws-left 2 --dice 12345 --to-win --to-win --seat -/0/0",
     "--to-win given twice"},
    {"advise american --booked - --upper 0 --throws-left 2 --dice 12345 --to-win --seat -/0/0 --seat -/0/0 --seat "
     "-/0/0 --seat -/0/0 --seat -/0/0 --seat -/0/0",
     "at most 6 seats"},
    {"chance", "chance needs a rule set"},
    {"chance yatzy --seat -/0/0 --on-turn 1", "unknown rule set 'yatzy'"},
    {"chance american --on-turn 1", "missing --seat"},
    {"chance american --seat -/0/0 --seat -/0/0", "missing --on-turn"},
    {"chance american --seat -/0/0 --seat -/0/0 --on-turn 3", "--on-turn '3' is not a seat 1..2"},
    {"chance american --seat -/0/0 --on-turn 0", "--on-turn '0' is not a seat 1..1"},
    {"chance american --seat -/0/0 --on-turn 1 --on-turn 1", "--on-turn given twice"},
    {"chance american --seat -/0/0 --on-turn 1 --dice 12345", "--throws-left and --dice go together"},
    {"chance american --seat -/0/0 --on-turn 1 --throws-left 2", "--throws-left and --dice go together"},
    {"chance american --seat -/0/0 --on-turn 1 --throws-left 3 --dice 12345", "throws left '3' outside 0..2"},
    {"chance american --seat -/0/0 --on-turn 1 --throws-left 2 --dice 1234", "american has 5 dice"},
    {"chance american --seat -/0/0/0 --on-turn 1", "--seat '-/0/0/0' needs BOOKED/UPPER/POINTS"},
    {"chance american --seat Kniffel/0/0 --on-turn 1", "unknown category 'Kniffel'"},
    {"chance american --seat -/5/0 --on-turn 1", "upper sum 5 cannot be made"},
    {"chance american --seat -/0/x --on-turn 1", "points 'x'"},
    {"chance triple --seat -/0/0 --on-turn 1", "three sums"},
    {"chance american --seat -/0/0 --seat -/0/0 --seat -/0/0 --seat -/0/0 --seat -/0/0 --seat -/0/0 --seat -/0/0 "
     "--on-turn 1",
     "at most 6 seats"},
    {"chance american --seat Ones,Twos,Threes,Fours,Fives,Sixes,ThreeOfAKind,FourOfAKind,FullHouse,SmallStraight,"
     "LargeStraight,Chance,Yahtzee/0/0 --on-turn 1 --throws-left 2 --dice 12345",
     "the seat on turn: the card has no free cell"},
};

TEST(CommandLine, BadArgumentsSayWhatIsWrongAndExitWithTwo) {
    for (const Bad& b : kBad) {
        SCOPED_TRACE(b.args);
        std::ostringstream out, err;
        // Nothing may reach the answer stream when a command is refused, so a caller that reads
        // only stdout never takes part of an answer for a whole one.
        EXPECT_EQ(RunCommandLine(Words(b.args), {}, out, err), 2);
        EXPECT_EQ(out.str(), "");
        const std::string message = err.str();
        EXPECT_NE(message.find(b.says), std::string::npos) << message;
        // The first newline must also be the last character, which proves both that there is one
        // line and that it is ended. The check above has to stay with this one: for an empty
        // message both sides here would be npos.
        EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line";
    }
}

// Goes through ParseCommand alone, so no table is needed. The position uses all three columns with
// a different cell and sum in each, so that a mixed-up column would show.
TEST(CommandLine, ParsesAGoodPosition) {
    const Command command = ParseCommand(Words(
        "advise triple --booked FullHouse@2,Sixes@3,Ones@1 --upper 3,0,18 --throws-left 1 --dice 66341 --points 70"));
    const auto* advise = std::get_if<AdviseCommand>(&command);
    // get_if gives null when the command was parsed as another kind, so the test has to stop here
    // before the position is read.
    ASSERT_NE(advise, nullptr);
    const Position& p = advise->position;
    EXPECT_EQ(p.rules, RuleSet::Triple);
    // Columns are counted from 1 in the arguments but from 0 in `free`: FullHouse@2 clears free[1]
    // and must leave the same cell in free[0] alone.
    EXPECT_FALSE(p.free[1][static_cast<int>(Category::FullHouse)]);
    EXPECT_TRUE(p.free[0][static_cast<int>(Category::FullHouse)]);
    EXPECT_FALSE(p.free[2][static_cast<int>(Category::Sixes)]);
    // ThreePairs was not booked; it is not on the triple card, and such a category must read as
    // not free or it could be offered as a choice.
    EXPECT_FALSE(p.free[0][static_cast<int>(Category::ThreePairs)]);
    // The sums stay in column order, including the 0 of column 2, whose only booked cell is
    // FullHouse and adds nothing to the upper part.
    EXPECT_EQ(p.upperSum, (std::array<int, 3>{3, 0, 18}));
    EXPECT_EQ(p.throwsLeft, 1);
    // Dice are held as a count per face, so 66341 as typed and 13466 are the same throw.
    EXPECT_EQ(p.dice, testing::Dice("13466"));
    EXPECT_EQ(p.pointsBooked, 70);
}

// One Choice is changed step by step, so each expectation depends on the assignments before it.
// The value is rounded to six decimals, 12.3456789 to 12.345679, and the kept dice are listed by
// rising face.
TEST(CommandLine, ChoiceLines) {
    Choice keep;
    keep.keep = testing::Dice("335");
    keep.value = 12.3456789;
    EXPECT_EQ(ChoiceLine(RuleSet::American, keep), "12.345679 keep 3 3 5");
    // Keeping nothing means throwing all the dice; the line then ends right after the word,
    // without a trailing space.
    keep.keep = {};
    EXPECT_EQ(ChoiceLine(RuleSet::American, keep), "12.345679 keep");
    Choice book;
    book.kind = Choice::Kind::Book;
    book.cell = {Category::FullHouse, 2};
    book.value = 250;
    EXPECT_EQ(ChoiceLine(RuleSet::Triple, book), "250.000000 book FullHouse@2");
    // A cell's column counts from 1 here, unlike the index into `free`. The American card has a
    // single column, so the @ part is left out even though the column is set.
    book.cell.column = 1;
    EXPECT_EQ(ChoiceLine(RuleSet::American, book), "250.000000 book FullHouse");
}

// The two commands share one folder and their order matters: the first has to find it empty and
// compute the table, the second has to find that table there and stay quiet.
TEST(CommandLine, AnswersAdviseAndStart) {
    const fs::path folder = fs::temp_directory_path() / ("velkaro-command-line-test-" + std::to_string(getpid()));
    // The process id keeps test programs running side by side apart, but ids are used again, so a
    // folder left by an earlier run is cleared; a table in it would suppress the progress expected
    // below.
    fs::remove_all(folder);
    std::ostringstream out, err;
    // Only Chance is free, no throw left: one line, the points booked plus the dice sum.
    const std::string args =
        "advise american --booked Ones,Twos,Threes,Fours,Fives,Sixes,ThreeOfAKind,FourOfAKind,FullHouse,"
        "SmallStraight,LargeStraight,Yahtzee --upper 63 --throws-left 0 --dice 12345 --points 100";
    EXPECT_EQ(RunCommandLine(Words(args), folder, out, err), 0);
    // The value is the final total, not the gain of the turn: 100 booked + (1 + 2 + 3 + 4 + 5) =
    // 115. With one free cell and no throw left there is just one choice, hence one line.
    EXPECT_EQ(out.str(), "115.000000 book Chance\n");
    EXPECT_NE(err.str().find("computing the american table"), std::string::npos) << "progress while computing";

    std::ostringstream start, quiet;
    EXPECT_EQ(RunCommandLine({"start", "american"}, folder, start, quiet), 0);
    char expected[32];
    // The expected text comes from the fixture's own engine and is formatted with the same six
    // decimals, so the two are compared as printed and not bit by bit.
    std::snprintf(expected, sizeof expected, "%.6f\n", testing::AmericanEngine().StartValue(RuleSet::American));
    EXPECT_EQ(start.str(), expected);
    EXPECT_EQ(quiet.str(), "") << "loaded from the cache: no progress";
    fs::remove_all(folder);
}

// All 13 American cells, the BOOKED part of a seat that has finished: its total is fixed, which
// makes the chances against it easy to work out by hand.
const std::string kAllBooked =
    "Ones,Twos,Threes,Fours,Fives,Sixes,ThreeOfAKind,FourOfAKind,FullHouse,SmallStraight,LargeStraight,Chance,Yahtzee";
// With only Chance left a turn scores the plain sum of the five dice, 30 at most, so the points
// still needed can be compared directly with what the dice can give.
const std::string kAllButChance =
    "Ones,Twos,Threes,Fours,Fives,Sixes,ThreeOfAKind,FourOfAKind,FullHouse,SmallStraight,LargeStraight,Yahtzee";

// All commands use the same folder, so later ones can read the table that an earlier one left
// there.
TEST(CommandLine, AnswersChanceAndAdviseToWin) {
    const fs::path folder = fs::temp_directory_path() / ("velkaro-command-line-chance-" + std::to_string(getpid()));
    fs::remove_all(folder);
    // Holds strings, not pointers as Bad does: the arguments are put together with +, and a
    // pointer into such a temporary would dangle once the array is built.
    struct Case {
        std::string args;
        std::string answer;
    };
    // In the last case even five sixes give only 200 + 30 = 230 against 250, so the chance is
    // exactly 0. In the case of new cards the seat on turn makes no difference, as each seat still
    // has the same number of turns: 1/4 each.
    const Case cases[] = {
        // Finished cards: the higher total wins, equal totals share.
        {"chance american --seat " + kAllBooked + "/63/250 --seat " + kAllBooked + "/63/240 --on-turn 2",
         "seat 1 1.0000\nseat 2 0.0000\n"},
        {"chance american --seat " + kAllBooked + "/63/250 --seat " + kAllBooked + "/0/180 --seat " + kAllBooked +
             "/63/250 --on-turn 1",
         "seat 1 0.5000\nseat 2 0.0000\nseat 3 0.5000\n"},
        // New cards: even.
        {"chance american --seat -/0/0 --seat -/0/0 --seat -/0/0 --seat -/0/0 --on-turn 3",
         "seat 1 0.2500\nseat 2 0.2500\nseat 3 0.2500\nseat 4 0.2500\n"},
        // Only Chance left, 200 against 250: no dice reach it.
        {"chance american --seat " + kAllButChance + "/63/200 --seat " + kAllBooked +
             "/63/250 --on-turn 1 --throws-left 1 --dice 66666",
         "seat 1 0.0000\nseat 2 1.0000\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        std::ostringstream out, err;
        // A refusal explains itself on the error stream, so that text is shown when the status is
        // not 0.
        EXPECT_EQ(RunCommandLine(Words(c.args), folder, out, err), 0) << err.str();
        EXPECT_EQ(out.str(), c.answer);
    }
    // 29 behind with only Chance left: to win it keeps 6 6 and throws three dice for 18 or more
    // (with two throws), where the expected total keeps 5 5 6 6.
    std::ostringstream out, err;
    // The seat on turn is described by the ordinary advise options, the opponent by --seat.
    // Against 229 a Chance of 29 ties and 30 wins. The 22 of 5 5 6 6 plus one die gives at most
    // 28, which is not even a tie, while 6 6 needs 17 from three dice to tie and 18 to win.
    EXPECT_EQ(RunCommandLine(Words("advise american --booked " + kAllButChance +
                                   " --upper 63 --throws-left 2 --dice 55366 --points 200 --to-win --seat " +
                                   kAllBooked + "/63/229"),
                             folder, out, err),
              0)
        << err.str();
    std::istringstream lines(out.str());
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    // A chance is printed with four decimals, so "0." and its digits fill six characters and the
    // choice begins at index 6.
    EXPECT_EQ(first.substr(6), " keep 6 6") << out.str();
    EXPECT_EQ(first.size(), std::string("0.0000 keep 6 6").size());
    EXPECT_EQ(first.substr(0, 2), "0.");
    // Comparing the texts orders them as numbers only because both have the same width and the
    // same digits before the point.
    EXPECT_GE(first.substr(0, 6), second.substr(0, 6)) << "best first";
    std::ostringstream points, quiet;
    // The same card and dice without --to-win, so any difference in the first choice comes from
    // the goal alone.
    EXPECT_EQ(RunCommandLine(Words("advise american --booked " + kAllButChance +
                                   " --upper 63 --throws-left 2 --dice 55366 --points 200"),
                             folder, points, quiet),
              0);
    EXPECT_NE(points.str().find(" keep 5 5 6 6\n"), std::string::npos);
    // Proves that the match lies in the first line: its start must be the first newline's position
    // less the length of the text. A match in a later line would start after that newline.
    EXPECT_EQ(points.str().find(" keep 5 5 6 6\n"), points.str().find('\n') - std::string(" keep 5 5 6 6").size() + 0)
        << "the expected total keeps 5 5 6 6 first";
    fs::remove_all(folder);
}

TEST(CommandLine, ChanceLines) {
    EXPECT_EQ(ChanceLine(1, 0.63424), "seat 1 0.6342");
    // Lies just above the halfway point, so the result does not hang on how 0.63425 itself is
    // stored in binary. 0.99996 below shows that rounding may print 1.0000 for a chance short of
    // certain.
    EXPECT_EQ(ChanceLine(6, 0.63425001), "seat 6 0.6343");
    EXPECT_EQ(ChanceLine(2, 1.0), "seat 2 1.0000");
    EXPECT_EQ(ChanceLine(3, 0.0), "seat 3 0.0000");
    EXPECT_EQ(ChanceLine(4, 0.99996), "seat 4 1.0000");
    Choice keep;
    keep.keep = testing::Dice("66");
    keep.value = 0.0390625;
    Choice book;
    book.kind = Choice::Kind::Book;
    book.cell = {Category::Chance, 1};
    book.value = 0.03906;
    // The keep is worth slightly more, 0.0390625 against 0.03906, and is passed first, yet both
    // print as 0.0391. The order must therefore follow the printed value and then the kind, not
    // the exact value or the order of input.
    EXPECT_EQ(ToWinLines(RuleSet::American, {keep, book}),
              (std::vector<std::string>{"0.0391 book Chance", "0.0391 keep 6 6"}))
        << "equal as printed: bookings first";
}

// Words longer than a line are cut to their first 40 bytes and "…", never inside a character.
TEST(CommandLine, ALongArgumentIsCutInTheMessage) {
    const std::string longWord(100000, 'x');
    std::string accented;
    // 60 bytes in all, enough to pass the limit of 40, with each character two bytes wide so that
    // a cut can fall in the middle of one.
    for (int i = 0; i < 30; ++i) accented += "\u00e9";  // two bytes each
    // Arguments are given as ready words here, and `says` is a string because it is built from the
    // cut text.
    struct Long {
        std::vector<std::string> args;
        std::string says;
    };
    const std::string x40(40, 'x');
    // Forty bytes are 20 whole accented letters. With an x in front, byte 40 would be the first
    // half of the 20th letter, so the cut moves back to 39 bytes: the x and 19 letters, 38 bytes.
    // The last row is exactly 40 bytes long and must appear whole, without the ellipsis.
    const Long cases[] = {
        {{"start", longWord}, "unknown rule set '" + x40 + "\u2026' ("},
        {{longWord}, "unknown command '" + x40 + "\u2026'; usage"},
        {{"advise", "american", longWord, "1"}, "unknown option '" + x40 + "\u2026'"},
        {{"advise", "american", "--booked", "-", "--upper", "0", "--throws-left", "2", "--dice", longWord},
         "--dice '" + x40 + "\u2026': american has 5 dice"},
        {{"advise", "american", "--booked", longWord, "--upper", "0", "--throws-left", "2", "--dice", "12345"},
         "unknown category '" + x40 + "\u2026' in --booked"},
        {{"start", accented}, "unknown rule set '" + accented.substr(0, 40) + "\u2026'"},
        {{"start", "x" + accented}, "unknown rule set 'x" + accented.substr(0, 38) + "\u2026'"},
        {{"start", x40}, "unknown rule set '" + x40 + "' ("},
    };
    for (const Long& c : cases) {
        SCOPED_TRACE(c.says);
        std::ostringstream out, err;
        EXPECT_EQ(RunCommandLine(c.args, {}, out, err), 2);
        const std::string message = err.str();
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        // The bound lies far below the 100000 bytes of the word, so it would also catch a message
        // that repeats the word uncut after the expected part.
        EXPECT_LT(message.size(), 300u);
        EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line";
    }
}

// Lines read in order of the value as printed; equal printed values in the fixed order
// (bookings before keeps), whatever lies below the sixth decimal.
TEST(CommandLine, AdviceReadsInOrderAtThePrintedPrecision) {
    // Dice and cell are the same in every case, so only the value and the kind of choice can
    // decide the order.
    const auto keep = [](double value) {
        Choice c;
        c.keep = testing::Dice("66");
        c.value = value;
        return c;
    };
    const auto book = [](double value) {
        Choice c;
        c.kind = Choice::Kind::Book;
        c.cell = {Category::Chance, 1};
        c.value = value;
        return c;
    };
    struct Case {
        const char* what;
        std::vector<Choice> choices;
        std::vector<std::string> lines;
    };
    // 129.8984375 lies exactly halfway between two printed values, so 1e-12 to either side prints
    // ...437 and ...438 and the keep goes first. 10.0000004 and 10.0000001 both print 10.000000,
    // so the booking goes first although it is worth less. Each list is given in the opposite
    // order to the one expected.
    const Case cases[] = {
        {"tied within 1e-9 on both sides of a printed digit",
         {book(129.8984375 - 1e-12), keep(129.8984375 + 1e-12)},
         {"129.898438 keep 6 6", "129.898437 book Chance"}},
        {"the same printed value, the keep higher below it",
         {keep(10.0000004), book(10.0000001)},
         {"10.000000 book Chance", "10.000000 keep 6 6"}},
        {"apart at the printed precision", {book(3.25), keep(3.250001)}, {"3.250001 keep 6 6", "3.250000 book Chance"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(AdviceLines(RuleSet::American, c.choices), c.lines);
    }
}

// The value before the first word of a line, in millionths.
long long PrintedMillionths(const std::string& line) {
    const std::string value = line.substr(0, line.find(' '));
    const std::size_t point = value.find('.');
    // Whole numbers make the comparison of two lines exact: 12.345679 becomes 12 * 1000000 +
    // 345679 = 12345679. This holds only for values that are not negative and have exactly six
    // decimals.
    return std::stoll(value.substr(0, point)) * 1000000 + std::stoll(value.substr(point + 1));
}

// Progress only while a table is computed: in a log a line per tenth, on a terminal one line
// rewritten in place; nothing when every file is in the cache.
class CommandLineProgress : public testing::FolderTest {
protected:
    CommandLineProgress() : FolderTest("velkaro-command-line-progress-") {}

    // What the program writes on stderr.
    std::string Run(const std::vector<std::string>& args, bool terminal) {
        // The answer is dropped and only the progress is returned. `terminal` is passed in by the
        // caller, so both forms can be tested without a real terminal.
        std::ostringstream out, err;
        EXPECT_EQ(RunCommandLine(args, folder_, out, err, terminal), 0);
        return err.str();
    }

    // Checks the form used in a log. It returns void because ASSERT_EQ leaves the function with a
    // plain return; that ends only this check, and the calling test goes on.
    static void ExpectLines(const std::string& err, const std::string& rules) {
        EXPECT_EQ(err.find('\r'), std::string::npos);
        std::istringstream in(err);
        // Below any percentage, so that a first line of 0% passes the strict comparison in the
        // loop.
        int last = -1;
        int lines = 0;
        for (std::string line; std::getline(in, line); ++lines) {
            const std::string head = "velkaro-strategy: computing the " + rules + " table... ";
            // rfind from position 0 can match only at the start, so this is a test for the prefix.
            // It has to come before the line is cut at head.size(), which relies on the prefix
            // being there.
            ASSERT_EQ(line.rfind(head, 0), 0u) << line;
            const int percent = std::stoi(line.substr(head.size()));
            // stoi stops at the first character that is not a digit; building the line again from
            // the number shows that nothing but the percent sign follows.
            EXPECT_EQ(line, head + std::to_string(percent) + "%");
            EXPECT_EQ(percent % 10, 0) << line;
            EXPECT_GT(percent, last) << line;
            last = percent;
        }
        // Also fails when there was no line at all, as `last` is then still -1.
        EXPECT_EQ(last, 100);
        // 0, 10, ... 100 are 11 values, and no tenth may come twice.
        EXPECT_LE(lines, 11);
        // getline accepts a last line without its newline, so the ending is checked separately.
        EXPECT_EQ(err.back(), '\n');
    }
};

TEST_F(CommandLineProgress, ALinePerTenthInALogOneLineOnATerminal) {
    ExpectLines(Run({"start", "american"}, false), "american");
    EXPECT_EQ(Run({"start", "american"}, false), "") << "cached";
    // Without the cached table the next run has to compute again and so shows its progress in the
    // terminal form.
    fs::remove_all(folder_);
    const std::string terminal = Run({"start", "american"}, true);
    // Each update begins with a carriage return, which takes the cursor back to the start of the
    // line so that the new text covers the old. Only the final 100% ends with a newline.
    EXPECT_EQ(terminal.rfind("\rvelkaro-strategy: computing the american table... ", 0), 0u) << terminal;
    EXPECT_NE(terminal.find("\rvelkaro-strategy: computing the american table... 100%\n"), std::string::npos);
    EXPECT_EQ(std::count(terminal.begin(), terminal.end(), '\n'), 1) << "one line";
    EXPECT_EQ(Run({"start", "american"}, true), "") << "cached";

    // And the answers of a real position read in order at their printed precision.
    std::ostringstream out, err;
    ASSERT_EQ(
        RunCommandLine(Words("advise american --booked - --upper 0 --throws-left 2 --dice 13356"), folder_, out, err),
        0);
    std::istringstream in(out.str());
    // Higher than any printed value, so the first line passes. Equal neighbours are allowed, as
    // two choices may print the same value.
    long long previous = std::numeric_limits<long long>::max();
    int lines = 0;
    for (std::string line; std::getline(in, line); ++lines) {
        EXPECT_LE(PrintedMillionths(line), previous) << line;
        previous = PrintedMillionths(line);
    }
    // 13356 has one 1, two 3s, one 5 and one 6, so there are 2 * 3 * 2 * 2 = 24 different keeps,
    // from none to all five dice. A new American card adds its 13 free cells.
    EXPECT_EQ(lines, 24 + 13) << "every keep of 13356, then every cell";
}

// Triple's four files: three columns and the calibration, each read from the cache on its own.
TEST_F(CommandLineProgress, NothingWhenEveryTripleFileIsCached) {
    // The percentage must rise strictly over the whole output, so the four files have to share one
    // count up to 100 and not start again for each.
    ExpectLines(Run({"start", "triple"}, false), "triple");
    EXPECT_EQ(Run({"start", "triple"}, false), "");
    EXPECT_EQ(Run({"start", "triple"}, true), "");
}

// The installed program itself: the status and the one line on stderr.
TEST(CommandLine, TheProgramExitsWithTwoOnBadArguments) {
    const fs::path err = fs::temp_directory_path() / ("velkaro-strategy-test-stderr-" + std::to_string(getpid()));
    // The quotes keep a path with spaces in one piece for the shell, and 2> sends the error stream
    // to a file, since system returns only a status.
    const std::string command = std::string("'") + VELKARO_STRATEGY_PROGRAM +
                                "' advise american --booked - --upper 0 --throws-left 9 --dice 12345 2>'" +
                                err.string() + "'";
    // system returns a wait status, not the exit code, so the code can be taken out only once
    // WIFEXITED confirms a normal end. A shell that cannot find the program would report 127, not
    // 2.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::ifstream in(err);
    std::string line;
    std::getline(in, line);
    // The whole line is compared here, including the program's name in front, which the table of
    // bad arguments leaves open.
    EXPECT_EQ(line, "velkaro-strategy: throws left '9' outside 0..2");
    fs::remove(err);
}

}  // namespace
}  // namespace velkaro::strategy
