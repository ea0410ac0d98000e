#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

namespace kx::core {

// ---- sections of INI-style files ------------------------------------------

// The value of key in a section of an INI-style file (the window file, the
// INI file, form definitions, option files), or defaultValue. The section is
// cut out and the key looked up with the settings-text rules (case matters).
// path is completed as the program reads definitions: a bare "kx4700.wnd"
// with the working folder, another bare name with the program folder, and
// the caller's variable gets the completed path; section gets its brackets,
// in the caller's variable too. In the English edition the built-in form
// definitions of the invoicing program stand in for their files; every other
// file is read from disk there too. Errors go to the caller.
QString LueAsetus(QString& path, QString& section, const QString& key,
                  const QString& defaultValue = {});

// Writes key=value into a section (brackets in the name are dropped) with
// the profile-file rules: section and key names match in any letter case,
// the key's line is replaced, a missing key goes to the end of its section,
// a missing section to the end of the file. A bare name is put into the
// working folder; a missing file is created. An empty path does nothing.
// Throws kx::platform::Error when the file cannot be written.
void TallennaAsetus(const QString& path, const QString& section, const QString& key,
                    const QString& value);

// ---- one interface over the registry and INI files --------------------------
// The registry's place is taken by a settings store of the program kind in
// the user's configuration folder; each root is a part of it.

// Root codes: the registry roots by their Windows numbers; 1 an INI file.
inline constexpr std::uint32_t HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr std::uint32_t HKEY_CURRENT_USER = 0x80000001u;
inline constexpr std::uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr std::uint32_t HKEY_USERS = 0x80000003u;
inline constexpr std::uint32_t HKEY_CURRENT_CONFIG = 0x80000005u;
inline constexpr std::uint32_t HKEY_DYN_DATA = 0x80000006u;
inline constexpr std::uint32_t IniFileRoot = 1;

// Statuses: 0 done; 99 not a root, or failed before reaching the store or
// the file; 2 the key or value does not exist; 5 no access; 3 no such folder.
inline constexpr int SettingDone = 0;
inline constexpr int SettingNotFound = 2;
inline constexpr int SettingFailed = 99;

// "HKCU", "HKLM", "HKU", "HKCC", "HKDD", "HKCR" (any case) give their
// roots; the path of an existing file (not a folder) 1; anything else 0.
std::uint32_t HiveOf(const QString& root);

// Reads one value. type "S" text, "B" Boolean, "D" a 32-bit number (any
// case). value gets defaultValue unless a value is read. An INI key gives at
// most 254 characters, or the default when missing.
int ReadSetting(const QString& root, const QString& section, const QString& key,
                const QString& type, const QVariant& defaultValue, QVariant& value);
// The user's text value of the key, trimmed; empty when missing.
QString ReadUserSettingText(const QString& section, const QString& key);
// Writes one value; INI files take type "S" only.
int WriteSetting(const QString& root, const QString& section, const QString& key,
                 const QString& type, const QVariant& value);
// Removes a value; in an INI file the key's line stays with an empty value.
int DeleteSetting(const QString& root, const QString& section, const QString& key);
// Removes a key with everything below it; registry roots only.
int DeleteRegKey(const QString& root, const QString& parentKey, const QString& keyName);

// The file that holds the registry roots of the running program kind.
QString registryStoreFile();

// A Windows special folder by its CSIDL number: 5 documents, 28 local
// application data, 39 pictures, ...; the empty text for one without a
// counterpart here.
QString GetSpecialFolder(int csidl);

}  // namespace kx::core
