#pragma once
// Fills in what the choices of finished games gave away against the best play, on a worker thread
// with a records connection of its own, for the games of one rule set whose figure is still
// missing. It needs the engine's table of that rule set; without it nothing is started, and a
// later Start (when the table is ready) fills the figures in then.

#include <QObject>
#include <QString>
#include <atomic>
#include <thread>

#include "game/rules.h"
#include "strategy/strategy.h"

namespace velkaro {

class SkillFiller : public QObject {
    Q_OBJECT
public:
    explicit SkillFiller(QString recordsPath, QObject* parent = nullptr);
    ~SkillFiller() override;  // stops the worker and joins it

    // Starts filling the games of `rules` unless a filling is under way. `engine` must have the
    // table of `rules` ready and outlive this object.
    void Start(RuleSet rules, const strategy::Engine& engine);
    bool Running() const { return running_; }

signals:
    // After each game: how many are done of how many.
    void Progress(int done, int total);
    void Finished();

private:
    void Join();

    QString path_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    bool running_ = false;
};

}  // namespace velkaro
