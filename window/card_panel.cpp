/*
 * Creates the controls of the score card and keeps them in step with the rule set, the zoom and
 * the game. Static tables of member pointers tie each category, sum row and die to its controls,
 * so the methods loop over rows instead of naming widgets. Build comes first, since the others
 * work through the pointers it fills. Scale sets the zoom, the sizes and the places that no rule
 * set changes; Layout then sets visibility and the places that depend on the rules, so it has to
 * follow each Scale. Scale and ShowDie share the cache of dice pictures, and ShowTurn remembers
 * what it last showed to avoid repeated work.
 */
#include "window/card_panel.h"

#include <QCoreApplication>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "config/zoom.h"
#include "dialogs/captions.h"
#include "dialogs/cell_tips.h"
#include "game/checked_array.h"
#include "resources/dice_pictures.h"
#include "window/accessible_names.h"
#include "window/card_font.h"
#include "window/card_layout.h"
#include "window/card_widgets.h"

namespace velkaro {

// One row of the card: its cells in columns 1 to 3 (columns 2 and 3 only for the categories
// Triple has) and its caption.
struct CardPanel::CategoryControls {
    Category category;
    // Index 0 is column 1. A null entry means the category has no cell in that column, and it must
    // be tested before it is used with this->*. Being pointers to members, the entries name
    // controls without belonging to one panel, so a static table can hold them before any control
    // exists.
    std::array<ScoreCell * CardPanel::*, kTripleColumns> cells;
    QLabel* CardPanel::*caption;
};

// A sum row: cells by column, caption, and the cell's name for column 1.
struct CardPanel::SumControls {
    // Unlike the category rows, a sum row has a cell in all three columns, so the loops over sums
    // use these without a null test.
    std::array<ScoreCell * CardPanel::*, kTripleColumns> cells;
    const char* cellName;
    QLabel* CardPanel::*caption;
    const char* captionName;
    // The shape matches what QT_TRANSLATE_NOOP3 expands to, a braced pair of source and comment.
    // The table holds untranslated text and Caption() looks it up at each call; the context given
    // there has to equal the one in the macros, or the lookup finds nothing.
    struct {
        const char* source;
        const char* comment;  // tells the two "Total" rows apart for a translation
    } captionText;
    bool boldCaption;
    // The card's texts are the main window's.
    QString Caption() const {
        return QCoreApplication::translate("velkaro::TForm1", captionText.source, captionText.comment);
    }
};

namespace {

// Appended to a cell's base name by column: TotalSifferPoang, TotalSifferPoangx2,
// TotalSifferPoangx3.
constexpr std::array<const char*, kTripleColumns> kColumnSuffix{"", "x2", "x3"};

// The length is passed along because a string_view need not end in a zero byte.
QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString GrandTotal() { return QCoreApplication::translate("velkaro::TForm1", "Grand Total"); }

// Goes with CaptionSize. A straight's box runs from 4 to 104, right up to the first column of
// cells, while the standard box runs from 8 to 100. Changing the width in one place without the
// left edge in the other would push the caption under the cells.
int CaptionLeft(Category category) {
    return category == Category::SmallStraight || category == Category::LargeStraight ? kWideCaptionLeft : kCaptionLeft;
}

void SetBold(QLabel* label, bool bold) {
    QFont font = label->font();
    // Setting a font costs a style update and a repaint, so a caption that already has the wanted
    // weight is left alone.
    if (font.bold() == bold) return;
    font.setBold(bold);
    label->setFont(font);
}

// A hinted caption is bold, and says so to a screen reader.
void MarkHint(QLabel* caption, bool hinted) {
    SetBold(caption, hinted);
    caption->setAccessibleDescription(hinted ? QCoreApplication::translate("velkaro::TForm1", "the dice fit")
                                             : QString());
}

// The tops of the upper sum, the bonus and the card total rows; the card total's is the Swedish
// card's, where columns 2 and 3 keep it.
std::array<int, 3> SumTops() { return {kUpperSumTop, kBonusTop, TotalTop(LayoutOf(RuleSet::Swedish))}; }

}  // namespace

// The rows must stand in the order of the Category values, because Cell indexes this table by the
// category itself. The other loops go by row.category and would not notice a misplaced row, so a
// new category has to be inserted at its enum position.
const std::array<CardPanel::CategoryControls, kCategoryCount>& CardPanel::CategoryTable() {
    using C = Category;
    using F = CardPanel;
    static const std::array<CategoryControls, kCategoryCount> table{{
        {C::Ones, {&F::Poang1, &F::Poang1x2, &F::Poang1x3}, &F::Label1},
        {C::Twos, {&F::Poang2, &F::Poang2x2, &F::Poang2x3}, &F::Label2},
        {C::Threes, {&F::Poang3, &F::Poang3x2, &F::Poang3x3}, &F::Label3},
        {C::Fours, {&F::Poang4, &F::Poang4x2, &F::Poang4x3}, &F::Label4},
        {C::Fives, {&F::Poang5, &F::Poang5x2, &F::Poang5x3}, &F::Label5},
        {C::Sixes, {&F::Poang6, &F::Poang6x2, &F::Poang6x3}, &F::Label6},
        {C::OnePair, {&F::Poang1par, &F::Poang1parx2, &F::Poang1parx3}, &F::Label1par},
        {C::TwoPairs, {&F::Poang2par, &F::Poang2parx2, &F::Poang2parx3}, &F::Label2par},
        {C::ThreePairs, {&F::Poang3par, nullptr, nullptr}, &F::Label3par},
        {C::TwoPairColor, {&F::Poang2ColorPair, nullptr, nullptr}, &F::Label2ColorPair},
        {C::ThreeOfAKind, {&F::PoangTretal, &F::PoangTretalx2, &F::PoangTretalx3}, &F::LabelTretal},
        {C::FourOfAKind, {&F::PoangFyrtal, &F::PoangFyrtalx2, &F::PoangFyrtalx3}, &F::LabelFyrtal},
        {C::FiveOfAKind, {&F::PoangFemtal, nullptr, nullptr}, &F::LabelFemtal},
        {C::SmallStraight, {&F::PoangLitenStege, &F::PoangLitenStegex2, &F::PoangLitenStegex3}, &F::LabelLitenStege},
        {C::LargeStraight, {&F::PoangStorStege, &F::PoangStorStegex2, &F::PoangStorStegex3}, &F::LabelStorStege},
        {C::FullStraight, {&F::PoangFullStraight, nullptr, nullptr}, &F::LabelFullStraight},
        {C::Flush, {&F::PoangFlush, nullptr, nullptr}, &F::LabelFlush},
        {C::ColorHouse, {&F::PoangColorHouse, nullptr, nullptr}, &F::LabelColorHouse},
        {C::FullHouse, {&F::PoangKok, &F::PoangKokx2, &F::PoangKokx3}, &F::LabelKok},
        {C::Villa, {&F::PoangVilla, nullptr, nullptr}, &F::LabelVilla},
        {C::Tower, {&F::PoangTower, nullptr, nullptr}, &F::LabelTower},
        {C::Chance, {&F::PoangChans, &F::PoangChansx2, &F::PoangChansx3}, &F::LabelChans},
        {C::Yahtzee, {&F::PoangYatzy, &F::PoangYatzyx2, &F::PoangYatzyx3}, &F::LabelYatzy},
    }};
    return table;
}

// The order, upper sum, bonus, card total, is shared with SumTops and with the array of sums in
// ShowCard, which are matched to it by index. Reordering one of them means reordering all three.
const std::array<CardPanel::SumControls, 3>& CardPanel::SumTable() {
    using F = CardPanel;
    static const std::array<SumControls, 3> table{{
        {{&F::TotalSifferPoang, &F::TotalSifferPoangx2, &F::TotalSifferPoangx3},
         "TotalSifferPoang",
         &F::SifferSumma,
         "SifferSumma",
         QT_TRANSLATE_NOOP3("velkaro::TForm1", "Total", "upper sum"),
         true},
        {{&F::Bonus, &F::Bonusx2, &F::Bonusx3},
         "Bonus",
         &F::BonusLabel,
         "BonusLabel",
         QT_TRANSLATE_NOOP3("velkaro::TForm1", "Bonus", "upper bonus"),
         false},
        {{&F::TotalPoang, &F::TotalPoangx2, &F::TotalPoangx3},
         "TotalPoang",
         &F::TotalSumma,
         "TotalSumma",
         QT_TRANSLATE_NOOP3("velkaro::TForm1", "Total", "card total"),
         true},
    }};
    return table;
}

// Index 0 holds die 1, so callers that count dice from 1 subtract one.
const std::array<DieImage * CardPanel::*, kMaxDice>& CardPanel::DiceTable() {
    static const std::array<DieImage * CardPanel::*, kMaxDice> table{&CardPanel::DiceImage1, &CardPanel::DiceImage2,
                                                                     &CardPanel::DiceImage3, &CardPanel::DiceImage4,
                                                                     &CardPanel::DiceImage5, &CardPanel::DiceImage6};
    return table;
}

CardPanel::CardPanel(QWidget* parent) : QWidget(parent), zoom_(kActualSize) {
    setObjectName(QStringLiteral("ClientArea"));
}

// Reads the tables alone and no control, so the captions can be measured for a font before Build
// has run. The result has four entries, the grand total's first, and follows the current
// translation.
QStringList CardPanel::SumCaptions() {
    QStringList captions{GrandTotal()};
    for (const SumControls& sum : SumTable()) captions << sum.Caption();
    return captions;
}

// To be called once: a second call would create another set of controls and overwrite the pointers
// to the first. Everything made here is a child of the panel and is deleted with it. Places and
// sizes are in the card's own pixels, whatever zoom_ holds, until Scale and Layout set them for a
// zoom.
void CardPanel::Build() {
    const auto caption = [this](const QString& name, const QString& text, bool bold) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignCenter);
        label->setFixedSize(kCaptionWidth, kCaptionHeight);
        if (bold) SetBold(label, true);
        return label;
    };

    // Hidden rows keep the place they had when they were last shown; before that, their place on
    // the Maxi card, or the Kismet card for the colour rows.
    const CardLayout& maxi = LayoutOf(RuleSet::Maxi);
    const CardLayout& kismet = LayoutOf(RuleSet::Kismet);
    for (const CategoryControls& row : CategoryTable()) {
        const CategoryInfo& info = InfoOf(row.category);
        const int top = CellTop(maxi, row.category) >= 0 ? CellTop(maxi, row.category) : CellTop(kismet, row.category);
        for (int column = 1; column <= kTripleColumns; ++column) {
            ScoreCell* CardPanel::*member = row.cells[static_cast<std::size_t>(column - 1)];
            if (member == nullptr) continue;
            auto* cell = new ScoreCell(FromView(info.cell) + QLatin1String(kColumnSuffix[column - 1]), true, this);
            cell->move(kColumnLeft[static_cast<std::size_t>(column - 1)],
                       column == 1 ? top : FixedColumnTop(row.category));
            this->*member = cell;
        }
        QLabel* label = caption(FromView(info.label), CategoryCaption(row.category), false);
        // Replaces the standard box that the lambda gave the label: 100 by 16 for the straights,
        // 92 by 14 for the Sixes.
        label->setFixedSize(CaptionSize(row.category));
        label->move(CaptionLeft(row.category), top + kCaptionDrop);
        this->*row.caption = label;
    }

    const std::array<int, 3> sumTops = SumTops();
    for (std::size_t s = 0; s < SumTable().size(); ++s) {
        const SumControls& sum = SumTable()[s];
        for (int column = 1; column <= kTripleColumns; ++column) {
            auto* cell =
                new ScoreCell(QLatin1String(sum.cellName) + QLatin1String(kColumnSuffix[column - 1]), false, this);
            cell->move(kColumnLeft[static_cast<std::size_t>(column - 1)], sumTops[s]);
            this->*sum.cells[static_cast<std::size_t>(column - 1)] = cell;
        }
        QLabel* label = caption(QLatin1String(sum.captionName), sum.Caption(), sum.boldCaption);
        label->move(kCaptionLeft, sumTops[s] + kCaptionDrop);
        this->*sum.caption = label;
    }
    TripleTotal = new ScoreCell(QStringLiteral("TripleTotal"), false, this);
    // One cell across all three columns: from 104, 120 pixels reach 224, where the third column,
    // 40 wide from 184, also ends.
    TripleTotal->setFixedSize(kGrandTotalWidth, kCellHeight);
    TripleTotal->move(kGrandTotalLeft, kGrandTotalTop);
    TripleTotalLabel = caption(QStringLiteral("TripleTotalLabel"), GrandTotal(), true);
    TripleTotalLabel->move(kGrandTotalCaptionLeft, kGrandTotalCaptionTop);

    MenuBevel = new QFrame(this);
    MenuBevel->setObjectName(QStringLiteral("MenuBevel"));
    MenuBevel->setFrameShape(QFrame::HLine);
    MenuBevel->setFrameShadow(QFrame::Sunken);
    MenuBevel->setGeometry(0, 0, LayoutOf(RuleSet::Swedish).dice.clientWidth, kMenuBevelHeight);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->lower();  // the dice stand inside the frame

    for (int die = 1; die <= kMaxDice; ++die) {
        auto* image = new DieImage(QStringLiteral("DiceImage%1").arg(die), this);
        image->setAccessibleDescription(DieAccessibleDescription(die));
        this->*DiceTable()[static_cast<std::size_t>(die - 1)] = image;
    }

    Throw = new QPushButton(QCoreApplication::translate("velkaro::TForm1", "Throw"), this);
    Throw->setObjectName(QStringLiteral("Throw"));
    Throw->setFixedSize(kThrowWidth, kThrowHeight);
    // Drawn as the default button. A main window has no default-button mechanism of its own, so
    // the game's keys press it on Enter when another control has the focus.
    Throw->setDefault(true);
}

