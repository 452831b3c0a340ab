#pragma once
// CoachWindow: advice for the player whose turn it is, from the strategy engine. A tool window
// beside the main window, not modal; the main window shows it while the Coach item is checked
// and asks it to refresh after the game has changed. It reads the state and changes nothing:
// Apply only asks the main window to hold the dice, as clicks on them would.

#include <QLabel>
#include <QRect>
#include <QWidget>
#include <array>
#include <vector>

#include "game/game_state.h"
#include "strategy/strategy.h"
#include "window/coach_tracker.h"
#include "window/seat_names.h"

class QGridLayout;
class QProgressBar;
class QPushButton;

namespace velkaro {

class StrategyService;

class CoachWindow : public QWidget {
    Q_OBJECT
public:
    // Hidden until shown. `parent` is the main window: the coach takes its font and stays above
    // it. The state, tracker and service outlive the coach (the main window owns all four).
    CoachWindow(const GameState& state, CoachTracker& tracker, StrategyService& service, QWidget* parent);

    // Shows what the state is now: the turn's expected total before its first throw, the best
    // choices after a throw, the cost of the last booking, the tallies once the game is over.
    // Asks the service for the table of the rule set in force when it is not ready, and shows
    // the computation's progress meanwhile.
    void Refresh();

    // Places the window beside `mainFrame` (the main window's frame) by PlaceWindow, where it
    // covers neither that nor `avoid` (the players' window's frame, when it is shown) nor the
    // main window's other windows shown, if the screen has room; says whether it had. Once the
    // player has moved the coach, it stays where the player put it while that is on the screen.
    bool Place(const QRect& mainFrame, const QRect& avoid);

    // Draws the coach at `percent` (a step of config/zoom.h; 100 at first): its spacing and dice,
    // in `font`, the card's font at that step.
    void SetZoom(int percent, const QFont& font);

    // How the coach names the seats; as the players' window does until given. A name that tells
    // its seat apart from another (at a table) keeps that part whole where the name is shortened.
    void SetSeatNames(SeatNames names) { names_ = std::move(names); }

    // Whether Apply may act at the next Refresh: not while the computer plays the dice.
    void SetApplyAllowed(bool allowed) { applyAllowed_ = allowed; }

    // The chance to win of the person on turn, under the expected total (ChanceText); empty
    // hides it.
    void ShowChance(const QString& text);
    // "Chance to win: 61 %" when the play best for points is also the play best to win (or
    // before a throw), else "Best for points: Hold 6 6 and throw, 61 %. Best to win: Hold 6 6 6
    // and throw, 64 %."; chances 0..1.
    static QString ChanceText(double now, const strategy::Choice* forPoints, double forPointsChance,
                              const strategy::Choice* toWin, double toWinChance, int columns);

    // The keep that Apply would set, when there is one.
    const std::optional<strategy::DiceCounts>& ApplicableKeep() const { return keep_; }

    // Words for a choice, e.g. "Hold 3 3 3 and throw", "Book Full House for 25", "Book Chance in
    // column 2 for 46"; `columns` is the rule set's number of columns.
    static QString ChoiceText(const strategy::Choice& choice, int columns);

    // A value to a tenth in the locale's digits and decimal separator: "248.6", "248,6" (Swedish
    // and German); a value that rounds to nothing is "0.0", never "-0.0".
    static QString PointsText(double value);
    // A choice's value against the best choice's: "+3.2", "−1.5", and "0.0" when it rounds to
    // nothing, so that a choice that gives nothing the coach can show away never reads "−0.0".
    static QString DifferenceText(double difference);

    // The engine's choices as the coach lists them, best first: without the keep of every die
    // `showing`, a throw that changes nothing. Its value is never above the best of the others
    // (it ties the best booking, or a smaller keep does at least as well), so nothing is lost.
    static std::vector<strategy::Choice> OfferedChoices(std::vector<strategy::Choice> choices,
                                                        const strategy::DiceCounts& showing);

signals:
    // The person pressed Apply: hold exactly `keep`.
    void ApplyRequested(const strategy::DiceCounts& keep);

protected:
    void changeEvent(QEvent* event) override;

private:
    // Seat `player` named as SetSeatNames says; with `font`, the typed name shortened.
    QString Named(int player, const QFont* font = nullptr) const;
    SeatNames names_;
    void ShowProgress(RuleSet rules, double fraction, double secondsLeft);
    void ShowAdvice();
    void ShowSummary();
    void ShowLastBooking();
    void ShowDice(const strategy::DiceCounts& dice, bool held);
    void SetText(QLabel* label, const QString& text);
    void FitSize();

    const GameState& state_;
    CoachTracker& tracker_;
    StrategyService& service_;
    std::optional<strategy::DiceCounts> keep_;
    bool applyAllowed_ = true;
    bool movedByPlayer_ = false;
    std::array<QPixmap, kDicePictureCount> pictures_;
    qreal picturesRatio_ = 0;
    int zoom_ = 100;

    QLabel* player_;
    QLabel* progressText_;
    QProgressBar* progress_;
    QWidget* advice_ = nullptr;
    QLabel* situation_;
    QLabel* best_;
    QWidget* diceRow_;
    std::array<QLabel*, kMaxDice> dice_{};
    QLabel* expected_;
    QLabel* chance_;
    QPushButton* apply_;
    QLabel* othersHeading_;
    std::array<QLabel*, 4> others_{};
    std::array<QLabel*, 4> losses_{};
    QLabel* lastBooking_;
    QLabel* lastCost_;
    QLabel* lastBest_;
    QWidget* summary_ = nullptr;
    QLabel* summaryHeading_;
    QGridLayout* summaryGrid_;
    // [row][column]: row 0 the headings, rows 1..6 the players; columns name, start, choices,
    // luck, total.
    std::array<std::array<QLabel*, 5>, kMaxPlayers + 1> summaryCells_{};
    QLabel* summaryNote_;
};

}  // namespace velkaro
