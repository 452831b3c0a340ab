/*
 * Lays the cards of all players side by side as a grid of labels in a scroll area. A change in the
 * game reaches GameChanged, which queues a single Refresh however many changes arrive before it
 * runs. Refresh has Rebuild make the grid anew when the rules, the number of players or the
 * heading width no longer match it, then writes names and values into the labels. FontMetrics
 * supplies the sizes to both. ShowChances feeds the bottom row separately and keeps its values, so
 * that a rebuilt grid can show them again.
 */
#include "window/score_sheet_window.h"

#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "dialogs/captions.h"
#include "dialogs/placement.h"
#include "dialogs/players_set.h"
#include "game/sheet_view.h"
#include "window/accessible_names.h"
#include "window/card_layout.h"

namespace velkaro {

// One row of the sheet: a category of the card, or one of its sums.
struct ScoreSheetWindow::SheetRow {
    enum class Kind { Category, UpperSum, Bonus, Total, GrandTotal } kind;
    // Read only in rows of kind Category; the sums leave it at its default.
    Category category = Category::Ones;
    // The labels here and in `cells` are null until Rebuild makes them; FontMetrics uses rows
    // without labels just to measure captions. The labels belong to the sheet, so these pointers
    // end with it.
    QLabel* caption = nullptr;
    // [player - 1][column - 1]; the grand total has one cell per player, in column 1.
    std::array<std::array<QLabel*, kTripleColumns>, kMaxPlayers> cells{};
};

namespace {

// Added to a cell's name by column, before the player's number: "Bonus_1" is player 1's bonus in
// column 1 and "Bonusx2_1" the one in column 2.
constexpr std::array<const char*, kTripleColumns> kColumnSuffix{"", "x2", "x3"};
// The gap between cells, in pixels. A width covering several cells must include the gaps between
// them, or it will not line up with the cells above and below.
constexpr int kGridLine = 1;
// Wide enough for about this many letters of a name over a player's column.
constexpr int kNameLetters = 16;
// A longer name widens the heading up to about this many letters, where the screen has room.
constexpr int kMostNameLetters = 22;

// The size is passed along because a string_view need not end in a null character.
QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

using Kind = ScoreSheetWindow::SheetRow::Kind;

// The card's rows from top to bottom: the upper six, their sum and bonus, the rule set's lower
// rows, the card total, and Triple's grand total.
std::vector<ScoreSheetWindow::SheetRow> RowsOf(RuleSet rules) {
    // Rebuild and FontMetrics both take their rows from here, so the caption column is measured
    // for the same rows that are built.
    std::vector<ScoreSheetWindow::SheetRow> rows;
    // Relies on the upper categories being the first values of Category, from 0 up to Sixes
    // without a gap.
    for (int c = 0; c <= static_cast<int>(Category::Sixes); ++c)
        rows.push_back({Kind::Category, static_cast<Category>(c)});
    rows.push_back({Kind::UpperSum});
    rows.push_back({Kind::Bonus});
    for (Category category : LayoutOf(rules).lowerRows) rows.push_back({Kind::Category, category});
    rows.push_back({Kind::Total});
    // Only a rule set with kTripleColumns columns has card totals to add up, hence this last row.
    if (InfoOf(rules).columns == kTripleColumns) rows.push_back({Kind::GrandTotal});
    return rows;
}

// Used to measure, to show and to read out the captions, so the measured width fits the text that
// appears.
QString CaptionOf(const ScoreSheetWindow::SheetRow& row) {
    switch (row.kind) {
        case Kind::Category:
            return CategoryCaption(row.category);
        case Kind::UpperSum:
            return SumCaption(SumRow::UpperSum);
        case Kind::Bonus:
            return SumCaption(SumRow::Bonus);
        case Kind::Total:
            return SumCaption(SumRow::CardTotal);
        case Kind::GrandTotal:
            return SumCaption(SumRow::GrandTotal);
    }
    return {};
}

// The names of the card's controls for the row: its caption and its cell in column 1.
std::pair<QString, QString> NamesOf(const ScoreSheetWindow::SheetRow& row) {
    // These are object names, not texts for the player. The caption takes the first as it is; the
    // second is extended with column suffix and player number, and Cell finds the label by the
    // result.
    switch (row.kind) {
        case Kind::Category:
            return {FromView(InfoOf(row.category).label), FromView(InfoOf(row.category).cell)};
        case Kind::UpperSum:
            return {QStringLiteral("SifferSumma"), QStringLiteral("TotalSifferPoang")};
        case Kind::Bonus:
            return {QStringLiteral("BonusLabel"), QStringLiteral("Bonus")};
        case Kind::Total:
            return {QStringLiteral("TotalSumma"), QStringLiteral("TotalPoang")};
        case Kind::GrandTotal:
            return {QStringLiteral("TripleTotalLabel"), QStringLiteral("TripleTotal")};
    }
    return {};
}

// The sums are bold on the card, the bonus is not.
bool BoldCaption(Kind kind) { return kind == Kind::UpperSum || kind == Kind::Total || kind == Kind::GrandTotal; }

// `column` counts from 0 here, while the loops that call this count from 1. Without a value the
// result is nullopt, which Refresh shows as an empty cell.
std::optional<std::string> TextOf(const ScoreSheetWindow::SheetRow& row, const CardView& card, std::size_t column) {
    switch (row.kind) {
        case Kind::Category:
            return card.cells[static_cast<std::size_t>(row.category)][column];
        case Kind::UpperSum:
            return card.upperSum[column];
        case Kind::Bonus:
            return card.bonus[column];
        case Kind::Total:
            return card.total[column];
        case Kind::GrandTotal:
            // The grand total belongs to the player, not to a column, so it is given for the first
            // column only.
            return column == 0 ? card.grandTotal : std::nullopt;
    }
    return std::nullopt;
}

QLabel* NewLabel(QWidget* parent, const QString& name, QPalette::ColorRole background) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Player names end up in these labels: as plain text, a name that looks like markup is shown
    // letter for letter.
    label->setTextFormat(Qt::PlainText);
    // Without its own background a label would let the sheet's line colour through, and the grid
    // lines would no longer stand out.
    label->setAutoFillBackground(true);
    label->setBackgroundRole(background);
    return label;
}

void SetBold(QLabel* label, bool bold) {
    QFont font = label->font();
    // Refresh calls this for every heading each time; an unchanged weight returns here and spares
    // the label a font change.
    if (font.bold() == bold) return;
    font.setBold(bold);
    label->setFont(font);
}

}  // namespace

