/*
 * Shows the coach's advice in a tool window of steady size: progress while the table of the rule
 * set is prepared, the best choice and the next ones during play, and a line for each player once
 * the game is over. Refresh chooses between these from state_ and service_, and the service's
 * signals lead back to it. The constructor makes every widget once; later calls only fill, show,
 * hide or scale them. The game is only read here: the Apply button emits the keep stored in keep_,
 * and carrying it out is left to the receiver.
 */
#include "window/coach_window.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "config/zoom.h"
#include "dialogs/captions.h"
#include "dialogs/placement.h"
#include "dialogs/players_set.h"
#include "resources/dice_pictures.h"
#include "window/strategy_service.h"

namespace velkaro {
namespace {

constexpr int kShownAlternatives = 4;
constexpr int kGap = 8;  // between the coach and the windows beside it
constexpr QChar kMinus(0x2212);

// Below this, two values are the same: the table's own rounding is smaller still.
constexpr double kTie = 1e-6;

QString Points(double value) { return CoachWindow::PointsText(value); }
QString Signed(double value) { return CoachWindow::DifferenceText(value); }

// Writes the counts out face by face: two ones and a five give "1 1 5". No dice give an empty
// text, by which ChoiceText recognises a throw of all dice.
QString DiceText(const strategy::DiceCounts& dice) {
    QStringList faces;
    for (int face = 1; face <= 6; ++face)
        for (int n = 0; n < dice[static_cast<std::size_t>(face)]; ++n) faces << QString::number(face);
    return faces.join(QLatin1Char(' '));
}

// Dice without a face from 1 to 6 are left out, which also keeps the index within the counts.
strategy::DiceCounts DiceShowing(const GameState& state) {
    strategy::DiceCounts dice{};
    for (int i = 1; i <= state.DiceCount; ++i)
        if (state.Dice[i] >= 1 && state.Dice[i] <= 6) ++dice[static_cast<std::size_t>(state.Dice[i])];
    return dice;
}

QLabel* NewLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Player names are typed freely; as plain text, a name that looks like markup is shown letter
    // by letter.
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A name as wide as about fourteen letters at most: a name may have 35, and the coach keeps its
// width.
QString Elided(const QString& name, const QFont& font) {
    const QFontMetrics metrics(font);
    return metrics.elidedText(name, Qt::ElideRight, metrics.horizontalAdvance(QLatin1Char('x')) * 14);
}

// As the players' window names the seat: a computer with its strength, so that the coach and
// the scores speak of the same player. With a font, the typed name is shortened (the strength
// stays whole).
QString PlayerName(const GameState& state, int player, const QFont* font = nullptr) {
    const QString typed = QString::fromStdString(state.PlayerName[player]);
    // A seat without a typed name has nothing to shorten, so it gets its full wording even with a
    // font.
    if (font == nullptr || typed.isEmpty()) return TPlayerSettings::SeatName(state, player);
    return TPlayerSettings::SeatLabel(Elided(typed, *font), state.Seats[player]);
}

// A line that names a player shortened: the whole line in its tooltip and for a screen reader.
void NameWhole(QLabel* label, const QString& whole) {
    // Call it after SetText, which sets the accessible name to the shortened text. The tooltip is
    // set only when the label does not already show the whole line.
    label->setAccessibleName(whole);
    label->setToolTip(whole == label->text() ? QString() : whole);
}

}  // namespace

// The state, the tracker and the service are kept by reference and must outlive the window. The
// labels' object names are numbered from 1, while the arrays that hold them start at 0.
CoachWindow::CoachWindow(const GameState& state, CoachTracker& tracker, StrategyService& service, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      state_(state),
      tracker_(tracker),
      service_(service) {
    setObjectName(QStringLiteral("CoachWindow"));
    setWindowTitle(tr("Coach"));
    setAccessibleName(tr("Coach"));
    // A window does not take its parent's font by itself.
    setAttribute(Qt::WA_WindowPropagation);
    // Shown, it leaves the keyboard with the card: Enter, Del and the menu keys stay the card's.
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (parent != nullptr) setFont(parent->font());

    auto* layout = new QVBoxLayout(this);
    // The layout holds the window at its size hint, so the minimum sizes set in FitSize decide how
    // large the window is and the player cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);

    player_ = NewLabel(QStringLiteral("CoachPlayer"), this);
    // Giving a label its own font marks it as such; SetZoom finds the bold lines by that mark.
    QFont bold = player_->font();
    bold.setBold(true);
    player_->setFont(bold);
    layout->addWidget(player_);

    advice_ = new QWidget(this);
    advice_->setObjectName(QStringLiteral("CoachAdvice"));
    auto* adviceLayout = new QVBoxLayout(advice_);
    adviceLayout->setContentsMargins(0, 0, 0, 0);
    adviceLayout->setSpacing(4);
    // While a table is computed, the progress stands in the place of the advice.
    progressText_ = NewLabel(QStringLiteral("CoachProgressText"), advice_);
    progress_ = new QProgressBar(advice_);
    progress_->setObjectName(QStringLiteral("CoachProgress"));
    progress_->setRange(0, 100);
    progress_->setTextVisible(true);
    adviceLayout->addWidget(progressText_);
    adviceLayout->addWidget(progress_);
    situation_ = NewLabel(QStringLiteral("CoachSituation"), advice_);
    best_ = NewLabel(QStringLiteral("CoachBest"), advice_);
    best_->setFont(bold);
    diceRow_ = new QWidget(advice_);
    diceRow_->setObjectName(QStringLiteral("CoachDice"));
    auto* diceLayout = new QHBoxLayout(diceRow_);
    diceLayout->setContentsMargins(0, 0, 0, 0);
    diceLayout->setSpacing(4);
    for (std::size_t i = 0; i < kMaxDice; ++i) {
        dice_[i] = NewLabel(QStringLiteral("CoachDie%1").arg(i + 1), diceRow_);
        dice_[i]->setFixedSize(26, 26);
        diceLayout->addWidget(dice_[i]);
    }
    diceLayout->addStretch();
    expected_ = NewLabel(QStringLiteral("CoachExpected"), advice_);
    apply_ = new QPushButton(tr("Apply"), advice_);
    apply_->setObjectName(QStringLiteral("CoachApply"));
    apply_->setAccessibleDescription(tr("Holds the dice of the best choice"));
    connect(apply_, &QPushButton::clicked, this, [this] {
        // keep_ is emptied at the start of each Refresh and filled only for a keep that changes a
        // hold, so a click cannot ask for the dice of an earlier throw.
        if (keep_) emit ApplyRequested(*keep_);
    });
    auto* applyRow = new QHBoxLayout;
    applyRow->addWidget(apply_);
    applyRow->addStretch();
    othersHeading_ = NewLabel(QStringLiteral("CoachOthersHeading"), advice_);
    othersHeading_->setText(tr("Next best choices:"));
    auto* others = new QGridLayout;
    others->setHorizontalSpacing(12);
    others->setVerticalSpacing(2);
    for (std::size_t i = 0; i < kShownAlternatives; ++i) {
        others_[i] = NewLabel(QStringLiteral("CoachChoice%1").arg(i + 1), advice_);
        losses_[i] = NewLabel(QStringLiteral("CoachLoss%1").arg(i + 1), advice_);
        losses_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        others->addWidget(others_[i], static_cast<int>(i), 0);
        others->addWidget(losses_[i], static_cast<int>(i), 1);
    }
    others->setColumnStretch(0, 1);
    lastBooking_ = NewLabel(QStringLiteral("CoachLastBooking"), advice_);
    lastCost_ = NewLabel(QStringLiteral("CoachLastCost"), advice_);
    lastBest_ = NewLabel(QStringLiteral("CoachLastBest"), advice_);
    adviceLayout->addWidget(situation_);
    adviceLayout->addWidget(best_);
    adviceLayout->addWidget(diceRow_);
    adviceLayout->addWidget(expected_);
    // Refresh does not touch this line: it keeps its text until ShowChance is called again, with
    // an empty text to hide it.
    chance_ = NewLabel(QStringLiteral("CoachChance"), advice_);
    chance_->hide();
    adviceLayout->addWidget(chance_);
    adviceLayout->addLayout(applyRow);
    adviceLayout->addSpacing(4);
    adviceLayout->addWidget(othersHeading_);
    adviceLayout->addLayout(others);
    adviceLayout->addSpacing(4);
    adviceLayout->addWidget(lastBooking_);
    adviceLayout->addWidget(lastCost_);
    adviceLayout->addWidget(lastBest_);
    adviceLayout->addStretch();
    layout->addWidget(advice_);

    summary_ = new QWidget(this);
    summary_->setObjectName(QStringLiteral("CoachSummary"));
    auto* summaryLayout = new QVBoxLayout(summary_);
    summaryLayout->setContentsMargins(0, 0, 0, 0);
    summaryHeading_ = NewLabel(QStringLiteral("CoachSummaryHeading"), summary_);
    summaryHeading_->setFont(bold);
    summaryLayout->addWidget(summaryHeading_);
    summaryGrid_ = new QGridLayout;
    summaryGrid_->setHorizontalSpacing(10);
    summaryGrid_->setVerticalSpacing(2);
    const std::array<QString, 5> headings{tr("Player"), tr("At start"), tr("Given away"), tr("Luck"), tr("Total")};
    // Row 0 holds the headings and row p belongs to player p, so ShowSummary can use the player's
    // number as the index without a shift.
    for (std::size_t row = 0; row < summaryCells_.size(); ++row) {
        for (std::size_t column = 0; column < headings.size(); ++column) {
            QLabel* cell = NewLabel(QStringLiteral("CoachSummary%1_%2").arg(row).arg(column), summary_);
            if (column > 0) cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (row == 0) cell->setText(headings[column]);
            summaryGrid_->addWidget(cell, static_cast<int>(row), static_cast<int>(column));
            summaryCells_[row][column] = cell;
        }
    }
    summaryLayout->addLayout(summaryGrid_);
    summaryNote_ = NewLabel(QStringLiteral("CoachSummaryNote"), summary_);
    summaryNote_->setWordWrap(true);
    summaryLayout->addWidget(summaryNote_);
    summaryLayout->addStretch();
    layout->addWidget(summary_);
    layout->addStretch();

    // Needs all the widgets above, the headings of the summary included, because it measures their
    // texts.
    FitSize();

    connect(&service_, &StrategyService::Progress, this, &CoachWindow::ShowProgress);
    connect(&service_, &StrategyService::Failed, this, [this](RuleSet rules) {
        // The service prepares tables by rule set; a failure for another one than the game's must
        // not wipe the advice shown.
        if (rules != state_.ActiveRules) return;
        progress_->hide();
        SetText(progressText_, tr("The coach has no advice for %1.").arg(RulesName(rules)));
        SetText(situation_, QString());
    });
    connect(&service_, &StrategyService::Prepared, this, [this](RuleSet rules) {
        // A hidden window is passed over, so its contents may be out of date until the next
        // Refresh.
        if (rules == state_.ActiveRules && isVisible()) Refresh();
    });
}

// Sizes the window from sample texts, not from the current advice. It leaves the lines empty and
// the summary hidden, so a visible window needs a Refresh afterwards, as SetZoom and changeEvent
// do.
void CoachWindow::FitSize() {
    // Wide enough for the longest choice and its loss, and as high as the advice with every line
    // shown, so that the window keeps its size from one throw to the next and its place beside
    // the other windows.
    const QFontMetrics metrics(font());
    // The samples go through tr(), so a longer translation widens the window by itself.
    const int choice = metrics.horizontalAdvance(tr("Book Small Straight in column 3 for 60")) +
                       metrics.horizontalAdvance(QStringLiteral("  ") + kMinus + QStringLiteral("100.0")) + 12;
    const int progress = metrics.horizontalAdvance(tr("Preparing the coach for %1…").arg(RulesName(RuleSet::American)));
    // The summary at the end: a computer's seat label whole beside the widest figures.
    int summary = 4 * summaryGrid_->horizontalSpacing() + 2;
    // Each kind starts again from the four gaps between the five columns, so the result holds the
    // widest caption once and not the sum of them all.
    for (SeatKind kind : {SeatKind::Easy, SeatKind::Good, SeatKind::Expert, SeatKind::Master})
        summary = std::max(summary, 4 * summaryGrid_->horizontalSpacing() + 2 +
                                        metrics.horizontalAdvance(TPlayerSettings::KindCaption(kind)));
    const std::array<QString, 4> figures{QStringLiteral("8888.8"), QStringLiteral("888.8"),
                                         kMinus + QStringLiteral("888.8"), QStringLiteral("8888")};
    // Column 0 is the name, already counted above, so figure c - 1 belongs to column c. Each
    // column is as wide as its heading or its sample figure, whichever is wider.
    for (std::size_t c = 1; c < summaryCells_[0].size(); ++c)
        summary +=
            std::max(metrics.horizontalAdvance(summaryCells_[0][c]->text()), metrics.horizontalAdvance(figures[c - 1]));
    const int width = std::max({choice, progress, summary, ScaledLength(6 * 30, zoom_)});
    // The height is only known once the sample lines stand in the layout; it is set further down.
    advice_->setMinimumSize(width, 0);
    // The last booking names the player and its cell, and the best choice that was missed may be
    // the longest choice of all: these two lines wrap at the window's width (a second line is
    // kept for each) rather than widen the window onto the card beside it.
    for (QLabel* line : {lastBooking_, lastBest_}) {
        line->setWordWrap(true);
        line->setMaximumWidth(width);
    }
    std::vector<QLabel*> lines{situation_, best_, expected_, lastBooking_, lastCost_, lastBest_};
    for (std::size_t i = 0; i < kShownAlternatives; ++i) {
        lines.push_back(others_[i]);
        lines.push_back(losses_[i]);
    }
    // A hidden widget takes no room in a layout, so every line is filled and shown before the
    // height is read. The progress is hidden for the same reason: it stands in place of the
    // advice, never together with all of it.
    for (QLabel* line : lines) {
        line->setText(line->wordWrap() ? QStringLiteral("Xg\nXg") : QStringLiteral("Xg"));
        line->show();
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{othersHeading_, diceRow_, apply_}) widget->show();
    progressText_->hide();
    progress_->hide();
    advice_->setMinimumHeight(advice_->sizeHint().height());
    // The summary gets the same minimum, so the window does not shrink when the game ends and the
    // advice gives way to it.
    summary_->setMinimumSize(advice_->minimumSize());
    for (QLabel* line : lines) SetText(line, QString());
    summary_->hide();
}

// Every length is scaled from its size at 100 %, not from its present one, so going up and back
// down ends at the same lengths without rounding adding up. When the percentage is unchanged,
// nothing happens and the font passed in is ignored too.
void CoachWindow::SetZoom(int percent, const QFont& font) {
    if (percent == zoom_) return;
    zoom_ = percent;
    const auto z = [percent](int length) { return ScaledLength(length, percent); };
    layout()->setContentsMargins(z(8), z(8), z(8), z(8));
    layout()->setSpacing(z(4));
    QLayout* advice = advice_->layout();
    advice->setSpacing(z(4));
    // The gaps between the advice's groups.
    for (int i = 0; i < advice->count(); ++i) {
        QSpacerItem* gap = advice->itemAt(i)->spacerItem();
        // Only the fixed spacers are gaps between groups. The stretch at the end is a spacer as
        // well, but an expanding one, and must stay so to take up the spare height.
        if (gap != nullptr && gap->sizePolicy().verticalPolicy() == QSizePolicy::Fixed)
            gap->changeSize(0, z(4), QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    // No member points to the grid of the alternatives, so it is looked up among the children.
    for (QGridLayout* others : advice_->findChildren<QGridLayout*>()) {
        others->setHorizontalSpacing(z(12));
        others->setVerticalSpacing(z(2));
    }
    summaryGrid_->setHorizontalSpacing(z(10));
    summaryGrid_->setVerticalSpacing(z(2));
    diceRow_->layout()->setSpacing(z(4));
    diceRow_->setFixedHeight(z(26));
    // Past 100 % the dice are drawn from their twice-size pictures, scaled to the label.
    for (QLabel* die : dice_) {
        die->setFixedSize(z(26), z(26));
        die->setScaledContents(percent != 100);
    }
    // No real ratio is 0, so the next ShowDice drops the stored pictures and loads them for the
    // new zoom.
    picturesRatio_ = 0;
    // A line with a look of its own (the bold ones) keeps the font it was given; it takes the new
    // one with its look.
    for (QLabel* label : findChildren<QLabel*>()) {
        // Labels without a font of their own are skipped: they take the window's new font when it
        // is set below.
        if (!label->testAttribute(Qt::WA_SetFont)) continue;
        QFont own = font;
        own.setBold(label->font().bold());
        label->setFont(own);
    }
    const QFont before = this->font();
    setFont(font);
    // A new font fits the window anew (changeEvent); the same font still needs the new spacing.
    if (this->font() == before) {
        FitSize();
        if (isVisible()) Refresh();
    }
    layout()->activate();
}

void CoachWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The constructor's own setFont can bring a font change before the widgets exist. A null
    // summary_ tells that FitSize would have nothing to measure yet.
    if (event->type() != QEvent::FontChange || summary_ == nullptr) return;
    FitSize();
    if (isVisible()) Refresh();
}

// An empty text hides the label, so callers clear a line and hide it in one step. The accessible
// name is overwritten as well; a caller that wants a different one sets it afterwards.
void CoachWindow::SetText(QLabel* label, const QString& text) {
    label->setText(text);
    label->setAccessibleName(text);
    label->setVisible(!text.isEmpty());
}

QString CoachWindow::PointsText(double value) {
    double tenths = std::round(value * 10) / 10;
    // A value such as -0.04 rounds to -0.0, which compares equal to 0 but would be printed with a
    // minus.
    if (tenths == 0) tenths = 0;  // -0.0 as well
    return QLocale().toString(tenths, 'f', 1);
}

QString CoachWindow::DifferenceText(double difference) {
    // Tested on the rounded tenths, so a difference of 0.04 reads as zero without a sign, while
    // 2.36 becomes +2.4 and -2.36 the same figure with a minus.
    if (std::round(std::abs(difference) * 10) == 0) return PointsText(0);
    return (difference > 0 ? QStringLiteral("+") : QString(kMinus)) + PointsText(std::abs(difference));
}

// Holding every die would leave nothing to throw, so that keep is not offered. The others stay in
// their order, and callers go on taking the front one as the best.
std::vector<strategy::Choice> CoachWindow::OfferedChoices(std::vector<strategy::Choice> choices,
                                                          const strategy::DiceCounts& showing) {
    std::erase_if(choices, [&](const strategy::Choice& choice) {
        return choice.kind == strategy::Choice::Kind::Keep && choice.keep == showing;
    });
    return choices;
}

// A keep of two fives reads "Hold 5 5 and throw", and an empty keep "Throw all dice". The column
// is named only on cards that have more than one.
QString CoachWindow::ChoiceText(const strategy::Choice& choice, int columns) {
    if (choice.kind == strategy::Choice::Kind::Keep) {
        const QString kept = DiceText(choice.keep);
        return kept.isEmpty() ? tr("Throw all dice") : tr("Hold %1 and throw").arg(kept);
    }
    const QString caption = CategoryCaption(choice.cell.category);
    if (columns > 1) return tr("Book %1 in column %2 for %3").arg(caption).arg(choice.cell.column).arg(choice.points);
    return tr("Book %1 for %2").arg(caption).arg(choice.points);
}

QString CoachWindow::ChanceText(double now, const strategy::Choice* forPoints, double forPointsChance,
                                const strategy::Choice* toWin, double toWinChance, int columns) {
    const auto percent = [](double chance) { return tr("%1 %").arg(QLocale().toString(100.0 * chance, 'f', 0)); };
    // Two choices count as the same when they do the same thing, whatever their values: the same
    // kind, and then the same dice or the same cell. The other field means nothing for that kind
    // and is not compared. If either choice is missing, only the present chance is told.
    const bool differ = forPoints != nullptr && toWin != nullptr &&
                        (forPoints->kind != toWin->kind ||
                         (toWin->kind == strategy::Choice::Kind::Keep ? forPoints->keep != toWin->keep
                                                                      : forPoints->cell != toWin->cell));
    if (!differ) return tr("Chance to win: %1").arg(percent(now));
    // One call fills all four places in a single pass, so percent signs in the inserted texts are
    // never taken for placeholders.
    return tr("Best for points: %1, %2. Best to win: %3, %4.")
        .arg(ChoiceText(*forPoints, columns), percent(forPointsChance), ChoiceText(*toWin, columns),
             percent(toWinChance));
}

void CoachWindow::ShowChance(const QString& text) {
    SetText(chance_, text);
    chance_->setVisible(!text.isEmpty());
    layout()->activate();
}

void CoachWindow::ShowProgress(RuleSet rules, double fraction, double secondsLeft) {
    // Progress that arrives after the table is ready is dropped too; it would bring the bar back
    // above the finished advice.
    if (rules != state_.ActiveRules || service_.TableReady(rules)) return;
    const QString text = tr("Preparing the coach for %1…").arg(RulesName(rules));
    const int percent = static_cast<int>(std::lround(fraction * 100));
    // The bar carries the estimate; QProgressBar replaces "%p" with the percentage.
    const QString left =
        secondsLeft < 0 ? QString() : tr("about %1 s left").arg(static_cast<int>(std::ceil(secondsLeft)));
    SetText(progressText_, text);
    progress_->setValue(percent);
    progress_->setFormat(left.isEmpty() ? QStringLiteral("%p%") : QStringLiteral("%p%, ") + left);
    progress_->setAccessibleName(left.isEmpty() ? text : text + QStringLiteral(" ") + left);
    progress_->show();
}

// names_, when set, may word a seat in its own way. If it returns the full name with " 2" after it
// and the plain form is cut to "Bartholo…", the result is "Bartholo… 2". A wording that does not
// begin with the full name is returned uncut, since there is no telling which part may go.
QString CoachWindow::Named(int player, const QFont* font) const {
    const QString plain = PlayerName(state_, player, font);
    if (!names_) return plain;
    const QString told = names_(player);
    const QString whole = TPlayerSettings::SeatName(state_, player);
    if (told == whole || font == nullptr) return told;
    // What tells the seat apart follows its name: the name is shortened, that part stays whole.
    return told.startsWith(whole) ? plain + told.mid(whole.size()) : told;
}

void CoachWindow::Refresh() {
    // Cleared before any branch, so that Apply has nothing to send while a table is prepared or
    // the summary is shown. ShowAdvice alone sets them again.
    keep_.reset();
    apply_->setEnabled(false);
    const RuleSet rules = state_.ActiveRules;
    const bool named = state_.PlayerCount > 1 && !state_.GameOver;
    SetText(player_, named ? tr("Advice for %1").arg(Named(state_.CurrentPlayer, &font())) : QString());
    // The current text holds the shortened name; the full one is added after SetText so that it is
    // not overwritten.
    if (named) NameWhole(player_, tr("Advice for %1").arg(Named(state_.CurrentPlayer)));
    if (!service_.TableReady(rules)) {
        // Refresh may be called repeatedly during the preparation. If the bar already stands for
        // this rule set, it keeps its value instead of jumping back to 0.
        const bool shown = progress_->isVisible() && progressText_->text().contains(RulesName(rules));
        service_.Request(rules);
        if (!shown) {
            progress_->setValue(0);
            ShowProgress(rules, 0, -1);
        }
        summary_->hide();
        advice_->show();
        SetText(situation_, tr("The game goes on meanwhile."));
        // Only the contents are hidden. advice_ itself stays with its minimum size, so the window
        // is as large during the preparation as with the advice.
        for (QWidget* widget : std::initializer_list<QWidget*>{best_, diceRow_, expected_, apply_, othersHeading_,
                                                               lastBooking_, lastCost_, lastBest_})
            widget->hide();
        for (std::size_t i = 0; i < kShownAlternatives; ++i) {
            others_[i]->hide();
            losses_[i]->hide();
        }
        layout()->activate();
        return;
    }
    progressText_->hide();
    progress_->hide();
    if (state_.GameOver) {
        ShowSummary();
    } else {
        ShowAdvice();
    }
    // The size now, for a caller that places the window by it.
    layout()->activate();
}

void CoachWindow::ShowDice(const strategy::DiceCounts& dice, bool held) {
    // The stored pictures fit one ratio only, the screen's times the zoom: 2 at 150 % gives 3. A
    // move to another kind of screen or a new zoom empties the store, and each picture is loaded
    // again when first needed.
    if (picturesRatio_ != devicePixelRatioF() * zoom_ / 100) {
        pictures_ = {};
        picturesRatio_ = devicePixelRatioF() * zoom_ / 100;
    }
    std::size_t shown = 0;
    for (int face = 1; face <= 6; ++face) {
        for (int n = 0; n < dice[static_cast<std::size_t>(face)]; ++n) {
            const int index = DiceFaceIndex(face, held, state_.ActiveRules);
            QPixmap& picture = pictures_[static_cast<std::size_t>(index)];
            if (picture.isNull()) picture = LoadDicePicture(index, picturesRatio_);
            // One label is used for each die counted, with no check here: `dice` must not hold
            // more than kMaxDice in all.
            dice_[shown]->setPixmap(picture);
            dice_[shown]->setAccessibleName(held ? tr("Hold %1").arg(face) : tr("Die shows %1").arg(face));
            dice_[shown]->show();
            ++shown;
        }
    }
    for (std::size_t i = shown; i < kMaxDice; ++i) dice_[i]->hide();
    diceRow_->setAccessibleName(held ? tr("Hold %1").arg(DiceText(dice)) : DiceText(dice));
    // The row keeps its height when nothing is held, so the window does not jump.
    diceRow_->setFixedHeight(ScaledLength(26, zoom_));
    diceRow_->show();
}

// Tells three cases apart: a position that does not validate shows no advice, one without choices
// shows only the expected total, and one after a throw shows the ranked choices. Expects the table
// of the rule set to be ready, which Refresh makes sure of.
void CoachWindow::ShowAdvice() {
    summary_->hide();
    advice_->show();
    const strategy::Engine& engine = service_.Engine();
    const int columns = InfoOf(state_.ActiveRules).columns;
    const strategy::Position position = strategy::PositionOf(state_);
    const bool valid = strategy::Validate(position).empty();
    const bool thrown = valid && position.throwsLeft < kThrowsPerTurn;
    std::vector<strategy::Choice> choices;
    // Left empty before the first throw; the rest of the method goes by choices.empty() and does
    // not look at the throws again.
    if (thrown) choices = OfferedChoices(engine.Advise(position), position.dice);

    if (!valid) {
        SetText(situation_, QString());
        SetText(expected_, QString());
    } else if (choices.empty()) {
        SetText(situation_, tr("Before the first throw"));
        SetText(expected_, tr("Expected final total from here: %1").arg(Points(engine.Expected(position))));
    } else {
        SetText(situation_, position.throwsLeft == 0   ? tr("No throws left")
                            : position.throwsLeft == 1 ? tr("1 throw left")
                                                       : tr("%1 throws left").arg(position.throwsLeft));
        SetText(expected_, tr("Expected final total: %1").arg(Points(choices.front().value)));
    }

    if (choices.empty()) {
        best_->hide();
        diceRow_->hide();
        apply_->hide();
    } else {
        const strategy::Choice& best = choices.front();
        SetText(best_, ChoiceText(best, columns));
        const bool keep = best.kind == strategy::Choice::Kind::Keep;
        // For a keep, the row shows just the dice to hold, drawn as held; for a booking, it shows
        // the throw as it lies on the table.
        ShowDice(keep ? best.keep : DiceShowing(state_), keep);
        // Nothing to toggle means that the right dice are held already, or that they cannot be
        // made from those showing. Either way keep_ stays empty and the button disabled.
        if (keep && !DiceToToggle(state_, best.keep).empty()) keep_ = best.keep;
        apply_->setEnabled(keep_.has_value() && applyAllowed_);
        apply_->show();
    }

    // The best choice is not among the others: three choices leave two. The empty case is split
    // off because size() - 1 is unsigned and would wrap round to a huge number.
    const std::size_t others = choices.empty() ? 0 : std::min<std::size_t>(kShownAlternatives, choices.size() - 1);
    othersHeading_->setVisible(others > 0);
    for (std::size_t i = 0; i < kShownAlternatives; ++i) {
        if (i < others) {
            const strategy::Choice& choice = choices[i + 1];
            SetText(others_[i], ChoiceText(choice, columns));
            // The loss is shown as a negative difference: 207.1 against a best of 210.4 gives 3.3
            // with a minus. The screen reader's text below turns the subtraction round and says
            // that 3.3 is given away.
            SetText(losses_[i], Signed(choice.value - choices.front().value));
            // One line for a screen reader: the choice and what it gives away.
            losses_[i]->setAccessibleName(
                tr("%1 gives away %2").arg(others_[i]->text()).arg(Points(choices.front().value - choice.value)));
        } else {
            SetText(others_[i], QString());
            SetText(losses_[i], QString());
        }
    }
    ShowLastBooking();
}

// Shows the last booking still on record, whoever made it; an undo takes it off the tracker's
// list, and the one before it appears again.
void CoachWindow::ShowLastBooking() {
    const auto& bookings = tracker_.Bookings();
    if (bookings.empty()) {
        SetText(lastBooking_, QString());
        SetText(lastCost_, QString());
        SetText(lastBest_, QString());
        return;
    }
    const std::size_t index = bookings.size() - 1;
    const CoachTracker::Booking& booking = bookings[index];
    const int columns = InfoOf(state_.ActiveRules).columns;
    const QString caption = CategoryCaption(booking.cell.category);
    const QString what = columns > 1
                             ? tr("%1 in column %2 for %3").arg(caption).arg(booking.cell.column).arg(booking.points)
                             : tr("%1 for %2").arg(caption).arg(booking.points);
    SetText(lastBooking_, state_.PlayerCount > 1 ? tr("Last booking, %1: %2").arg(Named(booking.player, &font()), what)
                                                 : tr("Last booking: %1").arg(what));
    if (state_.PlayerCount > 1) NameWhole(lastBooking_, tr("Last booking, %1: %2").arg(Named(booking.player), what));
    // The tracker stores the cost in the booking it found. Its list does not change in length, so
    // the reference above stays valid.
    const std::optional<double> cost = tracker_.CostOfBooking(index, service_.Engine());
    if (!cost) {
        SetText(lastCost_, tr("Its throw was not seen, so its cost is not known."));
        SetText(lastBest_, QString());
        return;
    }
    // The cost is the difference of two computed values, so even the best choice may come out a
    // trace above 0.
    if (*cost < kTie) {
        SetText(lastCost_, tr("Cost against the best choice: %1, it was the best").arg(Points(0)));
        SetText(lastBest_, QString());
        return;
    }
    SetText(lastCost_, tr("Cost against the best choice: %1").arg(Points(*cost)));
    // A cost exists only when the position of the throw was recorded, so `before` has a value
    // here. The choices are worked out again from that position, as the cards and dice have
    // changed since, and filtered as ShowAdvice does, so that both speak of the same best choice.
    const std::vector<strategy::Choice> choices =
        OfferedChoices(service_.Engine().Advise(*booking.before), booking.before->dice);
    SetText(lastBest_, tr("The best was: %1").arg(ChoiceText(choices.front(), columns)));
}

void CoachWindow::ShowSummary() {
    advice_->hide();
    summary_->show();
    const strategy::Engine& engine = service_.Engine();
    const double start = engine.StartValue(state_.ActiveRules);
    SetText(summaryHeading_, tr("The game is over"));
    for (int p = 1; p <= kMaxPlayers; ++p) {
        const auto& row = summaryCells_[static_cast<std::size_t>(p)];
        const bool playing = p <= state_.PlayerCount;
        for (QLabel* cell : row) cell->setVisible(playing);
        if (!playing) continue;
        const double givenAway = tracker_.GivenAway(p, engine);
        const int total = FinalTotal(state_, p);
        // By the formula in the note under the table, a start of 250.0, a total of 260 and 12.5
        // given away make a luck of +22.5.
        const double luck = strategy::Luck(total, start, givenAway);
        const QString name = Named(p);
        row[1]->setText(Points(start));
        row[2]->setText(Points(givenAway));
        row[3]->setText(Signed(luck));
        row[4]->setText(QString::number(total));
        // The name's cell carries the whole row as one sentence for a screen reader; the other
        // cells get their heading put before the figure.
        row[0]->setAccessibleName(tr("%1: expected %2 at the start, the choices gave away %3, the luck of the dice "
                                     "%4, total %5")
                                      .arg(name, Points(start), Points(givenAway), Signed(luck))
                                      .arg(total));
        for (std::size_t c = 1; c < row.size(); ++c)
            row[c]->setAccessibleName(summaryCells_[0][c]->text() + QStringLiteral(": ") + row[c]->text());
    }
    // The names take what the figures leave of the window's width (the grid would cut them
    // otherwise); a computer's strength stays readable, its typed name is shortened first.
    const QFontMetrics metrics(font());
    // The same gaps and margin as in FitSize are taken off first, then the real width of each
    // figure column. A width of 400 with gaps of 10 leaves 358; columns of 60, 70, 50 and 40 leave
    // 138 for the names.
    int nameWidth = advice_->minimumWidth() - 4 * summaryGrid_->horizontalSpacing() - 2;
    for (std::size_t c = 1; c < summaryCells_[0].size(); ++c) {
        int column = 0;
        // Starts at row 0 so that a heading wider than its figures counts.
        for (int p = 0; p <= state_.PlayerCount; ++p)
            column = std::max(column, metrics.horizontalAdvance(summaryCells_[static_cast<std::size_t>(p)][c]->text()));
        nameWidth -= column;
    }
    nameWidth = std::max(nameWidth, metrics.horizontalAdvance(summaryCells_[0][0]->text()));
    for (int p = 1; p <= state_.PlayerCount; ++p) {
        const SeatKind kind = state_.Seats[p];
        const QString typed = QString::fromStdString(state_.PlayerName[p]);
        QString shown = Named(p);
        // Applies only to the plain wording of a named computer seat. If names_ has added to it,
        // SeatLabel would lose the addition, so such a name is left to the general cut below.
        if (IsComputer(kind) && !typed.isEmpty() && shown == PlayerName(state_, p) &&
            metrics.horizontalAdvance(shown) > nameWidth) {
            // The width of what SeatLabel puts around a name: a label for "x", less the "x"
            // itself. The typed name gets what remains.
            const int strength = metrics.horizontalAdvance(TPlayerSettings::SeatLabel(QStringLiteral("x"), kind)) -
                                 metrics.horizontalAdvance(QLatin1Char('x'));
            shown = TPlayerSettings::SeatLabel(metrics.elidedText(typed, Qt::ElideRight, nameWidth - strength), kind);
        }
        // A computer's strength stands at the end of its label, so a label still too wide loses
        // its beginning; a human's name loses its end.
        const Qt::TextElideMode end = IsComputer(kind) ? Qt::ElideLeft : Qt::ElideRight;
        QLabel* cell = summaryCells_[static_cast<std::size_t>(p)][0];
        cell->setText(metrics.elidedText(shown, end, nameWidth));
        cell->setToolTip(cell->text() == Named(p) ? QString() : Named(p));
    }
    SetText(summaryNote_, tracker_.Complete()
                              ? tr("Luck: the total minus the expectation at the start, plus what the choices "
                                   "gave away.")
                              : tr("Some choices were made before the coach saw their throw; they count as "
                                   "giving nothing away."));
}

// Returns true when the window stands clear of the main window and the others, or when the player
// has chosen its place. False means that it covers something or reaches off the usable screen, or
// that no screen area is known.
bool CoachWindow::Place(const QRect& mainFrame, const QRect& avoid) {
    const QRect available = AvailableArea(this);
    if (available.isEmpty()) return false;
    const QSize size = frameGeometry().size();
    std::vector<QRect> taken = GameWindowsShown(parentWidget(), this);
    taken.push_back(avoid);
    // Once set, this stays set: the later moves made here do not count as the player's, nor do
    // they undo the choice.
    movedByPlayer_ = movedByPlayer_ || MovedByPlayer(this);
    if (movedByPlayer_ && available.contains(frameGeometry())) return true;
    // Only the corner of the place found is used; the size stays as it is, since the layout fixes
    // it.
    const QRect frame(
        PlaceWindow(available, mainFrame, taken, size, Fit::Move, Near::Beside, LastPlace(this)).topLeft(), size);
    // The frame's corner is where the window goes; move() places the frame there.
    MoveFrame(this, frame.topLeft());
    if (movedByPlayer_) return true;  // back on the screen, where the player will put it again
    // `avoid` may be an empty rectangle when there is nothing to avoid; the validity test passes
    // over it.
    const bool clear = std::none_of(taken.begin(), taken.end(),
                                    [&](const QRect& other) { return other.isValid() && frame.intersects(other); });
    return clear && available.contains(frame) && !frame.intersects(mainFrame);
}

}  // namespace velkaro
