/*
 * Builds the player setup dialog and words the seats' names for other windows. The constructor
 * lays out six rows of number button, name box and kind box; choosing a number goes through
 * RadioClick, which only shows or hides rows, so each row keeps its contents. The game state is
 * written in OKClick alone and never read back into the controls. A last table handed in by
 * OfferLastTable waits until its button copies it into the rows. The static functions build on
 * each other: SeatName adds to SeatLabel, and FittedName cuts at the marks that ToldApart puts in.
 */
#include "dialogs/players_set.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "dialogs/button_row.h"
#include "dialogs/whole_box_click.h"

namespace velkaro {
namespace {

constexpr int kRadioTops[kMaxPlayers] = {41, 66, 94, 121, 148, 175};
constexpr int kEditTops[kMaxPlayers] = {37, 63, 90, 117, 144, 171};
constexpr int kRadioWidth = 33;
// The height of the dialogs' check box: the button stands centred on its name box.
constexpr int kRadioHeight = 17;
constexpr int kMaxNameLength = 35;
// The order of the choices in each kind box. Person must stay first: a new box starts on its first
// entry, and LastTableClick falls back to index 0.
constexpr SeatKind kKinds[] = {SeatKind::Person, SeatKind::Easy, SeatKind::Good, SeatKind::Expert, SeatKind::Master};

// The designed geometry; the seats' kinds stand to the right of the name boxes, and the box, the
// dialog and the buttons grow by what they take, with the designed margins.
constexpr int kEditLeft = 48;
constexpr int kEditWidth = 177;
constexpr int kBoxLeft = 2;
constexpr int kBoxRightMargin = 14;    // from the name boxes' right edge to the box's
constexpr int kDialogRightMargin = 3;  // from the box's right edge to the dialog's
constexpr int kGap = 8;                // between a name box and its kind
constexpr int kMinKindWidth = 120;

}  // namespace

// Widths are worked out from left to right: the widest kind box sets the group box's width, which
// sets the dialog's width and the place of OK and Cancel. With kinds 120 wide, kindLeft is 48 +
// 177 + 8 = 233, the box 233 + 120 + 14 = 367 and the dialog 2 + 367 + 3 = 372.
TPlayerSettings::TPlayerSettings(GameState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      state_(state) {
    setObjectName(QStringLiteral("PlayerSettings"));
    setWindowTitle(tr("Player Settings"));
    // Its designed place on the screen rather than centred; move() also keeps QDialog from
    // centring it over the main window.
    move(345, 234);

    PlayerSettingsBox = new QGroupBox(tr("Number of Players"), this);
    PlayerSettingsBox->setObjectName(QStringLiteral("PlayerSettingsBox"));

    Label1 = new QLabel(tr("Player Names"), PlayerSettingsBox);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(48, 18, std::max(86, Label1->sizeHint().width()), 16);

    // Addresses of the named members, so that one loop can create the controls and still fill each
    // member.
    QRadioButton** radios[kMaxPlayers] = {&RadioButton1, &RadioButton2, &RadioButton3,
                                          &RadioButton4, &RadioButton5, &RadioButton6};
    QLineEdit** edits[kMaxPlayers] = {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6};
    radios_ = new QButtonGroup(this);
    for (int i = 0; i < kMaxPlayers; ++i) {
        const QString number = QString::number(i + 1);
        auto* radio = new QRadioButton(number, PlayerSettingsBox);
        radio->setObjectName(QStringLiteral("RadioButton") + number);
        radio->setGeometry(16, kRadioTops[i], std::max(kRadioWidth, radio->sizeHint().width()), kRadioHeight);
        TakeClicksInWholeBox(radio);
        // The id is the number of players itself, so checkedId() and RadioClick need no
        // conversion.
        radios_->addButton(radio, i + 1);
        *radios[i] = radio;
    }
    for (int i = 0; i < kMaxPlayers; ++i) {
        auto* edit = new QLineEdit(PlayerSettingsBox);
        edit->setObjectName(QStringLiteral("Edit") + QString::number(i + 1));
        edit->setGeometry(kEditLeft, kEditTops[i], kEditWidth, 24);
        edit->setMaxLength(kMaxNameLength);
        edit->setAccessibleName(tr("Name of player %1").arg(i + 1));
        // Only the first row shows at the start, to agree with RadioButton1 being checked below
        // before the signal is connected.
        edit->setVisible(i == 0);
        *edits[i] = edit;
        edits_[i] = edit;
    }
    QComboBox** kinds[kMaxPlayers] = {&Kind1, &Kind2, &Kind3, &Kind4, &Kind5, &Kind6};
    const int kindLeft = kEditLeft + kEditWidth + kGap;
    int kindWidth = kMinKindWidth;
    for (int i = 0; i < kMaxPlayers; ++i) {
        auto* kind = new QComboBox(PlayerSettingsBox);
        kind->setObjectName(QStringLiteral("Kind") + QString::number(i + 1));
        // The enum value travels as the entry's data, so OKClick and LastTableClick depend neither
        // on the translated caption nor on the position in the list.
        for (SeatKind k : kKinds) kind->addItem(KindCaption(k), static_cast<int>(k));
        kind->setAccessibleName(tr("Who plays seat %1").arg(i + 1));
        kind->setVisible(i == 0);
        kindWidth = std::max(kindWidth, kind->sizeHint().width());
        *kinds[i] = kind;
        kinds_[i] = kind;
    }
    // A second loop, because the common width is known only after every kind box has been
    // measured, and the tab order needs both boxes of a row to exist.
    for (int i = 0; i < kMaxPlayers; ++i) {
        kinds_[i]->setGeometry(kindLeft, kEditTops[i], kindWidth, 24);
        // Tab goes along a row: a seat's name, then its kind, then the next seat's name.
        QWidget::setTabOrder(edits_[i], kinds_[i]);
        if (i + 1 < kMaxPlayers) QWidget::setTabOrder(kinds_[i], edits_[i + 1]);
    }
    KindLabel = new QLabel(tr("Played by"), PlayerSettingsBox);
    KindLabel->setObjectName(QStringLiteral("KindLabel"));
    KindLabel->setGeometry(kindLeft, 18, std::max(86, KindLabel->sizeHint().width()), 16);
    const int boxWidth = kindLeft + kindWidth + kBoxRightMargin;
    PlayerSettingsBox->setGeometry(kBoxLeft, 4, boxWidth, 205);
    setFixedSize(kBoxLeft + boxWidth + kDialogRightMargin, 239);
    RadioButton1->setChecked(true);
    // toggled rather than clicked: arrow keys move the selection inside the group too.
    connect(radios_, &QButtonGroup::idToggled, this, [this](int number, bool checked) {
        // A change of selection toggles two buttons, the old one off and the new one on; only the
        // new one sets the rows.
        if (checked) RadioClick(number);
    });

    OK = new QPushButton(tr("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    // Right-aligned under the box, as designed (Cancel's right edge is the box's).
    const int cancelLeft = kBoxLeft + boxWidth - 73;
    OK->setGeometry(cancelLeft - 80, 213, 73, 24);
    OK->setDefault(true);
    connect(OK, &QPushButton::clicked, this, &TPlayerSettings::OKClick);

    Cancel = new QPushButton(tr("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Cancel->setGeometry(cancelLeft, 213, 73, 24);
    connect(Cancel, &QPushButton::clicked, this, &TPlayerSettings::CancelClick);
    FitButtonRow({OK, Cancel});

    // On the left of the button row, under the number buttons.
    LastTableButton = new QPushButton(tr("Last &Table"), this);
    LastTableButton->setObjectName(QStringLiteral("LastTable"));
    // Push buttons in a dialog are auto-default, so with the focus here Enter would press this
    // button instead of OK.
    LastTableButton->setAutoDefault(false);
    LastTableButton->setToolTip(tr("The names and players of the last game of two or more players"));
    LastTableButton->setGeometry(kBoxLeft, 213, std::max(73, PaddedButtonWidth(*LastTableButton)), 24);
    LastTableButton->setEnabled(false);
    connect(LastTableButton, &QPushButton::clicked, this, &TPlayerSettings::LastTableClick);
}

void TPlayerSettings::OfferLastTable(const std::optional<LastTable>& table) {
    // Kept as a copy, so the caller's table need not live on. A later call replaces it, and an
    // empty one greys the button again.
    lastTable_ = table;
    LastTableButton->setEnabled(table.has_value());
}

void TPlayerSettings::LastTableClick() {
    if (!lastTable_) return;
    // All six rows are filled, also those above the count, so raising the number afterwards brings
    // up that table's entries. The name boxes cut a text longer than kMaxNameLength.
    for (int i = 0; i < kMaxPlayers; ++i) {
        const auto k = static_cast<std::size_t>(i);
        edits_[i]->setText(QString::fromStdString(lastTable_->names[k]));
        const int index = kinds_[i]->findData(static_cast<int>(lastTable_->seats[k]));
        // findData gives -1 for a kind that is not in the list; the seat then becomes a person.
        kinds_[i]->setCurrentIndex(index < 0 ? 0 : index);
    }
    // The count has to be one of the group's ids, 1 to kMaxPlayers, as button() returns null for
    // others. setChecked signals nothing if that button is already checked, so the rows are also
    // set directly; doing it twice changes nothing.
    radios_->button(lastTable_->count)->setChecked(true);
    RadioClick(lastTable_->count);
}

QString TPlayerSettings::KindCaption(SeatKind kind) {
    switch (kind) {
        case SeatKind::Person:
            return tr("Person");
        case SeatKind::Easy:
            return tr("Computer (easy)");
        case SeatKind::Good:
            return tr("Computer (good)");
        case SeatKind::Expert:
            return tr("Computer (expert)");
        case SeatKind::Master:
            return tr("Computer (master)");
    }
    // Reached only by a value outside the listed kinds, which gets an empty caption.
    return {};
}

QString TPlayerSettings::SeatLabel(const QString& name, SeatKind kind) {
    // Persons leave here, so the default below stands for the expert and for any computer kind
    // without a case of its own.
    if (!IsComputer(kind)) return name;
    if (name.isEmpty()) return KindCaption(kind);
    switch (kind) {
        case SeatKind::Easy:
            return tr("%1 (easy)").arg(name);
        case SeatKind::Good:
            return tr("%1 (good)").arg(name);
        case SeatKind::Master:
            return tr("%1 (master)").arg(name);
        default:
            return tr("%1 (expert)").arg(name);
    }
}

QString TPlayerSettings::SeatName(const QString& typed, SeatKind kind, int seat) {
    // Only a person without a name needs the seat number: seat 3 becomes "Player 3", while an
    // unnamed computer gets its caption from SeatLabel.
    if (typed.isEmpty() && !IsComputer(kind)) return tr("Player %1").arg(seat);
    return SeatLabel(typed, kind);
}

QString TPlayerSettings::ToldApart(const QString& name, const QString& machine, int number) {
    QString told = name;
    // The machine goes in before the number, so that FittedName, cutting at the machine's mark,
    // keeps both in one tail.
    if (!machine.isEmpty()) told = tr("%1 at %2").arg(told, machine);
    if (number > 0) told = tr("%1 #%2").arg(told).arg(number);
    return told;
}

// Works from the end inwards: the part added by ToldApart is split off, and the rest goes through
// this function again with the room left, where its bracket is split off in turn. "Bartholomew
// (good) at anna #2" can so become "Barth… (good) at anna #2". If too little room is left for the
// name, the whole text is cut at its right end.
QString TPlayerSettings::FittedName(const QString& name, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(name) <= width) return name;
    // What ToldApart added stays whole: the name before it is shortened.
    const QString at = tr("%1 at %2").arg(QString(), QString());
    // Filling the translated patterns with nothing leaves just their joining text, " at " and " #"
    // in English, so the search follows the translation.
    const QString numbered = tr("%1 #%2").arg(QString(), QString());
    qsizetype told = at.isEmpty() ? -1 : name.lastIndexOf(at);
    if (told < 0 && !numbered.isEmpty()) told = name.lastIndexOf(numbered);
    // Something must stand before the mark. That also makes the text passed on shorter each time,
    // which ends the recursion.
    if (told > 0) {
        const QString tail = name.mid(told);
        const QString head = FittedName(name.left(told), metrics, width - metrics.horizontalAdvance(tail));
        // A head that is empty or a bare ellipsis would no longer show whose seat it is, so the
        // tail is given up instead.
        if (!head.isEmpty() && head != QString(QChar(0x2026))) {
            const QString shortened = head + tail;
            // Measured again as a whole, since the widths of two pieces need not add up exactly to
            // that of the joined text.
            if (metrics.horizontalAdvance(shortened) <= width) return shortened;
        }
    }
    const qsizetype open = name.lastIndexOf(QStringLiteral(" ("));
    if (open > 0 && name.endsWith(QLatin1Char(')'))) {
        const QString bracket = name.mid(open);
        const QString shortened =
            metrics.elidedText(name.left(open), Qt::ElideRight, width - metrics.horizontalAdvance(bracket));
        if (!shortened.isEmpty() && shortened != QString(QChar(0x2026))) return shortened + bracket;
    }
    return metrics.elidedText(name, Qt::ElideRight, width);
}

void TPlayerSettings::RadioClick(int number) {
    for (int i = 0; i < kMaxPlayers; ++i) {
        edits_[i]->setVisible(i < number);
        kinds_[i]->setVisible(i < number);
    }
}

void TPlayerSettings::OKClick() {
    // Hidden boxes too, so that names above the count come back when the count goes up again.
    for (int i = 0; i < kMaxPlayers; ++i) {
        // The state's seats count from 1 and the rows from 0; element 0 of both arrays is left
        // alone.
        state_.PlayerName[i + 1] = edits_[i]->text().toStdString();
        state_.Seats[i + 1] = static_cast<SeatKind>(kinds_[i]->currentData().toInt());
    }
    // The group is exclusive and starts with a button checked, so this is 1 to 6. It is stored
    // before accept(), so that the caller finds the state complete when exec() returns.
    state_.PlayerCount = radios_->checkedId();
    accept();
}

void TPlayerSettings::CancelClick() { reject(); }

}  // namespace velkaro