// No grid is built here. sheet_ stays null until the first Refresh, normally from showEvent, so
// methods that can be called earlier check it.
ScoreSheetWindow::ScoreSheetWindow(const GameState& state, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), state_(state) {
    // By default the names come from the game state; SetSeatNames can put another source in place.
    names_ = [this](int seat) { return TPlayerSettings::SeatName(state_, seat); };
    setObjectName(QStringLiteral("ScoreSheetWindow"));
    setWindowTitle(tr("Score Sheet"));
    setAccessibleName(tr("Score Sheet"));
    // A window does not take its parent's font by itself: with this it does, and follows every
    // later change of it.
    setAttribute(Qt::WA_WindowPropagation);
    // Shown, it leaves the keyboard with the card: Enter, Del and the menu keys stay the card's.
    setAttribute(Qt::WA_ShowWithoutActivating);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("ScoreSheetScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    // The sheet keeps its own size and is scrolled when the window is smaller; resizable, it would
    // be fitted to the window instead.
    scroll_->setWidgetResizable(false);
    layout->addWidget(scroll_);
    // The first function tells beside_ the size the sheet wants, the second carries out the place
    // it is given. Both may run while there is no sheet, and then use a size of 1 by 1.
    beside_ = new BesideCard(
        this, parent, [this] { return sheet_ != nullptr ? sheet_->size() : QSize(1, 1); },
        [this](const QRect& frame, const QSize& decoration) {
            // `frame` is the outer rectangle while resize takes the inner size, so the decoration
            // comes off first: a frame of 420 by 500 with a decoration of 2 by 30 leaves 418 by
            // 470.
            const QSize whole = sheet_ != nullptr ? sheet_->size() : QSize(1, 1);
            QSize client = frame.size() - decoration;
            // A narrowed sheet scrolls sideways; its bar takes room below the rows, where the
            // screen has it.
            if (client.width() < whole.width())
                client.setHeight(std::min(whole.height() + scroll_->horizontalScrollBar()->sizeHint().height(),
                                          AvailableArea(this).height() - decoration.height()));
            // Scroll bars only where the sheet does not fit: a bar shown for a moment while the
            // window grew would otherwise stay and take room from the cells.
            const bool fits = client.width() >= whole.width() && client.height() >= whole.height();
            scroll_->setHorizontalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
            scroll_->setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
            resize(client);
            MoveFrame(this, frame.topLeft());
        });
}

// Defined here because destroying rows_ needs the complete SheetRow, which only this source file
// defines.
ScoreSheetWindow::~ScoreSheetWindow() = default;

// Measures for the current font, rules and players, not for the grid that stands; that is how
// Refresh can tell that the grid no longer fits. The heading width is worked out first, then
// shared among the columns.
ScoreSheetWindow::Metrics ScoreSheetWindow::FontMetrics() const {
    QFont boldFont = font();
    boldFont.setBold(true);
    const QFontMetrics metrics(font());
    const QFontMetrics bold(boldFont);
    Metrics m{};
    // Half a character on each side, but at least 2 pixels, so that tiny fonts still keep text off
    // the lines.
    m.pad = std::max(2, metrics.averageCharWidth() / 2);
    m.rowHeight = metrics.height() + 4;
    // Room for four digits between the paddings.
    m.cellWidth = metrics.horizontalAdvance(QStringLiteral("8888")) + 2 * m.pad;
    m.captionWidth = 0;
    // Each caption is measured in the weight it is drawn with, since bold text is usually wider.
    for (const SheetRow& row : RowsOf(state_.ActiveRules))
        m.captionWidth =
            std::max(m.captionWidth, (BoldCaption(row.kind) ? bold : metrics).horizontalAdvance(CaptionOf(row)));
    m.captionWidth += 2 * m.pad;
    const int columns = InfoOf(state_.ActiveRules).columns;
    // The larger of two needs: with three columns of 40 the cells take 3 * 40 + 2 = 122, and with
    // a bold x of 7 and a padding of 3 the letters take 7 * 16 + 6 = 118, so the heading becomes
    // 122.
    m.headingWidth = std::max(columns * m.cellWidth + (columns - 1) * kGridLine,
                              bold.horizontalAdvance(QLatin1Char('x')) * kNameLetters + 2 * m.pad);
    // A longer name is shown whole as far as the sheet then still fits beside the card.
    int widest = 0;
    for (int p = 1; p <= state_.PlayerCount; ++p)
        widest = std::max(widest, bold.horizontalAdvance(TPlayerSettings::SeatName(state_, p)) + 2 * m.pad + 1);
    // The player count is checked because the room is divided by it below.
    if (widest > m.headingWidth && state_.PlayerCount > 0) {
        const QWidget* card = parentWidget();
        // What the screen leaves for the headings once the card, 16 pixels, this window's own
        // frame, the caption column and a scroll bar are taken off. It can be negative on a small
        // screen.
        const int room = AvailableArea(this).width() - (card != nullptr ? card->frameGeometry().width() : 0) - 2 * 8 -
                         (frameGeometry().width() - width()) - m.captionWidth -
                         style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        widest = std::min(widest, bold.horizontalAdvance(QLatin1Char('x')) * kMostNameLetters + 2 * m.pad);
        // The room is shared equally, one grid line per player taken off: 600 for four players
        // gives 149, so a name needing 160 gets 149. The outer max keeps the heading from
        // shrinking below its earlier width, even when the room is negative.
        m.headingWidth = std::max(m.headingWidth, std::min(widest, room / state_.PlayerCount - kGridLine));
    }
    // The columns share the heading's width.
    m.cellWidth = std::max(m.cellWidth, (m.headingWidth - (columns - 1) * kGridLine) / columns);
    // Computed again because the division drops a remainder: 150 over three columns gives cells of
    // 49, and 3 * 49 + 2 = 149. A heading left at 150 would be wider than the cells under it.
    m.headingWidth = columns * m.cellWidth + (columns - 1) * kGridLine;
    return m;
}

// Makes the grid anew for the current rules and players, without heading names or card values;
// both callers have Refresh write those. Every label pointer handed out earlier is invalid
// afterwards.
void ScoreSheetWindow::Rebuild() {
    builtRules_ = state_.ActiveRules;
    builtPlayers_ = state_.PlayerCount;
    // takeWidget hands the old sheet over to the caller, so it must be deleted here, and its
    // labels go with it. At the first build it returns null, and deleting null does nothing.
    delete scroll_->takeWidget();
    headings_.clear();
    rows_ = RowsOf(builtRules_);

    const Metrics m = FontMetrics();
    // Kept for Refresh: a longer name or a change in the room on the screen shows up as a
    // different width.
    builtHeadingWidth_ = m.headingWidth;
    const int columns = InfoOf(builtRules_).columns;
    sheet_ = new QWidget;
    sheet_->setObjectName(QStringLiteral("ScoreSheetGrid"));
    // The grid's lines are the background showing between the cells.
    sheet_->setAutoFillBackground(true);
    sheet_->setBackgroundRole(QPalette::Mid);
    auto* grid = new QGridLayout(sheet_);
    grid->setSpacing(kGridLine);
    grid->setContentsMargins(kGridLine, kGridLine, kGridLine, kGridLine);
    // Ties the sheet to the size its layout asks for, so it follows when the chance row is shown
    // or hidden.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    QLabel* corner = NewLabel(sheet_, QStringLiteral("ScoreSheetCorner"), QPalette::Window);
    corner->setFixedSize(m.captionWidth, m.rowHeight);
    grid->addWidget(corner, 0, 0);
    for (int p = 1; p <= builtPlayers_; ++p) {
        QLabel* heading = NewLabel(sheet_, QStringLiteral("SheetPlayer%1").arg(p), QPalette::Window);
        heading->setAlignment(Qt::AlignCenter);
        heading->setContentsMargins(m.pad, 0, m.pad, 0);
        heading->setFixedSize(m.headingWidth, m.rowHeight);
        // Grid column 0 holds the captions, and each player takes `columns` grid columns after it:
        // with three, player 2 starts at 1 + 1 * 3 = 4 and the heading spans 4 to 6.
        grid->addWidget(heading, 0, 1 + (p - 1) * columns, 1, columns);
        headings_.push_back(heading);
    }
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        SheetRow& row = rows_[r];
        // Grid row 0 is taken by the headings.
        const int gridRow = static_cast<int>(r) + 1;
        const auto [captionName, cellName] = NamesOf(row);
        row.caption = NewLabel(sheet_, captionName, QPalette::Window);
        row.caption->setText(CaptionOf(row));
        row.caption->setContentsMargins(m.pad, 0, m.pad, 0);
        row.caption->setFixedSize(m.captionWidth, m.rowHeight);
        SetBold(row.caption, BoldCaption(row.kind));
        grid->addWidget(row.caption, gridRow, 0);
        const bool grand = row.kind == Kind::GrandTotal;
        for (int p = 1; p <= builtPlayers_; ++p) {
            // The grand total gets a single cell per player. Its places for further columns stay
            // null, which Refresh has to skip.
            for (int column = 1; column <= (grand ? 1 : columns); ++column) {
                QLabel* cell =
                    NewLabel(sheet_,
                             QStringLiteral("%1%2_%3")
                                 .arg(cellName, QLatin1String(kColumnSuffix[static_cast<std::size_t>(column - 1)]))
                                 .arg(p),
                             QPalette::Base);
                cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                cell->setContentsMargins(m.pad, 0, m.pad, 0);
                const int span = grand ? columns : 1;
                // A spanning cell also covers the lines between the columns: 3 * 49 + 2 = 149, the
                // same as the heading above it.
                cell->setFixedSize(span * m.cellWidth + (span - 1) * kGridLine, m.rowHeight);
                SetBold(cell, row.kind != Kind::Category && row.kind != Kind::Bonus);
                grid->addWidget(cell, gridRow, 1 + (p - 1) * columns + column - 1, 1, span);
                row.cells[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(column - 1)] = cell;
            }
        }
    }
    // The chance to win, under the totals, hidden while there is none to show.
    const int chanceRow = static_cast<int>(rows_.size()) + 1;
    chanceCaption_ = NewLabel(sheet_, QStringLiteral("LabelChanceToWin"), QPalette::Window);
    chanceCaption_->setText(tr("Chance to win"));
    chanceCaption_->setContentsMargins(m.pad, 0, m.pad, 0);
    chanceCaption_->setFixedSize(m.captionWidth, m.rowHeight);
    grid->addWidget(chanceCaption_, chanceRow, 0);
    // The old labels went with the old sheet; their pointers must be dropped before ShowChanceRow
    // walks this list.
    chanceCells_.clear();
    for (int p = 1; p <= builtPlayers_; ++p) {
        QLabel* cell = NewLabel(sheet_, QStringLiteral("ChanceToWin_%1").arg(p), QPalette::Base);
        cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cell->setContentsMargins(m.pad, 0, m.pad, 0);
        cell->setFixedSize(m.headingWidth, m.rowHeight);
        grid->addWidget(cell, chanceRow, 1 + (p - 1) * columns, 1, columns);
        chanceCells_.push_back(cell);
    }
    // Runs after the cells are made and before the size is settled, so chances that arrived
    // earlier reappear and a hidden row takes no height.
    ShowChanceRow();
    scroll_->setWidget(sheet_);
    sheet_->adjustSize();
    // Sent while the cells are still blank: the sheet has its final size, but Refresh writes the
    // values after this.
    emit Rebuilt();
}

