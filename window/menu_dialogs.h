#pragma once
// MenuDialogs: the dialogs the main window's menu opens (the settings, the player setup, the help
// and About). Each is made at its first use and kept, so it keeps its controls between openings.

#include <QString>
#include <functional>

class QWidget;

namespace velkaro {

class Configuration;
class ConfigWriteError;
class HelpViewer;
class TPlayerSettings;
class TSettings;
struct GameState;
struct WindowSettings;

class MenuDialogs {
public:
    // The dialogs' parent, the state they show and change and the configuration they store in,
    // each outliving the dialogs; the help file; what follows the hints switched off; where a
    // failed write of the configuration is reported.
    struct Context {
        QWidget& parent;
        GameState& state;
        WindowSettings& settings;  // the sound files the settings dialog edits
        Configuration& config;
        QString helpFile;
        std::function<void()> clearHints;
        std::function<void(const ConfigWriteError&)> reportWriteError;
    };
    explicit MenuDialogs(Context context) : c_(std::move(context)) {}

    // The settings dialog, modal; hints switched off go at once.
    void Settings();
    // The player setup, modal, which offers the last table of two or more players and stores the
    // one accepted. The caller follows up the seats it leaves.
    void PlayerSetup();
    // The help's contents, in a window of its own that is not modal; and whether it is open.
    void Help();
    bool HelpShown() const;
    void About();

private:
    Context c_;
    HelpViewer* help_ = nullptr;
    TSettings* settings_ = nullptr;
    TPlayerSettings* playerSettings_ = nullptr;
};

}  // namespace velkaro
