/*
 * Shows every player's score columns side by side, with the dice, a Throw button, the turn line, a
 * row of winning chances and room for a docked coach panel. Rebuild creates the grid for one rule
 * set, player count and font; Refresh fills it from the game state and calls Rebuild first when
 * one of these no longer fits. GameChanged gathers several changes into one queued Refresh, and
 * showing the view refreshes it at once, so a hidden view may be out of date. Clicks change
 * nothing here directly: they go as moves to the CardHost, and the view follows the state that
 * results.
 */
#include "window/table_view.h"

#include <QAccessible>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "config/zoom.h"
#include "dialogs/captions.h"
#include "dialogs/players_set.h"
#include "game/card_view.h"
#include "game/sheet_view.h"
#include "resources/dice_pictures.h"
#include "window/accessible_names.h"
#include "window/card_host.h"
#include "window/card_layout.h"
#include "window/card_widgets.h"
#include "window/cell_keys.h"

namespace velkaro {

// A cell of the table: painted as a plain box with its number, never greyed (another player's
// numbers must read as well as the player's on turn), tinted in the column of the seat on
// turn, framed where the keyboard's mark is. It takes clicks only while enabled.
class TableCell : public CardControl {
public:
    // Starts at one pixel square; Rebuild gives the cell its real size.
    TableCell(const QString& name, QWidget* parent) : CardControl(name, {1, 1}, parent) {}
    // Returns early for an unchanged text, so that a Refresh, which sets every cell, repaints just
    // those that differ. SetLook and SetMarked do the same.
    void SetText(const QString& text) {
        if (text == text_) return;
        text_ = text;
        update();
    }
    const QString& Text() const { return text_; }
    void SetLook(bool onTurn, bool bold) {
        if (onTurn == onTurn_ && bold == bold_) return;
        onTurn_ = onTurn;
        bold_ = bold;
        update();
    }
    void SetMarked(bool marked) {
        if (marked == marked_) return;
        marked_ = marked;
        update();
    }
    bool Marked() const { return marked_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QPalette& p = palette();
        // Colours are taken from the Active group whatever the cell's own state, which is what
        // keeps a disabled cell from being painted grey.
        QColor background = p.color(QPalette::Active, QPalette::Base);
        if (onTurn_) {
            const QColor highlight = p.color(QPalette::Active, QPalette::Highlight);
            // Four parts base to one part highlight, per channel: a base of 255 and a highlight of
            // 0 give (255 * 4 + 0) / 5 = 204, a light tint on which the text stays readable.
            background =
                QColor((background.red() * 4 + highlight.red()) / 5, (background.green() * 4 + highlight.green()) / 5,
                       (background.blue() * 4 + highlight.blue()) / 5);
        }
        painter.fillRect(rect(), background);
        if (marked_) {
            painter.setPen(QPen(p.color(QPalette::Active, QPalette::Highlight), 2));
            // Moved in by one pixel because the pen is two wide and centred on the outline; on the
            // cell's edge, half of the frame would be cut off.
            painter.drawRect(rect().adjusted(1, 1, -1, -1));
        }
        if (text_.isEmpty()) return;
        QFont font = this->font();
        font.setBold(bold_);
        painter.setFont(font);
        painter.setPen(p.color(QPalette::Active, QPalette::Text));
        // Half an average letter, but at least 2 pixels, keeps the number off the cell's border.
        // FontMetrics reckons its padding by the same formula.
        const int pad = std::max(2, fontMetrics().averageCharWidth() / 2);
        painter.drawText(rect().adjusted(pad, 0, -pad, 0), Qt::AlignRight | Qt::AlignVCenter, text_);
    }

private:
    QString text_;
    bool onTurn_ = false;
    bool bold_ = false;
    bool marked_ = false;
};

// The columns scroll where the screen is too small for them; else the area is exactly their size.
class TableView::Scroll : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // The limit enters through sizeHint, so the layout has to be told to ask for it again.
    void SetLimit(const QSize& limit) {
        if (limit == limit_) return;
        limit_ = limit;
        updateGeometry();
    }
    // A side that exceeds the limit gets a scroll bar, which takes its room from the other side,
    // so that side grows by the bar's thickness before the limit is applied. With a limit of 600 x
    // 400, content of 800 x 300 and a bar of 16, the hint is 600 x 316 and the last row stays
    // uncovered.
    QSize sizeHint() const override {
        const QWidget* content = widget();
        if (content == nullptr) return {1, 1};
        QSize whole = content->sizeHint().expandedTo(content->size());
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        QSize size = whole;
        if (size.width() > limit_.width()) size.rheight() += bar;
        if (size.height() > limit_.height()) size.rwidth() += bar;
        return size.boundedTo(limit_);
    }

private:
    // Without a call of SetLimit nothing is cut, since no widget can be larger than this.
    QSize limit_{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
};

// One line of the grid with the widgets that show it. The widgets belong to the grid widget, so
// these pointers are valid until the next Rebuild or font change deletes it.
struct TableView::TableRow {
    enum class Kind { Category, UpperSum, Bonus, Total, GrandTotal } kind;
    // Has a meaning for Kind::Category alone; the sum rows keep the default, so the kind must be
    // tested before this is read.
    Category category = Category::Ones;
    QLabel* caption = nullptr;
    // [player - 1][column - 1]; the grand total has one cell per player, in column 1.
    std::array<std::array<TableCell*, kTripleColumns>, kMaxPlayers> cells{};
};

namespace {

// Put between a cell's name and its player: the bonus of player 3 in column 2 is named
// "Bonusx2_3", in column 1 "Bonus_3".
constexpr std::array<const char*, kTripleColumns> kColumnSuffix{"", "x2", "x3"};
// The gap left between cells, in pixels. The grid's own darker background shows through it as the
// lines.
constexpr int kGridLine = 1;
constexpr int kNameLetters = 14;  // about this many letters of a name over a player's column

using Kind = TableView::TableRow::Kind;

// The length is passed along because a string_view need not end in a zero byte.
QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// The order of the rows from top to bottom. The first loop counts through the enum's values, so it
// relies on the upper categories being numbered from 0 to Sixes without a gap. The grand total
// exists just for rule sets with three columns.
std::vector<TableView::TableRow> RowsOf(RuleSet rules) {
    std::vector<TableView::TableRow> rows;
    for (int c = 0; c <= static_cast<int>(Category::Sixes); ++c)
        rows.push_back({Kind::Category, static_cast<Category>(c)});
    rows.push_back({Kind::UpperSum});
    rows.push_back({Kind::Bonus});
    for (Category category : LayoutOf(rules).lowerRows) rows.push_back({Kind::Category, category});
    rows.push_back({Kind::Total});
    if (InfoOf(rules).columns == kTripleColumns) rows.push_back({Kind::GrandTotal});
    return rows;
}

QString CaptionOf(const TableView::TableRow& row) {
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

// The names are looked up through TableView::Cell, so they are fixed strings that are not
// translated, unlike the captions.
QString CellNameOf(const TableView::TableRow& row) {
    switch (row.kind) {
        case Kind::Category:
            return FromView(InfoOf(row.category).cell);
        case Kind::UpperSum:
            return QStringLiteral("TotalSifferPoang");
        case Kind::Bonus:
            return QStringLiteral("Bonus");
        case Kind::Total:
            return QStringLiteral("TotalPoang");
        case Kind::GrandTotal:
            return QStringLiteral("TripleTotal");
    }
    return {};
}

// The rows whose captions are bold from the start. A category's caption is left out, because
// Refresh uses bold there to mark a hint.
bool BoldCaption(Kind kind) { return kind == Kind::UpperSum || kind == Kind::Total || kind == Kind::GrandTotal; }

// The column counts from 0 here, while the cells and moves count from 1. No value means an empty
// cell; the grand total gives its value for the first column alone.
std::optional<std::string> TextOf(const TableView::TableRow& row, const CardView& card, std::size_t column) {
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
            return column == 0 ? card.grandTotal : std::nullopt;
    }
    return std::nullopt;
}

QLabel* NewLabel(QWidget* parent, const QString& name, QPalette::ColorRole background) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    // Plain text, so that a player's name containing markup appears letter for letter.
    label->setTextFormat(Qt::PlainText);
    // Each label fills its own background; otherwise the dark colour meant for the grid lines
    // would show behind its text.
    label->setAutoFillBackground(true);
    label->setBackgroundRole(background);
    return label;
}

void SetBold(QWidget* widget, bool bold) {
    QFont font = widget->font();
    if (font.bold() == bold) return;
    font.setBold(bold);
    widget->setFont(font);
}

}  // namespace

