#include "window/card_note.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velkaro {

CardNote::CardNote(const Names& names, int width, QWidget* parent) : QFrame(parent) {
    setObjectName(QLatin1String(names.note));
    setFrameShape(QFrame::StyledPanel);
    Text = new QLabel(this);
    Text->setObjectName(QLatin1String(names.text));
    Text->setTextFormat(Qt::PlainText);  // names come from other machines
    Text->setWordWrap(true);
    First = new QPushButton(this);
    First->setObjectName(QLatin1String(names.first));
    Second = new QPushButton(this);
    Second->setObjectName(QLatin1String(names.second));
    // The card keeps the keyboard: Enter still throws in the game on the table.
    First->setFocusPolicy(Qt::TabFocus);
    Second->setFocusPolicy(Qt::TabFocus);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(First);
    buttons->addWidget(Second);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 4);
    layout->addWidget(Text);
    layout->addLayout(buttons);
    connect(First, &QPushButton::clicked, this, &CardNote::FirstChosen);
    connect(Second, &QPushButton::clicked, this, &CardNote::SecondChosen);
    setFixedWidth(width);
}

void CardNote::Say(const QString& text, const QString& first, const QString& second) {
    Text->setText(text);
    First->setText(first);
    First->setVisible(!first.isEmpty());
    Second->setText(second);
    Second->setVisible(!second.isEmpty());
    setFixedHeight(layout()->totalHeightForWidth(width()));
}

}  // namespace velkaro