// Columns count from 1. The result is null where the category has no cell in that column: Villa
// has one in column 1 but none in columns 2 and 3, so callers going through the columns must test
// it. The category is used as an index without a check and has to be a real one.
ScoreCell* CardPanel::Cell(Category category, int column) const {
    if (column < 1 || column > kTripleColumns) IndexViolation("column", column, 1, kTripleColumns);
    ScoreCell* CardPanel::*member =
        CategoryTable()[static_cast<std::size_t>(category)].cells[static_cast<std::size_t>(column - 1)];
    return member != nullptr ? this->*member : nullptr;
}

DieImage* CardPanel::Die(int die) const {
    if (die < 1 || die > kMaxDice) IndexViolation("die", die, 1, kMaxDice);
    return this->*DiceTable()[static_cast<std::size_t>(die - 1)];
}

// Takes a length in the card's own pixels. Offsets are added before the call, as in Z(top +
// kCaptionDrop), so that a position is scaled as a whole and not as two separately scaled parts.
int CardPanel::Z(int length) const { return ScaledLength(length, zoom_); }

// Shows the rows, columns and dice of a rule set, at the zoom Scale last stored. Only column 1,
// the captions and the card total change place here; columns 2 and 3 are merely shown or hidden,
// since Scale has placed them. Control sizes are left to Scale too, apart from the two frames and
// the panel itself.
void CardPanel::Layout(RuleSet rules) {
    const CardLayout& card = LayoutOf(rules);
    const RuleSetInfo& info = InfoOf(rules);
    const bool triple = info.columns == kTripleColumns;
    for (const CategoryControls& row : CategoryTable()) {
        ScoreCell* cell = this->*row.cells[0];
        QLabel* label = this->*row.caption;
        const int top = CellTop(card, row.category);
        // CellTop gives -1 for a row that the rule set lacks. Such a row is hidden without being
        // moved, so -1 is never taken for a coordinate.
        if (top >= 0) {
            cell->move(Z(kColumnLeft[0]), Z(top));
            label->move(Z(CaptionLeft(row.category)), Z(top + kCaptionDrop));
        }
        cell->setVisible(top >= 0);
        label->setVisible(top >= 0);
        for (std::size_t column = 1; column < kTripleColumns; ++column) {
            if (row.cells[column] != nullptr) (this->*row.cells[column])->setVisible(triple);
        }
    }
    for (const SumControls& sum : SumTable()) {
        for (std::size_t column = 1; column < kTripleColumns; ++column) (this->*sum.cells[column])->setVisible(triple);
    }
    // Scale puts this row at the Swedish top, so it is placed anew for the rule set here. The
    // cells of columns 2 and 3 in the same row stay at the Swedish top.
    TotalPoang->move(Z(kColumnLeft[0]), Z(TotalTop(card)));
    TotalSumma->move(Z(kCaptionLeft), Z(TotalTop(card) + kCaptionDrop));
    TripleTotal->setVisible(triple);
    TripleTotalLabel->setVisible(triple);

    const DiceArea& area = card.dice;
    MenuBevel->resize(Z(area.clientWidth), Z(kMenuBevelHeight));
    Bevel1->setGeometry(Z(area.frameLeft), Z(area.frameTop), Z(area.frameWidth), Z(kDiceFrameHeight));
    for (std::size_t i = 0; i < kMaxDice; ++i) {
        DieImage* image = this->*DiceTable()[i];
        // With a diceCount of 5, indices 0 to 4 are in play and DiceImage6 is hidden. The test
        // also guards the read of diceLefts, whose entries beyond the rule set's dice are unused.
        const bool inPlay = static_cast<int>(i) < info.diceCount;
        if (inPlay) image->move(Z(area.diceLefts[i]), Z(area.diceTop));
        image->setVisible(inPlay);
    }
    Throw->move(Z(area.throwLeft), Z(area.throwTop));
    // The window follows through its layout's fixed size constraint.
    setFixedSize(Z(area.clientWidth), Z(area.clientHeight));
}