// An empty list hides the row. Values that come before the first sheet are kept in chances_, and
// Rebuild shows them.
void ScoreSheetWindow::ShowChances(const std::vector<double>& chances) {
    const bool wasShown = !chances_.empty();
    chances_ = chances;
    if (sheet_ == nullptr) return;
    ShowChanceRow();
    // The row coming or going changes the sheet's height.
    if (wasShown != !chances_.empty()) {
        // The size is settled before the signal, so that whoever places the window on it finds the
        // new height.
        sheet_->adjustSize();
        emit Rebuilt();
    }
}

void ScoreSheetWindow::ShowChanceRow() {
    // There must be one chance per player. A list left from a game with another number of players
    // hides the row instead of giving values to the wrong seats.
    const bool shown = !chances_.empty() && chances_.size() == chanceCells_.size();
    chanceCaption_->setVisible(shown);
    for (std::size_t i = 0; i < chanceCells_.size(); ++i) {
        QLabel* cell = chanceCells_[i];
        cell->setVisible(shown);
        if (!shown) continue;
        // Chances are fractions of 1 and shown as whole percentages: 0.62 becomes "62 %".
        const QString text = tr("%1 %").arg(QLocale().toString(100.0 * chances_[i], 'f', 0));
        cell->setText(text);
        cell->setAccessibleName(
            SheetCellAccessibleName(names_(static_cast<int>(i) + 1), chanceCaption_->text(), 1, 1, text));
    }
}

