#include "window/card_widgets.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

#include "window/card_layout.h"

namespace velkaro {

ScoreCell::ScoreCell(const QString& name, bool bookable, QWidget* parent) : QLineEdit(parent) {
    setObjectName(name);
    // setReadOnly picks a cursor of its own, so the cursor comes after it.
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(bookable ? Qt::PointingHandCursor : Qt::ForbiddenCursor);
    setAlignment(Qt::AlignCenter);
    setFixedSize(kCellWidth, kCellHeight);
    // The box is 20 pixels high; the style's text margins would push a number out of it.
    setTextMargins(0, 0, 0, 0);
    setContentsMargins(0, 0, 0, 0);
}

// The line edit's own mouse handling would select text; a cell is a button that shows a number.
void ScoreCell::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ScoreCell::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void ScoreCell::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) emit clicked(this);
}

void ScoreCell::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void ScoreCell::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

DieImage::DieImage(const QString& name, QWidget* parent) : QWidget(parent) {
    setObjectName(name);
    setFixedSize(kDieSize, kDieSize);
    setFocusPolicy(Qt::NoFocus);
}

void DieImage::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void DieImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), picture_);
}

void DieImage::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void DieImage::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) emit clicked(this);
}

}  // namespace velkaro
