#pragma once
// The configuration file Velkaro.ini: the switches, the rule set, the five sound files and the
// five top-ten tables. It is read once at start-up; afterwards each change is written at once
// by the operation that makes it, key by key, so there is nothing to save at exit.
//
// Sections and keys (names match in any letter case):
//   [Settings]        Sound, Hints (0 or 1, on when not 0; default 1), Rules (0..4; default 1),
//                     Coach and ScoreSheet (0 or 1, on when not 0; default 0),
//                     ChanceToWin (0 or 1, on when not 0; default 1: the chance row of the Score Sheet),
//                     WholeTable (0 or 1, on when not 0; default 0: every player's column in the
//                     main window in place of the card),
//                     TurnSound (0 or 1, on when not 0; default 0: a short sound when the turn
//                     comes back to a person at this machine after other seats have played),
//                     ComputerSpeed (0 slow, 1 normal, 2 fast, 3 instant; default 1),
//                     Zoom (100, 125, 150 or 200; default 100; see ZoomStepOf for other values)
//   [Online]          Address (the XMPP address last signed in with), ConferenceService (the
//                     multi-user chat service tables are made on; empty: found through service
//                     discovery), Server (HOST:PORT to connect to; empty: the address's domain),
//                     TrustedServer and TrustedFingerprint (a certificate the player chose to
//                     trust for that server although it does not verify: the server's name and
//                     the certificate's SHA-256 fingerprint; empty: none)
//   [LastTable]       Players (2..6), Name1..Name6, Seat1..Seat6 (person, easy, good, expert
//                     or master):
//                     the seats of the last game of two or more players set up, offered by the
//                     player setup dialog; absent until then
//   [Sounds]          Sound1..Sound5 (file paths; default ProgramDir + rolldice.wav, select.wav,
//                     unselect.wav, highscore.wav, yahtzee.wav)
//   [Score-Swedish], [Score-American], [Score-Kismet], [Score-Maxi], [Score-Triple]
//                     Namn1..Namn10 (default "Morvane Software"), Score1..Score10 (default 0),
//                     Date1..Date10 (default the date of the start-up)
//
// Every write throws ConfigWriteError (config/ini_file.h) when the file cannot be written. An
// operation of several writes stops at the key that failed: the keys before it are on disk, the
// later ones are not written. SaveHighScores is one write, all of its keys or none. Nothing in
// GameState or WindowSettings that the caller changed before is rolled back.

#include <QString>
#include <array>
#include <optional>
#include <string>

#include "config/ini_file.h"
#include "config/window_settings.h"
#include "game/game_state.h"
#include "game/rules.h"
#include "game/services.h"

namespace velkaro {

// Where the program keeps Velkaro.ini: the user's shared settings directory
// ($XDG_CONFIG_HOME, else ~/.config), never the program's directory or the working directory.
QString ConfigurationFilePath();

// What online play keeps in the [Online] section. No password is ever among it.
struct OnlineSettings {
    std::string address;
    std::string conferenceService;
    std::string server;
    std::string trustedServer;
    std::string trustedFingerprint;
};

// The seats of the last table set up, as [LastTable] keeps them: `count` seats in play, and the
// names and kinds of all six, those above the count included.
struct LastTable {
    int count = 0;
    std::array<std::string, kMaxPlayers> names;
    std::array<SeatKind, kMaxPlayers> seats{};
};

class Configuration {
public:
    // Remembers the path; touches no file. The program passes ConfigurationFilePath().
    explicit Configuration(QString path);
    const QString& Path() const { return file_.Path(); }

    // Fills SoundOn, HintsOn, Speed, ActiveRules and the three high-score tables of `state`, and
    // CoachOn, ScoreSheetOn, Zoom and SoundFile[1..5] of `window`, from the file, each missing key
    // with its default; needs window.ProgramDir (with its trailing separator) for the default sound
    // files. Asks `clock` for the date once. A stored Rules outside 0..4 gives American, a ComputerSpeed outside 0..3
    // Normal. The tables are taken as stored, neither sorted nor checked. Never writes and never
    // fails: a missing or unreadable file gives every default, and so does anything but a regular
    // file of at most kConfigurationFileLimit bytes.
    void LoadConfiguration(GameState& state, WindowSettings& window, Clock& clock);

