#pragma once

#include <QString>
#include <optional>

namespace kx::reg {

// The lookups, names and messages of form definitions.

// The value of key in a definition section. Only the first occurrence of the
// key text counts: when the character before it is above the blank the key
// counts as absent ("KeyField" after "UpdatableKeyField"), and a key inside a
// longer key after a blank is found there ("RecordSource" inside "Relation
// RecordSource 1"). Installed definitions are written for exactly this, so
// it is not the settings-text lookup, which looks for whole keys only.
QString definitionKey(const QString& section, const QString& key);
// The number at the start of a value, rounded halves to even; 0 without one.
int definitionNumber(const QString& value);

// The section name to look up for a definition with a VAT variant: the name
// with the VAT mode's first character before every "]" in the invoicing and
// purchase kinds for their invoice and product definitions when that
// character is above "1", otherwise the name unchanged.
QString FldVariantti(const QString& section, const QString& definitionName, const QString& vatMode,
                     const QString& programKind);

// The column name the server kind uses: "/", "-" and blanks dropped, the
// Finnish and Swedish letters plain. Other kinds: unchanged.
QString PalvelinKentanNimi(const QString& column, int databaseKind);

// Messages, in the edition's language.
QString missingFileMessage(const QString& path, const QString& edition);
QString noColumnsMessage(const QString& edition);
QString definitionErrorMessage(const QString& path, const QString& edition);
QString gridNameMessage(const QString& token, const QString& edition);

// The path of a definition: a bare name completed with the program folder;
// when the program folder has no such file, the Finnish definitions shipped
// in data/forms/ serve (a name is matched without regard to letter case).
QString definitionPath(const QString& name);

// The definition text: for INVOI and BOOKK the built-in one of that name
// first; otherwise (or when there is none) the file, decoded (Windows-1252,
// or UTF-8 with a byte-order mark) and cleaned at both ends. nullopt when
// there is neither.
std::optional<QString> loadDefinitionText(const QString& path, const QString& programKind);

}  // namespace kx::reg
