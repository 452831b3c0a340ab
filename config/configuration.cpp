#include "config/configuration.h"

#include <QDir>
#include <QStandardPaths>
#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace velkaro {
namespace {

// Every section and key of the file. The high-score sections are in the rule-set table
// (RuleSetInfo::highScoreSection).
constexpr std::string_view kFileName = "Velkaro.ini";

constexpr std::string_view kSettings = "Settings";
constexpr std::string_view kSoundKey = "Sound";
constexpr std::string_view kHintsKey = "Hints";
constexpr std::string_view kRulesKey = "Rules";
constexpr std::string_view kCoachKey = "Coach";

constexpr std::string_view kSounds = "Sounds";
constexpr std::array<std::string_view, 5> kSoundFileKeys = {"Sound1", "Sound2", "Sound3", "Sound4", "Sound5"};
constexpr std::array<std::string_view, 5> kDefaultSoundFiles = {"rolldice.wav", "select.wav", "unselect.wav",
                                                                "highscore.wav", "yahtzee.wav"};

// High-score keys are these followed by the rank, 1..10.
constexpr std::string_view kNameKey = "Namn";
constexpr std::string_view kScoreKey = "Score";
constexpr std::string_view kDateKey = "Date";

constexpr std::string_view kDefaultHighScoreName = "Morvane Software";
constexpr std::int32_t kDefaultRules = static_cast<std::int32_t>(RuleSet::American);

std::string RankedKey(std::string_view key, int rank) { return std::string(key) + std::to_string(rank); }

std::string_view SectionOf(RuleSet rules) { return InfoOf(rules).highScoreSection; }

// The rule sets in the order the high-score keys are read and written.
constexpr std::array<RuleSet, kRuleSetCount> kHighScoreOrder = {RuleSet::Swedish, RuleSet::American, RuleSet::Kismet,
                                                                RuleSet::Maxi, RuleSet::Triple};

}  // namespace

QString ConfigurationFilePath() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QString::fromUtf8(kFileName.data(), static_cast<qsizetype>(kFileName.size())));
}

Configuration::Configuration(QString path) : file_(std::move(path)) {}

void Configuration::LoadConfiguration(GameState& state, Clock& clock) const {
    const IniSnapshot ini = file_.Snapshot();
    state.SoundOn = ini.ReadInteger(kSettings, kSoundKey, 1) != 0;
    state.HintsOn = ini.ReadInteger(kSettings, kHintsKey, 1) != 0;
    state.CoachOn = ini.ReadInteger(kSettings, kCoachKey, 0) != 0;
    // Any other number would index the rule-set tables out of range.
    const std::int32_t rules = ini.ReadInteger(kSettings, kRulesKey, kDefaultRules);
    state.ActiveRules = static_cast<RuleSet>(IsValidRuleSet(rules) ? rules : kDefaultRules);
    for (int i = 1; i <= 5; ++i) {
        state.SoundFile[i] =
            ini.ReadText(kSounds, kSoundFileKeys[i - 1], state.ProgramDir + std::string(kDefaultSoundFiles[i - 1]));
    }
    const std::string today = clock.DateStamp();
    for (int rank = 1; rank <= kHighScoreRanks; ++rank) {
        for (RuleSet rules : kHighScoreOrder) {
            const std::string_view section = SectionOf(rules);
            state.HighScoreName[rank][rules] = ini.ReadText(section, RankedKey(kNameKey, rank), kDefaultHighScoreName);
            state.HighScorePoints[rank][rules] = ini.ReadInteger(section, RankedKey(kScoreKey, rank), 0);
            state.HighScoreDate[rank][rules] = ini.ReadText(section, RankedKey(kDateKey, rank), today);
        }
    }
}

void Configuration::SaveHighScores(const GameState& state) {
    for (int rank = 1; rank <= kHighScoreRanks; ++rank) {
        for (RuleSet rules : kHighScoreOrder) {
            const std::string_view section = SectionOf(rules);
            file_.WriteText(section, RankedKey(kNameKey, rank), state.HighScoreName[rank][rules]);
            file_.WriteInteger(section, RankedKey(kScoreKey, rank), state.HighScorePoints[rank][rules]);
            file_.WriteText(section, RankedKey(kDateKey, rank), state.HighScoreDate[rank][rules]);
        }
    }
}

void Configuration::StoreSound(bool on) { file_.WriteInteger(kSettings, kSoundKey, on ? 1 : 0); }

void Configuration::StoreCoach(bool on) { file_.WriteInteger(kSettings, kCoachKey, on ? 1 : 0); }

void Configuration::StoreRules(RuleSet rules) {
    file_.WriteInteger(kSettings, kRulesKey, static_cast<std::int32_t>(rules));
}

void Configuration::StoreSoundSettings(const GameState& state) {
    for (int i = 1; i <= 5; ++i) file_.WriteText(kSounds, kSoundFileKeys[i - 1], state.SoundFile[i]);
    file_.WriteInteger(kSettings, kHintsKey, state.HintsOn ? 1 : 0);
}

}  // namespace velkaro
