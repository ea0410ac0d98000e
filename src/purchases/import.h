#pragma once

// Reading Finvoice e-invoices into the import grid of the purchase ledger:
// one grid row per invoice (texts as the message has them) and one rows-table
// row per invoice row, before the save takes them into OSTOLASK and ORIVIT.

#include "platform/db/database.h"
#include "platform/money.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace kx::purchases {

// Import-grid columns (1-based, as the grid shows them).
enum ImportColumn {
    kColMark = 1,               // "Tallennus"
    kColStatus = 2,             // "Laskun tila"
    kColInvoiceNo = 3,          // "Laskunro"
    kColDate = 4,               // "Päiväys"
    kColBillerNo = 5,           // "Laskuttaja nro"
    kColBillerName = 7,         // "Laskuttaja"
    kColAccount = 8,            // "Pankkitili"
    kColToPay = 12,             // "Maksettava"
    kColBalanceAccount = 17,    // "Tasetili"
    kColBillerBusinessId = 23,  // "Laskuttajan y-tunnus"
    kColBooked = 24,            // "Kirjattu"
    kColDifference = 25,        // "Kirjausero"
    kColExpenseAccount = 26,    // "Ostotili"
    kColFile = 27,              // "Tiedosto"
    kColInvoiceId = 28,         // "LaskuID"
    kImportColumns = 28,
};
// Rows-table columns.
enum LineColumn {
    kLineInvoiceId = 1,   // "LaskuID"
    kLineGridRow = 2,     // "Laskutaulukon rivi "
    kLineAccount = 3,     // "Tili"
    kLineDimension = 4,   // "Kp"
    kLineText = 5,        // "Selite"
    kLineVatPercent = 6,  // "Alv-%"
    kLineVat = 7,         // "Alv"
    kLineNet = 8,         // "Veroton"
    kLineTotal = 9,       // "Yhteensä"
    kLineColumns = 9,
};

// The headers of the two tables, index 0 unused.
const std::array<QString, kImportColumns + 1>& importHeaders();
const std::array<QString, kLineColumns + 1>& lineHeaders();

// The target field ("OSTOLASK.LASKUNRO") of import-grid column k + 2 for map
// row k of 1..25, the empty text for rows without one.
QString importTarget(int mapRow);

struct ImportInvoice {
    bool mark = true;                              // "Tallennus"
    std::array<QString, kImportColumns + 1> cell;  // index = column
    QString message;  // this invoice's own Finvoice message, as cut out
    QString bic;      // the BIC of the account to pay (EpiBfiIdentifier)
};
struct ImportLine {
    std::array<QString, kLineColumns + 1> cell;
};
struct ImportGrid {
    std::vector<ImportInvoice> invoices;  // grid row n is invoices[n - 1]
    std::vector<ImportLine> lines;
    void clear() {
        invoices.clear();
        lines.clear();
    }
};

// A Finvoice amount: the element text with its fixed decimal comma ("124,00"),
// whatever the user's locale; blanks dropped, a text without a number 0.
platform::Money finvoiceAmount(const QString& text);
// Whether an amount element's text is an amount: a sign, digits, one decimal
// comma or dot, within the amount range. "4e22", "1٣" or twenty digits are not.
bool isFinvoiceAmount(const QString& text);

// Text of a file or an answer: the byte-order mark, else the encoding its
// XML declaration names, else UTF-8. False with why set when the bytes do not
// decode as that encoding or the encoding is unknown.
bool decodeXmlBytes(const QByteArray& bytes, QString& text, QString* why = nullptr);

// The Finvoice messages of a text from the start tag of the element named
// Finvoice (not "FinvoiceSenderInfo" or another name that begins so) to
// "</Finvoice>", in any letter case, in order; what lies around them (declaration, style-sheet
// line, SOAP envelope) is not part of any. A message without its closing tag ends the list. starts,
// when given, receives where each message begins in the text.
std::vector<QString> cutFinvoiceMessages(const QString& text,
                                         std::vector<qsizetype>* starts = nullptr);

struct ReadOutcome {
    int invoicesAdded = 0;
    QString problem;             // the message to show; empty when the read went through
    bool amountRefused = false;  // the problem is an amount element's text
};
// Appends the invoices of the text to the grid and their rows to the rows
// table, drops rows that carry no amounts and gives each new invoice without
// rows its summary row. A text that does not parse, or holds no message,
// changes nothing and says why; so does an amount element (the amount to
// pay, a row's amounts and VAT percent) whose text is no amount, and the
// message then names the file (fileName, when given), the line and the element.
ReadOutcome readFinvoiceText(const QString& text, ImportGrid& grid, const QString& fileName = {});
// The same for the bytes of a file or a downloaded answer.
ReadOutcome readFinvoiceBytes(const QByteArray& bytes, ImportGrid& grid,
                              const QString& fileName = {});

// Marks grid rows against the ledger (all rows, or the one 1-based row):
// "Tuplalasku" when OSTOLASK holds the same invoice number for the same biller
// number, or the same image file name; "Uusi lasku" otherwise; a row without a
// bank account gets "Pankkitili puuttuu" and loses its save mark. Returns the
// number of duplicates that are marked for saving.
int markImportRows(platform::db::Database& db, ImportGrid& grid, int row = 0);

struct SaveOutcome {
    bool saved = false;  // committed
    int newBillers = 0;
    int storedInvoices = 0;
};
// Saves the marked invoices of the grid: finds or creates each biller by its
// bank account and refreshes it from the invoice (never its account or a
// stored BIC), stores the invoices in OSTOLASK with the name and account they
// came with and their rows in ORIVIT, all in one transaction. The questions
// and the closing message go through the prompt service; a question
// declined, or an error, leaves the ledger and the grid as they were.
SaveOutcome saveImportedInvoices(platform::db::Database& db, ImportGrid& grid);

}  // namespace kx::purchases

namespace kx::purchases {

// The relay page of the e-invoice downloads on the relay host.
inline constexpr const char* kRelayPath = "/apix/apix2.php";

// Sends one form body to the relay and gives its answer text (empty after a
// transport failure, which the client has already reported).
using RelaySend = std::function<QString(const QString& body)>;
// The real relay: an HTTPS POST through the runtime's client to the relay
// host setting, certificates verified.
RelaySend relayClient();

// The text shown for the answer's "code".
QString relayErrorText(const QString& answer);

// The image names of invoices already in the ledger for the date range:
// OSTOLASK.Tiedosto beginning "MSG", without a final ".pdf".
QStringList alreadyFetched(platform::db::Database& db, const QDate& from, const QDate& to);

// The image name of a fetched file ("ABC-1234.zip" gives "ABC_1234.pdf"),
// reduced to its last path component; empty when nothing safe is left.
QString pdfNameOf(const QString& fileName);

struct DownloadRequest {
    QString user;
    QString password;
    QDate from, to;
    QString fromText, toText;  // as the boxes show them, for the messages
    int limit = 40;
    QString workFolder;  // the images go to its "pdf" folder
};
// Fetches the operator's invoices of the date range into the grid (after
// emptying it), skipping those already in the ledger, and saves each one's
// PDF; messages and questions through the prompt service. Returns the number
// of grid rows at the end, or -1 when the list request failed.
int downloadInvoices(platform::db::Database& db, const DownloadRequest& request, ImportGrid& grid,
                     const RelaySend& send);

}  // namespace kx::purchases