void ScoreSheetWindow::SetSeatNames(SeatNames names) {
    names_ = std::move(names);
    // While the window is hidden this does nothing; the new names are then read when it is next
    // shown.
    GameChanged();
}

// Clearing the flag first cancels a refresh still waiting in the event queue: this call does its
// work, and the queued one finds the flag down.
void ScoreSheetWindow::Refresh() {
    refreshQueued_ = false;
    if (sheet_ == nullptr || builtRules_ != state_.ActiveRules || builtPlayers_ != state_.PlayerCount ||
        FontMetrics().headingWidth != builtHeadingWidth_)
        Rebuild();
    const SheetView view = SheetContents(state_);
    // Measured after a possible Rebuild, so the names are fitted to the headings as they now
    // stand.
    const Metrics m = FontMetrics();
    QFont boldFont = font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    // Each name is asked for once and used again for every cell of that player.
    std::vector<QString> names;
    for (int p = 1; p <= view.playerCount; ++p) {
        const QString whole = names_(p);
        names.push_back(whole);
        QLabel* heading = headings_[static_cast<std::size_t>(p - 1)];
        const bool turn = p == view.turn;
        // The name gets the heading's width without its paddings. One that had to be shortened is
        // given whole as the tooltip, and screen readers get the whole name in either case.
        heading->setText(TPlayerSettings::FittedName(whole, bold, m.headingWidth - 2 * m.pad));
        heading->setToolTip(heading->text() == whole ? QString() : whole);
        heading->setAccessibleName(whole);
        heading->setAccessibleDescription(turn ? tr("whose turn it is") : QString());
        // The player whose turn it is stands out as a selection does.
        SetBold(heading, true);
        heading->setBackgroundRole(turn ? QPalette::Highlight : QPalette::Window);
        heading->setForegroundRole(turn ? QPalette::HighlightedText : QPalette::WindowText);
    }
    for (const SheetRow& row : rows_) {
        const QString caption = CaptionOf(row);
        for (int p = 1; p <= view.playerCount; ++p) {
            const CardView& card = view.cards[static_cast<std::size_t>(p - 1)];
            for (int column = 1; column <= view.columns; ++column) {
                QLabel* cell = row.cells[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(column - 1)];
                // The grand total has no label beyond column 1.
                if (cell == nullptr) continue;
                // A missing value becomes an empty text, which also clears what the cell showed
                // before, for instance when a new game starts.
                const QString text = QString::fromStdString(
                    TextOf(row, card, static_cast<std::size_t>(column - 1)).value_or(std::string()));
                cell->setText(text);
                // The grand total is announced as a single column, since it covers all of them.
                const int columns = row.kind == Kind::GrandTotal ? 1 : view.columns;
                cell->setAccessibleName(
                    SheetCellAccessibleName(names[static_cast<std::size_t>(p - 1)], caption, column, columns, text));
            }
        }
    }
}

