#pragma once

// The web-service database kind: the company's data sits in a MySQL database
// behind the vendor's PHP script, and the program sends every statement to
// the script as an HTTPS GET with the query keys sql, uid, pwd and db. The
// answers are HTML tables, read only by their <table>, <tr> and <td> marks.
// No database object exists on this side.
//
// The request carries the user name and the password, so it goes only over
// HTTPS: an address without a scheme is reached by https, and an address
// that asks for plain http is refused with a message.

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kx::runtime {

// The connection values, written by the login dialog; a request uses the
// values current at the time, so a caller may point them elsewhere a while.
inline QString PhpOsoite;      // the server's address (a domain, maybe with a path)
inline QString PhpTiedosto;    // the script's path on the server
inline QString PhpTietokanta;  // the database behind the script
inline QString PhpKayttaja;
inline QString PhpSalasana;
// "?uid=<user>&pwd=<password>&db=<database>", each value percent-encoded
// (phpKysely builds it), so that a "&" or "#" in a password reaches the
// script as typed.
inline QString PhpKysely;

// The query of PhpKysely from the current user, password and database.
QString phpKysely();

// A query value as it travels: its UTF-8 bytes, with the letters A-Z, a-z,
// the digits and "-", ".", "_", "~" as they are and every other byte "%" and
// two upper-case hexadecimal digits (a blank "%20", "#" "%23", "&" "%26").
QString queryValueEncode(const QString& value);

// The address a request goes to: an "https://" address as it is, one with no
// scheme with "https://" put in front. nullopt for a plain "http://" address
// (in any letter case), after the message that says why it is refused.
std::optional<QString> webServiceAddress(const QString& address);

// ---- the answer -----------------------------------------------------------

// The tables of an answer: the pieces after each "<table>", "</table>"
// taken out; the text before the first "<table>" is no table.
QStringList answerTables(const QString& answer);
// The rows of a table: the pieces after each "<tr>", "</tr>" taken out and
// blanks trimmed at both ends.
QStringList tableRows(const QString& table);
// The cells of a row: the pieces after each "<td>", "</td>" taken out.
QStringList rowCells(const QString& row);
// Row 1 of table 1, the empty text when the answer has none.
QString firstRow(const QStringList& tables);

// ---- requests -------------------------------------------------------------

// A connection of the service given as a value, for a caller that must
// not move the program's own connection values (the web-shop fetch).
struct WebConnection {
    QString host;      // as PhpOsoite
    QString script;    // as PhpTiedosto
    QString user;
    QString password;
    QString database;
};
// The program's own connection values as one.
WebConnection currentWebConnection();

// The record form: PhpTiedosto followed by the given query text. The
// statement after the text's first "&sql=" is encoded by queryValueEncode;
// before it (PhpKysely, already encoded) blanks are written "%20".
QString recordFormPath(const QString& afterScript);
// The row form: PhpTiedosto, "?sql=", the statement, "&uid=", "&pwd=",
// "&db=" with the current values, each value encoded by queryValueEncode
// and every blank of the script path written "%20", every "#" "%23".
QString rowFormPath(const QString& statement);
QString rowFormPath(const WebConnection& connection, const QString& statement);

// Sends one GET to PhpOsoite with that path; the empty text when the address
// is refused or the request failed (the HTTP client has said why).
QString sendToWebService(const QString& path);
QString sendToWebService(const QString& address, const QString& path);

// The login test: a record-form request with an empty statement. True when
// the answer contains "connect ok" (letter case ignored).
bool testWebServiceLogin();

// ---- reading rows ---------------------------------------------------------

// Runs the statement and gives the cells of its first row, from index 0,
// each cleaned of blanks and control characters at both ends. True only when
// an answer with at least two tables and a first row came; cells is left
// alone otherwise.
bool phpHaeRivi(const QString& statement, QStringList& cells);
bool phpHaeRivi(const WebConnection& connection, const QString& statement, QStringList& cells);
// Every row of the answer's first table, each row's cells cleaned as
// phpHaeRivi cleans them. True when an answer with at least two tables came
// (rows may then be empty); rows is left alone otherwise.
bool phpHaeKaikkiRivit(const WebConnection& connection, const QString& statement,
                       QList<QStringList>& rows);

// For row-changing statements: True when the answer's first row has exactly
// two cells; count is then the second cell's number rounded to a 32-bit
// integer (half to even). One table suffices.
bool phpHaeRivit(const QString& statement, int& count);
bool phpHaeRivit(const WebConnection& connection, const QString& statement, int& count);

// ---- the register window over the service --------------------------------

// What the routines below read and write of a register window (Main_sub or
// Main_sub2). The window implements it over its controls:
// - its data control's record source, a SELECT with the placeholders
//   "<previous_next>" and "<asc_desc>";
// - the key of the current record (the text of Text1(0));
// - fieldList: the selected columns in column order, each entry's item data
//   the index in the control collection of the control bound to it;
// - the control collection: every control of the window by index, with its
//   name and bound field;
// - the field-information grid vaSpread_field_info.
class WebServiceForm {
  public:
    virtual ~WebServiceForm() = default;

    virtual QString recordSource() const = 0;
    virtual QString currentKey() const = 0;

    virtual int fieldListCount() const = 0;
    virtual QString fieldListText(int entry) const = 0;
    virtual int fieldListItemData(int entry) const = 0;
    virtual void setFieldListItemData(int entry, int data) = 0;

    virtual int controlCount() const = 0;
    virtual QString controlName(int index) const = 0;
    virtual QString controlDataField(int index) const = 0;
    // Sets the text of the control at index and marks its data unchanged, so
    // that the data control does not take it for an edit. False when no
    // control answers at that index.
    virtual bool setBoundText(int index, const QString& text) = 0;

    // A cell of the field-information grid; row 0 is its header row.
    virtual void setFieldInformation(int row, int col, const QString& text) = 0;
};

// Sends the record-form request with the given text after PhpTiedosto and
// fills the window from the answer's first row (the controls of fieldList's
// item data, in column order) and its field-information grid from table 2.
// True when at least one control was filled. Needs two tables.
bool phpTaytaLomake(WebServiceForm& form, const QString& afterScript);

// The record navigation of the window: the record source with its two
// placeholders filled, sent through phpTaytaLomake. The current key goes in
// only as a number; a key that is not one sends nothing.
void phpEnsimmainen(WebServiceForm& form);
void phpViimeinen(WebServiceForm& form);
void phpEdellinen(WebServiceForm& form);
void phpSeuraava(WebServiceForm& form);
// The same with an extra condition joined to the record source's own
// condition (see joinConditionToOuterWhere); True when a record was found
// and shown.
bool phpSeuraavaEhdolla(WebServiceForm& form, const QString& condition);
bool phpEdellinenEhdolla(WebServiceForm& form, const QString& condition);

// The statement with the extra condition joined to the outer statement's own
// WHERE, in brackets and followed by AND; a statement without a WHERE of its
// own gets the condition as its WHERE, before its GROUP BY, HAVING, ORDER BY,
// LIMIT or UNION. The WHERE of a subquery is never touched. An empty
// condition leaves the statement as it is.
QString joinConditionToOuterWhere(const QString& statement, const QString& condition);

// The statement text a navigation sends (after "&sql="), for the tests and
// the window's own diagnostics; nullopt when the key is not a number.
enum class WebNavigation { First, Last, Previous, Next, NextMatching, PreviousMatching };
std::optional<QString> webNavigationStatement(const WebServiceForm& form, WebNavigation step,
                                              const QString& condition = {});

// Links each fieldList entry to the control bound to its column: for every
// control named "Text1", "TextMemo1", "Combo1" or "Check1" with a bound
// field, the first entry equal to that field (letter case aside) gets the
// control's index. Entries no control matches keep their item data.
void phpYhdistaKentat(WebServiceForm& form);

}  // namespace kx::runtime