// Sets the fonts, sizes and rule-independent places for a zoom and reloads the dice pictures.
// Afterwards column 1 of the category rows still has its old position, and the card total stands
// at the Swedish top, until Layout runs. The panel's own size is also left to Layout.
void CardPanel::Scale(int zoom, double pixelRatio) {
    // Stored before anything else, because every Z() below reads it.
    zoom_ = zoom;
    // A caption with a look of its own (a sum's, or a hint's bold) keeps the font it was given;
    // it takes the new one with its look.
    for (QLabel* label : findChildren<QLabel*>()) {
        // The font comes from the parent widget, so the panel must have one, and the parent must
        // already carry the font for the new zoom when Scale is called.
        QFont font = parentWidget()->font();
        font.setBold(label->font().bold());
        label->setFont(font);
    }
    for (const CategoryControls& row : CategoryTable()) {
        const QSize caption = CaptionSize(row.category);
        (this->*row.caption)->setFixedSize(Z(caption.width()), Z(caption.height()));
        for (std::size_t column = 0; column < kTripleColumns; ++column) {
            if (row.cells[column] == nullptr) continue;
            ScoreCell* cell = this->*row.cells[column];
            cell->setFixedSize(Z(kCellWidth), Z(kCellHeight));
            // Column 1 is skipped because its top depends on the rule set, which is not known
            // here.
            if (column > 0) cell->move(Z(kColumnLeft[column]), Z(FixedColumnTop(row.category)));
        }
    }
    const std::array<int, 3> sumTops = SumTops();
    for (std::size_t s = 0; s < SumTable().size(); ++s) {
        const SumControls& sum = SumTable()[s];
        for (std::size_t column = 0; column < kTripleColumns; ++column) {
            ScoreCell* cell = this->*sum.cells[column];
            cell->setFixedSize(Z(kCellWidth), Z(kCellHeight));
            cell->move(Z(kColumnLeft[column]), Z(sumTops[s]));
        }
        QLabel* label = this->*sum.caption;
        label->setFixedSize(Z(kCaptionWidth), Z(kCaptionHeight));
        label->move(Z(kCaptionLeft), Z(sumTops[s] + kCaptionDrop));
    }
    TripleTotal->setFixedSize(Z(kGrandTotalWidth), Z(kCellHeight));
    TripleTotal->move(Z(kGrandTotalLeft), Z(kGrandTotalTop));
    TripleTotalLabel->setFixedSize(Z(kCaptionWidth), Z(kCaptionHeight));
    TripleTotalLabel->move(Z(kGrandTotalCaptionLeft), Z(kGrandTotalCaptionTop));
    Throw->setFixedSize(Z(kThrowWidth), Z(kThrowHeight));
    // The dice from the pictures of the new size; a die that shows none yet waits for the game.
    pictures_ = {};
    for (std::size_t i = 0; i < kMaxDice; ++i) {
        DieImage* image = this->*DiceTable()[i];
        image->setFixedSize(Z(kDieSize), Z(kDieSize));
        if (image->Picture().isNull()) continue;
        // The cache goes by picture number, so two dice with the same face load it once.
        // diePicture_ can be relied on here because ShowDie sets it together with the picture, and
        // dice without a picture have been passed over.
        QPixmap& cached = pictures_[static_cast<std::size_t>(diePicture_[i])];
        if (cached.isNull()) cached = LoadDicePicture(diePicture_[i], pixelRatio);
        image->SetPicture(cached);
    }
}

