#pragma once
// The boundary between the main window and the module that holds the statistics window, which
// needs Qt Charts: linked into the program, Qt Charts and the OpenGL libraries it pulls in would be
// loaded before the first frame; behind this interface they are loaded when the statistics are
// first opened.

#include <QString>

#include "game/rules.h"
#include "strategy/strategy.h"

class QDialog;
class QWidget;

namespace velkaro {

class RecordStore;

// What the statistics window asks of the program.
class StatisticsHost {
public:
    virtual ~StatisticsHost() = default;
    virtual bool TableReady(RuleSet rules) = 0;
    // Starts preparing the table; the host calls StatisticsView::TablePrepared when it is ready.
    virtual void RequestTable(RuleSet rules) = 0;
    // The engine; only for a rule set whose table is ready.
    virtual const strategy::Engine& Engine() = 0;
    // Starts filling in the skill of the finished games of `rules`; the host reports through
    // StatisticsView::SkillProgress and SkillDone.
    virtual void FillSkill(RuleSet rules) = 0;
    virtual void ReviewGame(qint64 game) = 0;
};

// The statistics window, as the program sees it.
class StatisticsView {
public:
    virtual ~StatisticsView() = default;
    virtual QDialog* Dialog() = 0;
    // Reads the records again and shows them.
    virtual void Refresh() = 0;
    // Writes every finished game as CSV to `file`; false (said in a message box) when it could not.
    virtual bool ExportTo(const QString& file) = 0;
    virtual void TablePrepared(RuleSet rules) = 0;
    virtual void SkillProgress(int done, int total) = 0;
    virtual void SkillDone() = 0;
};

// The module's one export, looked up by this name. The window is a child of `parent`; `store`
// and `host` outlive it. Never returns null.
using CreateStatisticsFunction = StatisticsView* (*)(RecordStore& store, StatisticsHost& host, QWidget* parent);
inline constexpr char kCreateStatisticsSymbol[] = "VelkaroCreateStatistics";

// The module's file: "libvelkaro_statistics.so" on Linux, beside the program.
inline constexpr char kStatisticsModuleBaseName[] = "velkaro_statistics";

}  // namespace velkaro
