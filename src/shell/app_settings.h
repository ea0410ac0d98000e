#pragma once

#include <QString>

namespace kx::shell {

// The per-user settings of the program: application the executable's name,
// section the settings section of the program kind (the main window's tag),
// kept in the settings store of the running program kind. Value names match
// in any letter case.

// The stored text, or defaultValue when there is none.
QString GetSetting(const QString& section, const QString& key, const QString& defaultValue = {});
// Throws kx::platform::Error when the store cannot be written.
void SaveSetting(const QString& section, const QString& key, const QString& value);

// Where in the store a section's values live.
QString settingsKeyPath(const QString& section);

}  // namespace kx::shell
