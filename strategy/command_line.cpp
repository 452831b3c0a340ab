/*
 * Turns the words of the command line into one Command, has an Engine answer it and prints the
 * answer as lines of text. ParseCommand picks the command; for advise and chance, ParseOptions
 * first collects the options as text, then CardPosition and SetDice turn them into positions that
 * are validated before they are returned. A bad word is thrown as a Failure from whatever depth
 * finds it and leaves ParseCommand as BadArguments. RunCommandLine prepares the engine's tables
 * before it asks for values, since the queries abort without them. Choices are sorted by the same
 * rounded value that is printed, so the lines read in order.
 */
#include "strategy/command_line.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ostream>

#include "strategy/column_table.h"
#include "strategy/names.h"

namespace velkaro::strategy {
namespace {

constexpr const char* kUsage =
    "usage: velkaro-strategy start RULES | advise RULES --booked LIST --upper N[,N,N] --throws-left K "
    "--dice FACES [--points P] [--to-win --seat S...] | chance RULES --seat S... --on-turn N "
    "[--throws-left K --dice FACES]";

// Cuts at each separator and keeps empty parts: n separators give n + 1 parts, "a,,b" gives three
// and an empty text gives one empty part. The callers that compare the number of parts with what
// they need rely on this.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = text.find(separator, begin);
        parts.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) return parts;
        begin = end + 1;
    }
}

// Reads the whole text as a decimal int. from_chars takes a leading minus but no plus sign or
// blanks, so callers check the sign themselves. On false `value` may already have changed: "12a"
// stores 12 and then fails because the text is not used up.
bool ParseInt(const std::string& text, int& value) {
    // Nine characters are at most 999999999, which fits a 32-bit int, so a longer number is
    // refused here instead of overflowing.
    if (text.empty() || text.size() > 9) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end;
}

// Carries a message from the parsing helpers to the one catch in ParseCommand. It does not derive
// from std::exception, so a handler for that would miss it.
struct Failure {
    std::string message;
};

// A word of the command line in quotes, cut to its first 40 bytes (not inside a character)
// and "…", so that a message stays one short line whatever was typed.
std::string Quoted(const std::string& text) {
    constexpr std::size_t kShown = 40;
    std::size_t cut = text.size();
    if (cut > kShown) {
        // text[cut] is the first byte left out. While it is a UTF-8 continuation byte (10xxxxxx)
        // the cut moves back: a three-byte character starting at byte 39 makes text[40] a
        // continuation byte, and the cut ends at 39, before the character.
        cut = kShown;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    }
    std::string quoted(1, '\'');
    quoted.append(text, 0, cut);
    if (cut < text.size()) quoted += "\u2026";
    quoted += '\'';
    return quoted;
}

// Used both to sort and to round the values of advise. ChoiceLine spells the same six decimals out
// as 1000000 and %06llu, so the three must change together.
constexpr int kPrintedDecimals = 6;

RuleSet RulesOf(const std::string& name) {
    if (const auto rules = RuleSetNamed(name)) return *rules;
    throw Failure{"unknown rule set " + Quoted(name) + " (swedish, american, kismet, maxi, triple)"};
}

