/*
 * Opens the statistics window from a module loaded on demand, and serves as the host that window
 * calls back. Questions about tables go on to the strategy service, and skill figures to a worker
 * made at its first use. Calling strategy_() creates the service if there is none yet, so code
 * that must not cause that asks strategyMade_() first.
 */
#include "window/statistics_loader.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLibrary>

#include "dialogs/placement.h"
#include "window/records_keeper.h"
#include "window/skill_filler.h"
#include "window/strategy_service.h"

namespace velkaro {

StatisticsLoader::StatisticsLoader(RecordsKeeper& records, std::function<StrategyService&()> strategy,
                                   std::function<bool()> strategyMade, QWidget* parent, QString moduleDirectory)
    : QObject(parent),
      records_(records),
      strategy_(std::move(strategy)),
      strategyMade_(std::move(strategyMade)),
      parent_(parent),
      moduleDirectory_(std::move(moduleDirectory)) {}

// The window and the skill worker go before the engine and the records they use.
StatisticsLoader::~StatisticsLoader() {
    // Deleted by hand because skill_, a child of this object, would otherwise go only in QObject's
    // destructor, after the members here are gone.
    delete view_;
    delete skill_;
}

bool StatisticsLoader::Show() {
    // Checked on every call and before the module is touched: without records Qt Charts is never
    // loaded, and the store is dereferenced below.
    if (records_.Store() == nullptr || !records_.Opened()) return false;
    if (view_ == nullptr) {
        const QString dir = moduleDirectory_.isEmpty() ? QCoreApplication::applicationDirPath() : moduleDirectory_;
        QLibrary module(QDir(dir).filePath(QString::fromLatin1(kStatisticsModuleBaseName)));
        // Never unloaded: Qt Charts keeps objects of its own for the life of the program.
        module.setLoadHints(QLibrary::PreventUnloadHint);
        const auto create = reinterpret_cast<CreateStatisticsFunction>(module.resolve(kCreateStatisticsSymbol));
        // Null when the library does not load or lacks the symbol. view_ stays null, so the next
        // Show tries again.
        if (create == nullptr) return false;
        view_ = create(*records_.Store(), *this, parent_);
        if (view_ != nullptr) KeepPlaced(view_->Dialog(), parent_);
    }
    // Connected once only; a connection for each Show would pass every prepared table to the
    // window several times.
    if (!connected_) {
        connected_ = true;
        connect(&strategy_(), &StrategyService::Prepared, this, [this](RuleSet rules) {
            if (view_ != nullptr) view_->TablePrepared(rules);
        });
    }
    QDialog* dialog = view_->Dialog();
    // Shown, it reads the records as it opens; already open, it reads them again.
    if (dialog->isVisible()) view_->Refresh();
    dialog->show();
    dialog->raise();
    return true;
}

void StatisticsLoader::GameRecorded(RuleSet rules) {
    // The order matters: strategyMade_() keeps a recorded game from creating the engine just to
    // ask about its table.
    if (strategyMade_() && strategy_().TableReady(rules)) FillSkill(rules);
}

bool StatisticsLoader::TableReady(RuleSet rules) { return strategy_().TableReady(rules); }

void StatisticsLoader::RequestTable(RuleSet rules) { strategy_().Request(rules); }

const strategy::Engine& StatisticsLoader::Engine() { return strategy_().Engine(); }

void StatisticsLoader::FillSkill(RuleSet rules) {
    if (skill_ == nullptr) {
        skill_ = new SkillFiller(records_.Path(), this);
        // The window may not exist yet, since GameRecorded can start a filling before the
        // statistics were ever opened; hence the null tests in both handlers.
        connect(skill_, &SkillFiller::Progress, this, [this](int done, int total) {
            if (view_ != nullptr) view_->SkillProgress(done, total);
        });
        connect(skill_, &SkillFiller::Finished, this, [this] {
            if (view_ != nullptr) view_->SkillDone();
        });
    }
    // The table of `rules` must be ready by now: GameRecorded checks it, and a caller through
    // StatisticsHost has to do the same with TableReady. While a filling is under way the call
    // starts nothing.
    skill_->Start(rules, strategy_().Engine());
}

void StatisticsLoader::ReviewGame(qint64 game) { emit ReviewRequested(game); }

}  // namespace velkaro
