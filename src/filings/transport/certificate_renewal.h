#pragma once

// The validity check and the renewal of the certificate the relay keeps for
// a sender: the relay compares the dates and answers with codes that are
// turned into guidance here.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace kx::filings {

struct RenewalRun {
    QString result;     // the result text for the box and the message; empty: stopped
    QString waitLog;    // "Haetaan varmennetta ... " lines
    QString lastReply;  // the relay's last raw answer, for "Kopioi vastaus"
};

inline const QString kValidityPath = QStringLiteral("/katre/xmlseclibs-master/checkcrt_valid_until.php");
inline const QString kRenewalPath =
    QStringLiteral("/katre/xmlseclibs-master/renew_certificate_production.php");
inline constexpr int kRenewalRounds = 6;

// Asks how long the sender's certificate is valid. A blank id or a refused
// developer confirmation stops with the message shown.
RenewalRun checkCertificateValidity(const QString& senderId, const QStringList& developerIds,
                                    const QDateTime& now = QDateTime::currentDateTime());

// Sends the renewal request for the sender; payerId and payerName name the
// company in the developer confirmation when the sender is the payer. While
// the relay answers "PKI099" it is asked again after a wait, at most
// kRenewalRounds times in all; wait returns false when the user cancels.
RenewalRun renewCertificate(const QString& senderId, const QString& payerId,
                            const QString& payerName, const QStringList& developerIds,
                            const std::function<bool(int)>& wait,
                            const QDateTime& now = QDateTime::currentDateTime());

}  // namespace kx::filings
