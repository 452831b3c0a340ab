/*
 * Builds a small window that ranks the players of a game, finished or still running, under a
 * heading that names the leader or winner. The constructor makes a row of four labels for each
 * possible player; ShowStandings then only fills, shows and hides them. It also records which seat
 * stands in which row, and ShowChanceColumn needs that to put each chance beside the right player.
 * Chances come separately through ShowChances and are kept, so either call may come first. Both
 * finish the layout at once, because the window's size follows its contents and its position
 * beside the main window depends on that size.
 */
#include "window/standings_window.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <array>

#include "dialogs/placement.h"
#include "dialogs/players_set.h"
#include "scores/standings.h"
#include "window/coach_tracker.h"

namespace velkaro {
namespace {

// A name is shown in about this many letters at most.
constexpr int kNameLetters = 18;

// Plain text, because the label default guesses the format: a player's name holding markup has to
// appear letter for letter.
QLabel* NewLabel(QWidget* parent, const QString& name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

StandingsWindow::StandingsWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("StandingsWindow"));
    setWindowTitle(tr("Standings"));
    setAccessibleName(tr("Standings"));
    // Lets a separate window take over its parent's font, which is how a change of zoom arrives in
    // changeEvent.
    setAttribute(Qt::WA_WindowPropagation);
    // The keyboard focus stays where it was when the standings appear, also when they are asked
    // for in the middle of a game.
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto* layout = new QVBoxLayout(this);
    // Ties the window to the layout's size hint: hiding rows or the chance column shrinks it,
    // showing them widens it, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(8);
    verdict_ = NewLabel(this, QStringLiteral("StandingsVerdict"));
    FitVerdictFont();
    layout->addWidget(verdict_);
    grid_ = new QGridLayout;
    grid_->setHorizontalSpacing(12);
    grid_->setVerticalSpacing(2);
    // Every row is made up front, so kMaxPlayers bounds the seats that ShowStandings can fill.
    // Object names count from 1, grid rows from 0.
    for (int row = 1; row <= kMaxPlayers; ++row) {
        std::array<QLabel*, 4> labels{NewLabel(this, QStringLiteral("StandingsRank%1").arg(row)),
                                      NewLabel(this, QStringLiteral("StandingsName%1").arg(row)),
                                      NewLabel(this, QStringLiteral("StandingsTotal%1").arg(row)),
                                      NewLabel(this, QStringLiteral("StandingsChance%1").arg(row))};
        labels[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        labels[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        labels[3]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        labels[3]->hide();
        for (std::size_t c = 0; c < labels.size(); ++c) grid_->addWidget(labels[c], row - 1, static_cast<int>(c));
        rows_.push_back(labels);
    }
    grid_->setColumnStretch(1, 1);
    layout->addLayout(grid_);
    sheet_ = new QPushButton(tr("Score Sheet"), this);
    sheet_->setObjectName(QStringLiteral("StandingsSheet"));
    sheet_->setAccessibleDescription(tr("Shows every player's card"));
    connect(sheet_, &QPushButton::clicked, this, &StandingsWindow::ScoreSheetRequested);
    again_ = new QPushButton(tr("&Play Again"), this);
    again_->setObjectName(QStringLiteral("StandingsPlayAgain"));
    again_->setAccessibleDescription(tr("Invites the same machines to another game with the same seats"));
    again_->hide();
    connect(again_, &QPushButton::clicked, this, [this] {
        again_->setEnabled(false);  // once: the invitations are on their way
        emit PlayAgainRequested();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(again_);
    buttons->addWidget(sheet_);
    layout->addLayout(buttons);
    // The first function reports the current size, the second moves the window. The size passed to
    // the second is ignored, since the layout alone decides it.
    beside_ = new BesideCard(
        this, parent, [this] { return size(); },
        [this](const QRect& frame, const QSize&) { MoveFrame(this, frame.topLeft()); });
}

// Starts from the window's own font each time, so repeated calls follow the zoom in both
// directions. The label must exist already.
void StandingsWindow::FitVerdictFont() {
    QFont bold = font();
    bold.setBold(true);
    verdict_->setFont(bold);
    // Room for the window's title beside the title bar's buttons.
    verdict_->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(QLatin1Char('x')) * 28);
}

// A font set on a label is its own and no longer follows the window's: the zoom reaches the
// heading through here.
void StandingsWindow::OfferPlayAgain(bool offered) {
    // Pressing the button disables it, so a new offer has to enable it again as well as show it.
    again_->setVisible(offered);
    again_->setEnabled(offered);
}

void StandingsWindow::changeEvent(QEvent* event) {
    // A font change can arrive while the constructor is still running, before the heading is made;
    // hence the null test.
    if (event->type() == QEvent::FontChange && verdict_ != nullptr) FitVerdictFont();
    QWidget::changeEvent(event);
}

// Joins names from left to right, with "and" before the last one only. For Anna, Bo and Cy, i = 1
// gives "Anna, Bo" and i = 2, the last, gives "Anna, Bo and Cy". The total appears only for a sole
// winner.
QString StandingsWindow::Verdict(const std::vector<QString>& firstPlace, int total) {
    if (firstPlace.size() == 1) return tr("%1 wins with %2").arg(firstPlace.front()).arg(total);
    QString names = firstPlace.empty() ? QString() : firstPlace.front();
    for (std::size_t i = 1; i < firstPlace.size(); ++i)
        names = (i + 1 == firstPlace.size() ? tr("%1 and %2") : tr("%1, %2")).arg(names, firstPlace[i]);
    return tr("%1 share first place").arg(names);
}

QString StandingsWindow::Lead(const std::vector<QString>& firstPlace, int total, int seats) {
    // Tested first, so that a level table of three or more is not listed name by name. Two level
    // players fall through to the loop and are both named.
    if (seats > 2 && static_cast<int>(firstPlace.size()) == seats)
        return tr("All %1 players share the lead with %2").arg(seats).arg(total);
    if (firstPlace.size() == 1) return tr("%1 leads with %2").arg(firstPlace.front()).arg(total);
    QString names = firstPlace.empty() ? QString() : firstPlace.front();
    for (std::size_t i = 1; i < firstPlace.size(); ++i)
        names = (i + 1 == firstPlace.size() ? tr("%1 and %2") : tr("%1, %2")).arg(names, firstPlace[i]);
    return tr("%1 share the lead with %2").arg(names).arg(total);
}

void StandingsWindow::ShowStandings(const GameState& state, const std::vector<QWidget*>& others) {
    std::vector<std::int32_t> totals;
    // Seats count from 1, the vector from 0: seat p has its total at index p - 1.
    for (int p = 1; p <= state.PlayerCount; ++p) totals.push_back(FinalTotal(state, p));
    const std::vector<StandingsPlace> places = Standings(totals);
    const QFontMetrics metrics(font());
    const int nameWidth = metrics.horizontalAdvance(QLatin1Char('x')) * kNameLetters;
    std::vector<QString> first;
    std::size_t row = 0;
    rowSeats_.clear();
    inProgress_ = !state.GameOver;
    for (const StandingsPlace& place : places) {
        // Players who tie share one place but get a row each, all with the same rank number.
        for (int seat : place.seats) {
            const QString whole = names_ ? names_(seat) : TPlayerSettings::SeatName(state, seat);
            // The heading takes the whole name; only the row's label is shortened to nameWidth.
            if (place.rank == 1) first.push_back(whole);
            rowSeats_.push_back(seat);
            const std::array<QLabel*, 4>& labels = rows_[row++];
            labels[0]->setText(tr("%1.").arg(place.rank));
            labels[1]->setText(TPlayerSettings::FittedName(whole, metrics, nameWidth));
            // A tooltip is set only where the name was cut; otherwise an old one from an earlier
            // game is cleared.
            labels[1]->setToolTip(labels[1]->text() == whole ? QString() : whole);
            labels[2]->setText(QString::number(place.total));
            // One line for a screen reader: the place, the whole name and the total.
            labels[1]->setAccessibleName(tr("%1. %2, %3").arg(place.rank).arg(whole).arg(place.total));
            for (std::size_t c = 0; c < 3; ++c) labels[c]->show();
        }
    }
    // Rows left over from a game with more players are hidden, the chance label included.
    for (; row < rows_.size(); ++row)
        for (QLabel* label : rows_[row]) label->hide();
    verdict_->setText(places.empty() ? QString()
                      : inProgress_  ? Lead(first, places.front().total, state.PlayerCount)
                                     : Verdict(first, places.front().total));
    verdict_->setAccessibleName(verdict_->text());
    // Must follow the loop: it reads the rowSeats_ and inProgress_ just set.
    ShowChanceColumn();
    // Applies the pending layout now, so that size() is already right when the window is placed.
    layout()->activate();
    show();
    beside_->Place(others);
}

void StandingsWindow::ShowChances(const std::vector<double>& chances) {
    if (chances == chances_) return;
    chances_ = chances;
    ShowChanceColumn();
    // A new width is placed again beside the card by BesideCard, which sees the resize.
    layout()->activate();
}

void StandingsWindow::ShowChanceColumn() {
    // A finished game shows no chances, nor does a list whose length differs from the number of
    // rows, which also keeps the index below in range.
    const bool shown = inProgress_ && !chances_.empty() && chances_.size() == rowSeats_.size();
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        QLabel* cell = rows_[row][3];
        const bool here = shown && row < rowSeats_.size();
        cell->setVisible(here);
        if (!here) continue;
        // Chances are in seat order, rows in rank order. If seat 3 leads, row 0 reads chances_[2];
        // 0.456 there is shown as "46 %".
        const double chance = chances_[static_cast<std::size_t>(rowSeats_[row] - 1)];
        cell->setText(tr("%1 %").arg(QLocale().toString(100.0 * chance, 'f', 0)));
        cell->setAccessibleName(tr("chance to win %1").arg(cell->text()));
    }
}

}  // namespace velkaro
