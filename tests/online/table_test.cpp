// The table's state machine with several machines in one process (tests/online/memory_room.h):
// whole games of every rule set on which every machine agrees after every message, the protocol's
// hostile cases, undo, version refusal and leaving.

#include "online/table.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>

#include "game/game_session.h"
#include "strategy/names.h"
#include "strategy/strategy.h"
#include "tests/game/fakes.h"
#include "tests/online/advice.h"
#include "tests/online/memory_room.h"

namespace velkaro::online {
namespace {

using testing::AdviceFor;
using testing::Machine;
using testing::MemoryRoom;
using testing::Strength;

// Index 0 hosts every table built here. Machine i of a TableRun takes address i, so a run has at
// most three machines, and when each brings one seat, machine i holds seat i + 1.
const char* kAddresses[] = {"host@one.example", "bea@two.example", "cid@three.example"};

// A table of machines playing their computer seats, the host first.
class TableRun {
public:
    // All machines are built before the host opens the table, so each is in the room by the first
    // message. Machine i gets the numbers 100 + i and i + 1, so no two machines of a run share
    // either one.
    TableRun(RuleSet rules, const std::vector<std::vector<SeatSpec>>& seats, players::Advice advice) : rules_(rules) {
        for (std::size_t i = 0; i < seats.size(); ++i)
            machines.push_back(std::make_unique<Machine>(room, kAddresses[i], kAddresses[0], advice,
                                                         static_cast<std::uint32_t>(100 + i), static_cast<int>(i + 1)));
        std::vector<std::string> invitees;
        // Counting from 1 leaves the host out of its own list of invitees.
        for (std::size_t i = 1; i < seats.size(); ++i) invitees.push_back(kAddresses[i]);
        Host().table.Open(rules, invitees);
        // Joining comes after Open. What the tables send waits in the room, and it is Run that
        // delivers it.
        for (std::size_t i = 0; i < seats.size(); ++i) machines[i]->table.Join(seats[i]);
    }

    Machine& Host() { return *machines[0]; }

    // Runs until nothing more happens: delivers every message, and when none waits lets every
    // machine's computer move. `afterEach` runs after every delivery; `stalled` when nothing can
    // happen, and returns whether it made something happen. Checks after every delivery that
    // the machines named in `agreeing` hold the same game.
    void Run(const std::vector<int>& agreeing, const std::function<void()>& afterEach = {},
             const std::function<bool()>& stalled = {}) {
        // The bound turns a game that loops for ever into a test failure instead of a hang.
        for (int i = 0; i < 400'000; ++i) {
            // Messages go first and one at a time, so that agreement is checked between every two
            // deliveries and the computers move only in a quiet room.
            if (room.DeliverOne()) {
                ++deliveries;
                CheckAgreement(agreeing);
                // An ASSERT inside CheckAgreement leaves that helper alone, so the loop has to
                // look for the failure itself. HasFailure covers the whole running test: in a test
                // that loops over cases, an EXPECT that failed in an earlier case also ends a
                // later case's Run at its first delivery.
                if (::testing::Test::HasFailure()) return;
                // The hook comes after the check, so it may retire tables, post hostile messages
                // or make a machine leave without disturbing the comparison for this delivery.
                if (afterEach) afterEach();
                continue;
            }
            bool moved = false;
            // Step stands on the left of the ||, so it is called for every machine. With the
            // operands swapped, the first machine to move would keep the later ones from moving in
            // this round.
            for (auto& m : machines) moved = m->player.Step(m->table) || moved;
            if (moved) continue;
            // This is reached only with an empty room and no computer able to move. That is also
            // how a finished game looks, so a `stalled` hook that always returned true would run
            // into the bound above.
            if (stalled && stalled()) continue;
            return;
        }
        ADD_FAILURE() << "the table does not come to rest";
    }

    // The numbers are indexes into `machines`, not seats, and the list must not be empty because
    // its first entry is what the others are compared with. The function returns void since the
    // ASSERT macros require it.
    void CheckAgreement(const std::vector<int>& agreeing) {
        const Table& first = machines[static_cast<std::size_t>(agreeing.front())]->table;
        const Hash digest = StateDigest(first.State());
        for (int i : agreeing) {
            const Table& t = machines[static_cast<std::size_t>(i)]->table;
            ASSERT_EQ(StateDigest(t.State()), digest) << t.Self() << " disagrees after delivery " << deliveries;
            // The step is compared separately from the state digest, so two tables with equal
            // states but a different count of bookings fail as well.
            ASSERT_EQ(t.Step(), first.Step()) << t.Self();
        }
    }

