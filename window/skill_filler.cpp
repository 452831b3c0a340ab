/*
 * Runs one pass over the unfilled games of a rule set on a worker thread, loading each record,
 * working out its figures and storing them per seat. The worker does not touch running_ or emit
 * signals itself: it queues small functions that run on the object's own thread. Finished is
 * queued even when the store cannot be opened for writing.
 */
#include "window/skill_filler.h"

#include <QMetaObject>

#include "records/record_store.h"
#include "records/statistics.h"

namespace velkaro {

SkillFiller::SkillFiller(QString recordsPath, QObject* parent) : QObject(parent), path_(std::move(recordsPath)) {}

SkillFiller::~SkillFiller() {
    // The worker looks at this between games, so the join waits for the game in hand.
    stop_ = true;
    Join();
}

void SkillFiller::Join() {
    if (worker_.joinable()) worker_.join();
}

void SkillFiller::Start(RuleSet rules, const strategy::Engine& engine) {
    if (running_ || !engine.Ready(rules) || path_.isEmpty()) return;
    // A finished thread stays joinable until joined, and assigning to a joinable std::thread ends
    // the program.
    Join();
    running_ = true;
    stop_ = false;
    worker_ = std::thread([this, rules, &engine] {
        {
            RecordStore store(path_);
            if (store.Open().access == RecordStore::Access::Writable) {
                const std::vector<qint64> games = store.GamesWithoutSkill(rules);
                const int total = static_cast<int>(games.size());
                int done = 0;
                for (qint64 id : games) {
                    if (stop_) break;
                    if (const auto record = store.Load(id)) {
                        const auto given = GivenAwayBySeat(*record, engine);
                        // A record that cannot be replayed is left without a figure.
                        if (given) {
                            // Seats count from 1 and the figures from 0, so seat 3 takes element
                            // 2.
                            for (const SeatRecord& seat : record->seats)
                                store.SetGivenAway(id, seat.seat, (*given)[static_cast<std::size_t>(seat.seat - 1)]);
                        }
                    }
                    ++done;
                    QMetaObject::invokeMethod(
                        this, [this, done, total] { emit Progress(done, total); }, Qt::QueuedConnection);
                }
            }
        }
        QMetaObject::invokeMethod(
            this,
            [this] {
                running_ = false;
                emit Finished();
            },
            Qt::QueuedConnection);
    });
}

}  // namespace velkaro
