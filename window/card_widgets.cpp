/*
 * Reports left clicks and paints the two kinds of control from state they hold themselves. Setters
 * only store a value and ask for a repaint, and the paint handlers draw what is stored.
 */
#include "window/card_widgets.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "window/card_layout.h"

namespace velkaro {

CardControl::CardControl(const QString& name, QSize size, QWidget* parent) : QWidget(parent) {
    // CellKeys::ShowMark finds a cell by this object name, so it must be the name that
    // CardCellName builds.
    setObjectName(name);
    setFixedSize(size);
    setFocusPolicy(Qt::NoFocus);
}

void CardControl::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void CardControl::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the control that took the press, even when the pointer has left it,
    // so the position is tested: dragging off a cell before letting go cancels the click.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    // Emitted last, when the press is already forgotten and the event accepted, so a slot finds
    // the control at rest.
    if (click) emit clicked(this);
}

ScoreCell::ScoreCell(const QString& name, bool bookable, QWidget* parent)
    : CardControl(name, {kCellWidth, kCellHeight}, parent) {
    setCursor(bookable ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    setBackgroundRole(QPalette::Base);
}

void ScoreCell::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    update();
}

void ScoreCell::SetMarked(bool marked) {
    if (marked == marked_) return;
    marked_ = marked;
    update();
}

void ScoreCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken | QStyle::State_ReadOnly;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
    // The Active group keeps the mark's colour the same while the window is inactive.
    if (marked_) {
        // Plain to see in every style: two pixels of the selection's colour inside the frame.
        QPen pen(palette().color(QPalette::Active, QPalette::Highlight), 2);
        painter.setPen(pen);
        painter.drawRect(rect().adjusted(2, 2, -2, -2));
    }
    if (text_.isEmpty()) return;
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(rect(), Qt::AlignCenter, text_);
}

DieImage::DieImage(const QString& name, QWidget* parent) : CardControl(name, {kDieSize, kDieSize}, parent) {}

void DieImage::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void DieImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture is stretched to the whole die whatever its pixel size, so one drawn at a higher
    // resolution stays sharp.
    painter.drawPixmap(rect(), picture_);
}

}  // namespace velkaro
