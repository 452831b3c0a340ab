/*
 * Maps the settings file to the program's state and back through one IniFile member.
 * LoadConfiguration takes one snapshot of the file and fills the game state, the window settings
 * and three switches kept here, with a default or range check where a value needs one. The Store
 * methods each write their own keys, while SaveHighScores and StoreOnlineSettings hand
 * IniFile::Update a callback that decides the edits from the file's current content. Two things
 * pass from call to call: the date given to missing score dates at load, which a later save uses
 * again, and the marks set by TableCleared, which the next successful save obeys and then drops.
 */
#include "config/configuration.h"

#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/zoom.h"
#include "scores/high_scores.h"

namespace velkaro {
namespace {

// Every section and key of the file. The high-score sections are in the rule-set table
// (RuleSetInfo::highScoreSection).
constexpr std::string_view kFileName = "Velkaro.ini";

// Section and key names are the file's format: changing one here makes the values already stored
// under the old name read as missing, so their defaults come back.
constexpr std::string_view kSettings = "Settings";
constexpr std::string_view kSoundKey = "Sound";
constexpr std::string_view kHintsKey = "Hints";
constexpr std::string_view kRulesKey = "Rules";
constexpr std::string_view kCoachKey = "Coach";
constexpr std::string_view kScoreSheetKey = "ScoreSheet";
constexpr std::string_view kChanceToWinKey = "ChanceToWin";
constexpr std::string_view kWholeTableKey = "WholeTable";
constexpr std::string_view kTurnSoundKey = "TurnSound";
constexpr std::string_view kZoomKey = "Zoom";
constexpr std::string_view kOnline = "Online";
constexpr std::string_view kAddressKey = "Address";
constexpr std::string_view kConferenceServiceKey = "ConferenceService";
constexpr std::string_view kServerKey = "Server";
constexpr std::string_view kTrustedServerKey = "TrustedServer";
constexpr std::string_view kTrustedFingerprintKey = "TrustedFingerprint";
constexpr std::string_view kComputerSpeedKey = "ComputerSpeed";

constexpr std::string_view kLastTable = "LastTable";
constexpr std::string_view kPlayersKey = "Players";
constexpr std::string_view kSeatNameKey = "Name";  // followed by the seat, 1..6
constexpr std::string_view kSeatKindKey = "Seat";  // followed by the seat, 1..6
// A seat's kind as [LastTable] stores it, by name, so that the stored kinds do not hang on the
// order of SeatKind.
constexpr std::pair<SeatKind, std::string_view> kSeatKindNames[] = {{SeatKind::Person, "person"},
                                                                    {SeatKind::Easy, "easy"},
                                                                    {SeatKind::Good, "good"},
                                                                    {SeatKind::Expert, "expert"},
                                                                    {SeatKind::Master, "master"}};

constexpr std::string_view kSounds = "Sounds";
// Both arrays count from 0 while the keys and WindowSettings::SoundFile count from 1, hence the i
// - 1 wherever they are used. The two must stay in the same order, as entry 0 of the second is the
// default for Sound1.
constexpr std::array<std::string_view, 5> kSoundFileKeys = {"Sound1", "Sound2", "Sound3", "Sound4", "Sound5"};
constexpr std::array<std::string_view, 5> kDefaultSoundFiles = {"rolldice.wav", "select.wav", "unselect.wav",
                                                                "highscore.wav", "yahtzee.wav"};

// High-score keys are these followed by the rank, 1..10.
constexpr std::string_view kNameKey = "Namn";
constexpr std::string_view kScoreKey = "Score";
constexpr std::string_view kDateKey = "Date";

// Used twice in LoadConfiguration: for a missing key and for a stored number that is no rule set.
constexpr std::int32_t kDefaultRules = static_cast<std::int32_t>(RuleSet::American);

// Appends the number in decimal without padding, so rank 10 of "Score" gives "Score10". The
// [LastTable] seat keys are built with it too.
std::string RankedKey(std::string_view key, int rank) { return std::string(key) + std::to_string(rank); }

std::string_view SectionOf(RuleSet rules) { return InfoOf(rules).highScoreSection; }

// The rule sets in the order the high-score keys are read and written.
constexpr std::array<RuleSet, kRuleSetCount> kHighScoreOrder = {RuleSet::Swedish, RuleSet::American, RuleSet::Kismet,
                                                                RuleSet::Maxi, RuleSet::Triple};

}  // namespace

// Only puts the path together; no folder or file is created here. The length is passed along
// because a string_view does not promise a terminating zero.
QString ConfigurationFilePath() {
    // Without HOME the location is the root's ".config", which Qt names with a doubled slash.
    return QDir::cleanPath(
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
            .filePath(QString::fromUtf8(kFileName.data(), static_cast<qsizetype>(kFileName.size()))));
}

Configuration::Configuration(QString path) : file_(std::move(path)) {}

void Configuration::LoadConfiguration(GameState& state, WindowSettings& window, Clock& clock) {
    // All sections are taken in one snapshot, so every value below comes from the same state of
    // the file even if another running game writes in between.
    std::vector<std::string_view> sections = {kSettings, kSounds};
    for (RuleSet rules : kHighScoreOrder) sections.push_back(SectionOf(rules));
    const IniSnapshot ini = file_.Snapshot(sections);
    state.SoundOn = ini.ReadInteger(kSettings, kSoundKey, 1) != 0;
    state.HintsOn = ini.ReadInteger(kSettings, kHintsKey, 1) != 0;
    window.CoachOn = ini.ReadInteger(kSettings, kCoachKey, 0) != 0;
    chanceToWin_ = ini.ReadInteger(kSettings, kChanceToWinKey, 1) != 0;
    wholeTable_ = ini.ReadInteger(kSettings, kWholeTableKey, 0) != 0;
    turnSound_ = ini.ReadInteger(kSettings, kTurnSoundKey, 0) != 0;
    window.ScoreSheetOn = ini.ReadInteger(kSettings, kScoreSheetKey, 0) != 0;
    window.Zoom = ZoomStepOf(ini.ReadInteger(kSettings, kZoomKey, kActualSize));
    constexpr auto kDefaultSpeed = static_cast<std::int32_t>(ComputerSpeed::Normal);
    const std::int32_t speed = ini.ReadInteger(kSettings, kComputerSpeedKey, kDefaultSpeed);
    // The range is checked before the cast, so no number without a named speed reaches the state:
    // a stored 7 or -1 becomes Normal, a stored 3 is kept.
    state.Speed = static_cast<ComputerSpeed>(speed >= 0 && speed < kComputerSpeedCount ? speed : kDefaultSpeed);
    // Any other number would index the rule-set tables out of range.
    const std::int32_t rules = ini.ReadInteger(kSettings, kRulesKey, kDefaultRules);
    state.ActiveRules = static_cast<RuleSet>(IsValidRuleSet(rules) ? rules : kDefaultRules);
    // For i = 1 this reads Sound1 and falls back to ProgramDir directly followed by
    // "rolldice.wav". No separator is added in between.
    for (int i = 1; i <= 5; ++i) {
        window.SoundFile[i] =
            ini.ReadText(kSounds, kSoundFileKeys[i - 1], window.ProgramDir + std::string(kDefaultSoundFiles[i - 1]));
    }
    // The date is kept as well as used, so that SaveHighScores gives an entry without a Date key
    // the same date as here. With a fresh date, a save after midnight would see the same entry
    // under two dates.
    const std::string today = clock.DateStamp();
    loadDate_ = today;
    for (int rank = 1; rank <= kHighScoreRanks; ++rank) {
        for (RuleSet rules : kHighScoreOrder) {
            const std::string_view section = SectionOf(rules);
            state.HighScoreName[rank][rules] = ini.ReadText(section, RankedKey(kNameKey, rank), kDefaultHighScoreName);
            state.HighScorePoints[rank][rules] = ini.ReadInteger(section, RankedKey(kScoreKey, rank), 0);
            state.HighScoreDate[rank][rules] = ini.ReadText(section, RankedKey(kDateKey, rank), today);
        }
    }
}

// Works on a copy of the state. If Update throws, neither the caller's tables nor the cleared
// marks have changed, and the save can simply be tried again.
void Configuration::SaveHighScores(GameState& state) {
    GameState saved = state;
    std::vector<std::string_view> sections;
    for (RuleSet rules : kHighScoreOrder) sections.push_back(SectionOf(rules));
    file_.Update(sections, [&](const IniSnapshot& current) {
        // A key that is not in the file reads as this, which no stored value can be.
        constexpr std::string_view kAbsent = "\n";
        for (RuleSet rules : kHighScoreOrder) {
            // Merging here would bring back from the file the very entries that were cleared. The
            // table is still written below, as it stands in memory.
            if (cleared_[static_cast<std::size_t>(rules)]) continue;
            const std::string_view section = SectionOf(rules);
            std::vector<HighScoreEntry> stored;
            for (int rank = 1; rank <= kHighScoreRanks; ++rank) {
                // A rank is in the file when its points are; its other keys default as at start-up.
                const std::string scoreKey = RankedKey(kScoreKey, rank);
                // Ranks may have gaps: a file with only Score1 and Score3 yields two entries. A
                // Namn or Date key without its Score is ignored.
                if (current.ReadText(section, scoreKey, kAbsent) == kAbsent) continue;
                stored.push_back({current.ReadText(section, RankedKey(kNameKey, rank), kDefaultHighScoreName),
                                  current.ReadInteger(section, scoreKey, 0),
                                  current.ReadText(section, RankedKey(kDateKey, rank), loadDate_)});
            }
            MergeHighScores(saved, rules, stored);
        }
        std::vector<IniEdit> edits;
        // Three keys for each of 10 ranks in 5 tables make 150 edits. All ranks are written,
        // unused ones too, so old entries do not survive below a shorter table.
        edits.reserve(3 * kHighScoreRanks * kRuleSetCount);
        for (int rank = 1; rank <= kHighScoreRanks; ++rank) {
            for (RuleSet rules : kHighScoreOrder) {
                const std::string section(SectionOf(rules));
                edits.push_back({section, RankedKey(kNameKey, rank), saved.HighScoreName[rank][rules]});
                edits.push_back(
                    {section, RankedKey(kScoreKey, rank), std::to_string(saved.HighScorePoints[rank][rules])});
                edits.push_back({section, RankedKey(kDateKey, rank), saved.HighScoreDate[rank][rules]});
            }
        }
        return edits;
    });
    // Reached only after a successful write. Just the three score arrays are copied back, now
    // including entries merged from the file.
    state.HighScoreName = saved.HighScoreName;
    state.HighScorePoints = saved.HighScorePoints;
    state.HighScoreDate = saved.HighScoreDate;
    // Dropped only now, so a failed save leaves the marks standing for the next attempt.
    cleared_.fill(false);
}

// The mark is only in memory; the file keeps its old table until SaveHighScores succeeds.
void Configuration::TableCleared(RuleSet rules) { cleared_[static_cast<std::size_t>(rules)] = true; }

// Keeps no copy here: the running value is the one in GameState, which the caller changes itself.
void Configuration::StoreSound(bool on) { file_.WriteInteger(kSettings, kSoundKey, on ? 1 : 0); }

void Configuration::StoreCoach(bool on) { file_.WriteInteger(kSettings, kCoachKey, on ? 1 : 0); }

void Configuration::StoreScoreSheet(bool on) { file_.WriteInteger(kSettings, kScoreSheetKey, on ? 1 : 0); }

// The file is written before the member changes, so when the write throws, ChanceToWin() still
// answers with the old value. The next two setters keep the same order.
void Configuration::StoreChanceToWin(bool on) {
    file_.WriteInteger(kSettings, kChanceToWinKey, on ? 1 : 0);
    chanceToWin_ = on;
}
void Configuration::StoreWholeTable(bool on) {
    file_.WriteInteger(kSettings, kWholeTableKey, on ? 1 : 0);
    wholeTable_ = on;
}
void Configuration::StoreTurnSound(bool on) {
    file_.WriteInteger(kSettings, kTurnSoundKey, on ? 1 : 0);
    turnSound_ = on;
}
// The number is stored as given; ZoomStepOf is applied when it is next loaded.
void Configuration::StoreZoom(int percent) { file_.WriteInteger(kSettings, kZoomKey, percent); }
// The enumerator's value is what the file holds, so reordering ComputerSpeed would change the
// meaning of files already written. StoreRules depends on RuleSet in the same way.
void Configuration::StoreComputerSpeed(ComputerSpeed speed) {
    file_.WriteInteger(kSettings, kComputerSpeedKey, static_cast<std::int32_t>(speed));
}

OnlineSettings Configuration::LoadOnlineSettings() const {
    const IniSnapshot ini = file_.Snapshot({kOnline});
    // Filled by position: the reads must follow the order of the fields in OnlineSettings, and as
    // all five are strings the compiler would not notice a swap.
    return {ini.ReadText(kOnline, kAddressKey, ""), ini.ReadText(kOnline, kConferenceServiceKey, ""),
            ini.ReadText(kOnline, kServerKey, ""), ini.ReadText(kOnline, kTrustedServerKey, ""),
            ini.ReadText(kOnline, kTrustedFingerprintKey, "")};
}

void Configuration::StoreOnlineSettings(const OnlineSettings& online) {
    file_.Update({kOnline}, [&online](const IniSnapshot& current) {
        std::vector<IniEdit> edits = {
            {std::string(kOnline), std::string(kAddressKey), online.address},
            {std::string(kOnline), std::string(kConferenceServiceKey), online.conferenceService},
            {std::string(kOnline), std::string(kServerKey), online.server}};
        // A key that is absent reads as the default; one that is present as empty reads as "".
        const auto present = [&current](std::string_view key) { return current.ReadText(kOnline, key, "\n") != "\n"; };
        for (const auto& [key, value] : {std::pair{kTrustedServerKey, &online.trustedServer},
                                         std::pair{kTrustedFingerprintKey, &online.trustedFingerprint}}) {
            // An empty value must still be written over a key that exists, or a trust that was
            // withdrawn would remain in the file and be loaded again.
            if (!value->empty() || present(key)) edits.push_back({std::string(kOnline), std::string(key), *value});
        }
        return edits;
    });
}

std::optional<LastTable> Configuration::LoadLastTable() const {
    const IniSnapshot ini = file_.Snapshot({kLastTable});
    LastTable table;
    table.count = ini.ReadInteger(kLastTable, kPlayersKey, 0);
    // A missing section gives a count of 0 and ends here too.
    if (table.count < 2 || table.count > kMaxPlayers) return std::nullopt;
    // All six seats are read whatever the count, so an unknown kind in Seat6 rejects even a table
    // of two.
    for (int i = 0; i < kMaxPlayers; ++i) {
        table.names[static_cast<std::size_t>(i)] = ini.ReadText(kLastTable, RankedKey(kSeatNameKey, i + 1), "");
        std::string kind = ini.ReadText(kLastTable, RankedKey(kSeatKindKey, i + 1), "person");
        // Lower case lets a hand-written "Expert" match. The parameter is unsigned char because
        // std::tolower is undefined for negative values other than EOF.
        std::transform(kind.begin(), kind.end(), kind.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const auto* known = std::find_if(std::begin(kSeatKindNames), std::end(kSeatKindNames),
                                         [&kind](const auto& k) { return k.second == kind; });
        if (known == std::end(kSeatKindNames)) return std::nullopt;
        table.seats[static_cast<std::size_t>(i)] = known->first;
    }
    return table;
}

void Configuration::StoreLastTable(const LastTable& table) {
    std::vector<IniEdit> edits = {{std::string(kLastTable), std::string(kPlayersKey), std::to_string(table.count)}};
    for (int i = 0; i < kMaxPlayers; ++i) {
        const auto k = static_cast<std::size_t>(i);
        edits.push_back({std::string(kLastTable), RankedKey(kSeatNameKey, i + 1), table.names[k]});
        // A kind without a name in the table is stored as "person", so the written section never
        // holds a kind that LoadLastTable would refuse.
        const auto* known = std::find_if(std::begin(kSeatKindNames), std::end(kSeatKindNames),
                                         [&](const auto& n) { return n.first == table.seats[k]; });
        edits.push_back({std::string(kLastTable), RankedKey(kSeatKindKey, i + 1),
                         std::string(known != std::end(kSeatKindNames) ? known->second : "person")});
    }
    file_.WriteTexts(edits);
}

void Configuration::StoreRules(RuleSet rules) {
    file_.WriteInteger(kSettings, kRulesKey, static_cast<std::int32_t>(rules));
}

// Six separate writes: if Sound3 fails, Sound1 and Sound2 are already stored and Hints keeps its
// old value.
void Configuration::StoreSoundSettings(const WindowSettings& window, bool hintsOn) {
    for (int i = 1; i <= 5; ++i) file_.WriteText(kSounds, kSoundFileKeys[i - 1], window.SoundFile[i]);
    file_.WriteInteger(kSettings, kHintsKey, hintsOn ? 1 : 0);
}

}  // namespace velkaro
