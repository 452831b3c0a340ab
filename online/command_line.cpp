/*
 * Turns the argument list into an OnlineCommand or a one-line reason for refusing it.
 * ParseOnlineCommand works in two stages: the loop reads options in whatever order they come and
 * collects the remaining words, then the checks after it match the options against the command,
 * which is the first of those words. Values are checked for form while they are read; whether an
 * option belongs to the command can only be decided once the whole list has been seen. The first
 * problem found ends the parse.
 */
#include "online/command_line.h"

#include <charconv>

#include "online/protocol.h"
#include "strategy/names.h"

namespace velkaro::online {
namespace {

// Empty pieces are kept: "a,,b" gives three parts and an empty text gives one. The callers then
// refuse the empty part as an unknown kind or a bad address, so a stray comma is reported and not
// skipped.
std::vector<std::string> SplitCommas(const std::string& text) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == ',') {
            parts.push_back(part);
            part.clear();
        } else {
            part.push_back(c);
        }
    }
    parts.push_back(part);
    return parts;
}

std::optional<SeatKind> ComputerKind(const std::string& name) {
    if (name == "easy") return SeatKind::Easy;
    if (name == "good") return SeatKind::Good;
    if (name == "expert") return SeatKind::Expert;
    if (name == "master") return SeatKind::Master;
    return std::nullopt;
}

}  // namespace

bool ValidAddress(const std::string& address) {
    if (address.empty() || address.size() > 256) return false;
    const auto at = address.find('@');
    if (at == std::string::npos || at == 0 || at + 1 == address.size() ||
        address.find('@', at + 1) != std::string::npos)
        return false;
    // Read as unsigned char so that bytes from 0x80 up, as in UTF-8 text, are not negative and
    // taken for control characters by the first test.
    for (unsigned char c : address)
        if (c <= ' ' || c == 0x7f || c == '/' || c == '<' || c == '>' || c == '\'' || c == '"' || c == '&')
            return false;
    return true;
}

