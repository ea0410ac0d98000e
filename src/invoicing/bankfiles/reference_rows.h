#pragma once

// The rows of the reference-payment grid as the four bank-file readers give
// them and the booking reads them, the problems a reader reports, the
// recognition of a payment file's format, and the small text conversions the
// readers share.

#include "platform/money.h"

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace kx::invoicing::bankfiles {

using kx::platform::Money;

// The grid's eleven columns, counted from 1 as the grid counts them.
namespace sarake {
inline constexpr int Tietue = 1;
inline constexpr int Pankkitili = 2;
inline constexpr int Kirjauspv = 3;
inline constexpr int Maksupv = 4;
inline constexpr int ArkTunnus = 5;
inline constexpr int Viite = 6;
inline constexpr int Nimi = 7;
inline constexpr int Maksu = 8;
inline constexpr int Oikaisu = 9;
inline constexpr int Palaute = 10;
inline constexpr int Huomautukset = 11;
inline constexpr int Lukumaara = 11;
}  // namespace sarake

// The value date of a statement row, shown after the notes.
inline constexpr int kArvopvSarake = 12;

// One payment: the texts of columns 1 to 11 and the amount as read from the
// file. The booking takes the amount, never column 8's text, so a grid shown
// with a decimal comma books the same as one with a point. A negative
// amount takes a payment back (a return, a reversal, a correction, a credit
// note's part of a transaction).
struct Viitemaksu {
    std::array<QString, sarake::Lukumaara> solut;
    Money maara;
    QString arvopv;  // value date as DD.MM.YY where the file gives one apart

    QString& solu(int col) { return solut[static_cast<std::size_t>(col - 1)]; }
    const QString& solu(int col) const { return solut[static_cast<std::size_t>(col - 1)]; }
};

// A line of a bank file that could not be read as a payment.
struct LukuOngelma {
    QString tiedosto;    // the file's path
    int rivi = 0;        // line number, from 1
    QString raakaRivi;   // the line as it stands in the file
    QString odotettiin;  // what the line should have held

    // "Tiedosto <file>, rivi <n>: <expected>" and the raw line below it.
    QString teksti() const;
};

struct LukuTulos {
    std::vector<Viitemaksu> rivit;
    std::vector<LukuOngelma> ongelmat;
    // The file as a whole disagrees with itself (its totals record with its
    // payments): nothing of it may be booked.
    bool estaaKirjauksen = false;
    // What the file is when it is another bank message than the one read
    // ("tiliote (camt.053)"): the user is told that, not only that nothing
    // was found. Empty for a file of the right kind.
    QString muuSanoma;
};

// All problems of a read in one text, one after another.
QString ongelmaTeksti(const std::vector<LukuOngelma>& ongelmat);

// The format kinds of a payment file.
enum class Tiedostomuoto {
    Ei,   // a one-line file that is not XML: nothing is read
    Xml,  // camt.054
    Tito,
    Ktl,
    MuuOp,  // every other file, read as a bank's semicolon-separated export
};
// "XML", "TITO", "KTL", "MUU/OP"; the empty text for Ei.
QString muodonNimi(Tiedostomuoto muoto);

// Recognises the format from the file's bytes and its path. Lines end at CR
// LF, a lone CR or a lone LF; a byte-order mark before "<?xml " still makes
// the file XML.
Tiedostomuoto TunnistaMuoto(const QByteArray& bytes, const QString& path);

// The lines of a text, cut at CR LF, a lone CR or a lone LF. A last line
// without a line end counts; an empty text has no lines.
QStringList tekstinRivit(const QString& text);

// YYMMDD as DD.MM.YY; not validated: a short text gives what its positions
// hold, the empty text "..".
QString MuotoilePvm(const QString& pvm);

// The text without its leading "0" characters.
QString PoistaEtunollat(const QString& text);

// A reference in the blocks invoices carry it in: an "RF" reference in
// groups of four from the left, any other of 6 to 20 characters in groups of
// five from the right; others unchanged.
void MuotoileViite(QString& viite);

// A reference field read as digits: blanks dropped, reading ends at the
// first character that is neither a digit nor a blank, leading zeros go.
// No digit, or only zeros, gives "0".
QString viiteNumeroina(const QString& field);

// An amount as a plain decimal number in the locale: its decimal separator,
// a minus sign, no grouping, no zeros at the end of the decimals and no
// separator for whole euros (125,5; 100; -0,25).
QString pelkkaLuku(Money amount, const QLocale& locale);

// An amount text read exactly (Money::parse), nullopt also when it lies
// beyond the money range, so a file's figure never throws out of a reader.
std::optional<Money> turvallinenSumma(QStringView text);

// A bank account as one key whatever its form: a Finnish IBAN and the
// domestic account it holds give the same 14-digit machine form; any other
// IBAN its electronic form.
QString tilinAvain(const QString& account);

// "#0.00" in the locale: two decimals, no grouping.
QString kaksiDesimaalia(Money amount, const QLocale& locale);

}  // namespace kx::invoicing::bankfiles
