#pragma once

// An XML document checked against an XML schema. Each schema is read once per
// process from its file, its includes and imports from beside it and never
// over the network; each fault comes back with its line, element and the
// validator's code, for the caller to tell in its own user's words.

#include <QByteArray>
#include <QList>
#include <QString>

namespace kx::platform {

struct SchemaFault {
    int line = 0;
    int code = 0;       // libxml2's error code (XML_SCHEMAV_...)
    QString element;    // the element that failed; empty when none is known
    QString message;    // the validator's own text
};

struct SchemaCheck {
    enum class Outcome { Valid, Invalid, NotWellFormed, SchemaUnread };
    Outcome outcome = Outcome::SchemaUnread;
    // Invalid: what failed, in document order; SchemaUnread: what reading the
    // schema said (empty when the file is missing).
    QList<SchemaFault> faults;
};

SchemaCheck checkAgainstSchema(const QByteArray& document, const QString& schemaPath);

}  // namespace kx::platform
