#pragma once

// Hands a composed message to the user's own mail program through the
// desktop's "xdg-email", which opens that program's compose window filled in
// with the recipient, subject, text and one attached file. The user sends or
// discards the message there; the program cannot send it unseen this way.

#include <QString>

namespace kx::platform::mail {

struct HandOverMessage {
    QString recipient;
    QString subject;
    QString body;
    QString attachment;  // full path; empty for none
};

struct HandOverResult {
    bool handedOver = false;
    QString error;  // what went wrong when not handed over
};

// Each value goes to the program as one argument of its own: no shell reads
// them, so quotes, ";" or "$(...)" in a subject stay text.
HandOverResult handOverToMailProgram(const HandOverMessage& message);

// The program run ("xdg-email", found on the PATH).
QString mailProgram();

}  // namespace kx::platform::mail
