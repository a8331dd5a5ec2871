#pragma once

#include <QString>

// Where the program keeps "settings.ini" and "reopen.txt".
namespace settingsfolder {

// The environment variable that names the settings folder outright (tests,
// several independent set-ups on one machine).
constexpr const char *overrideVariable = "TARVOLIN_SETTINGS_DIR";

// True when a file can be created in folder: creates the probe "chk.tmp" there
// and removes it again.
bool isWritable(const QString &folder);

// The executable's folder when it is writable (portable use); otherwise
// configHome/KELBRIX/Tarvolin, created when missing (a failure to create it
// shows later, when the settings are written). Returned without a trailing
// separator.
QString choose(const QString &executableFolder, const QString &configHome);

// The folder for this process: the override variable when set, else choose()
// with the executable's folder and $XDG_CONFIG_HOME (or ~/.config).
QString forThisProcess();

} // namespace settingsfolder