// Builds the parts that outlast a change of game: turn line, scroll area, dice and buttons. The
// score grid is left to the first Refresh, which finds none and calls Rebuild.
TableView::TableView(CardHost& window, CellKeys& keys, QWidget* parent)
    : QWidget(parent), window_(window), keys_(keys) {
    setObjectName(QStringLiteral("TableView"));
    setAccessibleName(tr("Whole Table"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    auto* left = new QVBoxLayout;
    left->setSpacing(4);
    outer->addLayout(left);
    turn_ = new QLabel(this);
    turn_->setObjectName(QStringLiteral("TableTurn"));
    turn_->setTextFormat(Qt::PlainText);
    SetBold(turn_, true);
    left->addWidget(turn_);
    scroll_ = new Scroll(this);
    scroll_->setObjectName(QStringLiteral("TableScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(false);
    // The arrow keys are the mark's (CellKeys), which scrolls to the cell it marks; the area never
    // takes the keyboard to scroll with them itself.
    scroll_->setFocusPolicy(Qt::NoFocus);
    left->addWidget(scroll_, 0, Qt::AlignLeft | Qt::AlignTop);

    auto* diceRow = new QHBoxLayout;
    diceRow->setSpacing(6);
    for (int die = 1; die <= kMaxDice; ++die) {
        auto* image = new DieImage(QStringLiteral("TableDie%1").arg(die), this);
        image->setAccessibleDescription(DieAccessibleDescription(die));
        // The state is read at the time of the click, since it may have changed after the last
        // Refresh. One click does both jobs: a held die is freed, a free one held.
        connect(image, &DieImage::clicked, this, [this, die] {
            const GameState& state = window_.State();
            if (window_.ComputerTurn() || !state.Thrown || die > state.DiceCount) return;
            window_.ApplyMove(state.Held[die] ? Move::Free(die) : Move::Hold(die));
        });
        dice_[static_cast<std::size_t>(die - 1)] = image;
        diceRow->addWidget(image);
    }
    diceRow->addSpacing(8);
    throw_ = new QPushButton(tr("Throw"), this);
    throw_->setObjectName(QStringLiteral("TableThrow"));
    throw_->setDefault(true);
    // The game's keys (Enter, 1 to 6, the arrows, Tab and Space for the cells) before the button's own.
    throw_->installEventFilter(&window_.CardWindow());
    connect(throw_, &QPushButton::clicked, this, [this] {
        if (!window_.ComputerTurn()) window_.ApplyMove(Move::Throw());
    });
    diceRow->addWidget(throw_);
    diceRow->addStretch(1);
    left->addLayout(diceRow);
    left->addStretch(1);

    // Stays empty until DockCoach puts the panel into it.
    coachSlot_ = new QVBoxLayout;
    coachSlot_->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(coachSlot_);
    connect(&keys_, &CellKeys::MarkChanged, this, &TableView::ShowMark);
    // A hidden view can skip this, because showEvent refreshes it before it is seen.
    window_.FollowZoom(this, [this] {
        if (grid_ != nullptr && isVisible()) Refresh();
    });
}

TableView::~TableView() = default;

// Measures everything in the view's present font, so the results hold until the font or the rule
// set changes. Rebuild sizes the grid by them and Refresh measures again to fit the names; both
// must come to the same widths.
TableView::Metrics TableView::FontMetrics() const {
    QFont boldFont = font();
    boldFont.setBold(true);
    const QFontMetrics metrics(font());
    const QFontMetrics bold(boldFont);
    Metrics m{};
    m.pad = std::max(2, metrics.averageCharWidth() / 2);
    m.rowHeight = metrics.height() + 4;
    // Room for four digits in bold, the face of the totals, with padding on both sides.
    m.cellWidth = bold.horizontalAdvance(QStringLiteral("8888")) + 2 * m.pad;
    // The chance row is not among RowsOf, so its caption is counted here as the starting width.
    m.captionWidth = bold.horizontalAdvance(tr("Chance to win"));
    // In bold: a hinted caption turns bold.
    for (const TableRow& row : RowsOf(window_.State().ActiveRules))
        m.captionWidth = std::max(m.captionWidth, bold.horizontalAdvance(CaptionOf(row)));
    m.captionWidth += 2 * m.pad;
    const int columns = InfoOf(window_.State().ActiveRules).columns;
    // A heading spans its player's columns and the lines between them, but is no narrower than
    // about kNameLetters letters.
    m.headingWidth = std::max(columns * m.cellWidth + (columns - 1) * kGridLine,
                              bold.horizontalAdvance(QLatin1Char('x')) * kNameLetters + 2 * m.pad);
    // Where the name needs more room, the cells are widened to share it. With three columns, cells
    // of 40 and a name width of 150, a cell gets (150 - 2) / 3 = 49 pixels.
    m.cellWidth = std::max(m.cellWidth, (m.headingWidth - (columns - 1) * kGridLine) / columns);
    // Reckoned again because the division rounds down: 3 * 49 + 2 = 149, not 150. Headings and
    // cells would otherwise be out of line by the remainder.
    m.headingWidth = columns * m.cellWidth + (columns - 1) * kGridLine;
    return m;
}

// Throws the whole grid away and makes a new one, without filling in names or scores; Refresh does
// that straight afterwards. Pointers to cells obtained earlier are invalid after this.
void TableView::Rebuild() {
    const GameState& state = window_.State();
    builtRules_ = state.ActiveRules;
    builtPlayers_ = state.PlayerCount;
    // Cleared before the cells are deleted, because ShowMark calls into the cell it points to.
    markedCell_ = nullptr;
    // takeWidget hands the old grid back to the caller, so it has to be deleted here; its labels
    // and cells go with it. With no grid it returns null, which delete accepts.
    delete scroll_->takeWidget();
    headings_.clear();
    rows_ = RowsOf(builtRules_);

    const Metrics m = FontMetrics();
    const int columns = InfoOf(builtRules_).columns;
    const bool triple = columns == kTripleColumns;
    // Made without a parent; setWidget below gives it to the scroll area.
    grid_ = new QWidget;
    grid_->setObjectName(QStringLiteral("TableGrid"));
    grid_->setAutoFillBackground(true);
    grid_->setBackgroundRole(QPalette::Mid);
    auto* grid = new QGridLayout(grid_);
    grid->setSpacing(kGridLine);
    grid->setContentsMargins(kGridLine, kGridLine, kGridLine, kGridLine);
    // Ties the grid's size to its layout, so it follows when the chance row appears or goes.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    const int headingRows = triple ? 2 : 1;
    QLabel* corner = NewLabel(grid_, QStringLiteral("TableCorner"), QPalette::Window);
    // Covers both heading rows of a triple card together with the line between them: with rows of
    // 20 pixels that is 2 * 20 + 1 = 41.
    corner->setFixedSize(m.captionWidth, headingRows * m.rowHeight + (headingRows - 1) * kGridLine);
    grid->addWidget(corner, 0, 0, headingRows, 1);
    for (int p = 1; p <= builtPlayers_; ++p) {
        QLabel* heading = NewLabel(grid_, QStringLiteral("TablePlayer%1").arg(p), QPalette::Window);
        heading->setAlignment(Qt::AlignCenter);
        heading->setContentsMargins(m.pad, 0, m.pad, 0);
        heading->setFixedSize(m.headingWidth, m.rowHeight);
        SetBold(heading, true);
        // Grid column 0 holds the captions and each player takes a block of `columns` after it.
        // With three columns, player 2 starts at 1 + 1 * 3 = 4.
        grid->addWidget(heading, 0, 1 + (p - 1) * columns, 1, columns);
        headings_.push_back(heading);
        for (int column = 1; triple && column <= columns; ++column) {
            QLabel* header = NewLabel(grid_, QStringLiteral("TableColumn%1_%2").arg(p).arg(column), QPalette::Window);
            header->setAlignment(Qt::AlignCenter);
            header->setText(tr("×%1").arg(column));
            header->setAccessibleName(tr("column %1").arg(column));
            header->setFixedSize(m.cellWidth, m.rowHeight);
            // For player 2 and column 3 this is 1 + 3 + 3 - 1 = 6, the last of that player's
            // block.
            grid->addWidget(header, 1, 1 + (p - 1) * columns + column - 1);
        }
    }
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        TableRow& row = rows_[r];
        const int gridRow = static_cast<int>(r) + headingRows;
        row.caption =
            NewLabel(grid_, QStringLiteral("Table") + CellNameOf(row) + QStringLiteral("Caption"), QPalette::Window);
        row.caption->setText(CaptionOf(row));
        row.caption->setContentsMargins(m.pad, 0, m.pad, 0);
        row.caption->setFixedSize(m.captionWidth, m.rowHeight);
        SetBold(row.caption, BoldCaption(row.kind));
        grid->addWidget(row.caption, gridRow, 0);
        const bool grand = row.kind == Kind::GrandTotal;
        for (int p = 1; p <= builtPlayers_; ++p) {
            for (int column = 1; column <= (grand ? 1 : columns); ++column) {
                auto* cell = new TableCell(
                    QStringLiteral("%1%2_%3")
                        .arg(CellNameOf(row), QLatin1String(kColumnSuffix[static_cast<std::size_t>(column - 1)]))
                        .arg(p),
                    grid_);
                // The grand total is one cell across the player's whole block, as wide as the
                // heading above it, so the lines between the columns are added to its width.
                const int span = grand ? columns : 1;
                cell->setFixedSize(span * m.cellWidth + (span - 1) * kGridLine, m.rowHeight);
                grid->addWidget(cell, gridRow, 1 + (p - 1) * columns + column - 1, 1, span);
                row.cells[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(column - 1)] = cell;
                // Sums cannot be booked: they are disabled for good and get no click handler.
                // Refresh leaves their enabled state alone for the same reason.
                if (row.kind != Kind::Category) {
                    cell->setEnabled(false);
                    continue;
                }
                const velkaro::Cell target{row.category, column};
                // Target and player are captured by value, as the loop variables are gone by the
                // time of a click. The turn is tested again then, because the enabled state dates
                // from the last Refresh, which may still be queued.
                connect(cell, &CardControl::clicked, this, [this, target, p] {
                    const GameState& now = window_.State();
                    if (window_.ComputerTurn() || now.GameOver || p != now.CurrentPlayer) return;
                    window_.ApplyMove(Move::Book(target));
                });
            }
        }
    }
    const int chanceRow = static_cast<int>(rows_.size()) + headingRows;
    chanceCaption_ = NewLabel(grid_, QStringLiteral("TableLabelChanceToWin"), QPalette::Window);
    chanceCaption_->setText(tr("Chance to win"));
    chanceCaption_->setContentsMargins(m.pad, 0, m.pad, 0);
    chanceCaption_->setFixedSize(m.captionWidth, m.rowHeight);
    grid->addWidget(chanceCaption_, chanceRow, 0);
    // The old labels were deleted with the grid, so the list must be emptied before the new ones
    // are added.
    chanceCells_.clear();
    for (int p = 1; p <= builtPlayers_; ++p) {
        QLabel* cell = NewLabel(grid_, QStringLiteral("TableChanceToWin_%1").arg(p), QPalette::Base);
        cell->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cell->setContentsMargins(m.pad, 0, m.pad, 0);
        cell->setFixedSize(m.headingWidth, m.rowHeight);
        grid->addWidget(cell, chanceRow, 1 + (p - 1) * columns, 1, columns);
        chanceCells_.push_back(cell);
    }
    // Applies the chances kept in chances_, possibly from before this grid existed, now that there
    // is one label per player.
    ShowChanceRow();
    scroll_->setWidget(grid_);
    grid_->adjustSize();

    // ScaledLength takes the zoom as a percentage: a factor of 1.25 is passed as 125.
    const int die = ScaledLength(kDieSize, qRound(window_.ZoomFactor() * 100));
    for (DieImage* image : dice_) image->setFixedSize(die, die);
    throw_->setFixedSize(ScaledLength(kThrowWidth, qRound(window_.ZoomFactor() * 100)),
                         ScaledLength(kThrowHeight, qRound(window_.ZoomFactor() * 100)));
    // No die has this number, so the next ShowDice loads every picture again and also sets the
    // accessible names.
    diePicture_.fill(-1);
    // Marks that no turn has been shown yet, so the Refresh that follows a rebuild does not
    // announce one.
    shownTurn_ = -1;
}

// Brings everything shown in line with the game state. The order matters: the grid must fit before
// it is filled, names are collected before the cells and the turn line use them, and FitScreen
// comes last, when the sizes are known.
void TableView::Refresh() {
    // Makes a Refresh still waiting in the event queue do nothing, as this one covers it.
    refreshQueued_ = false;
    const GameState& state = window_.State();
    if (grid_ == nullptr || builtRules_ != state.ActiveRules || builtPlayers_ != state.PlayerCount) Rebuild();
    const SheetView view = SheetContents(state);
    const Metrics m = FontMetrics();
    QFont boldFont = font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    const bool person = !window_.ComputerTurn();
    // Full names, kept for the cells' accessible names and the turn line; the headings may show
    // shortened ones.
    std::vector<QString> names;
    for (int p = 1; p <= view.playerCount; ++p) {
        const QString whole = window_.ShownSeatName(p);
        names.push_back(whole);
        QLabel* heading = headings_[static_cast<std::size_t>(p - 1)];
        const bool turn = p == view.turn;
        heading->setText(TPlayerSettings::FittedName(whole, bold, m.headingWidth - 2 * m.pad));
        // The tool tip gives the full name just where the heading had to shorten it.
        heading->setToolTip(heading->text() == whole ? QString() : whole);
        heading->setAccessibleName(whole);
        heading->setAccessibleDescription(turn ? tr("whose turn it is") : QString());
        heading->setBackgroundRole(turn ? QPalette::Highlight : QPalette::Window);
        heading->setForegroundRole(turn ? QPalette::HighlightedText : QPalette::WindowText);
    }
    const bool hinted = state.HintsOn && state.Thrown && !state.GameOver;
    // The hints are worked out only while they can be shown; otherwise the empty marks take the
    // bold off again.
    const HintMarks hints = hinted ? HintsFor(state) : HintMarks{};
    for (const TableRow& row : rows_) {
        const QString caption = CaptionOf(row);
        if (row.kind == Kind::Category) {
            // A category's caption is greyed once the player on turn has no free cell left in it.
            // After the end of the game all captions are shown normally.
            const bool free = CategoryFreeForPlayer(state, row.category, state.CurrentPlayer);
            SetBold(row.caption, hints[static_cast<std::size_t>(row.category)]);
            row.caption->setEnabled(state.GameOver || free);
        }
        for (int p = 1; p <= view.playerCount; ++p) {
            const CardView& card = view.cards[static_cast<std::size_t>(p - 1)];
            const bool turn = p == view.turn;
            for (int column = 1; column <= view.columns; ++column) {
                TableCell* cell = row.cells[static_cast<std::size_t>(p - 1)][static_cast<std::size_t>(column - 1)];
                // The grand total has no cells for columns 2 and 3.
                if (cell == nullptr) continue;
                const QString text = QString::fromStdString(
                    TextOf(row, card, static_cast<std::size_t>(column - 1)).value_or(std::string()));
                cell->SetText(text);
                cell->SetLook(turn, row.kind != Kind::Category && row.kind != Kind::Bonus);
                // Named as a single column, since the grand total stands for the whole block.
                const int columns = row.kind == Kind::GrandTotal ? 1 : view.columns;
                const QString name =
                    SheetCellAccessibleName(names[static_cast<std::size_t>(p - 1)], caption, column, columns, text);
                if (cell->accessibleName() != name) cell->setAccessibleName(name);
                if (row.kind != Kind::Category) continue;
                // Just the free cells of the seat on turn take clicks, and only while a person
                // here plays it. Whether the dice have been thrown is not tested here; that is
                // left to ApplyMove.
                const bool open = turn && person && state.CellFree(row.category, column, p);
                cell->setEnabled(open);
                cell->setCursor(open ? Qt::PointingHandCursor : Qt::ArrowCursor);
            }
        }
    }
    ShowDice();
    // Needed at each Refresh: a rebuilt grid has no mark yet, and with a new turn the mark moves
    // to another player's column.
    ShowMark();
    // The turn line says whose turn it is, and a screen reader hears it when it changes.
    const int turn = view.turn;
    // view.turn is 0 once the game is over; it must not be used as an index into the names then.
    const QString said =
        turn == 0 ? tr("The game is over.") : tr("%1's turn").arg(names[static_cast<std::size_t>(turn - 1)]);
    turn_->setText(said);
    turn_->setAccessibleName(said);
    // Speaks only when the turn has changed, not at every die held. The first Refresh after a
    // rebuild just notes the turn.
    if (turn != shownTurn_) {
        const bool first = shownTurn_ == -1;
        shownTurn_ = turn;
        if (!first) AnnounceTurn(said);
    }
    FitScreen();
    // Once the window has taken the view's new size: it stays on its screen.
    if (window_.CardWindow().isVisible())
        QMetaObject::invokeMethod(
            this,
            [this] {
                const QScreen* screen = window_.CardWindow().screen();
                if (screen == nullptr || !isVisible()) return;
                const QRect area = screen->availableGeometry();
                const QRect frame = window_.CardWindow().frameGeometry();
                QPoint corner = frame.topLeft();
                // The right edge is limited first, the left one last. On a screen from 0 to 1919,
                // a frame 800 wide at 1300 moves to 1920 - 800 = 1120. A frame wider than the
                // screen would get a negative position, and the outer max puts it at the left edge
                // instead, so its top left corner stays in reach.
                corner.setX(std::max(area.left(), std::min(corner.x(), area.right() + 1 - frame.width())));
                corner.setY(std::max(area.top(), std::min(corner.y(), area.bottom() + 1 - frame.height())));
                if (corner != frame.topLeft()) window_.CardWindow().move(corner);
            },
            Qt::QueuedConnection);
}

// Expects the label's accessible name to be set already, since a screen reader fetches the text
// from there. The name change and the alert are sent as two events; TurnTold carries the same text
// to listeners in the program.
void TableView::AnnounceTurn(const QString& text) {
    QAccessibleEvent changed(turn_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    QAccessibleEvent alert(turn_, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    emit TurnTold(text);
}

void TableView::ShowDice() {
    const GameState& state = window_.State();
    // Pictures are loaded for the screen's pixels: at a device ratio of 2 and a zoom of 1.5 the
    // ratio is 3.
    const qreal ratio = devicePixelRatioF() * window_.ZoomFactor();
    for (int die = 1; die <= kMaxDice; ++die) {
        DieImage* image = dice_[static_cast<std::size_t>(die - 1)];
        const bool inPlay = die <= state.DiceCount;
        image->setVisible(inPlay);
        if (!inPlay) continue;
        // Before the first throw of a turn every die shows picture 0.
        const int picture = state.Thrown ? DiceFaceIndex(state.Dice[die], state.Held[die], state.ActiveRules) : 0;
        int& shown = diePicture_[static_cast<std::size_t>(die - 1)];
        // A picture is loaded only when its number changes, as this runs at each Refresh. A new
        // size therefore needs the reset that Rebuild does.
        if (shown != picture) {
            shown = picture;
            image->SetPicture(LoadDicePicture(picture, ratio));
            image->setAccessibleName(DieAccessibleName(die, picture));
        }
        image->setEnabled(state.Thrown && !state.GameOver);
    }
    // The card's Throw button, hidden behind the view, says whether a throw can act now.
    if (const auto* card = window_.CardWindow().findChild<QPushButton*>(QStringLiteral("Throw")); card != nullptr) {
        // A copy of the present moment: a later change of the card's button appears here with the
        // next Refresh.
        throw_->setEnabled(card->isEnabled());
        throw_->setAccessibleName(card->accessibleName());
    }
}

// Moves the frame to the cell that CellKeys has marked, in the column block of the player on turn.
// The old cell is unmarked first, so that no frame is left behind when there is no mark now or its
// cell is not found.
void TableView::ShowMark() {
    if (markedCell_ != nullptr) markedCell_->SetMarked(false);
    markedCell_ = nullptr;
    const auto& marked = keys_.Marked();
    const GameState& state = window_.State();
    if (!marked || grid_ == nullptr || state.CurrentPlayer < 1 || state.CurrentPlayer > builtPlayers_) return;
    for (const TableRow& row : rows_) {
        // The kind is tested first, since sum rows carry a default category that would match by
        // mistake.
        if (row.kind != Kind::Category || row.category != marked->category) continue;
        TableCell* cell =
            row.cells[static_cast<std::size_t>(state.CurrentPlayer - 1)][static_cast<std::size_t>(marked->column - 1)];
        if (cell == nullptr) return;
        markedCell_ = cell;
        cell->SetMarked(true);
        // Scrolls just far enough to show the cell, with no extra margin.
        scroll_->ensureWidgetVisible(cell, 0, 0);
        if (isVisible()) {
            // The keyboard focus itself is not moved to the cell; this event lets a screen reader
            // follow the mark as if it were.
            QAccessibleEvent focus(cell, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
        return;
    }
}

// Chances are kept even while there is no grid, and Rebuild shows them later. An empty list hides
// the row.
void TableView::ShowChances(const std::vector<double>& chances) {
    chances_ = chances;
    if (grid_ == nullptr) return;
    // isVisibleTo ignores whether the window itself is shown, so the comparison also holds while
    // the view is hidden. The sizes are renewed only if the row came or went, not for new numbers.
    const bool wasShown = chanceCaption_->isVisibleTo(grid_);
    ShowChanceRow();
    if (wasShown != chanceCaption_->isVisibleTo(grid_)) {
        grid_->adjustSize();
        scroll_->updateGeometry();
    }
}

void TableView::ShowChanceRow() {
    // Shown only with exactly one chance per player. Three chances left over from before a fourth
    // seat was added would hide the row rather than leave a gap or read past the list.
    const bool shown = !chances_.empty() && chances_.size() == chanceCells_.size();
    chanceCaption_->setVisible(shown);
    for (std::size_t i = 0; i < chanceCells_.size(); ++i) {
        QLabel* cell = chanceCells_[i];
        cell->setVisible(shown);
        if (!shown) continue;
        // Chances come as fractions: 0.254 is shown as "25 %", without decimals and in the user's
        // number format.
        const QString text = tr("%1 %").arg(QLocale().toString(100.0 * chances_[i], 'f', 0));
        cell->setText(text);
        cell->setAccessibleName(SheetCellAccessibleName(
            window_.ShownSeatName(static_cast<int>(i) + 1), chanceCaption_->text(), 1, 1, text));
    }
}

// The columns take what the screen leaves beside the coach and below the menu, the turn line,
// the dice and the notes; the rest scrolls.
void TableView::FitScreen() {
    const QScreen* screen = window_.CardWindow().screen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    // The title bar and borders, as the difference between the frame and the window's inside. A
    // window not yet shown has no frame to measure, so the style's title bar height stands in
    // below.
    QSize decoration = window_.CardWindow().frameGeometry().size() - window_.CardWindow().geometry().size();
    if (!window_.CardWindow().isVisible() || decoration.height() <= 0)
        decoration = {0, style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this)};
    const QMargins margins = layout()->contentsMargins();
    const int spacing = 4;
    // With 1040 pixels available, 30 of decoration, a menu of 22, margins of 8 in all, a turn line
    // of 20, a button of 40 and three gaps of 4, the columns get 908.
    int height = area.height() - decoration.height() - window_.CardWindow().menuBar()->sizeHint().height() -
                 margins.top() - margins.bottom() - turn_->sizeHint().height() - throw_->height() - 3 * spacing;
    if (QStatusBar* bar = window_.CardWindow().findChild<QStatusBar*>(); bar != nullptr && bar->isVisible())
        height -= bar->sizeHint().height();
    int width = area.width() - decoration.width() - margins.left() - margins.right();
    // A hidden coach takes no room, so its width counts only while it is visible.
    if (coach_ != nullptr && coach_->isVisible()) width -= coach_->sizeHint().width() + spacing;
    // At least 100 pixels each way, so that a very small screen cannot bring the limit to zero or
    // below.
    scroll_->SetLimit({std::max(width, 100), std::max(height, 100)});
}

// Takes the coach out of its own window and into the view. Before another coach is docked,
// UndockCoach must run, since the flags and focus policies kept here are replaced.
void TableView::DockCoach(QWidget* coach) {
    if (coach_ == coach) return;
    coach_ = coach;
    // Read before setParent, which overwrites the flags. setParent also hides the widget, so the
    // caller has to show it again.
    coachFlags_ = coach->windowFlags();
    coach->setParent(this, Qt::Widget);
    coachSlot_->addWidget(coach, 0, Qt::AlignTop);
    // In the view the keyboard is the game's (the arrows and Tab move the mark): the panel's
    // buttons take clicks, not the focus, until the coach is a window of its own again.
    coachFocus_.clear();
    for (QWidget* child : coach->findChildren<QWidget*>()) {
        // Children that take no focus anyway are left out of the list.
        if (child->focusPolicy() == Qt::NoFocus) continue;
        coachFocus_.emplace_back(child, child->focusPolicy());
        child->setFocusPolicy(Qt::NoFocus);
    }
}

// Reverses DockCoach: the focus policies first, then the parent and the window flags. The coach
// ends up hidden; showing it as a window is left to the caller.
void TableView::UndockCoach() {
    if (coach_ == nullptr) return;
    coachSlot_->removeWidget(coach_);
    for (const auto& [child, policy] : coachFocus_)
        if (child != nullptr) child->setFocusPolicy(policy);
    coachFocus_.clear();
    coach_->setParent(&window_.CardWindow(), coachFlags_);
    coach_->hide();
    coach_ = nullptr;
}

// Searches by object name, so headings and captions are found as well as score cells. Null before
// the first build or for an unknown name; the pointer is valid until the grid is next rebuilt.
QWidget* TableView::Cell(const QString& name) const {
    return grid_ != nullptr ? grid_->findChild<QWidget*>(name) : nullptr;
}

QWidget* TableView::MarkedCell() const { return markedCell_; }

// Players count from 1; a number outside the grid gives null.
QLabel* TableView::Heading(int player) const {
    if (player < 1 || player > static_cast<int>(headings_.size())) return nullptr;
    return headings_[static_cast<std::size_t>(player - 1)];
}

// Several changes in a row, such as those of one move, lead to a single Refresh once the event
// loop runs again. A hidden view ignores them, as showEvent catches up.
void TableView::GameChanged() {
    if (!isVisible() || refreshQueued_) return;
    refreshQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct Refresh in the meantime has cleared the flag, and then there is nothing
            // left to do.
            if (refreshQueued_ && isVisible()) Refresh();
            // Cleared also when the view was hidden meanwhile; a flag left set would block every
            // later request.
            refreshQueued_ = false;
        },
        Qt::QueuedConnection);
}

// All sizes in the grid come from the font, so a new font needs a new grid. Setting grid_ to null
// is what makes Refresh rebuild, as the rule set and the player count are unchanged.
void TableView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::FontChange || grid_ == nullptr) return;
    grid_ = nullptr;
    delete scroll_->takeWidget();
    Refresh();
}

// Fills the view before it is painted, including what GameChanged skipped while it was hidden.
void TableView::showEvent(QShowEvent* event) {
    Refresh();
    QWidget::showEvent(event);
}

}  // namespace velkaro
