#pragma once

// Checks of e-invoice messages: against the shipped Finvoice 2.01 schema on
// this computer, then through the relay service's own schema check.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace kx::invoicing {

// The problems the shipped schema "finvoice.xsd" finds in one document (its
// bytes as written), one per line; the empty text when it is valid.
QString schemaProblems(const QByteArray& document);

// The relay service's answer on one document.
struct RelayCheck {
    bool checked = false;  // an answer came and could be read
    bool faulty = false;   // it named at least one fault
    QString text;          // the lines for the result text
};
// Reads an answer: each "[code]" line marks the invoice faulty and opens
// "Lasku N"; the "[message]" lines follow it. An empty answer is no check.
RelayCheck readRelayCheck(const QString& answer, const QString& invoiceNumber);

// The request body of the relay's check: the field "finvoice" with the
// document's bytes, encoded once.
QString relayCheckBody(const QByteArray& document);

// Checks the invoices of the batch whose numbers are given (each invoice is
// found in the batch by its number): first against the shipped schema, then,
// when a relay host is set, through the relay. Between invoices pending
// events run (pump). The result text for the user.
QString TarkistaVerkkolaskut(const QString& batchFile, const QStringList& invoiceNumbers,
                             const std::function<void()>& pump = {});

}  // namespace kx::invoicing
