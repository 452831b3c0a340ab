/*
 * Shows one recorded game in a dialog: the constructor builds a summary label and a seven-column
 * table, and Fill writes the content of both. Fill runs at construction, when another seat is
 * picked and when the strategy service reports the table of the game's rules prepared. Until that
 * table is ready it requests it, shows a waiting text and returns. After that ReviewOf replays the
 * record into decisions, narrowed by seat_, and Costliest picks the ones to name above the table
 * and set in bold.
 */
#include "window/review_window.h"

#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "dialogs/captions.h"
#include "dialogs/players_set.h"
#include "window/strategy_service.h"

namespace velkaro {
namespace {

// A face of 0 is skipped, and with `only` so is each die whose flag is false. Faces 6 3 6 1 2 with
// the first and third flagged give "6 6".
QString DiceText(const std::array<int, kMaxDice>& faces, const std::array<bool, kMaxDice>* only = nullptr) {
    QStringList dice;
    for (std::size_t i = 0; i < faces.size(); ++i)
        if (faces[i] > 0 && (only == nullptr || (*only)[i])) dice << QString::number(faces[i]);
    return dice.join(QLatin1Char(' '));
}

// The counts are indexed by face value, not by position, and are written from six down: one three
// and two sixes give "6 6 3". No dice at all gives an empty text, which ChoiceText relies on.
QString CountsText(const strategy::DiceCounts& counts) {
    QStringList dice;
    for (int face = 6; face >= 1; --face)
        for (int n = 0; n < counts[static_cast<std::size_t>(face)]; ++n) dice << QString::number(face);
    return dice.join(QLatin1Char(' '));
}

// The column is named only where the rules have more than one; elsewhere the caption alone
// identifies the cell.
QString CellText(const strategy::Cell& cell, RuleSet rules) {
    const QString caption = CategoryCaption(cell.category);
    return InfoOf(rules).columns > 1 ? TReview::tr("%1 (column %2)").arg(caption).arg(cell.column) : caption;
}

// What a choice gave away, as a loss in the player's notation: "−7.0", "−7,0".
QString CostText(double cost) { return QString(QChar(0x2212)) + QLocale().toString(cost, 'f', 1); }

}  // namespace

// `made` selects the wording: the past form for what the player did, the plain form for what was
// best. Points appear only with a booking.
QString TReview::ChoiceText(const strategy::Choice& choice, RuleSet rules, bool made) {
    if (choice.kind == strategy::Choice::Kind::Book)
        return (made ? tr("booked %1 for %2") : tr("book %1 for %2"))
            .arg(CellText(choice.cell, rules))
            .arg(choice.points);
    const QString kept = CountsText(choice.keep);
    // Keeping nothing has no dice to list, so it is worded as throwing all of them again.
    if (kept.isEmpty()) return made ? tr("threw all dice again") : tr("throw all dice again");
    return (made ? tr("kept %1") : tr("keep %1")).arg(kept);
}

// Each arg call fills the lowest markers still open: the turn takes %1, the two choices together
// %2 and %3, and the cost %4.
QString TReview::CostLine(const Decision& d, RuleSet rules, const QString& who) {
    const QString line = tr("turn %1: %2; best was %3, %4")
                             .arg(d.turn)
                             .arg(ChoiceText(d.chosen, rules, true), ChoiceText(d.best, rules, false))
                             .arg(CostText(d.cost));
    // Both texts go in with one arg call: with two calls, a name containing "%2" would be taken
    // for the marker of the line.
    return who.isEmpty() ? line : tr("%1, %2", "whose choice, then the choice").arg(who, line);
}

QString TReview::SeatName(int seat) const {
    for (const SeatRecord& record : record_.seats)
        if (record.seat == seat) return TPlayerSettings::SeatName(record.name, record.kind, seat);
    // A seat number absent from the record still gets a name: that of an unnamed person in that
    // seat.
    return TPlayerSettings::SeatName(QString(), SeatKind::Person, seat);
}

// The record is the dialog's own, but the strategy service is held by reference and must outlive
// the dialog.
TReview::TReview(GameRecord record, StrategyService& strategy, QWidget* parent)
    : QDialog(parent), record_(std::move(record)), strategy_(strategy) {
    setObjectName(QStringLiteral("Review"));
    // Closing deletes the dialog, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Review of the game of %1").arg(RulesShortName(record_.rules)));
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("Costliest"));
    summary_->setWordWrap(true);
    table_ = new QTableWidget(0, 7, this);
    table_->setObjectName(QStringLiteral("Decisions"));
    table_->setHorizontalHeaderLabels(
        {tr("Turn"), tr("Player"), tr("Throw"), tr("Dice"), tr("Choice"), tr("Best choice"), tr("Given away")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->setMinimumSize(780, 360);
    auto* close = new QPushButton(tr("Close"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    // With a single seat there is no choice to make: whose_ stays null and seat_ stays 0.
    if (record_.seats.size() >= 2) {
        whose_ = new QComboBox(this);
        whose_->setObjectName(QStringLiteral("Whose"));
        // Each item carries its seat number as data, with 0 for everyone, so the handler need not
        // derive the seat from the item's position.
        whose_->addItem(tr("Everyone's choices"), 0);
        for (const SeatRecord& seat : record_.seats) whose_->addItem(SeatName(seat.seat), seat.seat);
        auto* label = new QLabel(tr("&Show:"), this);
        label->setBuddy(whose_);
        auto* row = new QHBoxLayout;
        row->addWidget(label);
        row->addWidget(whose_);
        row->addStretch();
        layout->addLayout(row);
        // Connected after the items are added: the first item put into an empty box changes its
        // current index, which would run Fill too early.
        connect(whose_, &QComboBox::currentIndexChanged, this, [this] {
            seat_ = whose_->currentData().toInt();
            Fill();
        });
    }
    layout->addWidget(summary_);
    layout->addWidget(table_, 1);
    layout->addWidget(close, 0, Qt::AlignRight);
    // Tables of other rule sets may be prepared while the dialog is open; they change nothing
    // here. With `this` as context the connection ends with the dialog.
    connect(&strategy_, &StrategyService::Prepared, this, [this](RuleSet rules) {
        if (rules == record_.rules) Fill();
    });
    Fill();
}

void TReview::Fill() {
    if (!strategy_.TableReady(record_.rules)) {
        summary_->setText(
            tr("The coach's table of these rules is being prepared; the review follows when it is "
               "ready."));
        // The answer comes back through Prepared, which calls Fill again from the top.
        strategy_.Request(record_.rules);
        return;
    }
    const std::vector<Decision> decisions = ReviewOf(record_, strategy_.Engine(), seat_);
    if (decisions.empty()) {
        summary_->setText(tr("This game cannot be replayed."));
        return;
    }
    // These are indexes into `decisions`, not decisions, so they hold only for this vector and
    // this choice of seat.
    const std::vector<std::size_t> costliest = Costliest(decisions);
    QStringList lines;
    // Whose each choice was, where more than one seat played and all of them are shown.
    const bool named = record_.seats.size() >= 2 && seat_ == 0;
    for (std::size_t i : costliest)
        lines << CostLine(decisions[i], record_.rules, named ? SeatName(decisions[i].seat) : QString());
    // No costliest decision means that no choice is reported as having given anything away.
    summary_->setText(lines.isEmpty()
                          ? tr("Every choice was the best.")
                          : tr("The costliest choices:") + QLatin1Char('\n') + lines.join(QLatin1Char('\n')));
    // The row count follows the chosen seat. In the rows that stay, setItem replaces the old item
    // and the table deletes it.
    table_->setRowCount(static_cast<int>(decisions.size()));
    for (std::size_t i = 0; i < decisions.size(); ++i) {
        const Decision& d = decisions[i];
        const int row = static_cast<int>(i);
        const QString name = SeatName(d.seat);
        QString dice = DiceText(d.dice);
        // Before the first throw of a turn nothing can be held. Later throws read like "6 3 6 1 2
        // (held 6 6)", or show the dice alone when none was held.
        if (d.throwNumber > 1) {
            const QString held = DiceText(d.dice, &d.held);
            if (!held.isEmpty()) dice += QStringLiteral("  ") + tr("(held %1)").arg(held);
        }
        // The last cell stays empty up to a cost of 0.05, since one decimal would show 0.04 as a
        // loss of zero; 0.3 is shown as "−0.3".
        const QStringList cells{QString::number(d.turn),
                                name,
                                QString::number(d.throwNumber),
                                dice,
                                ChoiceText(d.chosen, record_.rules, true),
                                ChoiceText(d.best, record_.rules, false),
                                d.cost > 0.05 ? CostText(d.cost) : QString()};
        const bool marked = std::find(costliest.begin(), costliest.end(), i) != costliest.end();
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            if (marked) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
            table_->setItem(row, column, item);
        }
    }
}

}  // namespace velkaro