// The card of one seat: its booked cells ("-" for none), upper sum(s) and points, as the
// options of advise give them. A card with no free cell is let through (a seat that has
// finished); the caller checks the rest.
Position CardPosition(RuleSet rules, const std::string& booked, const std::string& upper, const std::string& points,
                      bool seenPoints) {
    Position p;
    p.rules = rules;
    const bool triple = p.rules == RuleSet::Triple;
    const std::string rulesName(RuleSetName(p.rules));
    // Free cells: the card's, less the booked ones.
    for (int column = 1; column <= InfoOf(p.rules).columns; ++column)
        for (int c = 0; c < kCategoryCount; ++c)
            p.free[static_cast<std::size_t>(column - 1)][static_cast<std::size_t>(c)] =
                triple ? HasTripleRow(static_cast<Category>(c)) : OnCard(p.rules, static_cast<Category>(c));
    // A lone "-" leaves the card's cells as set above; anything else is read as a list.
    if (booked != "-") {
        for (const std::string& item : Split(booked, ',')) {
            const std::size_t at = item.find('@');
            // Without '@', `at` is npos and substr takes the whole item, so the name is right with
            // or without a column.
            const std::string name = item.substr(0, at);
            const auto category = CategoryNamed(name);
            if (!category) throw Failure{"unknown category " + Quoted(name) + " in --booked"};
            // Stays 1 outside triple, so such cards use the first column of p.free.
            int column = 1;
            if (triple) {
                if (at == std::string::npos || !ParseInt(item.substr(at + 1), column) || column < 1 ||
                    column > kTripleColumns)
                    throw Failure{Quoted(item) + " needs a column 1..3 under triple, e.g. " + name + "@2"};
                if (!HasTripleRow(*category)) throw Failure{name + " is not on the triple card"};
            } else {
                if (at != std::string::npos) throw Failure{Quoted(item) + ": columns exist only under triple"};
                if (!OnCard(p.rules, *category)) throw Failure{name + " is not on the " + rulesName + " card"};
            }
            // The checks above have proved that the cell is on the card and so started free. If it
            // is false here, an earlier item of the list took it; without those checks a cell that
            // is not on the card would be reported as booked twice.
            bool& free = p.free[static_cast<std::size_t>(column - 1)][static_cast<std::size_t>(*category)];
            if (!free) throw Failure{Quoted(item) + " booked twice"};
            free = false;
        }
    }
    // A trailing comma counts as one more, empty sum: "12," gives two parts and fails for a card
    // with one column. Whether the booked cells can make the sum is left to Validate and
    // ValidateSeat.
    const std::vector<std::string> sums = Split(upper, ',');
    const std::size_t columns = triple ? kTripleColumns : 1;
    if (sums.size() != columns)
        throw Failure{triple ? "--upper needs three sums under triple, e.g. 12,0,30" : "--upper needs one sum"};
    for (std::size_t m = 0; m < columns; ++m)
        if (!ParseInt(sums[m], p.upperSum[m]) || p.upperSum[m] < 0)
            throw Failure{"upper sum " + Quoted(sums[m]) + " is not a number 0..999999999"};
    // Without --points the text is not parsed and pointsBooked keeps its default; a given but
    // empty text is an error.
    if (seenPoints && (!ParseInt(points, p.pointsBooked) || p.pointsBooked < 0))
        throw Failure{"points " + Quoted(points) + " is not a number 0..999999999"};
    return p;
}

// The throws left and dice showing of a thrown position.
void SetDice(Position& p, const std::string& throwsLeft, const std::string& dice) {
    const std::string rulesName(RuleSetName(p.rules));
    // Three throws left means a turn that has not been thrown yet, which has no dice to show, so
    // the range ends at 2.
    if (!ParseInt(throwsLeft, p.throwsLeft) || p.throwsLeft < 0 || p.throwsLeft > 2)
        throw Failure{"throws left " + Quoted(throwsLeft) + " outside 0..2"};
    const int diceCount = InfoOf(p.rules).diceCount;
    if (static_cast<int>(dice.size()) != diceCount)
        throw Failure{"--dice " + Quoted(dice) + ": " + rulesName + " has " + std::to_string(diceCount) + " dice"};
    for (char face : dice) {
        if (face < '1' || face > '6') throw Failure{"--dice " + Quoted(dice) + ": a face outside 1..6"};
        // Counts dice by face: "33666" makes dice[3] 2 and dice[6] 3, and dice[0] is left alone.
        // The counts are added to what is there, so SetDice must run at most once on a position
        // fresh from CardPosition.
        ++p.dice[static_cast<std::size_t>(face - '0')];
    }
}

