#pragma once
// The velkaro-online command line:
//   velkaro-online [--server HOST:PORT] [--ca-file FILE] [--speed slow|normal|fast|instant]
//                  --jid ADDRESS --password-file FILE COMMAND
//     host RULES --seats KIND[,KIND...] --invite ADDRESS[,ADDRESS...]
//     wait --from ADDRESS --seats KIND[,KIND...]
//     rejoin ROOM --from ADDRESS
// KIND: easy, good, expert or master. RULES as velkaro-strategy takes them. Nothing here opens a file:
// the caller reads the password file.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "game/game_state.h"
#include "game/rules.h"

namespace velkaro::online {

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
