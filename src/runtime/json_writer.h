#pragma once

// Writes the JSON bodies the program sends: one object on one line without
// blanks, its members in the order they are added, every key and value a
// JSON string escaped here (quotes, backslashes and control characters), so
// no value can close its string or add a member of its own.

#include <QString>
#include <QStringList>

namespace kx::runtime {

// The text as a JSON string, quotes included.
QString jsonQuoted(const QString& text);

class JsonObjectWriter {
  public:
    JsonObjectWriter& text(const QString& key, const QString& value);
    JsonObjectWriter& textArray(const QString& key, const QStringList& values);
    // "{...}"
    QString toString() const;

  private:
    QStringList members_;
};

}  // namespace kx::runtime
