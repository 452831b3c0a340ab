#include "window/accessible_names.h"

namespace velkaro {
namespace {

QString WithColumn(const QString& caption, int column, int columns) {
    return columns > 1 ? QStringLiteral("%1, column %2").arg(caption).arg(column) : caption;
}

}  // namespace

QString CellAccessibleName(const QString& caption, int column, int columns, const QString& text) {
    return QStringLiteral("%1: %2").arg(WithColumn(caption, column, columns),
                                        text.isEmpty() ? QStringLiteral("free") : text);
}

QString SumAccessibleName(const QString& caption, int column, int columns, const QString& text) {
    return QStringLiteral("%1: %2").arg(WithColumn(caption, column, columns), text);
}

QString DieAccessibleName(int die, int picture) {
    if (picture == 0) return QStringLiteral("Die %1, not thrown yet").arg(die);
    // Pictures 1..6 free, 7..12 held, then the same for the Kismet dice.
    const int inSet = (picture - 1) % 12;
    const int face = inSet % 6 + 1;
    return inSet >= 6 ? QStringLiteral("Die %1 shows %2, held").arg(die).arg(face)
                      : QStringLiteral("Die %1 shows %2").arg(die).arg(face);
}

QString DieAccessibleDescription(int die) { return QStringLiteral("Key %1 holds or releases it").arg(die); }

QString ThrowAccessibleName(int throwsLeft, bool gameOver) {
    if (gameOver) return QStringLiteral("Throw, the game is over");
    if (throwsLeft == 0) return QStringLiteral("Throw, no throws left");
    if (throwsLeft == 1) return QStringLiteral("Throw, 1 throw left");
    return QStringLiteral("Throw, %1 throws left").arg(throwsLeft);
}

}  // namespace velkaro
