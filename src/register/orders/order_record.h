#pragma once

// The order record that the order commands of the register window fill and
// hand to the storing of an order as an invoice, and the values they share:
// the settings of the shops, the VAT rate of a date and the rounding.

#include "platform/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kx::reg::orders {

using platform::Money;

// One row of an order, numbered from 1 in the order of the order. The net
// amount is taken as the order gives it, never recomputed. The shop's own
// VAT percentage, VAT and gross amounts come with the rows fetched from a
// web shop and are missing for the clipboard orders.
struct Tilausrivi {
    QString tuotekoodi;
    QString nimike;
    Money maara;
    Money yksHinta;
    Money veroton;
    std::optional<Money> alvProsentti;
    std::optional<Money> alv;
    std::optional<Money> verollinen;
    friend bool operator==(const Tilausrivi&, const Tilausrivi&) = default;
};

// The order: customer values paired with the customer table's column names
// (index 0 the customer number, set by the customer step), header values,
// rows and the VAT rate.
struct Tilaustiedot {
    QStringList sarakkeet;
    QStringList arvot;
    QString paivays;       // the order date as the order writes it (03.05.2024)
    QString erapv;         // the due date in the short date format
    QString toimitus;      // TOIMITUS
    QString tilausnumero;  // VIITTEEMME2
    QString maksuehto;
    QString maksutapa;
    QString laskutyyppi;
    QString myyja;
    double alvKanta = 0;  // a fraction: 0.255 is 25.5 %
    QList<Tilausrivi> rivit;
    // The English notification's card type and transaction reference.
    QString korttityyppi;
    QString viite;
    friend bool operator==(const Tilaustiedot&, const Tilaustiedot&) = default;

    QString arvo(const QString& sarake) const;
    void asetaArvo(const QString& sarake, const QString& arvo);
};

// The Finnish customer columns, index 0 to 9, and the English ones, 0 to 10.
QStringList finnishCustomerColumns();
QStringList englishCustomerColumns();
// An empty record over the columns.
Tilaustiedot emptyOrder(const QStringList& columns);

// The VAT rate in force on the day, as a fraction: 25.5 % from 1.9.2024
// (that day included), 24 % from 1.1.2013, 23 % before.
double vatRateOn(const QDate& day);

// Amount times the fraction, rounded half to even to cents.
Money applyRate(Money amount, double rate);
// Rounded half to even to cents.
Money cents(Money amount);

// The texts of the order commands that a company may set in its
// "Verkkokauppa.txt"; without a setting the values below.
struct OrderSettings {
    QString kalventoSeller = QStringLiteral("KALVENTO - ST");
    QString vesmoraSeller = QStringLiteral("VESMORA - ST");
    QString webPaymentText = QStringLiteral("Verkkomaksu - BlueCommerce");
    QString webPaymentReplacement = QStringLiteral("VERKKOKAUPPA");
    QString notificationAmount = QStringLiteral("129.00");
    QString notificationCode = QStringLiteral("IP");
    QString notificationName = QStringLiteral("Invoicing Software KX-LINE");
    Money notificationVatPercent = Money::fromUnits(24);
};

// The settings of a company's "Verkkokauppa.txt" (a path; a missing file
// gives the defaults).
OrderSettings readOrderSettings(const QString& path);

// The company's "Verkkokauppa.txt" in the working folder; empty without one.
QString webShopSettingsPath();

// The text split into lines at CR LF, LF or a lone CR.
QStringList splitLines(const QString& text);

// The number a text begins with, as a whole number ("3 kpl" 3, "kpl" 0).
qint64 leadingWholeNumber(const QString& text);

}  // namespace kx::reg::orders
