#pragma once
// What a screen reader says of the card's controls. Nothing a sighted player sees depends on it.

#include <QString>

namespace velkaro {

// "Ones: free", "Full House: 25", "Chance, column 2: 44" (column 1..3; only Triple has 2 and 3).
// `text` is what the cell shows: empty while the category is free.
QString CellAccessibleName(const QString& caption, int column, int columns, const QString& text);

// "Total: 63", "Grand Total: 2100": a sum cell, which always shows a number.
QString SumAccessibleName(const QString& caption, int column, int columns, const QString& text);

// "Anna, Full House, 25", "Anna, Chance, column 2, free": a cell of the Score Sheet, `player`
// as the sheet names them; `text` is what the cell shows, empty while the category is free.
QString SheetCellAccessibleName(const QString& player, const QString& caption, int column, int columns,
                                const QString& text);

// "Die 3 shows 4", "Die 3 shows 4, held", "Die 3, not thrown yet"; `picture` is the index into
// the 25 dice pictures.
QString DieAccessibleName(int die, int picture);

// "Key 3 holds or releases it": how die 3 is clicked from the keyboard.
QString DieAccessibleDescription(int die);

// "Throw, 2 throws left", "Throw, no throws left", "Throw, the game is over".
QString ThrowAccessibleName(int throwsLeft, bool gameOver);

}  // namespace velkaro