// Writes the texts of a CardView into the cells, with their accessible names. An empty optional
// means that the control keeps what it shows, which differs from an empty string, which clears the
// cell. `columns` does not limit what is written; it only goes into the accessible names.
void CardPanel::ShowCard(const CardView& card, int columns) {
    for (const CategoryControls& row : CategoryTable()) {
        const auto c = static_cast<std::size_t>(row.category);
        const QString caption = CategoryCaption(row.category);
        for (std::size_t column = 0; column < kTripleColumns; ++column) {
            const std::optional<std::string>& text = card.cells[c][column];
            if (!text || row.cells[column] == nullptr) continue;
            ScoreCell* cell = this->*row.cells[column];
            cell->setText(QString::fromStdString(*text));
            cell->setAccessibleName(CellAccessibleName(caption, static_cast<int>(column) + 1, columns, cell->text()));
        }
        // Two questions in one line: whether the view says anything about this caption, and then,
        // through the dereference, whether it is enabled. An optional holding false disables the
        // caption; an empty one leaves it as it was.
        if (card.captionEnabled[c]) (this->*row.caption)->setEnabled(*card.captionEnabled[c]);
    }
    // Matched to SumTable by index. Pointers are used so that the arrays of strings are not
    // copied.
    const std::array<const std::array<std::optional<std::string>, kTripleColumns>*, 3> sums{&card.upperSum, &card.bonus,
                                                                                            &card.total};
    for (std::size_t s = 0; s < sums.size(); ++s) {
        for (std::size_t column = 0; column < kTripleColumns; ++column) {
            const std::optional<std::string>& text = (*sums[s])[column];
            if (!text) continue;
            ScoreCell* cell = this->*SumTable()[s].cells[column];
            cell->setText(QString::fromStdString(*text));
            cell->setAccessibleName(
                SumAccessibleName(SumTable()[s].Caption(), static_cast<int>(column) + 1, columns, cell->text()));
        }
    }
    if (card.grandTotal) {
        TripleTotal->setText(QString::fromStdString(*card.grandTotal));
        // Named as column 1 of 1, since the grand total is a single cell even when the card has
        // three columns.
        TripleTotal->setAccessibleName(SumAccessibleName(GrandTotal(), 1, 1, TripleTotal->text()));
    }
}

