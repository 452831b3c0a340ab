/*
 * Keeps a chat line within its bounds, shows how much room is left, and lets the player drag the
 * chat's height. ChatRoomLeft is the one measure behind both the validator and the counter, so the
 * field refuses exactly what would take the counter below 0.
 */
#include "window/chat_field.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>

#include "online/protocol.h"

namespace velkaro {

int ChatRoomLeft(const QString& text) {
    // Counts code points: an emoji of two QChars is one character here, and four bytes below.
    const auto characters = static_cast<int>(text.toUcs4().size());
    const auto bytes = static_cast<int>(text.toUtf8().size());
    return std::min(online::kMaxChatCharacters - characters, static_cast<int>(online::kMaxAttributeBytes) - bytes);
}

QValidator::State ChatValidator::validate(QString& input, int&) const {
    // Never Intermediate, as QLineEdit would let such a text in.
    return ChatRoomLeft(input) >= 0 ? Acceptable : Invalid;
}

void BoundChatLine(QLineEdit* line, QLabel* count) {
    line->setValidator(new ChatValidator(line));
    count->setObjectName(QStringLiteral("ChatLeft"));
    const auto show = [line, count] {
        count->setText(QCoreApplication::translate("velkaro::OnlineGame", "%1 left").arg(ChatRoomLeft(line->text())));
    };
    QObject::connect(line, &QLineEdit::textChanged, count, show);
    show();
}

// A `most` below the target's minimum height is raised to it, since std::clamp needs its bounds in
// order.
GrowGrip::GrowGrip(QWidget* target, int most, QWidget* parent)
    : QWidget(parent), target_(target), least_(target->minimumHeight()), most_(std::max(most, least_)) {
    setObjectName(QStringLiteral("ChatGrip"));
    setFixedHeight(7);
    setCursor(Qt::SizeVerCursor);
    setToolTip(QCoreApplication::translate("velkaro::OnlineGame", "Drag to make the chat taller or shorter"));
}

void GrowGrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    startY_ = event->globalPosition().toPoint().y();
    startHeight_ = target_->height();
}

void GrowGrip::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    // Global positions, because the grip itself moves as the target grows. Pressed at 500 with a
    // height of 100, a pointer at 530 gives 130.
    const int height = std::clamp(startHeight_ + event->globalPosition().toPoint().y() - startY_, least_, most_);
    target_->setFixedHeight(height);
}

void GrowGrip::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }

void GrowGrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    option.state |= QStyle::State_Horizontal;  // a handle between two parts, one above the other
    style()->drawControl(QStyle::CE_Splitter, &option, &painter, this);
}

QString ChatLogLine(const QTime& at, const QString& from, const QString& text) {
    return QCoreApplication::translate("velkaro::OnlineGame", "%1 %2: %3")
        .arg(at.toString(QStringLiteral("HH:mm")), from, text);
}

}  // namespace velkaro
