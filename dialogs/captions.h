#pragma once
// The names of the categories and rule sets as the player reads them: the English texts of
// game/rules.h in the program's language (context "Category" for the captions, "RuleSet" for
// the Rules menu items and the high-score titles).

#include <QString>

#include "game/rules.h"

namespace velkaro {

QString CategoryCaption(Category category);  // "Full House"
QString RulesMenuCaption(RuleSet rules);     // "&Kismet", with its access key
QString RulesName(RuleSet rules);            // "Kismet": the menu item without its access key
QString HighScoreCaption(RuleSet rules);     // "HighScores (Kismet)"
QString RulesShortName(RuleSet rules);       // "Swedish": the rule set in a sentence or a column

// The sum rows of the card, as the card's own captions read them.
enum class SumRow { UpperSum, Bonus, CardTotal, GrandTotal };
QString SumCaption(SumRow row);  // "Total", "Bonus", "Total", "Grand Total"

}  // namespace velkaro