    MemoryRoom room;
    std::vector<std::unique_ptr<Machine>> machines;
    // Appears in the failure message, to tell after which delivery the tables went apart.
    int deliveries = 0;

private:
    RuleSet rules_;
};

// Makes nameless seats for one machine. The last field stays empty here: the machine bringing a
// seat does not fill it in, and the seats of a started table carry the owner's address there.
std::vector<SeatSpec> Seats(std::initializer_list<SeatKind> kinds) {
    std::vector<SeatSpec> seats;
    for (SeatKind k : kinds) seats.push_back({k, "", ""});
    return seats;
}

// One entry per machine, the host's first. {2, 1, 3} is a table of three machines and six seats:
// seats 1 and 2 are the host's, seat 3 the second machine's, seats 4 to 6 the third's.
struct WholeGame {
    RuleSet rules;
    std::vector<int> seatsPerMachine;
};

// The fixture holds nothing, as every game builds its own TableRun from the parameter.
class WholeGames : public ::testing::TestWithParam<WholeGame> {};

TEST_P(WholeGames, EveryMachineAgreesOnEveryStateToTheEnd) {
    const WholeGame& g = GetParam();
    const SeatKind kind = Strength(g.rules);
    std::vector<std::vector<SeatSpec>> seats;
    int seatCount = 0;
    for (int n : g.seatsPerMachine) {
        std::vector<SeatSpec> mine;
        for (int i = 0; i < n; ++i) mine.push_back({kind, "", ""});
        seats.push_back(mine);
        seatCount += n;
    }
    TableRun run(g.rules, seats, AdviceFor(g.rules));
    std::vector<int> all;
    for (std::size_t i = 0; i < seats.size(); ++i) all.push_back(static_cast<int>(i));
    run.Run(all);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const int cells = g.rules == RuleSet::Triple ? 3 * kTripleCategoryRows : CategoriesOnCard(g.rules);
    for (auto& m : run.machines) {
        EXPECT_EQ(m->table.CurrentPhase(), Table::Phase::Over) << m->table.Self();
        EXPECT_TRUE(m->table.EndSeenByAll()) << m->table.Self();
        EXPECT_EQ(m->table.Step(), cells * seatCount) << "one booking per cell and seat";
        EXPECT_TRUE(m->Told(TableEvent::Kind::Dropped).empty()) << m->table.Self();
        EXPECT_EQ(m->table.Finals().size(), static_cast<std::size_t>(seatCount));
        for (const auto& line : m->table.Finals()) {
            EXPECT_EQ(line.total, run.Host().table.Finals()[static_cast<std::size_t>(line.seat - 1)].total);
            EXPECT_GT(line.total, 0);
        }
    }
    // The thrower's reveal rides in its throw and the mover's digest in its booking: every other
    // machine sends one of each.
    int reveals = 0, digests = 0, throws = 0;
    for (const auto& d : run.room.log) {
        const ParseResult p = Parse(d.payload);
        const auto* m = std::get_if<Message>(&p);
        reveals += m && std::holds_alternative<Reveal>(*m);
        digests += m && std::holds_alternative<Digest>(*m);
    }
    for (const auto& e : run.Host().events) throws += e.kind == TableEvent::Kind::Dice;
    const int others = static_cast<int>(seats.size()) - 1;
    EXPECT_EQ(reveals, others * throws);
    EXPECT_EQ(digests, others * run.Host().table.Step());
    // Seats in the order of the setup: the host's first, then each guest's.
    EXPECT_EQ(run.Host().table.Controller(1), kAddresses[0]);
    EXPECT_EQ(run.Host().table.Controller(seatCount), kAddresses[seats.size() - 1]);
}

// Each rule set is played twice, once by two machines with a seat each and once by three. The
// American and Kismet games for three also give a machine more than one seat.
INSTANTIATE_TEST_SUITE_P(RuleSets, WholeGames,
                         ::testing::Values(WholeGame{RuleSet::Swedish, {1, 1}}, WholeGame{RuleSet::American, {1, 1}},
                                           WholeGame{RuleSet::Kismet, {1, 1}}, WholeGame{RuleSet::Maxi, {1, 1}},
                                           WholeGame{RuleSet::Triple, {1, 1}}, WholeGame{RuleSet::Swedish, {1, 1, 1}},
                                           WholeGame{RuleSet::American, {2, 1, 3}},
                                           WholeGame{RuleSet::Kismet, {1, 2, 1}}, WholeGame{RuleSet::Maxi, {1, 1, 1}},
                                           WholeGame{RuleSet::Triple, {1, 1, 1}}),
                         [](const auto& info) {
                             // GoogleTest needs unique names made of letters, digits and
                             // underscores, so the seat counts are joined with underscores: {2, 1,
                             // 3} adds "_2_1_3" to the rule set's name.
                             std::string name(strategy::RuleSetName(info.param.rules));
                             for (int n : info.param.seatsPerMachine) name += "_" + std::to_string(n);
                             return name;
                         });

std::string Wrap(const std::string& inner, int version = kProtocolVersion) {
    return "<table xmlns='urn:x-velkaro:table' v='" + std::to_string(version) + "'>" + inner + "</table>";
}

// A throw of `seat` as a hand-made message: its link is of no chain.
std::string ThrowOf(int seat) {
    return "<throw seat='" + std::to_string(seat) + "' link='" + std::string(64, 'a') + "'/>";
}

// The digest attribute of a hand-made booking or undo: the digest of no game.
std::string AnyDigest() { return " digest='" + std::string(64, '0') + "'"; }

// `payload`, a booking or undo, with the digest of no game in place of its own.
std::string WithoutItsDigest(const std::string& payload) {
    const ParseResult parsed = Parse(payload);
    Message m = std::get<Message>(parsed);
    if (auto* book = std::get_if<BookMove>(&m)) book->digest = Hash{};
    if (auto* undo = std::get_if<UndoMove>(&m)) undo->digest = Hash{};
    return Serialise(m);
}

// A hostile third machine: when `when` first holds for the host's game, `act` runs; `rewrite`
// changes (or, returning "", swallows) what the hostile machine's own table sends.
struct HostileCase {
    // Shown through SCOPED_TRACE with each failure of the case.
    const char* name;
    // Asked after each delivery until it first holds, and only if the case has an `act`. Cases
    // that work through `rewrite` alone never have it called.
    std::function<bool(const Table&)> when;
    // Runs at most once in a game. When it is empty, the hostility lies wholly in `rewrite`.
    std::function<void(TableRun&)> act;
    // Gets the outgoing payload and the hostile machine's own table, so a case can wait for a
    // certain step of that table before it starts to cheat.
    std::function<std::string(const std::string&, const Table&)> rewrite;
    const char* reason;  // part of the drop's reason; nullptr: the message is ignored
};

constexpr int kHostileMachine = 2;  // seat 3, cid@three.example

// Posts under cid's address without going through cid's table. The other machines see a message
// from cid, while cid's own table did not decide to send it.
void FromCid(TableRun& run, const std::string& payload) { run.room.Post(kAddresses[kHostileMachine], payload); }

// The tables of `fresh` play on, each machine's computer (seeded from `seed`) on its own table,
// until the room is quiet and no computer moves.
template <typename Fresh>
void PlayOn(TableRun& run, const Fresh& fresh, std::uint32_t seed) {
    // One computer for each table in the same order, seeded with seed, seed + 1 and so on.
    std::vector<AutoPlayer> players;
    for (std::size_t i = 0; i < fresh.size(); ++i)
        players.emplace_back(AdviceFor(RuleSet::American), seed + static_cast<std::uint32_t>(i));
    // The same rhythm as TableRun::Run, but without agreement checks, hooks or clock ticks.
    // Reaching the bound is not reported here, so callers have to check that the games are over.
    for (int i = 0; i < 400'000; ++i) {
        if (run.room.DeliverOne()) continue;
        bool moved = false;
        for (std::size_t k = 0; k < fresh.size(); ++k) moved = players[k].Step(fresh[k]->table) || moved;
        if (!moved) break;
    }
}

// True when `seat` is to move and no throw still waits for its reveals. `thrown` tells the start
// of a turn, before its first throw, from the time when dice lie on the table and can be held or
// booked.
bool SeatOnTurn(const Table& t, int seat, bool thrown) {
    return t.CurrentPhase() == Table::Phase::Playing && t.PendingThrow() == 0 && t.State().CurrentPlayer == seat &&
           t.State().Thrown == thrown;
}

TEST(HostileParticipant, IsDroppedAndNamedOrIgnoredAndTheGameGoesOn) {
    const std::vector<HostileCase> cases = {
        {"illegal hold",
         [](const Table& t) { return SeatOnTurn(t, 3, false); },
         [](TableRun& r) { FromCid(r, Wrap("<hold seat='3' die='1'/>")); },
         {},
         "illegal move: a hold before"},
        {"hold of a die not in play",
         [](const Table& t) { return SeatOnTurn(t, 3, true); },
         [](TableRun& r) { FromCid(r, Wrap("<hold seat='3' die='6'/>")); },
         {},
         "die 6 is not in play"},
        {"booking out of turn",
         [](const Table& t) { return SeatOnTurn(t, 1, true); },
         [](TableRun& r) { FromCid(r, Wrap("<book seat='3' category='Chance' column='1'" + AnyDigest() + "/>")); },
         {},
         "seat 3 is not on turn"},
        {"booking a booked cell",
         [](const Table& t) { return SeatOnTurn(t, 3, true) && t.Step() > 6; },
         [](TableRun& r) {
             const GameState& s = r.Host().table.State();
             for (int c = 0; c < kCategoryCount; ++c) {
                 if (OnCard(s.ActiveRules, static_cast<Category>(c)) && !s.CellFree(static_cast<Category>(c), 1, 3)) {
                     FromCid(r, Wrap("<book seat='3' category='" +
                                     std::string(strategy::CategoryName(static_cast<Category>(c))) + "' column='1'" +
                                     AnyDigest() + "/>"));
                     return;
                 }
             }
         },
         {},
         "a booked cell"},
        {"move for another machine's seat",
         [](const Table& t) { return SeatOnTurn(t, 1, false); },
         [](TableRun& r) { FromCid(r, Wrap(ThrowOf(1))); },
         {},
         "seat 1 is not this machine's"},
        {"undo of another machine's booking",
         [](const Table& t) { return SeatOnTurn(t, 2, false) && t.Step() > 0; },
         [](TableRun& r) { FromCid(r, Wrap("<undo seat='1'" + AnyDigest() + "/>")); },
         {},
         "undo of another's booking"},
        {"forged reveal",
         [](const Table& t) { return t.CurrentPhase() == Table::Phase::Playing; },
         {},
         [](const std::string& payload, const Table& mine) {
             if (payload.find("<reveal n=\"4\"") == std::string::npos) return payload;
             (void)mine;
             return Wrap("<reveal n='4' link='" + std::string(64, 'b') + "'/>");
         },
         "forged reveal"},
        {"reveal before the throw",
         [](const Table& t) { return SeatOnTurn(t, 2, false) && t.Step() > 2; },
         [](TableRun& r) {
             const int next = r.machines[kHostileMachine]->table.PendingThrow() + 100;
             FromCid(r, Wrap("<reveal n='" + std::to_string(next) + "' link='" + std::string(64, 'c') + "'/>"));
         },
         {},
         "reveal out of order"},
        {"a second reveal of its own throw",
         [](const Table& t) { return t.State().CurrentPlayer == 3 && t.PendingThrow() != 0 && t.Step() > 2; },
         [](TableRun& r) {
             const int n = r.Host().table.PendingThrow();
             FromCid(r, Wrap("<reveal n='" + std::to_string(n) + "' link='" + std::string(64, 'c') + "'/>"));
         },
         {},
         "reveal out of order"},
        {"a throw whose link does not verify",
         [](const Table&) { return false; },
         {},
         [](const std::string& payload, const Table& mine) {
             if (payload.find("<throw") == std::string::npos || mine.Step() < 4) return payload;
             return Wrap("<throw seat='3' link='" + std::string(64, 'b') + "'/>");
         },
         "forged reveal in its throw"},
        {"withheld reveal",
         [](const Table&) { return false; },
         {},
         [](const std::string& payload, const Table& mine) {
             return payload.find("<reveal") != std::string::npos && mine.Step() >= 4 ? std::string() : payload;
         },
         "withheld reveal"},
        {"wrong digest",
         [](const Table&) { return false; },
         {},
         [](const std::string& payload, const Table&) {
             if (payload.find("<digest n=\"2\"") == std::string::npos) return payload;
             return Wrap("<digest n='2' value='" + std::string(64, '0') + "'/>");
         },
         "digest differs at step 2: mine "},
        {"a booking whose digest differs, and no digest of its own after it",
         [](const Table&) { return false; },
         {},
         [due = 0](const std::string& payload, const Table& mine) mutable {
             if (payload.find("<book") != std::string::npos && mine.Step() >= 4 && due == 0) {
                 due = mine.Step() + 1;
                 return WithoutItsDigest(payload);
             }
             const bool owed = due && payload.find("<digest n=\"" + std::to_string(due) + "\"") != std::string::npos;
             return owed ? std::string() : payload;
         },
         "theirs 0000000000000000000000000000000000000000000000000000000000000000"},
        {"a booking whose digest differs, then its own digest",
         [](const Table&) { return false; },
         {},
         [](const std::string& payload, const Table& mine) {
             const bool book = payload.find("<book") != std::string::npos && mine.Step() >= 4 && mine.Step() < 8;
             return book ? WithoutItsDigest(payload) : payload;
         },
         nullptr},
        {"digest of a step not yet made",
         [](const Table& t) { return t.Step() == 1; },
         [](TableRun& r) { FromCid(r, Wrap("<digest n='9' value='" + std::string(64, '0') + "'/>")); },
         {},
         "digest differs at step 9: mine not made yet, theirs 0000"},
        {"malformed XML",
         [](const Table& t) { return t.Step() == 3; },
         [](TableRun& r) { FromCid(r, "<table xmlns='urn:x-velkaro:table' v='3'>" + ThrowOf(3)); },
         {},
         "malformed message"},
        {"1 MB payload",
         [](const Table& t) { return t.Step() == 3; },
         [](TableRun& r) { FromCid(r, Wrap(std::string(1 << 20, ' ') + ThrowOf(3))); },
         {},
         "oversize message"},
        {"another protocol version",
         [](const Table& t) { return t.Step() == 3; },
         [](TableRun& r) { FromCid(r, Wrap(ThrowOf(3), 2)); },
         {},
         "protocol version 2, this table speaks 3"},
        {"1,000 messages a second",
         [](const Table& t) { return t.Step() == 5; },
         [](TableRun& r) {
             for (int i = 0; i < 1000; ++i) FromCid(r, Wrap("<withheld n='1'/>"));
         },
         {},
         "flooding"},
        {"a chat line with a line break",
         [](const Table& t) { return t.Step() == 3; },
         [](TableRun& r) { FromCid(r, Wrap("<say text='one&#10;two'/>")); },
         {},
         "malformed message"},
        {"a chat flood",
         [](const Table& t) { return t.Step() == 3; },
         [](TableRun& r) {
             for (int i = 0; i < 1000; ++i) FromCid(r, Wrap("<say text='spam'/>"));
         },
         {},
         nullptr},
        {"a second commit",
         [](const Table& t) { return t.Step() == 2; },
         [](TableRun& r) { FromCid(r, Wrap("<commit anchor='" + std::string(64, 'd') + "' length='9'/>")); },
         {},
         "message out of order during the game"},
        {"message from a non-member",
         [](const Table& t) { return SeatOnTurn(t, 1, false); },
         [](TableRun& r) {
             r.room.Post("mallory@evil.example", Wrap(ThrowOf(1)));
             r.room.Post("mallory@evil.example", Wrap(std::string(1 << 20, ' ')));
         },
         {},
         nullptr},
    };
    const RuleSet rules = RuleSet::American;
    const players::Advice advice = AdviceFor(rules);
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        TableRun run(rules, {Seats({SeatKind::Good}), Seats({SeatKind::Good}), Seats({SeatKind::Good})}, advice);
        Machine& cid = *run.machines[kHostileMachine];
        if (c.rewrite) {
            cid.rewrite = [&cid, rewrite = c.rewrite](const std::string& payload) {
                return rewrite(payload, cid.table);
            };
        }
        bool acted = false;
        std::int64_t clock = 0;
        run.Run(
            {0, 1},
            [&] {
                if (!acted && c.act && c.when(run.Host().table)) {
                    acted = true;
                    c.act(run);
                }
            },
            [&] {
                // Only a withheld reveal stalls the table: the clocks pass the limit.
                clock += kRevealLimitMs + 1000;
                for (auto& m : run.machines) m->table.Tick(clock);
                return run.room.Waiting() > 0;
            });
        ASSERT_FALSE(::testing::Test::HasFailure());
        if (c.act) {
            EXPECT_TRUE(acted) << "the case's moment came";
        }
        for (int i : {0, 1}) {
            const Machine& m = *run.machines[static_cast<std::size_t>(i)];
            EXPECT_EQ(m.table.CurrentPhase(), Table::Phase::Over) << m.table.Self() << ": the game goes on to its end";
            const auto dropped = m.Told(TableEvent::Kind::Dropped);
            if (!c.reason) {
                EXPECT_TRUE(dropped.empty()) << m.table.Self() << " dropped " << (dropped.empty() ? "" : dropped[0]);
                EXPECT_TRUE(m.table.Live(kAddresses[kHostileMachine]));
                continue;
            }
            ASSERT_EQ(dropped.size(), 1u) << m.table.Self();
            EXPECT_EQ(dropped[0].rfind(std::string(kAddresses[kHostileMachine]) + ": ", 0), 0u) << dropped[0];
            EXPECT_NE(dropped[0].find(c.reason), std::string::npos) << dropped[0];
            EXPECT_FALSE(m.table.Live(kAddresses[kHostileMachine]));
            EXPECT_TRUE(m.table.Seats()[2].adopted);
            EXPECT_EQ(m.table.Controller(3), kAddresses[0]) << "the first machine plays the dropped seat";
        }
    }
}

// A booking carries the digest of the game as its mover made it, when it sent it. Cid, with a
// person's seat, is dropped just before the host's first booking arrives: its seat is the
// computer's from there, which changes the game that the booking's digest covers. The host, seeing
// the same, sends its own digest of that step, and nobody else is dropped.
TEST(Digests, AGameChangedBeforeABookingArrivesCostsItsMoverADigestAndNotItsSeats) {
    TableRun run(RuleSet::American, {Seats({SeatKind::Good}), Seats({SeatKind::Good}), Seats({SeatKind::Person})},
                 AdviceFor(RuleSet::American));
    bool raced = false;
    run.Host().rewrite = [&](const std::string& payload) {
        if (!raced && payload.find("<book") != std::string::npos) {
            raced = true;
            FromCid(run, Wrap("<say text='one&#10;two'/>"));  // malformed: in the room before the booking
        }
        return payload;
    };
    run.Run({0, 1});
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_TRUE(raced);
    for (int i : {0, 1}) {
        const Machine& m = *run.machines[static_cast<std::size_t>(i)];
        EXPECT_EQ(m.table.CurrentPhase(), Table::Phase::Over) << m.table.Self();
        const auto dropped = m.Told(TableEvent::Kind::Dropped);
        ASSERT_EQ(dropped.size(), 1u) << m.table.Self() << ": " << dropped.back();
        EXPECT_EQ(dropped[0].rfind(std::string(kAddresses[kHostileMachine]) + ": malformed message", 0), 0u);
        EXPECT_TRUE(m.table.EndSeenByAll()) << m.table.Self();
    }
    // The host's digest of the first step came on its own, after its booking.
    bool ownDigest = false;
    for (const auto& d : run.room.log) {
        const ParseResult p = Parse(d.payload);
        const auto* m = std::get_if<Message>(&p);
        const auto* digest = m ? std::get_if<Digest>(m) : nullptr;
        ownDigest = ownDigest || (d.sender == kAddresses[0] && digest && digest->n == 1);
    }
    EXPECT_TRUE(ownDigest);
}

// A chatty machine is never dropped for its chat: its lines beyond the chat's bound in a window
// of time are passed over, and shown again once the window has passed.
TEST(Chat, LinesBeyondTheBoundArePassedOverAndNeverDropTheTalker) {
    // All three machines are in the agreement check here, because chat must leave the game itself
    // untouched on the talker's table too.
    TableRun run(RuleSet::American, {Seats({SeatKind::Good}), Seats({SeatKind::Good}), Seats({SeatKind::Good})},
                 AdviceFor(RuleSet::American));
    std::int64_t clock = 0;
    // Counts the bursts sent. Many deliveries can happen during one step, so the step number alone
    // would set off the same burst again and again.
    int burst = 0;
    run.Run(
        {0, 1, 2},
        [&] {
            const int step = run.Host().table.Step();
            if ((step == 2 && burst == 0) || (step == 6 && burst == 1)) {
                ++burst;
                // Three times the allowed number is posted at once. The lines wait in the room
                // while the clocks are moved below, so the first burst arrives at one window
                // length and the second at two, a full window apart.
                for (int i = 0; i < 3 * kChatLinesPerWindow; ++i)
                    FromCid(run, Wrap("<say text='line " + std::to_string(i) + "'/>"));
                // The next burst comes after the window has passed.
                clock += kChatWindowMs;
                for (auto& m : run.machines) m->table.Tick(clock);
            }
        },
        [&] {
            // Time also moves when the table is at rest. If that makes no table send anything, the
            // run ends.
            clock += kRevealLimitMs + 1000;
            for (auto& m : run.machines) m->table.Tick(clock);
            return run.room.Waiting() > 0;
        });
    ASSERT_FALSE(::testing::Test::HasFailure());
    // The bursts belong to steps 2 and 6, and both must have gone out for the count of lines below
    // to mean anything.
    EXPECT_EQ(burst, 2);
    for (auto& m : run.machines) {
        EXPECT_EQ(m->table.CurrentPhase(), Table::Phase::Over) << m->table.Self();
        EXPECT_TRUE(m->Told(TableEvent::Kind::Dropped).empty()) << m->table.Self();
        const auto said = m->Told(TableEvent::Kind::Chat);
        // Six times the bound was sent in the two bursts and twice the bound is shown, on the
        // talker's own table as well.
        ASSERT_EQ(said.size(), static_cast<std::size_t>(2 * kChatLinesPerWindow)) << m->table.Self();
        EXPECT_EQ(said.front(), std::string(kAddresses[kHostileMachine]) + ": line 0");
        // The last line shown is the last one allowed in the second burst. The lines are taken
        // from the front of a burst, and those passed over are not shown later.
        EXPECT_EQ(said.back(),
                  std::string(kAddresses[kHostileMachine]) + ": line " + std::to_string(kChatLinesPerWindow - 1));
    }
    EXPECT_FALSE(run.Host().table.Say("hello")) << "the game is over: there is no table to talk to";
}

struct VanishCase {
    const char* name;
    bool duringThrow;  // gone while a throw waits for its reveal, or before its own throw
};

TEST(ConnectionFaults, AMachineGoneFromTheRoomIsWaitedForThenTheComputerPlaysItsSeats) {
    for (const VanishCase& c :
         {VanishCase{"before its throw", false}, VanishCase{"during a throw it owes a reveal", true}}) {
        SCOPED_TRACE(c.name);
        TableRun run(RuleSet::American, {Seats({SeatKind::Good}), Seats({SeatKind::Good}), Seats({SeatKind::Good})},
                     AdviceFor(RuleSet::American));
        Machine& cid = *run.machines[kHostileMachine];
        const std::string gone = kAddresses[kHostileMachine];
        bool vanished = false, revealSwallowed = false;
        std::int64_t clock = 0;
        std::vector<std::int64_t> waitsSeen;
        if (c.duringThrow) {
            // Bea's throw is out, cid's reveal never leaves: it is gone before it could send it.
            cid.rewrite = [&](const std::string& payload) {
                const GameState& s = cid.table.State();
                if (payload.find("<reveal") != std::string::npos && s.CurrentPlayer == 2 && cid.table.Step() > 4)
                    revealSwallowed = true;
                return revealSwallowed ? std::string() : payload;
            };
        }
        run.Run(
            {0, 1},
            [&] {
                const Table& t = run.Host().table;
                const bool moment = c.duringThrow ? revealSwallowed : SeatOnTurn(t, 3, false) && t.Step() > 4;
                if (vanished || !moment) return;
                if (c.duringThrow) {
                    EXPECT_NE(t.PendingThrow(), 0) << "the throw waits for the reveal";
                }
                vanished = true;
                cid.rewrite = [](const std::string&) { return std::string(); };  // nothing more from it
                run.room.PostAway(gone);
            },
            [&] {
                // The seats wait: the clocks move on by four minutes, then past the five. Bea's
                // throw waits for the reveal limit only, long before bea's turn runs out.
                if (!vanished) return false;
                if (auto left = run.Host().table.WaitLeft(gone)) waitsSeen.push_back(*left);
                clock += c.duringThrow ? kRevealLimitMs + 1000 : 4 * 60'000;
                for (auto& m : run.machines) m->table.Tick(clock);
                return run.room.Waiting() > 0 || clock < 20 * 60'000;
            });
        ASSERT_FALSE(::testing::Test::HasFailure());
        ASSERT_TRUE(vanished);
        if (!c.duringThrow) {
            ASSERT_GE(waitsSeen.size(), 2u);
            EXPECT_EQ(waitsSeen[0], kRejoinWaitMs) << "the wait starts in full";
            EXPECT_EQ(waitsSeen[1], kRejoinWaitMs - 4 * 60'000) << "and shows what is left of it";
        }
        for (int i : {0, 1}) {
            const Machine& m = *run.machines[static_cast<std::size_t>(i)];
            EXPECT_EQ(m.table.CurrentPhase(), Table::Phase::Over);
            EXPECT_EQ(m.Told(TableEvent::Kind::Away).size(), 1u);
            if (c.duringThrow) {
                // Gone with its reveal owed: it withheld it, and pays for it as any withholder.
                EXPECT_EQ(m.Told(TableEvent::Kind::Dropped), std::vector<std::string>{gone + ": withheld reveal"});
                EXPECT_TRUE(m.Told(TableEvent::Kind::Left).empty());
            } else {
                EXPECT_EQ(m.Told(TableEvent::Kind::Left),
                          std::vector<std::string>{gone + ": did not come back in time; the computer plays its seats"});
                EXPECT_TRUE(m.Told(TableEvent::Kind::Dropped).empty()) << "a machine that is away withholds nothing";
            }
            EXPECT_EQ(m.table.Controller(3), kAddresses[0]);
        }
    }
}

// A machine that the room has said gone (a nick change is not that: the transport does not tell
// it as a departure) moves nothing while it is away, not even its own seats: a move that still
// comes from it is passed over, and the seats wait for it.
TEST(ConnectionFaults, NobodyMovesTheSeatsOfAMachineAway) {
    TableRun run(RuleSet::American, {Seats({SeatKind::Good}), Seats({SeatKind::Good}), Seats({SeatKind::Good})},
                 AdviceFor(RuleSet::American));
    Machine& cid = *run.machines[kHostileMachine];
    const std::string gone = kAddresses[kHostileMachine];
    bool away = false;
    run.Run({0, 1}, [&] {
        const Table& t = run.Host().table;
        if (away || !SeatOnTurn(t, 3, false) || t.Step() <= 4) return;
        away = true;
        run.room.PostAway(gone);
        // Still in the room as far as it cares: it throws its seat, and its computer plays on.
        EXPECT_TRUE(cid.table.Throw());
    });
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_TRUE(away);
    for (int i : {0, 1}) {
        const Table& t = run.machines[static_cast<std::size_t>(i)]->table;
        EXPECT_EQ(t.CurrentPhase(), Table::Phase::Playing) << "the seats wait";
        EXPECT_EQ(t.State().CurrentPlayer, 3);
        EXPECT_FALSE(t.State().Thrown) << "cid's throw while away was passed over";
        EXPECT_EQ(t.PendingThrow(), 0);
        EXPECT_TRUE(t.WaitLeft(gone).has_value());
        EXPECT_TRUE(run.machines[static_cast<std::size_t>(i)]->Told(TableEvent::Kind::Dropped).empty());
    }
    EXPECT_NE(cid.table.PendingThrow(), 0) << "only its own table took its throw";
}

// Bea (seat 2) goes from the room mid-game; a new process of the same account, with a chain of
// its own, rejoins. `tamper` changes the log on its way from the host; `waitOut` lets the
// five minutes run out first. With `cidDigestOnItsOwn`, cid's first booking carries the digest of
// no game, so that cid sends its digest of that step on its own, and the log holds both.
struct RejoinRun {
    RejoinRun(bool waitOut, std::function<std::string(const std::string&)> tamper = {}, bool forger = false,
              bool cidDigestOnItsOwn = false)
        : forger_(forger),
          run(RuleSet::American, {Seats({SeatKind::Good}), Seats({SeatKind::Good}), Seats({SeatKind::Good})},
              AdviceFor(RuleSet::American)) {
        run.Host().rewrite = [tamper](const std::string& payload) {
            return tamper && payload.find("<log") != std::string::npos ? tamper(payload) : payload;
        };
        if (cidDigestOnItsOwn)
            run.machines[kHostileMachine]->rewrite = [done = false](const std::string& payload) mutable {
                if (done || payload.find("<book") == std::string::npos) return payload;
                done = true;
                return WithoutItsDigest(payload);
            };
        Machine& old = *run.machines[1];
        run.Run(
            {0, 2},
            [&] {
                const Table& t = run.Host().table;
                if (away && !back && waitOut && !run.Host().Told(TableEvent::Kind::Left).empty()) ComeBack();
                if (!away && t.State().CurrentPlayer == 2 && t.State().Thrown && t.Step() > 4 &&
                    t.PendingThrow() == 0) {
                    away = true;
                    old.rewrite = [](const std::string&) { return std::string(); };
                    run.room.Remove(&old.table);
                    run.room.PostAway(kAddresses[1]);
                }
            },
            [&] {
                if (!away) return false;
                if (!back && !waitOut) {
                    ComeBack();
                    return true;
                }
                // The clocks move on: the five minutes' wait, and the reveal limit.
                clock += 31'000;
                for (auto& m : run.machines) m->table.Tick(clock);
                return run.room.Waiting() > 0 || clock < 60 * 60'000;
            });
    }
    void ComeBack() {
        back = true;
        run.machines[1] =
            std::make_unique<Machine>(run.room, kAddresses[1], kAddresses[0], AdviceFor(RuleSet::American), 777, 99);
        run.machines[1]->table.Rejoin();
        // Cid answers every rejoin at once, before the host can, with a log of garbage.
        if (forger_) FromCid(run, Serialise(LogPart{kAddresses[1], 1, 1, 1, Hash{}, "garbage"}));
    }
    bool forger_;
    TableRun run;
    bool away = false, back = false;
    std::int64_t clock = 0;
};

// The log holds the moves as the room took them: a booking whose digest differed, and its mover's
// digest of that step on its own after it, replay as they first came.
TEST(ConnectionFaults, ARejoinReplaysABookingWhoseDigestCameOnItsOwn) {
    RejoinRun r(false, {}, false, true);
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_TRUE(r.back);
    r.run.CheckAgreement({0, 1, 2});
    const Machine& bea = *r.run.machines[1];
    EXPECT_EQ(bea.table.CurrentPhase(), Table::Phase::Over);
    EXPECT_EQ(bea.Told(TableEvent::Kind::Rejoined).size(), 1u);
    EXPECT_TRUE(bea.Told(TableEvent::Kind::LogRefused).empty());
    for (const auto& m : r.run.machines) EXPECT_TRUE(m->Told(TableEvent::Kind::Dropped).empty()) << m->table.Self();
    // Cid's first booking is step 3, before bea went; its digest of it came on its own.
    bool ownDigest = false;
    for (const auto& d : r.run.room.log) {
        const ParseResult p = Parse(d.payload);
        const auto* m = std::get_if<Message>(&p);
        const auto* digest = m ? std::get_if<Digest>(m) : nullptr;
        ownDigest = ownDigest || (d.sender == kAddresses[kHostileMachine] && digest && digest->n == 3);
    }
    EXPECT_TRUE(ownDigest);
}

// Covers a return within the wait and one after the computer has taken the seat over. In both, the
// new table must end in the same state as the two that stayed.
TEST(ConnectionFaults, AMachineBackInTheRoomRejoinsWithTheLogAndPlaysItsSeatsToTheEnd) {
    for (bool waitOut : {false, true}) {
        SCOPED_TRACE(waitOut ? "after its wait ran out" : "within its wait");
        RejoinRun r(waitOut);
        ASSERT_FALSE(::testing::Test::HasFailure());
        ASSERT_TRUE(r.back);
        // Run compared only machines 0 and 2. This brings in the new table, now that the game is
        // over.
        r.run.CheckAgreement({0, 1, 2});
        const Machine& bea = *r.run.machines[1];
        EXPECT_EQ(bea.table.CurrentPhase(), Table::Phase::Over);
        // The one event on bea's side must tell of a replayed log, which shows that the table got
        // its state that way.
        ASSERT_EQ(bea.Told(TableEvent::Kind::Rejoined).size(), 1u);
        EXPECT_NE(bea.Told(TableEvent::Kind::Rejoined)[0].find("replayed the log of"), std::string::npos);
        EXPECT_TRUE(bea.Told(TableEvent::Kind::LogRefused).empty());
        EXPECT_FALSE(bea.Told(TableEvent::Kind::Dice).empty()) << "it followed the throws after its rejoin";
        for (int i : {0, 2}) {
            const Machine& m = *r.run.machines[static_cast<std::size_t>(i)];
            EXPECT_EQ(m.table.CurrentPhase(), Table::Phase::Over);
            EXPECT_TRUE(m.Told(TableEvent::Kind::Dropped).empty()) << m.table.Self();
            EXPECT_EQ(m.Told(TableEvent::Kind::Rejoined),
                      std::vector<std::string>{std::string(kAddresses[1]) +
                                               (waitOut ? ": is back; its seats are its own again, no longer the "
                                                          "computer's"
                                                        : ": is back; its seats are its own again")});
            // The others hear that bea left only when its wait ran out.
            EXPECT_EQ(m.Told(TableEvent::Kind::Left).size(), waitOut ? 1u : 0u);
            EXPECT_EQ(m.table.Controller(2), kAddresses[1]) << "the seat is its owner's again";
            // State().Seats is indexed by seat number from 1, unlike Table::Seats(), so this is
            // bea's seat. It must have kept its kind through absence and return.
            EXPECT_EQ(m.table.State().Seats[2], SeatKind::Good);
        }
    }
}

// Changes one character of the first log part's data right after `marker` (the length stays).
std::function<std::string(const std::string&)> FlipAfter(std::string marker) {
    // The message is parsed, changed and written out again, so what reaches bea is a well-formed
    // log part with a false content. The markers end in the opening double quote of an attribute,
    // so the character changed is the first of its value.
    return [marker](const std::string& payload) {
        auto parsed = Parse(payload);
        auto* part = std::get_if<LogPart>(&std::get<Message>(parsed));
        // A payload that contains "<log" but is not a log part goes out unchanged, as does a part
        // without the marker.
        if (!part) return payload;
        const auto at = part->data.find(marker);
        if (at == std::string::npos) return payload;
        char& c = part->data[at + marker.size()];
        // A 1 becomes a 2 and anything else becomes a 1, so the character always differs. The
        // result is still a digit: die 4 turns into die 1, and a link starting with an f starts
        // with a 1.
        c = c == '1' ? '2' : '1';
        return Serialise(*part);
    };
}

// Each case spoils the host's log in one way. The returning machine must refuse it and give up,
// while the other two play to the end.
TEST(ConnectionFaults, ALogThatDoesNotVerifyIsRefusedAndTheOthersPlayOn) {
    struct TamperCase {
        const char* name;
        std::function<std::string(const std::string&)> tamper;
        const char* why;  // part of the reason; nullptr: whichever check fails first
    };
    const std::vector<TamperCase> cases = {
        {"a forged reveal", FlipAfter("link=\""), nullptr},
        {"another die held", FlipAfter("die=\""), nullptr},
        {"a digest changed", FlipAfter("value=\""), nullptr},
        {"the claimed state changed",
         [](const std::string& payload) {
             auto parsed = Parse(payload);
             auto part = std::get<LogPart>(std::get<Message>(parsed));
             // One flipped bit in the state that the part claims. The entries are untouched and
             // replay properly, so only the comparison at the end can fail.
             part.state[0] ^= 1;
             return Serialise(part);
         },
         "the replayed game differs"},
        {"an entry dropped",
         [](const std::string& payload) {
             auto parsed = Parse(payload);
             auto part = std::get<LogPart>(std::get<Message>(parsed));
             // Parts are numbered from 1, so this is the last one. It now claims one entry more
             // than the log holds.
             if (part.part == part.parts) ++part.entries;
             return Serialise(part);
         },
         "entries, not"},
        {"the data cut short",
         [](const std::string& payload) {
             auto parsed = Parse(payload);
             auto part = std::get<LogPart>(std::get<Message>(parsed));
             // Takes one character off the end of the last part, so that the log no longer decodes
             // as a whole.
             if (part.part == part.parts) part.data.pop_back();
             return Serialise(part);
         },
         "does not decode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RejoinRun r(false, c.tamper);
        ASSERT_FALSE(::testing::Test::HasFailure());
        ASSERT_TRUE(r.back);
        const Machine& bea = *r.run.machines[1];
        EXPECT_EQ(bea.table.CurrentPhase(), Table::Phase::Refused);
        const auto refused = bea.Told(TableEvent::Kind::LogRefused);
        ASSERT_EQ(refused.size(), 1u);
        // For a changed digit the test does not fix which check notices it, only that the log is
        // refused.
        if (c.why) {
            EXPECT_NE(refused[0].find(c.why), std::string::npos) << refused[0];
        }
        EXPECT_TRUE(bea.Told(TableEvent::Kind::Rejoined).empty());
        for (int i : {0, 2}) {
            const Machine& m = *r.run.machines[static_cast<std::size_t>(i)];
            EXPECT_EQ(m.table.CurrentPhase(), Table::Phase::Over) << "the others play on to the end";
            // The others see the refusing machine as one that left of its own accord, not as one
            // whose wait ran out.
            EXPECT_EQ(m.Told(TableEvent::Kind::Left),
                      std::vector<std::string>{std::string(kAddresses[1]) + ": left the table"});
        }
        r.run.CheckAgreement({0, 2});
    }
}

// A log from a machine that was not to send it, and that does not verify, is passed over: the
// rejoiner takes the log of the machine that was to send it and plays on.
TEST(ConnectionFaults, AForgedLogFromAnotherMachineIsPassedOver) {
    RejoinRun r(false, {}, true);
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_TRUE(r.back);
    r.run.CheckAgreement({0, 1, 2});
    const Machine& bea = *r.run.machines[1];
    EXPECT_EQ(bea.table.CurrentPhase(), Table::Phase::Over);
    EXPECT_TRUE(bea.Told(TableEvent::Kind::LogRefused).empty());
    ASSERT_EQ(bea.Told(TableEvent::Kind::Rejoined).size(), 1u);
    EXPECT_NE(bea.Told(TableEvent::Kind::Rejoined)[0].find("from host@one.example"), std::string::npos);
    for (int i : {0, 2}) EXPECT_TRUE(r.run.machines[static_cast<std::size_t>(i)]->Told(TableEvent::Kind::Left).empty());
}

// A machine's table after a lost connection that the room did not report (a restart of the
// server): its earlier table stays in the room, retired, until this one has caught up.
struct Replacement final : TableListener {
    Replacement(MemoryRoom& r, const std::string& self, int secret)
        : room(r), table(self, kAddresses[0], *this, HashChain(Machine::SecretOf(secret), 1024)) {}
    void Send(const std::string& payload) override {
        if (hold && hold(payload))
            held.push_back(payload);
        else
            room.Post(table.Self(), payload);
    }
    void OnEvent(const TableEvent& event) override { events.push_back(event); }
    MemoryRoom& room;
    Table table;
    std::vector<TableEvent> events;
    // What this machine sends and `hold` says to keep back, until the test posts it.
    std::function<bool(const std::string&)> hold;
    std::vector<std::string> held;
};

bool IsLogPartTo(const std::string& payload, const std::string& to) {
    const ParseResult parsed = Parse(payload);
    const auto* message = std::get_if<Message>(&parsed);
    const auto* part = message ? std::get_if<LogPart>(message) : nullptr;
    return part && part->to == to;
}

TEST(ConnectionFaults, EveryMachineComingBackAtOnceRejoinsThroughTheOthersLogs) {
    for (bool duringThrow : {false, true}) {
        SCOPED_TRACE(duringThrow ? "while a throw waits for its reveals" : "between moves");
        TableRun run(RuleSet::American, {Seats({SeatKind::Good}), Seats({SeatKind::Good}), Seats({SeatKind::Good})},
                     AdviceFor(RuleSet::American));
        std::vector<std::unique_ptr<Replacement>> fresh;
        run.Run({0, 1, 2}, [&] {
            const Table& t = run.Host().table;
            const bool moment = t.Step() > 5 && (duringThrow ? t.PendingThrow() != 0 : t.PendingThrow() == 0);
            if (!fresh.empty() || !moment) return;
            // Whatever was still on its way is lost with the server. Each machine comes back into
            // the room, which tells the others, and rejoins.
            while (run.room.Waiting() > 0) run.room.DropOne();
            for (std::size_t i = 0; i < run.machines.size(); ++i) {
                run.room.PostEntry(kAddresses[i]);
                fresh.push_back(std::make_unique<Replacement>(run.room, kAddresses[i], 50 + static_cast<int>(i)));
                run.machines[i]->table.Retire();
                run.room.Add(&fresh.back()->table);
                fresh.back()->table.Rejoin(true, &run.machines[i]->table);
            }
        });
        ASSERT_FALSE(::testing::Test::HasFailure());
        ASSERT_EQ(fresh.size(), 3u);
        // The new tables play on, each machine's computer on its own new table.
        PlayOn(run, fresh, 300);
        for (const auto& f : fresh) {
            SCOPED_TRACE(f->table.Self());
            EXPECT_EQ(f->table.CurrentPhase(), Table::Phase::Over);
            EXPECT_EQ(StateDigest(f->table.State()), StateDigest(fresh[0]->table.State()));
            EXPECT_EQ(f->table.Step(), fresh[0]->table.Step());
            int ownRejoin = 0;
            for (const auto& e : f->events) {
                EXPECT_NE(e.kind, TableEvent::Kind::Dropped) << e.machine << ": " << e.text;
                EXPECT_NE(e.kind, TableEvent::Kind::LogRefused) << e.text;
                if (e.kind == TableEvent::Kind::Rejoined && e.machine == f->table.Self() &&
                    e.text.find("replayed the log") != std::string::npos)
                    ++ownRejoin;
            }
            EXPECT_EQ(ownRejoin, 1);
        }
        for (auto& m : run.machines) EXPECT_TRUE(m->Told(TableEvent::Kind::Dropped).empty());
    }
}

// The server restarts and the host is back in the room first: its rejoin goes out while bea is
// not there to hear it, and the clocks stand still, so no later request comes by time. Bea
// entering the room is what makes the host ask again.
TEST(ConnectionFaults, ARejoinSentBeforeTheOtherMachineIsBackIsAskedAgainWhenItEnters) {
    TableRun run(RuleSet::American, {Seats({SeatKind::Good}), Seats({SeatKind::Good})}, AdviceFor(RuleSet::American));
    std::vector<std::unique_ptr<Replacement>> fresh;
    run.Run({0, 1}, [&] {
        const Table& t = run.Host().table;
        if (!fresh.empty() || t.Step() <= 5 || t.PendingThrow() != 0) return;
        while (run.room.Waiting() > 0) run.room.DropOne();
        // Only the host is back: its rejoin reaches its own tables alone.
        run.room.Remove(&run.machines[1]->table);
        fresh.push_back(std::make_unique<Replacement>(run.room, kAddresses[0], 60));
        run.Host().table.Reentered();
        run.Host().table.Retire();
        run.room.Add(&fresh[0]->table);
        fresh[0]->table.Rejoin(true, &run.Host().table);
        while (run.room.DeliverOne()) {
        }
        // Then bea, whose entry the room tells the host's tables before bea says anything.
        run.room.Add(&run.machines[1]->table);
        fresh.push_back(std::make_unique<Replacement>(run.room, kAddresses[1], 61));
        run.machines[1]->table.Entered(kAddresses[0]);
        run.machines[1]->table.Reentered();
        run.machines[1]->table.Retire();
        run.room.Add(&fresh[1]->table);
        run.Host().table.Entered(kAddresses[1]);
        fresh[0]->table.Entered(kAddresses[1]);
        fresh[1]->table.Rejoin(true, &run.machines[1]->table);
    });
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_EQ(fresh.size(), 2u);
    PlayOn(run, fresh, 400);
    for (const auto& f : fresh) {
        SCOPED_TRACE(f->table.Self());
        EXPECT_EQ(f->table.CurrentPhase(), Table::Phase::Over);
        EXPECT_EQ(StateDigest(f->table.State()), StateDigest(fresh[0]->table.State()));
        for (const auto& e : f->events) {
            EXPECT_NE(e.kind, TableEvent::Kind::Dropped) << e.machine << ": " << e.text;
            EXPECT_NE(e.kind, TableEvent::Kind::LogRefused) << e.text;
        }
    }
}

// The server restarts and the room tells the host that bea went: the host is back first, takes
// the log from its own earlier table alone and plays on. Bea, back later with the host in the
// room, counts it away from its entry and asks for the log: her own earlier table answers, and so
// does the host, whose log holds the host's rejoin, which her earlier table never heard. Even when
// her own log comes first, she takes the host's, and both end alike.
TEST(ConnectionFaults, AMachineBackLaterTakesTheLogOfTheMachineBackFirstOverItsOwn) {
    for (bool hostSends : {true, false}) {
        SCOPED_TRACE(hostSends ? "the host's log comes after her own" : "no log of the host comes");
        TableRun run(RuleSet::American, {Seats({SeatKind::Good}), Seats({SeatKind::Good})},
                     AdviceFor(RuleSet::American));
        std::vector<std::unique_ptr<Replacement>> fresh;
        run.Run({0, 1}, [&] {
            const Table& t = run.Host().table;
            if (!fresh.empty() || t.Step() <= 5 || t.PendingThrow() != 0) return;
            while (run.room.Waiting() > 0) run.room.DropOne();
            // The host hears bea go; bea hears nothing more.
            run.room.Remove(&run.machines[1]->table);
            run.room.PostAway(kAddresses[1]);
            while (run.room.DeliverOne()) {
            }
            fresh.push_back(std::make_unique<Replacement>(run.room, kAddresses[0], 62));
            run.Host().table.Reentered();
            run.Host().table.Retire();
            run.room.Add(&fresh[0]->table);
            fresh[0]->table.Rejoin(true, &run.Host().table);
            while (run.room.DeliverOne()) {
            }
            ASSERT_EQ(fresh[0]->table.CurrentPhase(), Table::Phase::Playing) << "the host caught up alone";
            // Caught up, the host's new table stands alone, as the program keeps it.
            run.room.Remove(&run.Host().table);
            // Bea is back; the host's log to her is held until her own earlier table's has come.
            run.room.Add(&run.machines[1]->table);
            fresh.push_back(std::make_unique<Replacement>(run.room, kAddresses[1], 63));
            run.machines[1]->table.Entered(kAddresses[0]);
            run.machines[1]->table.Reentered();
            run.machines[1]->table.Retire();
            run.room.Add(&fresh[1]->table);
            fresh[0]->table.Entered(kAddresses[1]);
            fresh[0]->hold = [](const std::string& payload) { return IsLogPartTo(payload, kAddresses[1]); };
            fresh[1]->table.Rejoin(true, &run.machines[1]->table);
            fresh[1]->table.InRoom(kAddresses[0]);
            while (run.room.DeliverOne()) {
            }
            ASSERT_FALSE(fresh[0]->held.empty()) << "the host answers bea's rejoin with its log";
            EXPECT_EQ(fresh[1]->table.CurrentPhase(), Table::Phase::Rejoining) << "her own log waits";
            fresh[0]->hold = nullptr;
            if (hostSends) {
                for (const std::string& payload : fresh[0]->held) run.room.Post(kAddresses[0], payload);
            } else {
                // Then only the clock takes her own log: what the host missed of hers is none.
                fresh[1]->table.Tick(kOwnLogWaitMs);
            }
        });
        ASSERT_FALSE(::testing::Test::HasFailure());
        ASSERT_EQ(fresh.size(), 2u);
        if (!hostSends) {
            // Her own log lacks the host's rejoin: the clock's way out is no fix, only an end to waiting.
            EXPECT_NE(fresh[1]->table.CurrentPhase(), Table::Phase::Rejoining);
            continue;
        }
        PlayOn(run, fresh, 500);
        for (const auto& f : fresh) {
            SCOPED_TRACE(f->table.Self());
            EXPECT_EQ(f->table.CurrentPhase(), Table::Phase::Over);
            EXPECT_EQ(StateDigest(f->table.State()), StateDigest(fresh[0]->table.State()));
            for (const auto& e : f->events) {
                EXPECT_NE(e.kind, TableEvent::Kind::Dropped) << e.machine << ": " << e.text;
                EXPECT_NE(e.kind, TableEvent::Kind::LogRefused) << e.text;
            }
        }
    }
}

// Every wait has its bound, counted on each machine's own clock (driven here) and decided by
// the claims of the others in the room's order, so that every honest machine drops the same
// machine at the same point.
void TickAll(TableRun& run, std::int64_t now) {
    for (auto& m : run.machines) m->table.Tick(now);
}

TEST(Bounds, ATurnWithoutAMoveEndsAtItsBoundAndTheComputerPlaysTheSeatToTheEnd) {
    // Bea's person never moves; the host's and cid's computers play.
    TableRun run(RuleSet::Swedish, {Seats({SeatKind::Good}), Seats({SeatKind::Person}), Seats({SeatKind::Good})},
                 AdviceFor(RuleSet::Swedish));
    run.Run({0, 1, 2});
    ASSERT_FALSE(::testing::Test::HasFailure());
    Table& host = run.Host().table;
    ASSERT_EQ(host.State().CurrentPlayer, 2);
    ASSERT_EQ(host.Controller(2), kAddresses[1]);
    EXPECT_EQ(host.TurnLeft(), kTurnLimitMs);
    TickAll(run, kTurnLimitMs - 1);
    EXPECT_EQ(host.TurnLeft(), 1);
    run.Run({0, 1, 2});
    EXPECT_EQ(host.State().CurrentPlayer, 2) << "the turn runs until its bound";
    TickAll(run, kTurnLimitMs);
    EXPECT_EQ(host.TurnLeft(), 0);
    run.Run({0, 1, 2});
    ASSERT_FALSE(::testing::Test::HasFailure());
    for (auto& m : run.machines) {
        EXPECT_EQ(m->Told(TableEvent::Kind::Dropped),
                  std::vector<std::string>{std::string(kAddresses[1]) + ": did not move in time"})
            << m->table.Self();
        EXPECT_EQ(m->table.CurrentPhase(), Table::Phase::Over) << m->table.Self();
    }
    EXPECT_EQ(host.State().Seats[2], SeatKind::Good);
    EXPECT_EQ(host.Controller(2), kAddresses[0]);
    EXPECT_EQ(host.TurnLeft(), std::nullopt);
    // The claims: one from each machine that waited, none from the one that did not move.
    int claims = 0;
    for (const auto& d : run.room.log)
        if (d.payload.find("<waited who=\"bea@two.example\"/>") != std::string::npos) {
            ++claims;
            EXPECT_NE(d.sender, kAddresses[1]);
        }
    EXPECT_EQ(claims, 2);
}

TEST(Bounds, AClaimThatCrossesTheBookingInTheRoomDoesNotCountForTheNextTurn) {
    // Bea's two persons sit one after the other; the host's computer plays the first seat.
    TableRun run(RuleSet::Swedish, {Seats({SeatKind::Good}), Seats({SeatKind::Person, SeatKind::Person})},
                 AdviceFor(RuleSet::Swedish));
    Table& host = run.Host().table;
    Table& bea = run.machines[1]->table;
    run.Run({0, 1});
    ASSERT_TRUE(bea.ReadyToMove());
    ASSERT_EQ(bea.State().CurrentPlayer, 2);
    ASSERT_TRUE(bea.Throw());
    run.Run({0, 1});
    // Bea books just as the host's bound runs out: the host's claim comes after the booking.
    ASSERT_TRUE(bea.Book(Category::Chance, 1));
    TickAll(run, kTurnLimitMs);
    run.Run({0, 1});
    ASSERT_FALSE(::testing::Test::HasFailure());
    EXPECT_EQ(host.State().CurrentPlayer, 3);
    EXPECT_TRUE(host.Live(kAddresses[1])) << "the claim was for the turn before";
    EXPECT_TRUE(run.Host().Told(TableEvent::Kind::Dropped).empty());
    EXPECT_EQ(host.TurnLeft(), kTurnLimitMs) << "a new turn: a new bound";
    // Seat 3's own bound, on the host's clock from the booking on.
    TickAll(run, 2 * kTurnLimitMs);
    run.Run({0, 1});
    EXPECT_EQ(run.Host().Told(TableEvent::Kind::Dropped),
              std::vector<std::string>{std::string(kAddresses[1]) + ": did not move in time"});
}

TEST(Bounds, AMachineThatDoesNotCommitIsDroppedAtTheBoundAndTheGameStartsWithoutIt) {
    TableRun run(RuleSet::Swedish, {Seats({SeatKind::Good}), Seats({SeatKind::Good}), Seats({SeatKind::Good})},
                 AdviceFor(RuleSet::Swedish));
    run.machines[2]->rewrite = [](const std::string& payload) {
        return payload.find("<commit") != std::string::npos ? std::string() : payload;
    };
    run.Run({0, 1});
    Table& host = run.Host().table;
    ASSERT_EQ(host.CurrentPhase(), Table::Phase::Committing);
    TickAll(run, kCommitLimitMs - 1);
    run.Run({0, 1});
    EXPECT_EQ(host.CurrentPhase(), Table::Phase::Committing);
    TickAll(run, kCommitLimitMs);
    run.Run({0, 1});
    ASSERT_FALSE(::testing::Test::HasFailure());
    for (int i : {0, 1}) {
        const Machine& m = *run.machines[static_cast<std::size_t>(i)];
        EXPECT_EQ(m.Told(TableEvent::Kind::Dropped),
                  std::vector<std::string>{std::string(kAddresses[2]) + ": did not commit in time"});
        EXPECT_EQ(m.table.CurrentPhase(), Table::Phase::Over);
        EXPECT_EQ(m.table.Finals().size(), 3u) << "its seat was played by the computer";
    }
}

TEST(Bounds, AnInviteeInTheRoomThatSaysNoHelloIsNotSeatedAfterTheBound) {
    MemoryRoom room;
    const players::Advice advice = AdviceFor(RuleSet::Swedish);
    Machine host(room, kAddresses[0], kAddresses[0], advice, 1, 1);
    Machine bea(room, kAddresses[1], kAddresses[0], advice, 2, 2);
    Machine cid(room, kAddresses[2], kAddresses[0], advice, 3, 3);
    cid.rewrite = [](const std::string& payload) {
        return payload.find("<hello") != std::string::npos ? std::string() : payload;
    };
    host.table.Open(RuleSet::Swedish, {kAddresses[1], kAddresses[2]});
    host.table.Join(Seats({SeatKind::Good}));
    for (Machine* m : {&bea, &cid}) {
        host.table.Entered(m->table.Self());
        m->table.Join(Seats({SeatKind::Good}));
    }
    auto run = [&] {
        for (int i = 0; i < 100'000; ++i) {
            if (room.DeliverOne()) continue;
            if (!host.player.Step(host.table) && !bea.player.Step(bea.table)) return;
        }
    };
    run();
    ASSERT_EQ(host.table.CurrentPhase(), Table::Phase::Lobby);
    EXPECT_EQ(host.table.Awaited(), std::vector<std::string>{kAddresses[2]});
    host.table.Tick(kHelloLimitMs - 1);
    run();
    EXPECT_EQ(host.table.CurrentPhase(), Table::Phase::Lobby);
    host.table.Tick(kHelloLimitMs);
    run();
    EXPECT_EQ(host.Told(TableEvent::Kind::Refused),
              std::vector<std::string>{std::string(kAddresses[2]) + ": did not say hello within 120 s"});
    EXPECT_EQ(cid.table.CurrentPhase(), Table::Phase::Refused) << "it has no seat";
    for (Machine* m : {&host, &bea}) {
        EXPECT_EQ(m->table.CurrentPhase(), Table::Phase::Over) << m->table.Self();
        EXPECT_EQ(m->table.Seats().size(), 2u);
    }
    EXPECT_EQ(StateDigest(host.table.State()), StateDigest(bea.table.State()));
}

// Bea has gone from the room and her seat waits; then the host's own connection is lost and
// comes back (the room saw the host go, but nobody was there to see it). No other machine is
// present to send the host's new table the log: its earlier table, still in the room, sends it,
// the wait goes on from where it stood, and when it runs out the computer plays bea's seat.
TEST(ConnectionFaults, AWaitSurvivesTheReconnectionOfTheMachineThatWaits) {
    for (bool onHerTurn : {true, false}) {
        SCOPED_TRACE(onHerTurn ? "on the turn of the machine away" : "on the host's turn");
        TableRun run(RuleSet::American, {Seats({SeatKind::Good}), Seats({SeatKind::Good})},
                     AdviceFor(RuleSet::American));
        const std::string gone = kAddresses[1];
        bool away = false;
        run.Run({0}, [&] {
            const Table& t = run.Host().table;
            if (away || !SeatOnTurn(t, onHerTurn ? 2 : 1, false) || t.Step() <= 4) return;
            away = true;
            run.machines[1]->rewrite = [](const std::string&) { return std::string(); };
            run.room.Remove(&run.machines[1]->table);
            run.room.PostAway(gone);
        });
        ASSERT_FALSE(::testing::Test::HasFailure());
        ASSERT_TRUE(away);
        Table& before = run.Host().table;
        ASSERT_EQ(before.WaitLeft(gone), kRejoinWaitMs);
        std::int64_t clock = 60'000;
        before.Tick(clock);
        // The host's connection goes and comes back a minute into the wait.
        Replacement fresh(run.room, kAddresses[0], 70);
        fresh.table.Tick(clock);
        // As OnlineTable does when the room takes this machine back: the earlier table counts
        // itself away, retires, and hands its chains to the new one.
        before.Reentered();
        before.Retire();
        run.room.Add(&fresh.table);
        fresh.table.Rejoin(true, &before);
        while (run.room.DeliverOne()) {
        }
        ASSERT_EQ(fresh.table.CurrentPhase(), Table::Phase::Playing) << "the new table has the game";
        for (const auto& e : fresh.events) EXPECT_NE(e.kind, TableEvent::Kind::LogRefused) << e.text;
        EXPECT_EQ(StateDigest(fresh.table.State()), StateDigest(before.State()));
        fresh.table.KeepWaitsOf(before);
        EXPECT_EQ(fresh.table.WaitLeft(gone), kRejoinWaitMs - 60'000) << "the wait goes on where it stood";
        EXPECT_EQ(fresh.table.Controller(2), gone) << "nobody moves the seat that waits";
        // The rest of the wait, then the computer plays bea's seat to the end.
        clock += kRejoinWaitMs - 60'000;
        fresh.table.Tick(clock);
        while (run.room.DeliverOne()) {
        }
        EXPECT_EQ(fresh.table.Controller(2), kAddresses[0]);
        EXPECT_TRUE(IsComputer(fresh.table.State().Seats[2]));
        AutoPlayer player(AdviceFor(RuleSet::American), 5);
        for (int i = 0; i < 100'000 && fresh.table.CurrentPhase() == Table::Phase::Playing; ++i)
            if (!run.room.DeliverOne() && !player.Step(fresh.table)) break;
        EXPECT_EQ(fresh.table.CurrentPhase(), Table::Phase::Over) << "the game goes on to its end";
        for (const auto& e : fresh.events) EXPECT_NE(e.kind, TableEvent::Kind::Dropped) << e.machine << ": " << e.text;
    }
}

// Where cid (seat 3) stands in bea's throw N when it leaves, comes back or reconnects. Its own
// throws carry its reveal; bea's throw (seat 2) awaits it.
enum class ThrowPoint {
    BeforeOpen,     // bea's seat has thrown once; throw N is not open yet
    OwnRevealOwed,  // N is open with bea's reveal in its throw; cid's own is not in
    OwnRevealIn,    // N is open, cid's reveal is in, the host's is not yet
    AllIn,          // N has taken place
};
enum class Way {
    GoesForGood,           // leaves the room and never comes back
    BackAsNewProcess,      // leaves the room; a new process with a new chain rejoins
    BackInTheSameProcess,  // leaves the room; the same process, chains and all, rejoins
    Reconnects,            // back in the room without the room having said it went (a restart)
    RejoinsWhilePresent,   // sends a rejoin with a new anchor without having gone
    LeavesOnPurpose,       // sends leave: the computer plays its seat for good
};
struct ComeBackCase {
    ThrowPoint point;
    Way way;
    const char* dropped;  // cid's drop as the honest machines tell it; nullptr: none
    bool sameFaces;       // throw N comes out as in the same game undisturbed
};

std::string ComeBackName(const ComeBackCase& c) {
    const char* points[] = {"before the throw", "own reveal owed", "own reveal in", "all reveals in"};
    const char* ways[] = {"goes for good", "back as a new process", "back in the same process",
                          "reconnects",    "rejoins while present", "leaves on purpose"};
    return std::string(ways[static_cast<int>(c.way)]) + ", " + points[static_cast<int>(c.point)];
}

// The throw number of a reveal payload; 0 for any other.
int RevealN(const std::string& payload) {
    const ParseResult p = Parse(payload);
    const auto* m = std::get_if<Message>(&p);
    const auto* r = m ? std::get_if<Reveal>(m) : nullptr;
    return r ? r->n : 0;
}

bool IsThrow(const std::string& payload) {
    const ParseResult p = Parse(payload);
    const auto* m = std::get_if<Message>(&p);
    return m && std::holds_alternative<ThrowMove>(*m);
}

// The faces of every throw as a machine was told them, in order.
std::vector<std::string> DiceOf(const Machine& m) {
    std::vector<std::string> faces;
    for (const auto& e : m.events)
        if (e.kind == TableEvent::Kind::Dice) faces.push_back(e.text);
    return faces;
}

// Every way cid can leave, come back or reconnect, at every point of a throw it owes a reveal
// (bea's): whatever it does, throw N comes out of the chains committed before N was opened, or
// cid loses its seats as a withholder does; it never deals N with a chain it chose afterwards,
// and the honest machines agree throughout.
TEST(Fairness, NoWayOfLeavingOrComingBackChangesAThrowAlreadyOpened) {
    using P = ThrowPoint;
    using W = Way;
    const char* kWithheld = "withheld reveal";
    const char* kPresent = "rejoin out of order: it is at the table";
    const std::vector<ComeBackCase> cases = {
        {P::BeforeOpen, W::GoesForGood, nullptr, false},
        {P::BeforeOpen, W::BackAsNewProcess, nullptr, false},
        {P::BeforeOpen, W::BackInTheSameProcess, nullptr, false},
        {P::BeforeOpen, W::Reconnects, nullptr, false},
        {P::BeforeOpen, W::RejoinsWhilePresent, kPresent, false},
        {P::OwnRevealOwed, W::GoesForGood, kWithheld, false},
        {P::OwnRevealOwed, W::BackAsNewProcess, kWithheld, false},
        {P::OwnRevealOwed, W::BackInTheSameProcess, nullptr, true},
        {P::OwnRevealOwed, W::Reconnects, nullptr, true},
        {P::OwnRevealOwed, W::RejoinsWhilePresent, kPresent, false},
        {P::OwnRevealIn, W::GoesForGood, nullptr, true},
        {P::OwnRevealIn, W::BackAsNewProcess, nullptr, true},
        {P::OwnRevealIn, W::BackInTheSameProcess, nullptr, true},
        {P::OwnRevealIn, W::Reconnects, nullptr, true},
        {P::OwnRevealIn, W::RejoinsWhilePresent, kPresent, true},
        {P::AllIn, W::GoesForGood, nullptr, true},
        {P::AllIn, W::BackAsNewProcess, nullptr, true},
        {P::AllIn, W::BackInTheSameProcess, nullptr, true},
        {P::AllIn, W::Reconnects, nullptr, true},
        {P::AllIn, W::RejoinsWhilePresent, kPresent, true},
        {P::BeforeOpen, W::LeavesOnPurpose, nullptr, false},
        {P::OwnRevealOwed, W::LeavesOnPurpose, nullptr, false},
        {P::OwnRevealIn, W::LeavesOnPurpose, nullptr, true},
        {P::AllIn, W::LeavesOnPurpose, nullptr, true},
    };
    auto makeRun = [] {
        return std::make_unique<TableRun>(
            RuleSet::American, std::vector{Seats({SeatKind::Good}), Seats({SeatKind::Good}), Seats({SeatKind::Good})},
            AdviceFor(RuleSet::American));
    };
    // The same game undisturbed: its throws in order.
    std::vector<std::string> reference;
    {
        auto plain = makeRun();
        plain->Run({0, 1, 2});
        reference = DiceOf(plain->Host());
    }
    for (const ComeBackCase& c : cases) {
        SCOPED_TRACE(ComeBackName(c));
        auto run = makeRun();
        Machine& cid = *run->machines[kHostileMachine];
        const std::string address = kAddresses[kHostileMachine];
        int n = 0;  // throw N
        bool acted = false;
        std::string heldReveal;  // the host's reveal of N, held back for OwnRevealIn
        std::unique_ptr<Machine> back;
        bool cameBack = false;
        std::int64_t clock = 0;
        Machine& host = run->Host();
        auto own = [&](const Table& t) { return t.State().CurrentPlayer == 2 && t.Step() > 4; };
        cid.rewrite = [&](const std::string& payload) {
            if (n == 0 && RevealN(payload) && own(cid.table)) n = RevealN(payload);
            if (c.point == P::OwnRevealOwed && n && RevealN(payload) == n) return std::string();
            return payload;
        };
        host.rewrite = [&](const std::string& payload) {
            if (c.point == P::OwnRevealIn && RevealN(payload) && own(host.table) && heldReveal.empty() && !acted) {
                heldReveal = payload;
                return std::string();
            }
            return payload;
        };
        auto act = [&] {
            acted = true;
            Table& old = cid.table;
            auto comeBack = [&](bool sameProcess) {
                back =
                    std::make_unique<Machine>(run->room, address, kAddresses[0], AdviceFor(RuleSet::American), 555, 77);
                if (sameProcess) {
                    old.Retire();
                    run->room.Add(&old);
                }
                back->table.Rejoin(sameProcess, sameProcess ? &old : nullptr);
                // Its computer plays on at the new table; the earlier one stays at hand.
                std::swap(back, run->machines[kHostileMachine]);
                cameBack = true;
            };
            switch (c.way) {
                case W::GoesForGood:
                case W::BackAsNewProcess:
                case W::BackInTheSameProcess:
                    cid.rewrite = [](const std::string&) { return std::string(); };
                    run->room.Remove(&old);
                    run->room.PostAway(address);
                    if (c.way == W::BackAsNewProcess) comeBack(false);
                    if (c.way == W::BackInTheSameProcess) {
                        run->room.PostEntry(address);
                        comeBack(true);
                    }
                    break;
                case W::Reconnects:
                    cid.rewrite = [](const std::string&) { return std::string(); };
                    run->room.PostEntry(address);
                    comeBack(true);
                    break;
                case W::LeavesOnPurpose:
                    cid.rewrite = {};
                    old.Leave();
                    cid.rewrite = [](const std::string&) { return std::string(); };
                    break;
                case W::RejoinsWhilePresent: {
                    cid.rewrite = {};
                    const HashChain mine = HashChain::Generate(1);
                    FromCid(*run, Serialise(online::Rejoin{mine.Anchor(), 1}));
                    if (c.point == P::OwnRevealOwed) FromCid(*run, Serialise(Reveal{n, mine.RevealFor(1)}));
                    break;
                }
            }
            if (!heldReveal.empty()) run->room.Post(kAddresses[0], heldReveal);
        };
        run->Run(
            {0, 1},
            [&] {
                if (acted) return;
                const Table& t = run->Host().table;
                const MemoryRoom::Delivery& last = run->room.log.back();
                switch (c.point) {
                    case P::BeforeOpen:
                        if (own(t) && t.State().Thrown && t.PendingThrow() == 0) {
                            n = static_cast<int>(DiceOf(run->Host()).size()) + 1;
                            act();
                        }
                        break;
                    case P::OwnRevealOwed:
                        // Bea's throw N is in with her reveal, and the host's reveal after it.
                        if (n && last.sender == kAddresses[0] && RevealN(last.payload) == n) act();
                        break;
                    case P::OwnRevealIn:
                        if (n && last.sender == address && RevealN(last.payload) == n) act();
                        break;
                    case P::AllIn:
                        if (n && static_cast<int>(DiceOf(run->Host()).size()) == n) act();
                        break;
                }
            },
            [&] {
                // The clocks move on: the reveal limit, then the five minutes' wait.
                clock += kRevealLimitMs + 1000;
                for (auto& m : run->machines) m->table.Tick(clock);
                return run->room.Waiting() > 0 || (acted && clock < 30 * 60'000);
            });
        ASSERT_FALSE(::testing::Test::HasFailure());
        ASSERT_TRUE(acted);
        ASSERT_GT(n, 0);
        for (int i : {0, 1}) {
            const Machine& m = *run->machines[static_cast<std::size_t>(i)];
            EXPECT_EQ(m.table.CurrentPhase(), Table::Phase::Over) << m.table.Self();
            const auto dropped = m.Told(TableEvent::Kind::Dropped);
            if (c.dropped) {
                EXPECT_EQ(dropped, std::vector<std::string>{address + ": " + c.dropped}) << m.table.Self();
            } else {
                EXPECT_TRUE(dropped.empty()) << m.table.Self() << ": " << (dropped.empty() ? "" : dropped[0]);
            }
            const auto dice = DiceOf(m);
            ASSERT_GE(dice.size(), static_cast<std::size_t>(n));
            if (c.sameFaces) {
                EXPECT_EQ(dice[static_cast<std::size_t>(n - 1)], reference[static_cast<std::size_t>(n - 1)])
                    << "throw " << n;
            }
        }
        if (c.way == W::LeavesOnPurpose) {
            EXPECT_EQ(run->Host().Told(TableEvent::Kind::Left), std::vector<std::string>{address + ": left the table"});
            EXPECT_TRUE(run->Host().table.Seats()[2].adopted) << "its seat is the computer's for good";
        }
        if (cameBack && !c.dropped) {
            const Table& t = run->machines[kHostileMachine]->table;
            EXPECT_EQ(t.CurrentPhase(), Table::Phase::Over);
            EXPECT_EQ(StateDigest(t.State()), StateDigest(run->Host().table.State()));
        }
    }
}

// The attack: on bea's throw, cid waits for both honest reveals (bea's in her throw, the host's),
// finds a secret X whose reveal makes the faces 66666, sends a rejoin with anchor SHA-256(X) and
// length 1 (at the table, or after leaving the room and coming back), and reveals X. It never
// gets its faces. (Its own throws carry its reveal: there it has nothing to wait for.)
TEST(Fairness, ARejoinWithAChosenChainDoesNotDealTheOpenThrow) {
    for (bool leavesFirst : {false, true}) {
        SCOPED_TRACE(leavesFirst ? "after leaving the room" : "while at the table");
        TableRun run(RuleSet::American, {Seats({SeatKind::Good}), Seats({SeatKind::Good}), Seats({SeatKind::Good})},
                     AdviceFor(RuleSet::American));
        Machine& cid = *run.machines[kHostileMachine];
        const std::string address = kAddresses[kHostileMachine];
        int n = 0;
        bool acted = false;
        std::int64_t clock = 0;
        std::map<std::string, Hash> honest;  // the honest reveals of throw N
        cid.rewrite = [&](const std::string& payload) {
            const int r = RevealN(payload);
            if (n == 0 && r && cid.table.State().CurrentPlayer == 2 && cid.table.Step() > 4) n = r;
            return n && r == n ? std::string() : payload;
        };
        run.Run(
            {0, 1},
            [&] {
                const MemoryRoom::Delivery& last = run.room.log.back();
                if (acted || !n) return;
                const ParseResult p = Parse(last.payload);
                const auto* m = std::get_if<Message>(&p);
                const auto* thrown = m ? std::get_if<ThrowMove>(m) : nullptr;
                if (thrown && run.Host().table.PendingThrow() == n)
                    honest[last.sender] = thrown->link;
                else if (RevealN(last.payload) == n)
                    honest[last.sender] = std::get<Reveal>(*m).link;
                else
                    return;
                if (honest.size() < 2) return;
                acted = true;
                // The search, as the hostile machine made it.
                Hash x{};
                for (std::uint32_t k = 0;; ++k) {
                    x = Machine::SecretOf(static_cast<int>(k));
                    x[2] = static_cast<std::uint8_t>(k >> 16);
                    const Hash reveals[] = {honest[kAddresses[0]], honest[kAddresses[1]], x};
                    if (FacesFrom(n, reveals, 5) == std::vector<int>{6, 6, 6, 6, 6}) break;
                }
                const Hash anchor = Sha256(x);
                if (leavesFirst) {
                    run.room.PostAway(address);
                    run.room.PostEntry(address);
                }
                FromCid(run, Serialise(online::Rejoin{anchor, 1}));
                FromCid(run, Serialise(Reveal{n, x}));
                cid.rewrite = [](const std::string&) { return std::string(); };
            },
            [&] {
                clock += kRevealLimitMs + 1000;
                for (auto& m : run.machines) m->table.Tick(clock);
                return run.room.Waiting() > 0 || (acted && clock < 30 * 60'000);
            });
        ASSERT_FALSE(::testing::Test::HasFailure());
        ASSERT_TRUE(acted);
        for (int i : {0, 1}) {
            const Machine& m = *run.machines[static_cast<std::size_t>(i)];
            EXPECT_EQ(m.table.CurrentPhase(), Table::Phase::Over);
            const auto dice = DiceOf(m);
            ASSERT_GE(dice.size(), static_cast<std::size_t>(n));
            EXPECT_EQ(dice[static_cast<std::size_t>(n - 1)].find("66666"), std::string::npos) << dice[n - 1];
            const auto dropped = m.Told(TableEvent::Kind::Dropped);
            ASSERT_EQ(dropped.size(), 1u);
            EXPECT_EQ(dropped[0],
                      address + (leavesFirst ? ": forged reveal" : ": rejoin out of order: it is at the table"));
            EXPECT_EQ(m.table.State().Seats[3], SeatKind::Good) << "the computer plays its seat";
            EXPECT_TRUE(m.table.Seats()[2].adopted);
        }
    }
}

// A restart of the server closes the connections one after another: the room tells the machines
// still connected that the ones closed before them have gone, so the machines come back with
// different ends of the sequence (here: the host hears that bea went, bea hears nothing, or the
// other way round), each rejoins with the log of the other, and all of it while a throw may wait
// for bea's reveal. Every machine must end with the same game.
TEST(ConnectionFaults, ARestartThatTellsOnlySomeMachinesOfTheOthersGoingEndsAgreed) {
    struct RestartCase {
        const char* name;
        bool duringThrow;  // the host's reveal is in, bea's is lost with the server
        bool hostHears;    // the host is told that bea went
        bool beaHears;     // bea is told that the host went
    };
    const RestartCase cases[] = {
        {"throw open, the host hears bea go", true, true, false},
        {"throw open, bea hears the host go", true, false, true},
        {"throw open, nobody hears", true, false, false},
        {"between moves, the host hears bea go", false, true, false},
    };
    for (const RestartCase& c : cases) {
        SCOPED_TRACE(c.name);
        TableRun run(RuleSet::American, {Seats({SeatKind::Good}), Seats({SeatKind::Good})},
                     AdviceFor(RuleSet::American));
        const std::string h = kAddresses[0], b = kAddresses[1];
        Table& oldHost = run.Host().table;
        Table& oldBea = run.machines[1]->table;
        std::vector<std::unique_ptr<Replacement>> fresh;
        int openAtRestart = 0;
        run.Run({0, 1}, [&] {
            if (!fresh.empty() || oldHost.Step() <= 5) return;
            const MemoryRoom::Delivery& last = run.room.log.back();
            const int open = oldHost.PendingThrow();
            openAtRestart = open;
            // The host's reveal is in its throw, or in a reveal of bea's throw.
            const bool hostRevealed = last.sender == h && (RevealN(last.payload) == open || IsThrow(last.payload));
            if (c.duringThrow ? !(open != 0 && hostRevealed) : open != 0) return;
            // The server goes: what was on its way is lost, and some hear of the others' going.
            while (run.room.Waiting() > 0) run.room.DropOne();
            run.room.Remove(&oldHost);
            run.room.Remove(&oldBea);
            if (c.hostHears) oldHost.Away(b);
            if (c.beaHears) oldBea.Away(h);
            // The host is back first, alone in the room; then bea, whom the host hears enter.
            run.room.Add(&oldHost);
            fresh.push_back(std::make_unique<Replacement>(run.room, h, 70));
            run.room.Add(&fresh[0]->table);
            run.room.PostEntry(h);
            oldHost.Retire();
            fresh[0]->table.Rejoin(true, &oldHost);
            while (run.room.DeliverOne()) {
            }
            run.room.Add(&oldBea);
            fresh.push_back(std::make_unique<Replacement>(run.room, b, 71));
            run.room.Add(&fresh[1]->table);
            oldBea.Entered(h);
            oldBea.Reentered();
            oldBea.Retire();
            oldHost.Entered(b);
            fresh[0]->table.Entered(b);
            fresh[1]->table.Rejoin(true, &oldBea);
        });
        ASSERT_FALSE(::testing::Test::HasFailure());
        ASSERT_EQ(fresh.size(), 2u);
        PlayOn(run, fresh, 500);
        if (c.duringThrow) {
            EXPECT_GT(openAtRestart, 0) << "the restart came while a throw waited for bea's reveal";
        }
        for (const auto& f : fresh) {
            SCOPED_TRACE(f->table.Self());
            EXPECT_EQ(f->table.CurrentPhase(), Table::Phase::Over);
            EXPECT_EQ(StateDigest(f->table.State()), StateDigest(fresh[0]->table.State()));
            EXPECT_EQ(f->table.Step(), fresh[0]->table.Step());
            for (const auto& e : f->events) {
                EXPECT_NE(e.kind, TableEvent::Kind::Dropped) << e.machine << ": " << e.text;
                EXPECT_NE(e.kind, TableEvent::Kind::LogRefused) << e.text;
            }
        }
    }
}

// Follows one booking by bea through undo, repeat and the next throw, checking on the host's table
// that the whole turn comes back.
TEST(Undo, OnlyTheMoverTakesBackItsBookingBeforeTheNextThrow) {
    // Bea's seat is a person's, moved by the test.
    TableRun run(RuleSet::American, {Seats({SeatKind::Good}), Seats({SeatKind::Person})}, AdviceFor(RuleSet::American));
    Table& bea = run.machines[1]->table;
    Table& host = run.Host().table;
    // The host's computer plays its turn and the table then rests, as no computer moves a person's
    // seat.
    run.Run({0, 1});
    ASSERT_TRUE(bea.ReadyToMove());
    EXPECT_FALSE(bea.Hold(1)) << "nothing to hold before the first throw";
    ASSERT_TRUE(bea.Throw());
    // Brings the reveals for the throw. No computer can move while seat 2 is on turn.
    run.Run({0, 1});
    ASSERT_TRUE(bea.State().Thrown);
    // Seats count from 1 here, so this is bea's. The value and the dice are copied now to be
    // compared with the state after the undo.
    const int throwsLeft = bea.State().ThrowsLeft[2];
    const auto dice = bea.State().Dice;
    ASSERT_TRUE(bea.Book(Category::Chance, 1));
    // Deliver the booking and its digests, but let the host's computer not throw yet.
    while (run.room.DeliverOne()) {
    }
    // The booking has passed the turn on to the host, yet its computer has not thrown, so the undo
    // is still open.
    EXPECT_EQ(host.State().CurrentPlayer, 1);
    EXPECT_FALSE(host.Undo()) << "the host did not make that booking";
    ASSERT_TRUE(bea.Undo());
    while (run.room.DeliverOne()) {
    }
    run.CheckAgreement({0, 1});
    // Undo gives back the turn, the cell, the throws left and the dice, and not merely the
    // booking.
    EXPECT_EQ(host.State().CurrentPlayer, 2);
    EXPECT_TRUE(host.State().CellFree(Category::Chance, 1, 2));
    EXPECT_EQ(host.State().ThrowsLeft[2], throwsLeft);
    EXPECT_EQ(host.State().Dice, dice);
    // After the undo the same cell can be booked again.
    ASSERT_TRUE(bea.Book(Category::Chance, 1));
    run.Run({0, 1});  // the host's computer throws: no undo any more
    EXPECT_FALSE(bea.Undo());
    EXPECT_TRUE(run.machines[0]->Told(TableEvent::Kind::Dropped).empty());
}

// Every move a table applies is told as the game's Move with its seat, in the order applied: a
// game session given those moves (and each throw's faces) alone plays the very same game. Both
// machines tell the same moves.
TEST(TableEvents, TheMovesToldReplayToTheSameGame) {
    TableRun run(RuleSet::Swedish, {Seats({SeatKind::Good}), Seats({SeatKind::Good, SeatKind::Easy})},
                 AdviceFor(RuleSet::Swedish));
    using Told = std::vector<std::pair<Move, int>>;
    std::vector<Told> told(run.machines.size());
    std::deque<int> faces;  // of every throw, as the guest's table had them when it told the throw
    for (std::size_t i = 0; i < run.machines.size(); ++i) {
        Machine& m = *run.machines[i];
        m.told = [&m, &list = told[i], &faces, i](const TableEvent& e) {
            if (e.kind != TableEvent::Kind::Move && e.kind != TableEvent::Kind::Dice) return;
            list.emplace_back(e.move, e.seat);
            if (i != 1 || e.kind != TableEvent::Kind::Dice) return;
            const GameState& s = m.table.State();
            for (int d = 1; d <= s.DiceCount; ++d)
                if (!s.Held[d]) faces.push_back(s.Dice[d]);
        };
    }
    run.Run({0, 1});
    ASSERT_FALSE(::testing::Test::HasFailure());
    const Table& guest = run.machines[1]->table;
    ASSERT_EQ(guest.CurrentPhase(), Table::Phase::Over);
    EXPECT_EQ(told[0], told[1]);
    std::map<Move::Kind, int> kinds;
    for (const auto& [move, seat] : told[1]) ++kinds[move.kind];
    EXPECT_GT(kinds[Move::Kind::Throw], 0);
    EXPECT_GT(kinds[Move::Kind::Hold], 0);
    EXPECT_EQ(kinds[Move::Kind::Book], guest.Step());

    QuietDisplay display;
    auto random = std::make_unique<velkaro::testing::ScriptedRandom>();
    velkaro::testing::ScriptedRandom& dice = *random;
    GameState start;
    start.SoundOn = false;
    start.HintsOn = false;
    GameSession session(display, std::move(random), std::make_unique<velkaro::testing::FixedClock>(), start);
    session.Setup().PlayerCount = guest.State().PlayerCount;
    for (int p = 1; p <= kMaxPlayers; ++p) session.Setup().Seats[p] = guest.State().Seats[p];
    session.SetRules(RuleSet::Swedish);
    session.NewGame();
    for (const auto& [move, seat] : told[1]) {
        const GameState& s = session.State();
        ASSERT_EQ(seat, move.kind == Move::Kind::Undo ? s.BookingPlayer() : s.CurrentPlayer) << Describe(move);
        if (move.kind == Move::Kind::Throw) {
            for (int d = 1; d <= s.DiceCount; ++d) {
                if (s.Held[d]) continue;
                ASSERT_FALSE(faces.empty());
                dice.faces.push_back(faces.front());
                faces.pop_front();
            }
        }
        ASSERT_TRUE(session.Apply(move)) << Describe(move) << " for seat " << seat;
    }
    EXPECT_TRUE(faces.empty());
    EXPECT_EQ(StateDigest(session.State()), StateDigest(guest.State()));
}

TEST(Versions, AClientOfAnotherVersionIsRefusedWithBothVersionsNamed) {
    MemoryRoom room;
    const players::Advice advice = AdviceFor(RuleSet::American);
    Machine host(room, kAddresses[0], kAddresses[0], advice, 1, 1);
    Machine bea(room, kAddresses[1], kAddresses[0], advice, 2, 2);
    host.table.Open(RuleSet::American, {kAddresses[1], "new@four.example"});
    host.table.Join(Seats({SeatKind::Good}));
    bea.table.Join(Seats({SeatKind::Good}));
    room.Post("new@four.example", Wrap("<hello><seat kind='good' name=''/></hello>", 2));
    while (room.DeliverOne()) {
    }
    EXPECT_EQ(host.Told(TableEvent::Kind::Refused),
              std::vector<std::string>{"new@four.example: protocol version 2, this table speaks 3"});
    EXPECT_EQ(host.table.CurrentPhase(), Table::Phase::Playing) << "the table goes on without it";
    EXPECT_EQ(host.table.Seats().size(), 2u);

    // A client meeting a table of another version names both too.
    MemoryRoom other;
    Machine lone(other, kAddresses[1], kAddresses[0], advice, 3, 3);
    lone.table.Join(Seats({SeatKind::Good}));
    other.Post(kAddresses[0], Wrap("<setup rules='american'><seat owner='x' kind='good' name=''/></setup>", 2));
    while (other.DeliverOne()) {
    }
    EXPECT_EQ(lone.table.CurrentPhase(), Table::Phase::Refused);
    EXPECT_EQ(lone.Told(TableEvent::Kind::Refused),
              std::vector<std::string>{std::string(kAddresses[0]) +
                                       ": the table speaks protocol version 2, this client speaks 3"});
}

// A refusal tells its reason as a kind beside its words, for the window to say in its own: another
// version, a table already full, a hello after the setup, a setup without this machine.
TEST(Versions, ARefusalTellsItsReasonAsAKind) {
    const players::Advice advice = AdviceFor(RuleSet::American);
    const auto reasons = [](const Machine& m) {
        std::vector<TableEvent::Reason> list;
        for (const auto& e : m.events)
            if (e.kind == TableEvent::Kind::Refused) list.push_back(e.reason);
        return list;
    };
    using R = TableEvent::Reason;
    {
        MemoryRoom room;
        Machine lone(room, kAddresses[1], kAddresses[0], advice, 3, 3);
        lone.table.Join(Seats({SeatKind::Good}));
        room.Post(kAddresses[0], Wrap("<setup rules='american'><seat owner='x' kind='good' name=''/></setup>", 2));
        while (room.DeliverOne()) {
        }
        EXPECT_EQ(reasons(lone), std::vector<R>{R::Version});
    }
    {
        MemoryRoom room;
        Machine host(room, kAddresses[0], kAddresses[0], advice, 1, 1);
        Machine bea(room, kAddresses[1], kAddresses[0], advice, 2, 2);
        Machine cid(room, kAddresses[2], kAddresses[0], advice, 3, 3);
        host.table.Open(RuleSet::American, {kAddresses[1], kAddresses[2]});
        host.table.Join(Seats({SeatKind::Good, SeatKind::Good, SeatKind::Good}));
        bea.table.Join(Seats({SeatKind::Good, SeatKind::Good, SeatKind::Good}));
        cid.table.Join(Seats({SeatKind::Good}));
        while (room.DeliverOne()) {
        }
        EXPECT_EQ(reasons(cid), std::vector<R>{R::Full});
        EXPECT_TRUE(reasons(bea).empty());
    }
    {
        MemoryRoom room;
        Machine host(room, kAddresses[0], kAddresses[0], advice, 1, 1);
        Machine bea(room, kAddresses[1], kAddresses[0], advice, 2, 2);
        Machine cid(room, kAddresses[2], kAddresses[0], advice, 3, 3);
        host.table.Open(RuleSet::American, {kAddresses[1], kAddresses[2]});
        host.table.Declined(kAddresses[2]);
        room.Remove(&cid.table);  // it comes into the room after the setup
        host.table.Join(Seats({SeatKind::Good}));
        bea.table.Join(Seats({SeatKind::Good}));
        while (room.DeliverOne()) {
        }
        room.Add(&cid.table);
        cid.table.Join(Seats({SeatKind::Good}));
        while (room.DeliverOne()) {
        }
        EXPECT_EQ(reasons(cid), std::vector<R>{R::Late});
    }
    {
        MemoryRoom room;  // in the room when the setup comes, without a seat in it
        Machine host(room, kAddresses[0], kAddresses[0], advice, 1, 1);
        Machine bea(room, kAddresses[1], kAddresses[0], advice, 2, 2);
        Machine cid(room, kAddresses[2], kAddresses[0], advice, 3, 3);
        host.table.Open(RuleSet::American, {kAddresses[1], kAddresses[2]});
        host.table.Declined(kAddresses[2]);
        host.table.Join(Seats({SeatKind::Good}));
        bea.table.Join(Seats({SeatKind::Good}));
        while (room.DeliverOne()) {
        }
        EXPECT_EQ(reasons(cid), std::vector<R>{R::NoSeat});
    }
}

TEST(Lobby, AFloodBeforeTheGameDoesNotBuryTheSetup) {
    MemoryRoom room;
    const players::Advice advice = AdviceFor(RuleSet::American);
    Machine host(room, kAddresses[0], kAddresses[0], advice, 1, 1);
    Machine bea(room, kAddresses[1], kAddresses[0], advice, 2, 2);
    Machine cid(room, kAddresses[2], kAddresses[0], advice, 3, 3);
    // These are queued before anything the host or bea sends, so both must get through behind a
    // thousand hellos. cid's table itself never joins.
    for (int i = 0; i < 1000; ++i) room.Post(kAddresses[2], Wrap("<hello><seat kind='good' name=''/></hello>"));
    host.table.Open(RuleSet::American, {kAddresses[1], kAddresses[2]});
    host.table.Join(Seats({SeatKind::Good}));
    bea.table.Join(Seats({SeatKind::Good}));
    while (room.DeliverOne()) {
    }
    EXPECT_EQ(bea.table.CurrentPhase(), Table::Phase::Playing) << "the setup reached the guest";
    // A thousand hellos give one seat, not more: one each for host, bea and cid.
    EXPECT_EQ(host.table.Seats().size(), 3u) << "the flooder's first hello seated it";
}

// A host that invites more after opening: one who declined is awaited again once invited again,
// a new address is awaited and may then say hello; nothing can be invited once the setup is out,
// nor by a guest, nor the host itself.
TEST(Lobby, TheHostInvitesMoreBeforeTheSetupAndADeclinerAgain) {
    MemoryRoom room;
    const players::Advice advice = AdviceFor(RuleSet::Swedish);
    Machine host(room, kAddresses[0], kAddresses[0], advice, 1, 1);
    Machine bea(room, kAddresses[1], kAddresses[0], advice, 2, 2);
    Machine cid(room, kAddresses[2], kAddresses[0], advice, 3, 3);
    EXPECT_FALSE(host.table.Invite(kAddresses[1])) << "not opened yet";
    host.table.Open(RuleSet::Swedish, {kAddresses[1]}, true);
    host.table.Join({{SeatKind::Person, "Anna", ""}});
    host.table.Declined(kAddresses[1]);
    EXPECT_TRUE(host.table.Awaited().empty());
    EXPECT_FALSE(host.table.Invite(kAddresses[0])) << "not the host itself";
    EXPECT_FALSE(bea.table.Invite(kAddresses[2])) << "only the host invites";
    ASSERT_TRUE(host.table.Invite(kAddresses[2]));
    ASSERT_TRUE(host.table.Invite(kAddresses[1]));
    EXPECT_EQ(host.table.Awaited(), (std::vector<std::string>{kAddresses[1], kAddresses[2]}));
    cid.table.Join({{SeatKind::Person, "Cy", ""}});
    while (room.DeliverOne()) {
    }
    EXPECT_EQ(host.table.Hellos().count(kAddresses[2]), 1u) << "the new invitee's hello is taken";
    EXPECT_EQ(host.table.Awaited(), std::vector<std::string>{kAddresses[1]});
    ASSERT_TRUE(host.table.StartWith({{kAddresses[2], 0}, {kAddresses[0], 0}}));
    EXPECT_FALSE(host.table.Invite("dag@four.example")) << "the setup is out";
    while (room.DeliverOne()) {
    }
    EXPECT_EQ(cid.table.CurrentPhase(), Table::Phase::Playing);
}

// A host that starts the game itself: nothing goes out until StartWith, which seats the machines
// that have said hello in the host's order; an invitee still silent has no seat, and its hello
// after the setup is answered with a refusal.
TEST(Lobby, TheHostStartsWithTheSeatsInItsOrderAndALateInviteeIsRefused) {
    MemoryRoom room;
    const players::Advice advice = AdviceFor(RuleSet::Kismet);
    Machine host(room, kAddresses[0], kAddresses[0], advice, 1, 1);
    Machine bea(room, kAddresses[1], kAddresses[0], advice, 2, 2);
    Machine cid(room, kAddresses[2], kAddresses[0], advice, 3, 3);
    // The last argument makes the host wait for StartWith instead of starting by itself.
    host.table.Open(RuleSet::Kismet, {kAddresses[1], kAddresses[2]}, true);
    host.table.Join({{SeatKind::Person, "Anna", ""}, {SeatKind::Good, "", ""}});
    bea.table.Join({{SeatKind::Person, "Bo", ""}});
    while (room.DeliverOne()) {
    }
    EXPECT_EQ(host.table.CurrentPhase(), Table::Phase::Lobby) << "the host has not started";
    // The host's own hello counts as one of the two. cid has a table in the room but has not
    // joined, so it is still awaited.
    EXPECT_EQ(host.table.Hellos().size(), 2u);
    EXPECT_EQ(host.table.Awaited(), std::vector<std::string>{kAddresses[2]});

    // Orders that do not name every seat once are refused, and send nothing.
    const std::string h = kAddresses[0], b = kAddresses[1];
    // An entry names a machine and the number of the seat within its hello, counted from 0. The
    // host brought seats 0 and 1, bea seat 0.
    const std::vector<std::vector<SeatOrder>> wrong = {
        {{h, 0}, {b, 0}},                      // a seat left out
        {{h, 0}, {h, 1}, {b, 0}, {b, 0}},      // one twice
        {{h, 0}, {h, 1}, {b, 1}},              // bea brought one seat
        {{h, 0}, {h, 1}, {kAddresses[2], 0}},  // cid said no hello
    };
    for (const auto& order : wrong) EXPECT_FALSE(host.table.StartWith(order));
    // A refused order must leave nothing waiting in the room, or guests could get a setup for a
    // game that has not started.
    EXPECT_EQ(room.Waiting(), 0u);
    EXPECT_FALSE(bea.table.StartWith({{b, 0}})) << "only the host starts";

    // Bea's person comes first, then the host's computer, then Anna. The host's seats are in
    // reverse of its hello, which shows that the given order counts.
    ASSERT_TRUE(host.table.StartWith({{b, 0}, {h, 1}, {h, 0}}));
    EXPECT_FALSE(host.table.StartWith({{b, 0}, {h, 1}, {h, 0}})) << "once";
    while (room.DeliverOne()) {
    }
    for (Machine* m : {&host, &bea}) {
        ASSERT_EQ(m->table.CurrentPhase(), Table::Phase::Playing) << m->table.Self();
        ASSERT_EQ(m->table.Seats().size(), 3u);
        // The owner's address, left empty in Join, is filled in by the setup on both machines.
        EXPECT_EQ(m->table.Seats()[0].spec, (SeatSpec{SeatKind::Person, "Bo", b}));
        EXPECT_EQ(m->table.Seats()[1].spec, (SeatSpec{SeatKind::Good, "", h}));
        EXPECT_EQ(m->table.Seats()[2].spec, (SeatSpec{SeatKind::Person, "Anna", h}));
        EXPECT_EQ(m->table.State().ActiveRules, RuleSet::Kismet);
    }
    EXPECT_EQ(cid.table.CurrentPhase(), Table::Phase::Refused) << "the setup gives it no seat";

    // An invitee that was not in the room for the setup says hello later: it hears why, once.
    Machine dan(room, kAddresses[2], kAddresses[0], advice, 4, 4);
    dan.table.Join({{SeatKind::Person, "Dan", ""}});
    // The second hello must bring no second refusal. The count at the end of the test relies on
    // it.
    dan.table.Join({{SeatKind::Person, "Dan", ""}});
    while (room.DeliverOne()) {
    }
    EXPECT_EQ(dan.table.CurrentPhase(), Table::Phase::Refused);
    EXPECT_EQ(dan.Told(TableEvent::Kind::Refused), std::vector<std::string>{h + ": refused: late"});
    EXPECT_EQ(host.table.Seats().size(), 3u);
    EXPECT_TRUE(host.Told(TableEvent::Kind::Dropped).empty());
    // Counts refusals in the room's log of messages, with either kind of quote round the
    // attribute.
    EXPECT_EQ(std::count_if(room.log.begin(), room.log.end(),
                            [](const auto& d) {
                                return d.payload.find("reason=\"late\"") != std::string::npos ||
                                       d.payload.find("reason='late'") != std::string::npos;
                            }),
              1);
}

// A host that starts the game itself shows the machines in the room the table so far: on each
// invitee's entry and after each hello. Only the host's own counts, a bad one changes nothing, a
// guest that leaves the room takes its seats with it, and after the setup it is no one's fault.
TEST(Lobby, GuestsSeeTheTableSoFarUntilTheSetup) {
    MemoryRoom room;
    const players::Advice advice = AdviceFor(RuleSet::Maxi);
    const std::string h = kAddresses[0], b = kAddresses[1], c = kAddresses[2];
    Machine host(room, h, h, advice, 1, 1);
    Machine bea(room, b, h, advice, 2, 2);
    Machine cid(room, c, h, advice, 3, 3);
    auto deliver = [&] {
        while (room.DeliverOne()) {
        }
    };
    // Counts every lobby message in the room's log, whoever posted it, so those typed by this test
    // are included.
    auto lobbies = [&] {
        return std::count_if(room.log.begin(), room.log.end(),
                             [](const auto& d) { return d.payload.find("<lobby") != std::string::npos; });
    };
    host.table.Open(RuleSet::Maxi, {b, c}, true);
    host.table.Join({{SeatKind::Person, "Anna", ""}, {SeatKind::Expert, "", ""}});
    deliver();
    const std::vector<SeatSpec> hostSeats = {{SeatKind::Person, "Anna", h}, {SeatKind::Expert, "", h}};
    // An ASSERT, because the next line takes the value out.
    ASSERT_TRUE(bea.table.HostLobby()) << "the host's hello was followed by the table so far";
    EXPECT_EQ(*bea.table.HostLobby(), (Lobby{RuleSet::Maxi, hostSeats}));

    host.table.Entered("stranger@four.example");  // not invited: nothing to show it
    host.table.Entered(b);
    // One message waits although two entries were reported: the one for bea.
    EXPECT_EQ(room.Waiting(), 1u);
    deliver();
    bea.table.Join({{SeatKind::Person, "Bo", ""}});
    deliver();
    std::vector<SeatSpec> withBo = hostSeats;
    withBo.push_back({SeatKind::Person, "Bo", b});
    // cid sees the table as well, though it has not said hello.
    for (Machine* m : {&bea, &cid}) EXPECT_EQ(m->table.HostLobby()->seats, withBo) << m->table.Self();
    EXPECT_FALSE(host.table.HostLobby()) << "the host keeps no copy of its own";

    // What no one but the host may say, or a lobby that does not parse, leaves the last one.
    room.Post(b, Serialise(Lobby{RuleSet::Triple, {{SeatKind::Person, "Fake", b}}}));
    // Comes from the host's address but names a rule set that does not exist. The lobby shown
    // before must stay, both its seats and its rules.
    room.Post(h, Wrap("<lobby rules='poker'/>"));
    deliver();
    EXPECT_EQ(cid.table.HostLobby()->seats, withBo);
    EXPECT_EQ(cid.table.HostLobby()->rules, RuleSet::Maxi);

    // Cid says hello and leaves the room again: its seat goes, and the host cannot seat it.
    cid.table.Join({{SeatKind::Person, "Cid", ""}});
    deliver();
    // The host's two seats, Bo and Cid.
    EXPECT_EQ(bea.table.HostLobby()->seats.size(), 4u);
    room.Remove(&cid.table);
    room.PostAway(c);
    deliver();
    EXPECT_EQ(bea.table.HostLobby()->seats, withBo);
    EXPECT_EQ(host.table.Hellos().count(c), 0u);
    // This order names a seat that was there a moment ago, so it is the departure of cid that
    // makes it invalid.
    EXPECT_FALSE(host.table.StartWith({{h, 0}, {h, 1}, {b, 0}, {c, 0}}));

    // However often an invitee comes and goes, the host posts a bounded number of them.
    for (int i = 0; i < 3 * kMaxLobbyPosts; ++i) host.table.Entered(b);
    deliver();
    // The host's posts from earlier in this test count towards its bound, so its total is exactly
    // the bound. The two extra are those posted by hand, one under bea's address and one under the
    // host's.
    EXPECT_EQ(lobbies(), kMaxLobbyPosts + 2) << "the host's, with bea's and the malformed one";

    ASSERT_TRUE(host.table.StartWith({{b, 0}, {h, 0}, {h, 1}}));
    deliver();
    host.table.Entered(b);
    EXPECT_EQ(room.Waiting(), 0u) << "no table so far after the setup";
    // One posted after the setup anyway is passed over: no fault, not a move.
    for (int i = 0; i < 2 * kMessagesPerStep; ++i) room.Post(h, Serialise(Lobby{RuleSet::Maxi, withBo}));
    deliver();
    // cid left the room before the setup, so just the two players are checked.
    for (Machine* m : {&host, &bea}) {
        EXPECT_EQ(m->table.CurrentPhase(), Table::Phase::Playing) << m->table.Self();
        EXPECT_TRUE(m->Told(TableEvent::Kind::Dropped).empty()) << m->table.Self();
        EXPECT_EQ(m->table.Seats()[0].spec, (SeatSpec{SeatKind::Person, "Bo", b}));
    }
}

TEST(Leaving, HandsTheSeatsToTheComputerAndTheOthersAreTold) {
    TableRun run(RuleSet::Swedish, {Seats({SeatKind::Good}), Seats({SeatKind::Person}), Seats({SeatKind::Good})},
                 AdviceFor(RuleSet::Swedish));
    // Plays until it is bea's turn, where the table rests because seat 2 is a person's.
    run.Run({0, 1, 2});
    ASSERT_TRUE(run.machines[1]->table.ReadyToMove());
    run.machines[1]->table.Leave();
    // bea is out of the agreement check from here, and the other two must finish the game without
    // it.
    run.Run({0, 2});
    for (int i : {0, 2}) {
        const Machine& m = *run.machines[static_cast<std::size_t>(i)];
        EXPECT_EQ(m.Told(TableEvent::Kind::Left),
                  std::vector<std::string>{std::string(kAddresses[1]) + ": left the table"});
        EXPECT_EQ(m.table.CurrentPhase(), Table::Phase::Over);
        // Seat 2 was a person's and is now a computer's, in the state as well as in the name
        // listed in the finals below.
        EXPECT_EQ(m.table.State().Seats[2], SeatKind::Good);
    }
    EXPECT_EQ(run.Host().table.Finals()[1].name, "Computer (good)");
}

TEST(Leaving, TheHostLeavingHandsItsSeatsToTheNextMachine) {
    TableRun run(RuleSet::Triple, {Seats({SeatKind::Expert}), Seats({SeatKind::Good})}, AdviceFor(RuleSet::Triple));
    bool left = false;
    run.Run({0, 1}, [&] {
        // The seats take turns, so after five bookings seat 2 is to move and the host leaves
        // outside its own turn. Machine 0 stays in the agreement check, so its table is expected
        // to keep following the game.
        if (!left && run.Host().table.Step() == 5) {
            left = true;
            run.Host().table.Leave();
        }
    });
    const Table& bea = run.machines[1]->table;
    EXPECT_EQ(bea.CurrentPhase(), Table::Phase::Over);
    // The first machine still at the table takes over, and with the host gone that is bea.
    EXPECT_EQ(bea.Controller(1), kAddresses[1]);
    EXPECT_EQ(bea.State().Seats[1], SeatKind::Expert) << "a computer seat keeps its strength";
}

// The end of a game seen by every machine, which lets the host close the room: each machine
// still at the table must have sent its digest of the last step, equal to the host's own.
struct EndCase {
    const char* name;
    // What cid sends in place of its digest of the last step ("" swallows it); empty: as it is.
    std::function<std::string(const std::string&)> lastDigest;
    // Then one digest fewer is needed for the end to be seen.
    bool cidLeaves = false;  // cid leaves at step 10
    // What both honest machines must report once the game is at rest.
    bool seenByAll = true;
};

// Whether the booking about to be made ends the game: the last seat's last free cell.
bool LastBooking(const GameState& s) {
    if (s.CurrentPlayer != s.PlayerCount) return false;
    int free = 0;
    for (int c = 0; c < kCategoryCount; ++c)
        if (OnCard(s.ActiveRules, static_cast<Category>(c)) && s.CellFree(static_cast<Category>(c), 1, s.CurrentPlayer))
            ++free;
    return free == 1;
}

TEST(End, IsSeenByAllOnlyWhenEveryMachineStillThereHasSentTheSameLastDigest) {
    const EndCase cases[] = {
        {"every machine honest", {}, false, true},
        {"cid keeps its last digest", [](const std::string&) { return std::string(); }, false, false},
        {"cid's last digest differs",
         [](const std::string& payload) {
             auto parsed = Parse(payload);
             Digest d = std::get<Digest>(std::get<Message>(parsed));
             d.value[0] ^= 1;
             return Serialise(d);
         },
         false, false},
        {"cid left during the game", {}, true, true},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        TableRun run(RuleSet::Swedish, {Seats({SeatKind::Good}), Seats({SeatKind::Good}), Seats({SeatKind::Good})},
                     AdviceFor(RuleSet::Swedish));
        Machine& cid = *run.machines[2];
        // Cid's seat books last: its booking carries its digest of the last step. Here that one
        // differs, so that its last digest is the one it sends on its own afterwards.
        if (c.lastDigest)
            cid.rewrite = [&cid, &c](const std::string& payload) {
                const ParseResult parsed = Parse(payload);
                const auto* m = std::get_if<Message>(&parsed);
                if (m && std::holds_alternative<BookMove>(*m) && LastBooking(cid.table.State()))
                    return WithoutItsDigest(payload);
                const bool last = m && std::holds_alternative<Digest>(*m) && cid.table.State().GameOver;
                return last ? c.lastDigest(payload) : payload;
            };
        bool left = false, seenEarly = false;
        run.Run({0, 1}, [&] {
            if (c.cidLeaves && !left && cid.table.Step() == 10) {
                left = true;
                cid.table.Leave();
            }
            // Not before the last step's digests are in: the game over alone is not enough.
            for (const auto& m : run.machines)
                if (m->table.EndSeenByAll() && m->table.CurrentPhase() != Table::Phase::Over) seenEarly = true;
            if (run.Host().table.EndSeenByAll()) {
                int lastDigests = 0;
                for (const auto& d : run.room.log) {
                    const ParseResult p = Parse(d.payload);
                    const auto* m = std::get_if<Message>(&p);
                    if (m && std::holds_alternative<Digest>(*m) && std::get<Digest>(*m).n == run.Host().table.Step())
                        ++lastDigests;
                }
                // The last booking carries its mover's digest; the others send theirs.
                if (lastDigests < (c.cidLeaves ? 1 : 2)) seenEarly = true;
            }
        });
        ASSERT_EQ(run.Host().table.CurrentPhase(), Table::Phase::Over);
        EXPECT_FALSE(seenEarly);
        EXPECT_EQ(run.Host().table.EndSeenByAll(), c.seenByAll);
        EXPECT_EQ(run.machines[1]->table.EndSeenByAll(), c.seenByAll);
        EXPECT_TRUE(run.Host().Told(TableEvent::Kind::Dropped).empty()) << "a digest after the end drops no one";
    }
}

}  // namespace
}  // namespace velkaro::online