// One --seat of chance or advise --to-win: BOOKED/UPPER/POINTS.
Position SeatPosition(RuleSet rules, const std::string& seat) {
    // Category names, sums and points hold no slash, so a well-formed seat gives exactly three
    // parts. An empty part still counts here, and CardPosition refuses an empty sum or empty
    // points.
    const std::vector<std::string> parts = Split(seat, '/');
    if (parts.size() != 3)
        throw Failure{"--seat " + Quoted(seat) + " needs BOOKED/UPPER/POINTS, e.g. Ones,FullHouse/3/28"};
    Position p = CardPosition(rules, parts[0], parts[1], parts[2], true);
    // ValidateSeat instead of Validate, because a seat may have finished its card, and Validate
    // refuses a card with no free cell.
    if (const std::string problem = ValidateSeat(p); !problem.empty())
        throw Failure{"--seat " + Quoted(seat) + ": " + problem};
    return p;
}

// The options after the rule set: each with a value, repeated only where `repeated` says,
// `flags` without a value.
struct Options {
    // Name and value in the order typed; a flag is stored with an empty value.
    std::vector<std::pair<std::string, std::string>> given;
    bool Has(const std::string& name) const {
        return std::any_of(given.begin(), given.end(), [&](const auto& g) { return g.first == name; });
    }
    // The first value given under the name. A missing option and one given as an empty word both
    // yield an empty string, so callers ask Has where the difference matters.
    std::string Value(const std::string& name) const {
        for (const auto& g : given)
            if (g.first == name) return g.second;
        return {};
    }
    // Keeps the order of the command line, which is what numbers the seats.
    std::vector<std::string> Values(const std::string& name) const {
        std::vector<std::string> values;
        for (const auto& g : given)
            if (g.first == name) values.push_back(g.second);
        return values;
    }
};

// Checks names and repetition, not what the values mean; throws Failure at the first word that
// does not fit.
Options ParseOptions(const std::vector<std::string>& args, const std::vector<std::string>& valued,
                     const std::vector<std::string>& repeated, const std::vector<std::string>& flags) {
    Options options;
    auto in = [](const std::vector<std::string>& list, const std::string& name) {
        return std::find(list.begin(), list.end(), name) != list.end();
    };
    // args[0] is the command and args[1] the rule set; ParseCommand has made sure that both are
    // there.
    for (std::size_t i = 2; i < args.size();) {
        const std::string& option = args[i];
        const bool flag = in(flags, option);
        if (!flag && !in(valued, option) && !in(repeated, option)) throw Failure{"unknown option " + Quoted(option)};
        if (!in(repeated, option) && options.Has(option)) throw Failure{option + " given twice"};
        if (flag) {
            options.given.emplace_back(option, "");
            i += 1;
            continue;
        }
        // The next word is the value whatever it looks like, which lets "--booked -" through. It
        // also means that "--booked --upper" takes "--upper" as the list.
        if (i + 1 >= args.size()) throw Failure{option + " needs a value"};
        options.given.emplace_back(option, args[i + 1]);
        i += 2;
    }
    return options;
}

