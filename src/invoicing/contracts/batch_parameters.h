#pragma once

// The seven parameter boxes of the two contract batch windows as values: the
// texts as typed, their parsed form for a run, the due date, and the
// company's settings text that both windows share.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace kx::invoicing {

// The boxes by index: 0 next number (display only), 1 invoice date,
// 2 payment term, 3 due date, 4 additional text, 5 batch marker, 6 interest.
struct BatchBoxes {
    std::array<QString, 7> text;
    const QString& paivays() const { return text[1]; }
    const QString& maksuehto() const { return text[2]; }
    const QString& ajalta() const { return text[5]; }
};

// The label captions, which are also the boxes' keys in the settings text.
// The batch invoicing window and the metered invoice-generation window name
// box 0 "Seuraava laskunumero".
enum class BatchWindow { Laskutustiedot, Laskujen_muodostus, Vesilaskut };
QStringList boxCaptions(BatchWindow window);

// What a run writes into every invoice header.
struct BatchParameters {
    QDate paivays;  // also the delivery date
    QString maksuehto;
    QDate erapv;
    QString toimitus;
    QString viitteemme2;              // the batch marker, as typed (not trimmed)
    std::optional<double> viivKorko;  // none when the box is empty
};

// Reads the boxes for a run. A box whose text the invoice cannot take (a date
// that is no date, an interest that is no number, a text longer than its
// field) stops the run before anything is written: error receives the
// message, which names the box by its caption.
std::optional<BatchParameters> parseBatchBoxes(const BatchBoxes& boxes, BatchWindow window,
                                               QString* error);

// Why the box cannot take the typed text, in the words of the run's check
// ("'Tammikuu' ei ole luku."); empty when it can. The interest is a number;
// the payment term is a text whose leading number gives the days, so a date
// typed there ("8.1.2027", read as 8 days) is no term. Other boxes are
// checked by their own types.
QString boxRefusal(int box, const QString& text);
// The same named by the box's caption, as the window tells it when the box
// is left and the run when it is started.
QString boxRefusalMessage(BatchWindow window, int box, const QString& text);

// The number of days a payment term gives: its leading whole number
// ("14 pv netto" gives 14); 0 when it has none.
int termDays(const QString& maksuehto);
// The due date text for the boxes' invoice date and term, in the short date
// format; nullopt when the invoice date is no date (the box keeps its text).
std::optional<QString> dueDateText(const QString& paivays, const QString& maksuehto);

// The settings text shared by both windows: "I_Create.txt" in the company's
// own form.
QString batchSettingsFile();
// Boxes 2, 4, 5 and 6 from the settings text (a missing key leaves the box
// empty); the others are not read back.
void readBatchSettings(const QString& path, BatchWindow window, BatchBoxes& boxes);
// All seven boxes under their captions.
void saveBatchSettings(const QString& path, BatchWindow window, const BatchBoxes& boxes);

// The company's in-house sales follow-up, from the same settings text: whether
// the sales frame of the billing-data window shows (default off), the seller
// given to customers without one, the product-code prefix that never counts,
// the prefixes of sales products, and the seller replacement table
// ("old>new" pairs separated by ";").
struct SalesSettings {
    bool enabled = false;
    QString defaultSeller = QStringLiteral("VEXMO");
    QString excludedPrefix = QStringLiteral("VXTAG");
    QStringList productPrefixes{QStringLiteral("V"), QStringLiteral("R")};
    QList<std::pair<QString, QString>> sellerReplacements;
};
SalesSettings readSalesSettings(const QString& path);

}  // namespace kx::invoicing
