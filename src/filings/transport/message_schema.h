#pragma once

// A message to the income register is checked against the register's own
// published schema before the window shows or sends it, and a copy of what
// was built is kept in the working folder, so a refused delivery can be
// looked at and a sent one found again.

#include <QString>

namespace kx::filings {

// The shipped schema file of the register's messages ("WageReportsToIR.xsd").
QString registerSchemaPath(const QString& schemaFile);

// The problems libxml2 finds when the message text, as the relay will sign
// it, is validated against the schema file; empty when the message is valid.
QString messageSchemaProblems(const QString& message, const QString& schemaPath);

// Writes the message to "<working folder>Tulorekisteri/<delivery id>.xml"
// (the folder made when missing), UTF-8 with its own line ends; the path
// written. An earlier copy of another text under that name is kept: the
// message then goes to the first free "<delivery id>_2.xml", "_3", ... (a
// copy of the same text is written over). Throws the program's error when
// the file cannot be written.
QString keepMessageCopy(const QString& workingFolder, const QString& deliveryId,
                        const QString& message);
// The name keepMessageCopy writes first.
QString messageCopyPath(const QString& workingFolder, const QString& deliveryId);

// The sender's business ID box is the creator and the sender of every
// delivery: the refusal that names the box, empty when the ID is usable.
QString senderIdRefusal(const QString& senderId);

}  // namespace kx::filings
