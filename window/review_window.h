#pragma once
// TReview: a finished game replayed turn by turn. Each row is one decision: the dice of a throw,
// the dice held for it, what the player chose (the dice kept or the booking) and, beside it, the
// coach's best choice and what the choice gave away. The three costliest decisions of the game are
// marked and named above the table ("turn 7: booked Chance for 18; best was keep 6 6, -4.2").
//
// It needs the engine's table of the game's rule set; while the table is prepared it says so and
// fills itself in when it is ready.

#include <QDialog>

#include "records/record_store.h"
#include "records/statistics.h"

class QLabel;
class QTableWidget;

namespace velkaro {

class StrategyService;

class TReview : public QDialog {
    Q_OBJECT
public:
    TReview(GameRecord record, StrategyService& strategy, QWidget* parent = nullptr);

    // What a choice is, as the review names it: "booked Chance for 18", "kept 6 6".
    static QString ChoiceText(const strategy::Choice& choice, RuleSet rules, bool made);
    // "turn 7: booked Chance for 18; best was keep 6 6, -4.2"
    static QString CostLine(const Decision& decision, RuleSet rules);

private:
    void Fill();

    GameRecord record_;
    StrategyService& strategy_;
    QLabel* summary_ = nullptr;
    QTableWidget* table_ = nullptr;
};

}  // namespace velkaro
