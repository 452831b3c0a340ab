/*
 * Looks up the player's wording for categories, rule sets and sum rows. Category, menu and
 * high-score texts start as the English entry that InfoOf gives, which is itself the lookup key
 * within its context. Short names come from a table of their own, and sum captions borrow the main
 * window's context. No translated text is kept here, so each call follows the translators
 * installed at that moment.
 */
#include "dialogs/captions.h"

#include <QCoreApplication>
#include <array>
#include <string>

namespace velkaro {
namespace {

// The copy into std::string supplies the closing NUL that translate needs and a string_view does
// not promise. A text without a translation comes back in English.
QString Translated(const char* context, std::string_view text) {
    return QCoreApplication::translate(context, std::string(text).c_str());
}

// The texts of game/rules.h once more, for lupdate, which reads them only where they are marked.
// Nothing reads this table: the lookups translate the texts of the rule tables themselves, and a
// test holds every one of those to an entry of each translation.
[[maybe_unused]] constexpr const char* kMarkedTexts[] = {
    QT_TRANSLATE_NOOP("Category", "Ones"),
    QT_TRANSLATE_NOOP("Category", "Twos"),
    QT_TRANSLATE_NOOP("Category", "Threes"),
    QT_TRANSLATE_NOOP("Category", "Fours"),
    QT_TRANSLATE_NOOP("Category", "Fives"),
    QT_TRANSLATE_NOOP("Category", "Sixes"),
    QT_TRANSLATE_NOOP("Category", "1 Pair"),
    QT_TRANSLATE_NOOP("Category", "2 Pairs"),
    QT_TRANSLATE_NOOP("Category", "3 Pairs"),
    QT_TRANSLATE_NOOP("Category", "2 Pair Color"),
    QT_TRANSLATE_NOOP("Category", "3 of a Kind"),
    QT_TRANSLATE_NOOP("Category", "4 of a Kind"),
    QT_TRANSLATE_NOOP("Category", "5 of a Kind"),
    QT_TRANSLATE_NOOP("Category", "Small Straight"),
    QT_TRANSLATE_NOOP("Category", "Large Straight"),
    QT_TRANSLATE_NOOP("Category", "Full Straight"),
    QT_TRANSLATE_NOOP("Category", "Flush"),
    QT_TRANSLATE_NOOP("Category", "Color House"),
    QT_TRANSLATE_NOOP("Category", "Full House"),
    QT_TRANSLATE_NOOP("Category", "Villa (3 + 3)"),
    QT_TRANSLATE_NOOP("Category", "Tower (2 + 4)"),
    QT_TRANSLATE_NOOP("Category", "Chance"),
    QT_TRANSLATE_NOOP("Category", "Yahtzee"),
    QT_TRANSLATE_NOOP("RuleSet", "Yathzee (&Swedish)"),
    QT_TRANSLATE_NOOP("RuleSet", "&Yathzee (American)"),
    QT_TRANSLATE_NOOP("RuleSet", "&Kismet"),
    QT_TRANSLATE_NOOP("RuleSet", "&Maxi Yathzee"),
    QT_TRANSLATE_NOOP("RuleSet", "&Triple Yathzee"),
    QT_TRANSLATE_NOOP("RuleSet", "HighScores (Swedish Yahtzee)"),
    QT_TRANSLATE_NOOP("RuleSet", "HighScores (American Yahtzee)"),
    QT_TRANSLATE_NOOP("RuleSet", "HighScores (Kismet)"),
    QT_TRANSLATE_NOOP("RuleSet", "HighScores (Maxi Yahtzee)"),
    QT_TRANSLATE_NOOP("RuleSet", "HighScores (Triple Yahtzee)"),
};

}  // namespace

QString CategoryCaption(Category category) { return Translated("Category", InfoOf(category).caption); }

QString RulesMenuCaption(RuleSet rules) { return Translated("RuleSet", InfoOf(rules).menuCaption); }

// The ampersand is removed after translation, since each language may put its access key on
// another letter.
QString RulesName(RuleSet rules) { return RulesMenuCaption(rules).remove(QLatin1Char('&')); }

QString HighScoreCaption(RuleSet rules) { return Translated("RuleSet", InfoOf(rules).highScoreCaption); }

// The third argument tells apart equal English texts: "Total" is looked up once as the upper sum
// and once as the card total, so a language may use two words. Source text and disambiguation
// together form the key, and changing either one loses the translation.
QString SumCaption(SumRow row) {
    // The main window's texts, in its context, so that both read the same in every language.
    switch (row) {
        case SumRow::UpperSum:
            return QCoreApplication::translate("velkaro::TForm1", "Total", "upper sum");
        case SumRow::Bonus:
            return QCoreApplication::translate("velkaro::TForm1", "Bonus", "upper bonus");
        case SumRow::CardTotal:
            return QCoreApplication::translate("velkaro::TForm1", "Total", "card total");
        case SumRow::GrandTotal:
            return QCoreApplication::translate("velkaro::TForm1", "Grand Total");
    }
    // Reached only by a value outside the enumeration, which gets an empty caption.
    return {};
}

QString RulesShortName(RuleSet rules) {
    // The entries must stand in the numeric order of the rule sets, as the value is used as the
    // index below. An entry too few would compile and leave a null pointer at the end.
    // QT_TRANSLATE_NOOP only marks the text for lupdate; the translation happens at the lookup.
    static constexpr std::array<const char*, kRuleSetCount> kShortNames{
        QT_TRANSLATE_NOOP("RuleSet", "Swedish"), QT_TRANSLATE_NOOP("RuleSet", "American"),
        QT_TRANSLATE_NOOP("RuleSet", "Kismet"), QT_TRANSLATE_NOOP("RuleSet", "Maxi"),
        QT_TRANSLATE_NOOP("RuleSet", "Triple")};
    return QCoreApplication::translate("RuleSet", kShortNames[static_cast<std::size_t>(InfoOf(rules).rules)]);
}

}  // namespace velkaro
