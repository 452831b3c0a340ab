#pragma once
// Several machines at one table in one process: a room that delivers every posted payload, in
// the order posted, to every member (the sender included, as a chat room echoes it), and
// machines that play their computer seats through the table.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "online/auto_player.h"
#include "online/table.h"

namespace velkaro::online::testing {

class MemoryRoom {
public:
    struct Delivery {
        std::string sender;
        std::string payload;
        bool away = false;     // the room saying that `sender` has gone from it
        bool entered = false;  // the room saying that `sender` has come into it
    };
    void Post(std::string sender, std::string payload) { queue_.push_back({std::move(sender), std::move(payload)}); }
    void PostAway(std::string who) { queue_.push_back({std::move(who), {}, true}); }
    // `who` comes into the room: the others hear of its entry, its own tables that it is back.
    void PostEntry(std::string who) { queue_.push_back({std::move(who), {}, false, true}); }
    void Add(Table* table) { members_.push_back(table); }
    // A machine gone from the room hears nothing more.
    void Remove(Table* table) { std::erase(members_, table); }
    // Delivers the oldest payload to every member; false when none waits.
    bool DeliverOne() {
        if (queue_.empty()) return false;
        Delivery d = std::move(queue_.front());
        queue_.pop_front();
        for (Table* t : members_) {
            if (d.away)
                t->Away(d.sender);
            else if (d.entered && t->Self() == d.sender)
                t->Reentered();
            else if (d.entered)
                t->Entered(d.sender);
            else
                t->Receive(d.sender, d.payload);
        }
        log.push_back(std::move(d));
        return true;
    }
    // Loses the oldest payload: no member sees it.
    void DropOne() { queue_.pop_front(); }
    std::size_t Waiting() const { return queue_.size(); }
    std::vector<Delivery> log;

private:
    std::deque<Delivery> queue_;
    std::vector<Table*> members_;
};

// One machine: its table, what it was told, and the computer that plays its seats.
class Machine final : public TableListener {
public:
    Machine(MemoryRoom& room, std::string self, std::string host, const players::Advice& advice, std::uint32_t seed,
            int secret)
        : room_(room), table(self, std::move(host), *this, HashChain(SecretOf(secret), 1024)), player(advice, seed) {
        room.Add(&table);
    }
    void Send(const std::string& payload) override {
        const std::string sent = rewrite ? rewrite(payload) : payload;
        if (!sent.empty()) room_.Post(table.Self(), sent);
    }
    void OnEvent(const TableEvent& event) override {
        events.push_back(event);
        if (told) told(event);
    }

    // The events of one kind, as "machine: text".
    std::vector<std::string> Told(TableEvent::Kind kind) const {
        std::vector<std::string> lines;
        for (const auto& e : events)
            if (e.kind == kind) lines.push_back(e.machine + ": " + e.text);
        return lines;
    }

    static Hash SecretOf(int n) {
        Hash h{};
        h[0] = static_cast<std::uint8_t>(n);
        h[1] = static_cast<std::uint8_t>(n >> 8);
        h[31] = 0x5a;
        return h;
    }

    MemoryRoom& room_;
    Table table;
    AutoPlayer player;
    std::vector<TableEvent> events;
    // Hears each event as it is told, with the table as the event left it.
    std::function<void(const TableEvent&)> told;
    // Changes what this machine sends; an empty result swallows it (a hostile machine).
    std::function<std::string(const std::string&)> rewrite;
};

}  // namespace velkaro::online::testing