// Sets every caption, marked or not, so a call also takes back the hints of the one before, and
// marks that are all false clear the card. `bold` is indexed by category. The weight set here is
// what Scale reads back, so hints survive a change of zoom.
void CardPanel::MarkHints(const HintMarks& bold) {
    for (const CategoryControls& row : CategoryTable())
        MarkHint(this->*row.caption, bold[static_cast<std::size_t>(row.category)]);
}

// Dice count from 1 and pictures from 0. A picture is loaded at its first use and then served from
// the cache, which does not record the pixel ratio: a new ratio reaches pictures already loaded
// only after Scale has emptied the cache.
void CardPanel::ShowDie(int die, int picture, double pixelRatio) {
    if (die < 1 || die > kMaxDice) IndexViolation("die", die, 1, kMaxDice);
    if (picture < 0 || picture >= kDicePictureCount) IndexViolation("picture", picture, 0, kDicePictureCount - 1);
    DieImage* image = this->*DiceTable()[static_cast<std::size_t>(die - 1)];
    QPixmap& cached = pictures_[static_cast<std::size_t>(picture)];
    // Past the card's own size the dice are drawn from their twice-size pictures.
    if (cached.isNull()) cached = LoadDicePicture(picture, pixelRatio);
    image->SetPicture(cached);
    // Remembered so that Scale can load the same face again at the new size.
    diePicture_[static_cast<std::size_t>(die - 1)] = picture;
    image->setAccessibleName(DieAccessibleName(die, picture));
}