// Needs at least two words in `args`. The required options are looked for before any value is
// parsed, so a missing one is reported ahead of a bad one.
AdviseCommand AdvisePosition(const std::vector<std::string>& args) {
    const RuleSet rules = RulesOf(args[1]);
    const Options o =
        ParseOptions(args, {"--booked", "--upper", "--throws-left", "--dice", "--points"}, {"--seat"}, {"--to-win"});
    if (!o.Has("--booked")) throw Failure{"missing --booked (the booked cells, or -)"};
    if (!o.Has("--upper")) throw Failure{"missing --upper"};
    if (!o.Has("--throws-left")) throw Failure{"missing --throws-left"};
    if (!o.Has("--dice")) throw Failure{"missing --dice"};
    AdviseCommand command;
    Position& p = command.position;
    p = CardPosition(rules, o.Value("--booked"), o.Value("--upper"), o.Value("--points"), o.Has("--points"));
    SetDice(p, o.Value("--throws-left"), o.Value("--dice"));
    // Stricter than the check of the other seats: the position must still have a free cell, since
    // there must be something to choose. Dice and throws have to be set before this call, as it
    // checks them too.
    if (const std::string problem = Validate(p); !problem.empty()) throw Failure{problem};
    command.toWin = o.Has("--to-win");
    const std::vector<std::string> seats = o.Values("--seat");
    if (command.toWin && seats.empty()) throw Failure{"--to-win needs the other seats (--seat BOOKED/UPPER/POINTS)"};
    if (!command.toWin && !seats.empty()) throw Failure{"--seat is for --to-win"};
    // The one more is the advised card itself, which is not among the --seat options.
    if (seats.size() + 1 > static_cast<std::size_t>(kMaxPlayers))
        throw Failure{"at most " + std::to_string(kMaxPlayers) + " seats"};
    for (const std::string& seat : seats) command.others.push_back(SeatPosition(rules, seat));
    return command;
}

ChanceCommand ChancePosition(const std::vector<std::string>& args) {
    const RuleSet rules = RulesOf(args[1]);
    const Options o = ParseOptions(args, {"--on-turn", "--throws-left", "--dice"}, {"--seat"}, {});
    ChanceCommand command;
    // The seats are read first because the range of --on-turn depends on how many there are.
    for (const std::string& seat : o.Values("--seat")) command.seats.push_back(SeatPosition(rules, seat));
    if (command.seats.empty()) throw Failure{"missing --seat (BOOKED/UPPER/POINTS, one per seat)"};
    if (command.seats.size() > static_cast<std::size_t>(kMaxPlayers))
        throw Failure{"at most " + std::to_string(kMaxPlayers) + " seats"};
    if (!o.Has("--on-turn")) throw Failure{"missing --on-turn (the seat on turn, 1..)"};
    int onTurn = 0;
    // ParseInt comes first in the condition, so the range is tested on a number that was really
    // read.
    if (!ParseInt(o.Value("--on-turn"), onTurn) || onTurn < 1 || onTurn > static_cast<int>(command.seats.size()))
        throw Failure{"--on-turn " + Quoted(o.Value("--on-turn")) + " is not a seat 1.." +
                      std::to_string(command.seats.size())};
    // Seats count from 1 on the command line and from 0 in the command.
    command.onTurn = static_cast<std::size_t>(onTurn - 1);
    // The two answers differ exactly when one option is given without the other.
    if (o.Has("--throws-left") != o.Has("--dice")) throw Failure{"--throws-left and --dice go together"};
    if (o.Has("--dice")) {
        Position& p = command.seats[command.onTurn];
        SetDice(p, o.Value("--throws-left"), o.Value("--dice"));
        // The seat passed ValidateSeat before it had dice. Having thrown, it must also pass
        // Validate, which refuses dice on a card that is already full.
        if (const std::string problem = Validate(p); !problem.empty()) throw Failure{"the seat on turn: " + problem};
    }
    return command;
}

}  // namespace

// No Failure gets out: whatever the helpers throw comes back as BadArguments, so the caller has
// one kind of error to handle.
Command ParseCommand(const std::vector<std::string>& args) {
    try {
        if (args.empty()) return BadArguments{kUsage};
        if (args[0] == "start") {
            if (args.size() != 2) return BadArguments{"start takes one rule set: velkaro-strategy start RULES"};
            return StartCommand{RulesOf(args[1])};
        }
        if (args[0] == "advise") {
            if (args.size() < 2) return BadArguments{"advise needs a rule set"};
            return AdvisePosition(args);
        }
        if (args[0] == "chance") {
            if (args.size() < 2) return BadArguments{"chance needs a rule set"};
            return ChancePosition(args);
        }
        return BadArguments{"unknown command " + Quoted(args[0]) + "; " + kUsage};
    } catch (const Failure& failure) {
        return BadArguments{failure.message};
    }
}

