#pragma once

// Sends an e-mail message with at most one attached file from the
// workstation: through the SMTP mail window, shown for the user or driven
// unseen, or by handing it to the user's own mail program, as the user's
// sending option says.

#include <QString>

#include <optional>

namespace kx::dispatch {

struct SahkopostiValinnat {
    // Show the message to the user before it leaves ("Show Mail"); false:
    // it is sent at once, unseen.
    bool showWindow = false;
    // With showWindow: the call waits until the user has closed the window,
    // and its result says whether the message left.
    bool modal = false;
    std::optional<QString> copyAddress;
    std::optional<QString> sender;  // a bare address, or a name and the address in <>
    std::optional<int> copyToSender;
    std::optional<int> saveText;
    bool keepBody = false;  // the stored message text is not loaded into the body
    // Files made for this message: the SMTP window deletes them when it
    // closes; a hand-over leaves them to the shut-down.
    bool attachmentIsOwnFile = false;
    // An HTML body of its own for the SMTP window's HTML part, beside the
    // plain body.
    std::optional<QString> htmlBody;
};

enum class MailOutcome {
    NotSent,     // refused, failed or closed unsent
    Sent,        // the SMTP server accepted the message
    HandedOver,  // the mail program has it; the user sends it there
    LeftOpen,    // the SMTP window is open for the user; nothing is known yet
};

// True when the message left (sent) or the mail program took it over
// (handed over); False otherwise, also while the SMTP window waits modeless.
bool LahetaSahkoposti(QString& recipient, QString& subject, const QString& body,
                      QString& attachment, const SahkopostiValinnat& valinnat = {},
                      MailOutcome* outcome = nullptr);

// Files handed over to the mail program, to be deleted at shut-down (the
// mail program may read them long after the hand-over).
void deleteHandedOverFiles();

}  // namespace kx::dispatch
