#pragma once
// TReview: a finished game replayed turn by turn. Each row is one decision: the dice of a throw,
// the dice held for it, what the player chose (the dice kept or the booking) and, beside it, the
// coach's best choice and what the choice gave away. The three costliest decisions of the game are
// marked and named above the table ("turn 7: booked Chance for 18; best was keep 6 6, -4.2"; in a
// game of two or more seats with whose choice it was, "Anna, turn 7: ..."). In such a game the
// review can be narrowed to the choices of one seat.
//
// It needs the engine's table of the game's rule set; while the table is prepared it says so and
// fills itself in when it is ready.

#include <QDialog>

#include "records/record_store.h"
#include "records/statistics.h"

class QComboBox;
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
    // "turn 7: booked Chance for 18; best was keep 6 6, -4.2"; with `who`, "Anna, turn 7: ...".
    static QString CostLine(const Decision& decision, RuleSet rules, const QString& who = {});

private:
    void Fill();
    // The name of the record's seat `seat`, as the players' window names it.
    QString SeatName(int seat) const;

    GameRecord record_;
    StrategyService& strategy_;
    QLabel* summary_ = nullptr;
    QTableWidget* table_ = nullptr;
    // Whose choices are shown: everyone's, or one seat's; only in a game of two or more seats.
    QComboBox* whose_ = nullptr;
    int seat_ = 0;  // 0 for every seat
};

}  // namespace velkaro