void ScoreSheetWindow::GameChanged() {
    // A hidden sheet is not kept up to date; showEvent refreshes it. While a refresh is queued,
    // further changes are covered by it, as it reads the state only when it runs.
    if (!isVisible() || refreshQueued_) return;
    refreshQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checked again because the window may have been hidden, or refreshed directly, since
            // this was queued.
            if (refreshQueued_ && isVisible()) Refresh();
            // Lowered even when nothing was done: left up after the window was hidden, it would
            // block every later GameChanged until the next direct refresh.
            refreshQueued_ = false;
        },
        Qt::QueuedConnection);
}

void ScoreSheetWindow::MoveApplied(const Move&, int, const GameState&) { GameChanged(); }

void ScoreSheetWindow::GameStarted(const GameState&) { GameChanged(); }

void ScoreSheetWindow::Place(const std::vector<QWidget*>& others) {
    // Before the first grid there is no real size to place.
    if (sheet_ != nullptr) beside_->Place(others);
}

QLabel* ScoreSheetWindow::Heading(int player) const {
    // Players count from 1; a number without a heading gives null. The label returned lasts only
    // until the next Rebuild.
    if (player < 1 || player > static_cast<int>(headings_.size())) return nullptr;
    return headings_[static_cast<std::size_t>(player - 1)];
}

QLabel* ScoreSheetWindow::Cell(const QString& name) const {
    // Takes the full object name, with suffix and player number, such as "Bonus_1". It is null for
    // an unknown name or before the first grid.
    return sheet_ != nullptr ? sheet_->findChild<QLabel*>(name) : nullptr;
}

void ScoreSheetWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Without a sheet there is nothing to redo: the first Refresh measures with whatever font
    // applies then.
    if (event->type() != QEvent::FontChange || sheet_ == nullptr) return;
    // Every size follows the font: the sheet is built again for it.
    sheet_ = nullptr;
    // The old grid is still held by scroll_ although sheet_ is null; Rebuild takes it out and
    // deletes it.
    Rebuild();
    Refresh();
}

void ScoreSheetWindow::showEvent(QShowEvent* event) {
    // The grid is made and filled before the base class handles the event; this is also where the
    // first sheet normally comes from.
    Refresh();
    QWidget::showEvent(event);
}

}  // namespace velkaro
