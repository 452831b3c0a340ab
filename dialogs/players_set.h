#pragma once
// TPlayerSettings, the player setup dialog: the number of players, their six names and who plays
// each seat (a person, or the computer at one of three strengths). Made once and reused, and it
// has no show handler: every opening finds the controls as the last use left them, Cancel
// included, so a selection, a name or a seat's kind chosen before a Cancel is offered again.

#include <QDialog>
#include <optional>

#include "config/configuration.h"
#include "game/game_state.h"

class QButtonGroup;
class QComboBox;
class QFontMetrics;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velkaro {

class TPlayerSettings : public QDialog {
    Q_OBJECT
public:
    // `state` must outlive the dialog. Run it with exec(): OK (Accepted) stores the six names in
    // PlayerName, the six seats' kinds in Seats and the selected number in PlayerCount; Cancel,
    // Escape and the close box (Rejected) change nothing in `state`. Starting a new game and
    // showing or closing the players' window are the caller's, who compares PlayerCount and the
    // seats in play before and after.
    explicit TPlayerSettings(GameState& state, QWidget* parent = nullptr);

    // The seats that "Last Table" puts in the controls; without a table the button is greyed.
    // The controls change only when the button is pressed.
    void OfferLastTable(const std::optional<LastTable>& table);

    // "Person", "Computer (easy)", "Computer (good)", "Computer (expert)": the choices of a seat.
    static QString KindCaption(SeatKind kind);
    // How the players' score window names a seat: a person by the name alone; a computer by its
    // name and its strength in brackets, "Anna (expert)", or "Computer (expert)" without a name.
    static QString SeatLabel(const QString& name, SeatKind kind);
    // A seat (1..6) as every window names it: the SeatLabel of its name, or "Player N" for a
    // person without one.
    static QString SeatName(const QString& typed, SeatKind kind, int seat);
    static QString SeatName(const GameState& state, int seat) {
        return SeatName(QString::fromStdString(state.PlayerName[seat]), state.Seats[seat], seat);
    }
    // A seat's name told apart from an equal one at a table: followed by its machine where
    // `machine` is given ("Computer (good) at anna"), and numbered where `number` is (from 1):
    // "Computer (good) at anna #2", "Computer (good) #2".
    static QString ToldApart(const QString& name, const QString& machine, int number);
    // A seat's name ending in "…" where it is wider than `width` pixels of `metrics`; what tells
    // it apart (ToldApart) and a bracket at the end of the name before that, such as a computer's
    // strength, stay whole while the name before them has a letter left.
    static QString FittedName(const QString& name, const QFontMetrics& metrics, int width);
    static QString FittedSeatName(const GameState& state, int seat, const QFontMetrics& metrics, int width) {
        return FittedName(SeatName(state, seat), metrics, width);
    }

    // The controls, by their names; index i of the arrays is number i + 1.
    QGroupBox* PlayerSettingsBox;
    QLabel* Label1;
    QRadioButton *RadioButton1, *RadioButton2, *RadioButton3, *RadioButton4, *RadioButton5, *RadioButton6;
    QLineEdit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
    QLabel* KindLabel;  // heading over the seats' kinds
    QComboBox *Kind1, *Kind2, *Kind3, *Kind4, *Kind5, *Kind6;
    QPushButton* OK;
    QPushButton* Cancel;
    QPushButton* LastTableButton;  // "Last Table": the seats of the last table set up

private:
    void LastTableClick();

    void RadioClick(int number);
    void OKClick();
    void CancelClick();

    GameState& state_;
    QButtonGroup* radios_;
    QLineEdit* edits_[kMaxPlayers];
    QComboBox* kinds_[kMaxPlayers];
    std::optional<LastTable> lastTable_;
};

}  // namespace velkaro