std::string ChoiceLine(RuleSet rules, const Choice& choice) {
    // The digits of the value rounded as AdviceLines orders it, so that what reads in order is in order.
    const long long units = RoundedValue(choice.value, kPrintedDecimals);
    // Negating in unsigned arithmetic is defined for every value, while negating the smallest long
    // long as signed would overflow.
    const unsigned long long magnitude =
        units < 0 ? 0ULL - static_cast<unsigned long long>(units) : static_cast<unsigned long long>(units);
    char value[40];
    // The sign is written apart because the whole part can be zero: -0.5 is -500000 units,
    // magnitude 500000, printed as "-" then 0 and 500000. Likewise 12.345678 is 12345678 units,
    // split into 12 and 345678. %06llu keeps the leading zeros of the fraction.
    std::snprintf(value, sizeof value, "%s%llu.%06llu", units < 0 ? "-" : "", magnitude / 1000000, magnitude % 1000000);
    std::string line = value;
    if (choice.kind == Choice::Kind::Keep) {
        line += " keep";
        // Faces come in rising order, one number per die kept; keeping nothing leaves the bare
        // word "keep".
        for (int face = 1; face <= 6; ++face)
            for (int k = 0; k < choice.keep[static_cast<std::size_t>(face)]; ++k) {
                line += ' ';
                line += std::to_string(face);
            }
    } else {
        line += " book ";
        line += CategoryName(choice.cell.category);
        if (rules == RuleSet::Triple) {
            line += '@';
            line += std::to_string(choice.cell.column);
        }
    }
    return line;
}

std::vector<std::string> AdviceLines(RuleSet rules, std::vector<Choice> choices) {
    // Sorting by the printed decimals makes values that look the same real ties: 12.3456781 and
    // 12.3456784 both read 12.345678, and a booking then goes before a keep although its hidden
    // digits may be lower.
    SortChoices(choices, kPrintedDecimals);
    std::vector<std::string> lines;
    lines.reserve(choices.size());
    for (const Choice& choice : choices) lines.push_back(ChoiceLine(rules, choice));
    return lines;
}

namespace {

// A chance 0..1 with four decimals, rounded to the nearest.
std::string FourDecimals(double chance) {
    // The clamp takes off what rounding errors in sums of doubles may add beyond 0 or 1, so units
    // lies in 0..10000: 0.63418 gives 6342 and "0.6342", and 1 gives "1.0000". The 10000 and
    // %04lld below spell out kChanceDecimals and must change with it.
    const long long units = RoundedValue(std::clamp(chance, 0.0, 1.0), kChanceDecimals);
    char text[24];
    std::snprintf(text, sizeof text, "%lld.%04lld", units / 10000, units % 10000);
    return text;
}

}  // namespace

std::string ChanceLine(int seat, double chance) { return "seat " + std::to_string(seat) + " " + FourDecimals(chance); }

std::vector<std::string> ToWinLines(RuleSet rules, std::vector<Choice> choices) {
    // Here a choice's value is a chance, so ties are decided at the four decimals shown, not at
    // the six of ChoiceLine.
    SortChoices(choices, kChanceDecimals);
    std::vector<std::string> lines;
    for (const Choice& choice : choices) {
        // The choice as ChoiceLine words it, after the chance.
        const std::string line = ChoiceLine(rules, choice);
        // The value has no space in it, so the first space ends it: "0.634200 keep 6 6 6" leaves "
        // keep 6 6 6", with the space that parts it from the new number. A space is found in any
        // case, as ChoiceLine adds " keep" or " book " to the value.
        lines.push_back(FourDecimals(choice.value) + line.substr(line.find(' ')));
    }
    return lines;
}

std::filesystem::path DefaultCacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    // An empty or relative XDG_CACHE_HOME is passed over and HOME is tried instead; otherwise the
    // cache would depend on the directory the program is started in.
    if (xdg != nullptr && *xdg == '/') return std::filesystem::path(xdg) / "velkaro";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".cache" / "velkaro";
    return {};
}

