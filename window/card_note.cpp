/*
 * Builds the framed notes shown under the card and manages the status bar that holds them.
 * BelowCard creates the bar with the first widget shown and gives it up with the last one removed,
 * and area_ being null is what marks the bar as absent. A note's width is fixed when it is made,
 * and Say derives its height from that width.
 */
#include "window/card_note.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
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
    // The text wraps, so its height depends on the width fixed in the constructor. This comes
    // after the visibility calls because a layout leaves hidden widgets out: a note without
    // buttons gets no room for them.
    setFixedHeight(layout()->totalHeightForWidth(width()));
}

void BelowCard::Show(QWidget* widget) {
    if (area_ == nullptr) {
        auto* bar = new QStatusBar;
        bar->setObjectName(QStringLiteral("BelowCard"));
        bar->setSizeGripEnabled(false);
        area_ = new QWidget(bar);
        auto* layout = new QVBoxLayout(area_);
        layout->setContentsMargins(0, 0, 0, 0);
        bar->addWidget(area_, 1);
        window_.setStatusBar(bar);
        bar->show();
    }
    area_->layout()->addWidget(widget);
    widget->show();
}

void BelowCard::Remove(QWidget* widget) {
    // A widget that is not below the card is left alone. A second Remove of the same widget,
    // before its deletion, also stops here, as the first one cleared its parent.
    if (area_ == nullptr || widget == nullptr || widget->parentWidget() != area_) return;
    area_->layout()->removeWidget(widget);
    widget->hide();
    // Detached from the area first, so that the widget's own deferred deletion does not depend on
    // the bar's, which may go in the same call.
    widget->setParent(nullptr);
    widget->deleteLater();
    if (area_->layout()->count() == 0) {
        // Cleared before the bar is given up: QMainWindow deletes a status bar it replaces, and
        // the area with it. The next Show then builds a new bar.
        area_ = nullptr;
        // The bar goes with the last of them, and the window takes the card's size again.
        window_.setStatusBar(nullptr);
    }
}

// Needs the window's central widget to be set.
int BelowCard::CardWidth() const { return window_.centralWidget()->width(); }

}  // namespace velkaro