    // Writes all 150 high-score keys from state (rank 1 to 10, within a rank the rule sets
    // Swedish to Triple, for each Namn, Score, Date) in one write of the file. Under the file's
    // lock it first reads the five tables from the file and merges into each table of state the
    // entries it does not hold (MergeHighScores, scores/high_scores.h): those of another game
    // running at the same time that saved since, which would otherwise be lost. A table cleared
    // since the last save (TableCleared) replaces the file's table without a merge. The tables of
    // state change only when the write succeeds; on an error nothing is written.
    void SaveHighScores(GameState& state);
    // The table of `rules` was cleared in memory: the next successful SaveHighScores stores it as
    // it is, without taking entries back from the file.
    void TableCleared(RuleSet rules);

    // Settings/Sound: 1 when on, 0 when off.
    void StoreSound(bool on);
    // Settings/Coach: 1 when on, 0 when off.
    void StoreCoach(bool on);
    // Settings/ScoreSheet: 1 while the Score Sheet is open, 0 when closed.
    void StoreScoreSheet(bool on);
    // Settings/ChanceToWin as LoadConfiguration read it (on when the key is missing), or as
    // StoreChanceToWin last stored it: whether the Score Sheet and the coach show the chance to
    // win. Read in the same pass as the other settings, not from the file again.
    bool ChanceToWin() const { return chanceToWin_; }
    // Settings/ChanceToWin: 1 when on, 0 when off.
    void StoreChanceToWin(bool on);
    // Settings/WholeTable as LoadConfiguration read it (off when the key is missing), or as
    // StoreWholeTable last stored it: whether the main window shows every player's column in
    // place of the card.
    bool WholeTable() const { return wholeTable_; }
    // Settings/WholeTable: 1 when on, 0 when off.
    void StoreWholeTable(bool on);
    // Settings/TurnSound as LoadConfiguration read it (off when the key is missing), or as
    // StoreTurnSound last stored it: whether the turn coming back is also heard.
    bool TurnSound() const { return turnSound_; }
    // Settings/TurnSound: 1 when on, 0 when off.
    void StoreTurnSound(bool on);
    // Settings/Zoom: the zoom in percent.
    void StoreZoom(int percent);
    // Settings/ComputerSpeed: the speed's number.
    void StoreComputerSpeed(ComputerSpeed speed);
    // Settings/Rules: the rule set's number.
    void StoreRules(RuleSet rules);
    // The [Online] section as the file holds it now; empty texts for missing keys. Never fails.
    OnlineSettings LoadOnlineSettings() const;
    // Writes the [Online] keys, as one write. The trust keys are written only when set or already
    // in the file, so that a player who never trusted a certificate finds none of them.
    void StoreOnlineSettings(const OnlineSettings& online);
    // The [LastTable] section, or nothing when it is absent or does not hold a whole table (a
    // count outside 2..6, or a seat of a kind this program does not know). Never fails.
    std::optional<LastTable> LoadLastTable() const;
    // Writes the [LastTable] keys, as one write.
    void StoreLastTable(const LastTable& table);
    // Sounds/Sound1..Sound5 from window.SoundFile, then Settings/Hints from `hintsOn`.
    void StoreSoundSettings(const WindowSettings& window, bool hintsOn);

private:
    IniFile file_;
    std::string loadDate_;                       // the date that LoadConfiguration gave a missing Date key
    std::array<bool, kRuleSetCount> cleared_{};  // by RuleSet value
    bool chanceToWin_ = true;
    bool wholeTable_ = false;
    bool turnSound_ = false;
};

}  // namespace velkaro
