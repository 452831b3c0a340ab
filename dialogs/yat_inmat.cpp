#include "dialogs/yat_inmat.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "dialogs/placement.h"

namespace velkaro {
namespace {

constexpr int kMaxNameLength = 35;

// A centred caption at its designed place. Where the font's text is wider than designed ("Please
// enter your name:" needs 147 of its 145 pixels in DejaVu Sans at 12 pixels), the label grows
// only as far as the text needs, about its designed centre.
QLabel* CentredLabel(QWidget* parent, const char* name, const QString& text, int left, int top, int width) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    const QFontMetrics metrics(label->font());
    const int needed = std::max(width, metrics.horizontalAdvance(text));
    label->setGeometry(left - (needed - width + 1) / 2, top, needed, std::max(16, metrics.height()));
    return label;
}

}  // namespace

TNamnInput::TNamnInput(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("NamnInput"));
    setWindowTitle(tr("Congratulations"));
    setFixedSize(246, 106);

    // Namn is made first so that it comes first in the tab order.
    Namn = new QLineEdit(this);
    Namn->setObjectName(QStringLiteral("Namn"));
    Namn->setGeometry(10, 51, 225, 24);
    Namn->setMaxLength(kMaxNameLength);
    Namn->setAccessibleName(tr("Your name"));

    Label1 = CentredLabel(this, "Label1", tr("You got a highscore!"), 62, 8, 122);
    Label2 = CentredLabel(this, "Label2", tr("Please enter your name:"), 51, 29, 145);

    OK = new QPushButton(tr("OK"), this);
    OK->setObjectName(QStringLiteral("OK"));
    OK->setGeometry(76, 80, 95, 25);
    OK->setDefault(true);
    connect(OK, &QPushButton::clicked, this, &TNamnInput::OKClick);
}

std::optional<std::string> TNamnInput::Ask(const std::optional<std::string>& prefill) {
    if (prefill) Namn->setText(QString::fromStdString(*prefill));
    if (exec() != QDialog::Accepted) return std::nullopt;
    return Namn->text().toStdString();
}

void TNamnInput::showEvent(QShowEvent* event) {
    CentreOnScreen(this);
    QDialog::showEvent(event);
    // Selected, so that typing replaces a name that is offered.
    Namn->setFocus(Qt::TabFocusReason);
    Namn->selectAll();
}

void TNamnInput::OKClick() { accept(); }

}  // namespace velkaro
