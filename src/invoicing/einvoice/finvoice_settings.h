#pragma once

// The values of the e-invoice service that belong to the installation, not to
// the program: only the operator's published identifier has a value in the
// code. The program reads them from the program kind's settings store at
// start-up and again whenever "Verkkopalvelujen asetukset" saves them; tests
// set their own.

#include <QString>

namespace kx::invoicing {

// The factoring company whose block a factored invoice carries.
struct FactoringSettings {
    // Customers whose billing method begins with this text are factored.
    QString triggerPrefix = QStringLiteral("SVEA");
    QString agreementIdentifier;  // the factoring agreement's number
    QString transmissionList;     // the transmission list's number
    QString transferText;         // that the receivable has been transferred
    QString payToText;            // that the invoice is paid to the factoring company
    QString accountText;          // its account and BIC, ending with a full stop
    QString partyIdentifier;
    QString partyName;
    QString streetName;
    QString townName;
    QString postCode;
};

struct FinvoiceSettings {
    // The intermediator identifier that still takes the older upload route.
    QString olderRouteIntermediator;
    // The e-invoice operator's identifier, accepted with any sender address.
    QString operatorIntermediator;
    // The two accounts (IBAN) through which the service sends, each with the
    // BIC of its bank.
    QString firstAccount;
    QString firstAccountBic;
    QString secondAccount;
    QString secondAccountBic;
    FactoringSettings factoring;
};

const FinvoiceSettings& finvoiceSettings();
void setFinvoiceSettings(const FinvoiceSettings& settings);

// The relay service's host, kept with the HTTP client's settings.
QString relayHost();

// Reads the values from the settings store of the running program kind
// (section "Verkkolaskut"), the relay host into the HTTP client's settings
// when it has none.
void loadFinvoiceSettings();

}  // namespace kx::invoicing
