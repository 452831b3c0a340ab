#pragma once
// The velkaro-online command line:
//   velkaro-online [--server HOST:PORT] [--ca-file FILE] [--speed slow|normal|fast|instant]
//                  --jid ADDRESS --password-file FILE COMMAND
//     host RULES --seats KIND[,KIND...] --invite ADDRESS[,ADDRESS...]
//     wait --from ADDRESS --seats KIND[,KIND...]
//     rejoin ROOM --from ADDRESS
//     serve --seats KIND[,KIND...] --allow ADDRESS[,ADDRESS...] [--max-tables N]
// KIND: easy, good, expert or master. RULES as velkaro-strategy takes them. Nothing here opens a file:
// the caller reads the password file.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/game_state.h"
#include "game/rules.h"

namespace velkaro::online {

// serve without --max-tables; --max-tables takes 1..kMostTables.
inline constexpr int kDefaultMaxTables = 10;
inline constexpr int kMostTables = 1000;

struct OnlineCommand {
    std::string server;  // host, empty for the address's domain
    int port = 0;
    std::string caFile;
    std::optional<ComputerSpeed> speed;  // none: the settings'
    std::string jid;
    std::string passwordFile;
    bool host = false;
    RuleSet rules = RuleSet::American;  // host only
    std::vector<SeatKind> seats;
    std::vector<std::string> invite;  // host only
    std::string from;                 // wait and rejoin: the host
    // rejoin: the table's room (as `table ROOM` printed it), back at it after a crash; the seats
    // are those the table gave this account.
    bool rejoin = false;
    std::string room;
    // serve: a standing computer player that takes the invitations of the addresses allowed
    // (lower case), to at most maxTables tables at once, until it is stopped.
    bool serve = false;
    std::vector<std::string> allow;
    int maxTables = kDefaultMaxTables;
};

struct BadOnlineArguments {
    std::string message;  // one line
};

// `args` without the program name.
std::variant<OnlineCommand, BadOnlineArguments> ParseOnlineCommand(const std::vector<std::string>& args);

// A bare address user@domain as a command line may give it: one '@', no '/', no spaces or
// control characters, parts not empty, at most 256 bytes.
bool ValidAddress(const std::string& address);

}  // namespace velkaro::online
