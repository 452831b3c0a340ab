#include "dialogs/players_set.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

#include "dialogs/whole_box_click.h"

namespace velkaro {
namespace {

constexpr int kRadioTops[kMaxPlayers] = {41, 66, 94, 121, 148, 175};
constexpr int kEditTops[kMaxPlayers] = {37, 63, 90, 117, 144, 171};
constexpr int kRadioWidth = 33;
// The height of the dialogs' check box: the button stands centred on its name box.
constexpr int kRadioHeight = 17;
constexpr int kMaxNameLength = 35;

}  // namespace

TPlayerSettings::TPlayerSettings(GameState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      state_(state) {
    setObjectName(QStringLiteral("PlayerSettings"));
    setWindowTitle(tr("Player Settings"));
    setFixedSize(244, 239);
    // Its designed place on the screen rather than centred; move() also keeps QDialog from
    // centring it over the main window.
    move(345, 234);

    PlayerSettingsBox = new QGroupBox(tr("Number of Players"), this);
    PlayerSettingsBox->setObjectName(QStringLiteral("PlayerSettingsBox"));
    PlayerSettingsBox->setGeometry(2, 4, 239, 205);

    Label1 = new QLabel(tr("Player Names"), PlayerSettingsBox);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(48, 18, std::max(86, Label1->sizeHint().width()), 16);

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
        radios_->addButton(radio, i + 1);
        *radios[i] = radio;
    }
    for (int i = 0; i < kMaxPlayers; ++i) {
        auto* edit = new QLineEdit(PlayerSettingsBox);
        edit->setObjectName(QStringLiteral("Edit") + QString::number(i + 1));
        edit->setGeometry(48, kEditTops[i], 177, 24);
        edit->setMaxLength(kMaxNameLength);
        edit->setAccessibleName(tr("Name of player %1").arg(i + 1));
        edit->setVisible(i == 0);
        *edits[i] = edit;
        edits_[i] = edit;
    }
    RadioButton1->setChecked(true);
    // toggled rather than clicked: arrow keys move the selection inside the group too.
    connect(radios_, &QButtonGroup::idToggled, this, [this](int number, bool checked) {
        if (checked) RadioClick(number);
    });

    OK = new QPushButton(tr("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setGeometry(88, 213, 73, 24);
    OK->setDefault(true);
    connect(OK, &QPushButton::clicked, this, &TPlayerSettings::OKClick);

    Cancel = new QPushButton(tr("Cancel"), this);
    Cancel->setObjectName(QStringLiteral("Cancel"));
    Cancel->setGeometry(168, 213, 73, 24);
    connect(Cancel, &QPushButton::clicked, this, &TPlayerSettings::CancelClick);
}

void TPlayerSettings::RadioClick(int number) {
    for (int i = 0; i < kMaxPlayers; ++i) edits_[i]->setVisible(i < number);
}

void TPlayerSettings::OKClick() {
    // Hidden boxes too, so that names above the count come back when the count goes up again.
    for (int i = 0; i < kMaxPlayers; ++i) state_.PlayerName[i + 1] = edits_[i]->text().toStdString();
    state_.PlayerCount = radios_->checkedId();
    accept();
}

void TPlayerSettings::CancelClick() { reject(); }

}  // namespace velkaro