void CardPanel::EnableDice(bool enabled) {
    for (DieImage* CardPanel::*die : DiceTable()) (this->*die)->setEnabled(enabled);
}

// Sets the tooltips and accessible descriptions of the dice and cells for the seat on turn. In a
// computer's turn they all carry the same computer tip; otherwise a die has its usual description
// and no tooltip, and a cell tells the points given for it.
void CardPanel::ShowTurn(bool computer, const CellPoints& points, int columns) {
    // The points are dropped in a computer's turn, as no cell shows them then. Two calls in that
    // turn with different points therefore compare equal, and the second returns at once.
    const TurnTips tips{computer, computer ? CellPoints{} : points};
    if (tipsShown_ == tips) return;
    tipsShown_ = tips;
    const QString computerTip = computer ? ComputerTurnTip() : QString();
    // Only what changes is set: each accessible description set is an event to a screen reader.
    const auto tell = [](QWidget* control, const QString& tip, const QString& description) {
        if (control->toolTip() != tip) control->setToolTip(tip);
        if (control->accessibleDescription() != description) control->setAccessibleDescription(description);
    };
    for (int die = 1; die <= kMaxDice; ++die) {
        DieImage* image = this->*DiceTable()[static_cast<std::size_t>(die - 1)];
        tell(image, computerTip, computer ? computerTip : DieAccessibleDescription(die));
    }
    for (const CategoryControls& row : CategoryTable()) {
        for (std::size_t column = 0; column < kTripleColumns; ++column) {
            if (row.cells[column] == nullptr) continue;
            const std::optional<int>& cellPoints = tips.points[static_cast<std::size_t>(row.category)][column];
            // The test is whether a value is present, not whether it is above zero: a cell worth 0
            // points still gets its tip. A cell without a value gets an empty string, which
            // removes the tip left from an earlier throw.
            const QString tip = computer ? computerTip
                                : cellPoints
                                    ? PointsTip(row.category, static_cast<int>(column) + 1, columns, *cellPoints)
                                    : QString();
            tell(this->*row.cells[column], tip, tip);
        }
    }
}

// Changes only what a screen reader says; the button's visible text stays as Build set it.
void CardPanel::NameThrow(int throwsLeft, bool gameOver) {
    Throw->setAccessibleName(ThrowAccessibleName(throwsLeft, gameOver));
}

}  // namespace velkaro
