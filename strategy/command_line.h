#pragma once
// The velkaro-strategy command line:
//   velkaro-strategy start RULES
//   velkaro-strategy advise RULES --booked LIST --upper N[,N,N] --throws-left K --dice FACES [--points P]
//                    [--to-win --seat SEAT [--seat SEAT]...]
//   velkaro-strategy chance RULES --seat SEAT [--seat SEAT]... --on-turn N [--throws-left K --dice FACES]
// RULES: swedish, american, kismet, maxi, triple. LIST: booked cells, comma-separated, as the
// Category enumerators spell them (under Triple with the column: FullHouse@2), or "-". N: the
// upper sum (per column under Triple). K: 0..2. FACES: one digit 1..6 per die. P: points
// booked so far, added to every value (default 0). SEAT: one seat's card as BOOKED/UPPER/POINTS
// (LIST, N and P as above; a card with every cell booked is a seat that has finished). chance
// prints each seat's chance to win; advise --to-win values the choices of the position by its
// chance to win against the other seats given.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

#include "strategy/strategy.h"

namespace velkaro::strategy {

struct StartCommand {
    RuleSet rules = RuleSet::American;
};
struct AdviseCommand {
    Position position;  // valid (Validate)
    bool toWin = false;
    std::vector<Position> others;  // --to-win: the other seats' cards (ValidateSeat)
};
struct ChanceCommand {
    std::vector<Position> seats;  // ValidateSeat; the one on turn Validate when it has thrown
    std::size_t onTurn = 0;
};
struct BadArguments {
    std::string message;  // one line naming what is wrong
};
using Command = std::variant<StartCommand, AdviseCommand, ChanceCommand, BadArguments>;

inline constexpr int kChanceDecimals = 4;

// "seat 2 0.6342": a seat (from 1) and its chance, four decimals rounded to the nearest.
std::string ChanceLine(int seat, double chance);

// The lines of advise --to-win: the chance with four decimals, then the choice as ChoiceLine
// words it ("0.6342 keep 6 6 6"), in the order of the chance as printed, then as SortChoices
// breaks ties.
std::vector<std::string> ToWinLines(RuleSet rules, std::vector<Choice> choices);

// `args` without the program name.
Command ParseCommand(const std::vector<std::string>& args);

// One line per choice: the value with six decimals (rounded to the nearest), then "keep 3 3 3", "keep" or
// "book FullHouse" ("book FullHouse@2" under Triple).
std::string ChoiceLine(RuleSet rules, const Choice& choice);

// The lines of `choices` in the order they read: by the value as printed, then as SortChoices
// breaks ties.
std::vector<std::string> AdviceLines(RuleSet rules, std::vector<Choice> choices);

// $XDG_CACHE_HOME/velkaro, else ~/.cache/velkaro; empty when neither is known.
std::filesystem::path DefaultCacheFolder();

// The whole program: answers on `out`, progress and messages on `err`. Exit status: 0, or 2
// for bad arguments. Progress is shown only while a table is computed: on a terminal
// (`errIsTerminal`) as one line rewritten in place, else as a line per tenth.
int RunCommandLine(const std::vector<std::string>& args, const std::filesystem::path& cacheFolder, std::ostream& out,
                   std::ostream& err, bool errIsTerminal = false);

}  // namespace velkaro::strategy