int RunCommandLine(const std::vector<std::string>& args, const std::filesystem::path& cacheFolder, std::ostream& out,
                   std::ostream& err, bool errIsTerminal) {
    const Command command = ParseCommand(args);
    // Bad arguments end the run before an Engine exists, so they cost no table and leave `out`
    // empty.
    if (const auto* bad = std::get_if<BadArguments>(&command)) {
        err << "velkaro-strategy: " << bad->message << '\n';
        return 2;
    }
    const auto* chance = std::get_if<ChanceCommand>(&command);
    const auto* advise = std::get_if<AdviseCommand>(&command);
    // BadArguments is ruled out by now, so a command that is neither start nor chance is advise
    // and the last branch has a pointer to follow. seats.front() exists because ChancePosition
    // refuses an empty list.
    const RuleSet rules = std::holds_alternative<StartCommand>(command) ? std::get<StartCommand>(command).rules
                          : chance != nullptr                           ? chance->seats.front().rules
                                                                        : advise->position.rules;
    const bool toWin = chance != nullptr || (advise != nullptr && advise->toWin);
    Engine engine(cacheFolder);
    bool shown = false;
    int lastPercent = -1;
    // On a terminal one line counts up in steps of 5%; in a log or a pipe, a line per tenth.
    const int step = errIsTerminal ? 5 : 10;
    const ProgressFn show = [&](double fraction) {
        // A first report of 1.0 means that nothing had to be computed, so the run stays silent.
        // Once a lower figure has been shown, the final 100% is printed as well.
        if (fraction >= 1.0 && !shown) return;  // loaded from the cache
        // Rounds down to a whole step: 0.37 shows as 35 in steps of 5 and as 30 in steps of 10,
        // and 100 appears only at the end.
        const int percent = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100 / step) * step;
        // lastPercent starts at -1 so that 0% is printed too. Reports within the same step, or
        // lower ones, print nothing.
        if (percent <= lastPercent) return;
        lastPercent = percent;
        shown = true;
        // Goes back to the start of the line. The percentage only grows, so the new text is never
        // shorter than the old and covers it whole.
        if (errIsTerminal) err << '\r';
        err << "velkaro-strategy: computing the " << RuleSetName(rules) << " table... " << percent << "%";
        if (!errIsTerminal) err << '\n';
        // The line on a terminal has no newline yet, so it might stay in a buffer until the work
        // is over.
        err << std::flush;
    };
    // PrepareChance prepares the rule set's table itself before it adds what the chances need, so
    // one of the two calls is enough.
    if (toWin)
        engine.PrepareChance(rules, show);
    else
        engine.Prepare(rules, show);
    // Closes the line that was rewritten in place, so that the answers start on a line of their
    // own.
    if (shown && errIsTerminal) err << '\n';
    if (std::holds_alternative<StartCommand>(command)) {
        char value[32];
        std::snprintf(value, sizeof value, "%.6f", engine.StartValue(rules));
        out << value << '\n';
        return 0;
    }
    if (chance != nullptr) {
        const std::vector<double> chances = engine.ChancesToWin(chance->seats, chance->onTurn);
        for (std::size_t i = 0; i < chances.size(); ++i) out << ChanceLine(static_cast<int>(i) + 1, chances[i]) << '\n';
        return 0;
    }
    if (advise->toWin) {
        // The advised card goes first, which is why AdviseToWin is told that seat 0 is on turn;
        // the others follow in the order typed.
        std::vector<Position> seats{advise->position};
        seats.insert(seats.end(), advise->others.begin(), advise->others.end());
        for (const std::string& line : ToWinLines(rules, engine.AdviseToWin(seats, 0))) out << line << '\n';
        return 0;
    }
    for (const std::string& line : AdviceLines(rules, engine.Advise(advise->position))) out << line << '\n';
    return 0;
}

}  // namespace velkaro::strategy
