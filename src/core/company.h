#pragma once

// The company accessors: one company setting of the current company database
// each, read from the table and column that the program kind keeps it in.
// Every call opens the database anew and nothing is cached. None of them
// throws: each has its own failure value, as callers expect.

#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace kx::core {

// The current company's name and, in bookkeeping, the accounting-period
// text; refreshed when a company is opened and shown in captions.
inline QString NykyinenYhtio;
inline QString TilikausiTeksti;

// The company name; "ERROR" when it cannot be read (the empty text for the
// server kind without a row and for the web-service kind). kind defaults to
// OhjelmaKoodi. In the bookkeeping kinds it also sets TilikausiTeksti.
QString HaeYhtionNimi(const std::optional<QString>& kind = std::nullopt);
QString HaeYtunnus();
// Both outputs keep what they held when the values cannot be read.
void HaeYhtionSahkopostit(QString& first, QString& second);
// The VAT calculation mode: its first character, and "1" after it for the
// pricing variant (a stored text ending "HINNOITTELU1").
QString HaeAlvLaskenta();
// The VAT mode as a number text (never the pricing variant) and the delivery
// address option; the outputs keep what they held on failure.
void HaeAlvLaskentaJaToimitusosoitteet(QString& vatMode, int& deliveryAddresses);
QString HaeRFviite();
// Whether the program kind issues RF references by the company's setting:
// only sales invoicing does; HaeRFviite answers the empty text elsewhere.
bool rfReferencesOffered(const QString& programKind);
// What the company record gives a new invoice of the invoicing kinds: its
// payment term and its penalty interest, the interest as a number text in the
// user's form ("7,5"; the English company has no term). Both are empty when
// the record has none or cannot be read, and in the other kinds.
struct YhtionLaskuehdot {
    QString maksuehto;
    QString viivKorko;
};
YhtionLaskuehdot HaeYhtionLaskuehdot();
QString HaeValuuttakoodi();
// 1 for a code without a rate (and outside the English invoicing kind), 0
// when the rate table cannot be read.
double HaeValuuttakurssi(const QString& currencyCode);
// The entries of one code list, as a split array (index 0 empty, the
// entries from 1 on, as JaaOsiin gives them). A value to offer that the list does not hold
// comes first (after an empty entry) in the Finnish editions; the stored row
// is never changed. The list keeps what it held when no row is found.
void HaeKoodit(const QString& listName, QStringList& list,
               const std::optional<QString>& offer = std::nullopt);
// Refreshes NykyinenYhtio and, in the bookkeeping kinds, the text of the
// window's status panel (its child named "StatusBar1").
void PaivitaTilarivi(QWidget* window);
// Reads the current company's name into NykyinenYhtio and shows it on the
// registered main window, in its status panel (the name and the database)
// and on its background, as when the company was opened. A database without
// its company row shows no name.
void showCompanyName();

}  // namespace kx::core

namespace kx::core {
// The company's document language in the English edition (YhtionKieli): read
// from the company row, which gets the interface language when it has none.
// The Finnish edition reads nothing and returns YhtionKieli as it is.
QString GetCompanyLanguage();
// Gives every customer without a language the company's language.
void SetCustomerLanguages();
}  // namespace kx::core
