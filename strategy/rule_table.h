#pragma once
// What the engine holds per rule set once it is prepared.

#include <vector>

#include "strategy/column_table.h"
#include "strategy/strategy.h"

namespace velkaro::strategy {

class RuleTable {
public:
    virtual ~RuleTable() = default;
    // Positions are valid (Validate) and of this table's rule set.
    virtual std::vector<Choice> Advise(const Position& position) const = 0;  // sorted, pointsBooked added
    virtual double Expected(const Position& position) const = 0;             // pointsBooked added
    virtual double Start() const = 0;
    // The exact tables of the card's columns, in column order: the values its choices compare.
    virtual std::vector<const ColumnTable*> Columns() const = 0;
};

}  // namespace velkaro::strategy
