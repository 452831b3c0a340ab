#pragma once
// Names of rule sets and categories as the command line and messages spell them: rule sets in
// lower case ("american"), categories as the Category enumerators ("FullHouse").

#include <optional>
#include <string_view>

#include "game/rules.h"

namespace velkaro::strategy {

std::string_view RuleSetName(RuleSet rules);
std::optional<RuleSet> RuleSetNamed(std::string_view name);
std::string_view CategoryName(Category category);
std::optional<Category> CategoryNamed(std::string_view name);

}  // namespace velkaro::strategy
