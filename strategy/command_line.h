#pragma once
// The velkaro-strategy command line:
//   velkaro-strategy start RULES
//   velkaro-strategy advise RULES --booked LIST --upper N[,N,N] --throws-left K --dice FACES [--points P]
// RULES: swedish, american, kismet, maxi, triple. LIST: booked cells, comma-separated, as the
// Category enumerators spell them (under Triple with the column: FullHouse@2), or "-". N: the
// upper sum (per column under Triple). K: 0..2. FACES: one digit 1..6 per die. P: points
// booked so far, added to every value (default 0).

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
};
struct BadArguments {
    std::string message;  // one line naming what is wrong
};
using Command = std::variant<StartCommand, AdviseCommand, BadArguments>;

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
