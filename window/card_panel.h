#pragma once
// The card panel, the main window's client area: the score card of the current player (a cell
// per category and column, the captions, the sums), the dice and the Throw button. It draws what
// it is told at the zoom it is given and lays itself out for a rule set; whether a click acts is
// for CardControls and the game to decide.

#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <optional>

#include "game/card_view.h"
#include "game/display.h"
#include "game/rules.h"

class QFrame;
class QLabel;
class QPushButton;

namespace velkaro {

class DieImage;
class ScoreCell;

class CardPanel : public QWidget {
    Q_OBJECT
public:
    // The panel alone; Build makes every control, at the card's own size (the rows off the rule
    // set's card are hidden by Layout), once the panel is the window's client area.
    explicit CardPanel(QWidget* parent);
    void Build();

    // The cell of `category` in `column` (1 to 3); null where the card has none.
    ScoreCell* Cell(Category category, int column) const;
    DieImage* Die(int die) const;  // 1 to kMaxDice
    QPushButton* ThrowButton() const { return Throw; }
    // The captions of the sum rows, the grand total's first, which the card's font must fit
    // besides the categories'.
    static QStringList SumCaptions();

    // Sizes, fonts and the places that do not depend on the rule set, at `zoom`; the window's font
    // is the card's at that zoom already, and the dice are drawn anew for `pixelRatio`.
    void Scale(int zoom, double pixelRatio);
    // The rows, the dice and Throw of `rules` in their places at the zoom of the last Scale, and
    // the panel's fixed size.
    void Layout(RuleSet rules);

    // What the game shows (GameDisplay), `columns` the columns of the rule set in force.
    void ShowCard(const CardView& card, int columns);
    void MarkHints(const HintMarks& bold);
    void ShowDie(int die, int picture, double pixelRatio);
    void EnableDice(bool enabled);
    // During a computer's turn the dice and the cells say whose turn it is when pointed at;
    // otherwise a free cell says what it would score (`points`, while hints are shown).
    void ShowTurn(bool computer, const CellPoints& points, int columns);
    // The Throw button's name for a screen reader, with the throws left.
    void NameThrow(int throwsLeft, bool gameOver);

    // Column 1 cells and the captions, in Category order; the sum rows; the rows of columns 2 and 3.
    struct CategoryControls;
    struct SumControls;
    static const std::array<CategoryControls, kCategoryCount>& CategoryTable();
    static const std::array<SumControls, 3>& SumTable();
    static const std::array<DieImage * CardPanel::*, kMaxDice>& DiceTable();

private:
    int Z(int length) const;

    int zoom_;  // the step the card is drawn at
    std::array<QPixmap, kDicePictureCount> pictures_;
    std::array<int, kMaxDice> diePicture_{};  // the picture each die shows, to draw it anew at another zoom
    // What the dice and cells last said when pointed at; empty before the first time.
    struct TurnTips {
        bool computer = false;
        CellPoints points{};
        friend bool operator==(const TurnTips&, const TurnTips&) = default;
    };
    std::optional<TurnTips> tipsShown_;

    // The card. Column 1 cells and the captions, in Category order.
    ScoreCell *Poang1 = nullptr, *Poang2 = nullptr, *Poang3 = nullptr, *Poang4 = nullptr, *Poang5 = nullptr,
              *Poang6 = nullptr, *Poang1par = nullptr, *Poang2par = nullptr, *Poang3par = nullptr,
              *Poang2ColorPair = nullptr, *PoangTretal = nullptr, *PoangFyrtal = nullptr, *PoangFemtal = nullptr,
              *PoangLitenStege = nullptr, *PoangStorStege = nullptr, *PoangFullStraight = nullptr,
              *PoangFlush = nullptr, *PoangColorHouse = nullptr, *PoangKok = nullptr, *PoangVilla = nullptr,
              *PoangTower = nullptr, *PoangChans = nullptr, *PoangYatzy = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr, *Label1par = nullptr, *Label2par = nullptr, *Label3par = nullptr,
           *Label2ColorPair = nullptr, *LabelTretal = nullptr, *LabelFyrtal = nullptr, *LabelFemtal = nullptr,
           *LabelLitenStege = nullptr, *LabelStorStege = nullptr, *LabelFullStraight = nullptr, *LabelFlush = nullptr,
           *LabelColorHouse = nullptr, *LabelKok = nullptr, *LabelVilla = nullptr, *LabelTower = nullptr,
           *LabelChans = nullptr, *LabelYatzy = nullptr;
    // Triple's second and third columns.
    ScoreCell *Poang1x2 = nullptr, *Poang2x2 = nullptr, *Poang3x2 = nullptr, *Poang4x2 = nullptr, *Poang5x2 = nullptr,
              *Poang6x2 = nullptr, *Poang1parx2 = nullptr, *Poang2parx2 = nullptr, *PoangTretalx2 = nullptr,
              *PoangFyrtalx2 = nullptr, *PoangLitenStegex2 = nullptr, *PoangStorStegex2 = nullptr,
              *PoangKokx2 = nullptr, *PoangChansx2 = nullptr, *PoangYatzyx2 = nullptr;
    ScoreCell *Poang1x3 = nullptr, *Poang2x3 = nullptr, *Poang3x3 = nullptr, *Poang4x3 = nullptr, *Poang5x3 = nullptr,
              *Poang6x3 = nullptr, *Poang1parx3 = nullptr, *Poang2parx3 = nullptr, *PoangTretalx3 = nullptr,
              *PoangFyrtalx3 = nullptr, *PoangLitenStegex3 = nullptr, *PoangStorStegex3 = nullptr,
              *PoangKokx3 = nullptr, *PoangChansx3 = nullptr, *PoangYatzyx3 = nullptr;
    // Sums, by column.
    ScoreCell *TotalSifferPoang = nullptr, *TotalSifferPoangx2 = nullptr, *TotalSifferPoangx3 = nullptr;
    ScoreCell *Bonus = nullptr, *Bonusx2 = nullptr, *Bonusx3 = nullptr;
    ScoreCell *TotalPoang = nullptr, *TotalPoangx2 = nullptr, *TotalPoangx3 = nullptr;
    ScoreCell* TripleTotal = nullptr;
    QLabel *SifferSumma = nullptr, *BonusLabel = nullptr, *TotalSumma = nullptr, *TripleTotalLabel = nullptr;
    // The dice area.
    QFrame* MenuBevel = nullptr;
    QFrame* Bevel1 = nullptr;
    DieImage *DiceImage1 = nullptr, *DiceImage2 = nullptr, *DiceImage3 = nullptr, *DiceImage4 = nullptr,
             *DiceImage5 = nullptr, *DiceImage6 = nullptr;
    QPushButton* Throw = nullptr;
};

}  // namespace velkaro