std::variant<OnlineCommand, BadOnlineArguments> ParseOnlineCommand(const std::vector<std::string>& args) {
    OnlineCommand c;
    auto bad = [](std::string why) { return BadOnlineArguments{std::move(why)}; };
    std::optional<std::string> command;
    std::vector<std::string> positional;
    bool seatsGiven = false;
    bool maxTablesGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read it
        // again as a word of its own. An empty argument counts as missing.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--server") {
            if (!value(v)) return bad("--server needs HOST:PORT");
            // The last colon splits host and port, so a host that itself contains colons stays
            // whole: "::1:5222" gives "::1" and 5222.
            const auto colon = v.rfind(':');
            if (colon == std::string::npos || colon == 0) return bad("--server needs HOST:PORT");
            int port = 0;
            const char* begin = v.data() + colon + 1;
            const char* end = v.data() + v.size();
            auto [ptr, ec] = std::from_chars(begin, end, port);
            // from_chars stops at the first non-digit without an error, so "5222x" is caught only
            // by ptr != end; an empty port such as "host:" fails through ec.
            if (ec != std::errc() || ptr != end || port < 1 || port > 65535) return bad("bad port in --server " + v);
            c.server = v.substr(0, colon);
            c.port = port;
        } else if (a == "--ca-file") {
            if (!value(c.caFile)) return bad("--ca-file needs a file");
        } else if (a == "--speed") {
            if (!value(v)) return bad("--speed needs slow, normal, fast or instant");
            if (v == "slow")
                c.speed = ComputerSpeed::Slow;
            else if (v == "normal")
                c.speed = ComputerSpeed::Normal;
            else if (v == "fast")
                c.speed = ComputerSpeed::Fast;
            else if (v == "instant")
                c.speed = ComputerSpeed::Instant;
            else
                return bad("unknown speed " + v + " (slow, normal, fast or instant)");
        } else if (a == "--jid") {
            if (!value(c.jid) || !ValidAddress(c.jid)) return bad("--jid needs an address user@domain");
        } else if (a == "--password-file") {
            if (!value(c.passwordFile)) return bad("--password-file needs a file");
        } else if (a == "--seats") {
            if (!value(v)) return bad("--seats needs KIND[,KIND...]");
            // Clearing first makes a repeated --seats replace the earlier list instead of adding
            // to it.
            c.seats.clear();
            for (const auto& kind : SplitCommas(v)) {
                auto k = ComputerKind(kind);
                if (!k) return bad("unknown seat kind " + kind + " (easy, good, expert or master)");
                c.seats.push_back(*k);
            }
            if (c.seats.size() > static_cast<std::size_t>(kMaxPlayers)) return bad("at most 6 seats");
            seatsGiven = true;
        } else if (a == "--invite") {
            if (!value(v)) return bad("--invite needs ADDRESS[,ADDRESS...]");
            c.invite = SplitCommas(v);
            for (const auto& who : c.invite)
                if (!ValidAddress(who)) return bad("not an address: " + who);
        } else if (a == "--allow") {
            if (!value(v)) return bad("--allow needs ADDRESS[,ADDRESS...]");
            c.allow.clear();
            for (const auto& who : SplitCommas(v)) {
                if (!ValidAddress(who)) return bad("not an address: " + who);
                std::string lower = who;
                // Folds ASCII letters only, so the result does not depend on the locale; bytes of
                // other characters stay as given.
                for (char& ch : lower)
                    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
                c.allow.push_back(lower);
            }
        } else if (a == "--max-tables") {
            if (!value(v)) return bad("--max-tables needs a number");
            int n = 0;
            auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (ec != std::errc() || ptr != v.data() + v.size() || n < 1 || n > kMostTables)
                return bad("--max-tables needs a number from 1 to " + std::to_string(kMostTables));
            c.maxTables = n;
            maxTablesGiven = true;
        } else if (a == "--from") {
            if (!value(c.from) || !ValidAddress(c.from)) return bad("--from needs an address user@domain");
        } else if (a.rfind("--", 0) == 0) {
            // Reached for words that begin with two dashes; a word with a single dash is collected
            // as a positional one.
            return bad("unknown option " + a);
        } else {
            positional.push_back(a);
        }
    }
    if (c.jid.empty()) return bad("--jid is required");
    if (c.passwordFile.empty()) return bad("--password-file is required");
    if (positional.empty()) return bad("a command is required: host, wait, rejoin or serve");
    const bool serving = positional[0] == "serve";
    if (!serving && !c.allow.empty()) return bad("--allow belongs to serve");
    // maxTables has a default, so its value cannot show whether the option was given; the flag
    // can.
    if (!serving && maxTablesGiven) return bad("--max-tables belongs to serve");
    // A rejoin is left out here because its own branch refuses --seats.
    if (!seatsGiven && positional[0] != "rejoin") return bad("--seats is required");
    if (positional[0] == "host") {
        c.host = true;
        if (positional.size() != 2) return bad("host takes one rule set");
        auto rules = strategy::RuleSetNamed(positional[1]);
        if (!rules) return bad("unknown rule set " + positional[1]);
        c.rules = *rules;
        if (c.invite.empty()) return bad("host needs --invite");
        if (!c.from.empty()) return bad("--from belongs to wait");
        // The host's own machine takes one of the kMaxMachines places, hence the + 1.
        if (c.invite.size() + 1 > static_cast<std::size_t>(kMaxMachines)) return bad("at most 5 invitees");
    } else if (positional[0] == "wait") {
        if (positional.size() != 1) return bad("wait takes no rule set");
        if (c.from.empty()) return bad("wait needs --from");
        if (!c.invite.empty()) return bad("--invite belongs to host");
    } else if (positional[0] == "rejoin") {
        // The room must have the same user@domain form as an account, so ValidAddress checks both.
        if (positional.size() != 2 || !ValidAddress(positional[1])) return bad("rejoin takes the table's room");
        c.rejoin = true;
        c.room = positional[1];
        if (c.from.empty()) return bad("rejoin needs --from");
        if (seatsGiven) return bad("--seats belongs to host and wait: a table gives back its own seats");
        if (!c.invite.empty()) return bad("--invite belongs to host");
    } else if (serving) {
        if (positional.size() != 1) return bad("serve takes no rule set: each host chooses its own");
        c.serve = true;
        if (c.allow.empty()) return bad("serve needs --allow");
        if (!c.from.empty()) return bad("--from belongs to wait and rejoin");
        if (!c.invite.empty()) return bad("--invite belongs to host");
    } else {
        return bad("unknown command " + positional[0]);
    }
    return c;
}

}  // namespace velkaro::online
