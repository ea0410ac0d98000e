// Relations, relation buttons, search by relation, code lists and check
// boxes of the register window.

#include "register/register_window.h"

#include "register/avaa_lomake.h"
#include "register/definitions/definition_text.h"
#include "register/fields/field_events.h"
#include "register/fields/field_wiring.h"

#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/ini_settings.h"
#include "core/locale_settings.h"
#include "core/text.h"
#include "core/translation.h"
#include "dispatch/command_call.h"
#include "dispatch/dispatcher.h"
#include "dispatch/handover.h"
#include "platform/db/jet_text.h"
#include "platform/error.h"
#include "runtime/controls.h"
#include "runtime/frm_etsi.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace kx::reg {

namespace db = platform::db;
using platform::DataControl;
using platform::Value;

namespace {

// The n-th comma piece (from 1) of a text, trimmed and in capitals.
QString piece(const QString& text, int n) { return text.section(u',', n - 1, n - 1).trimmed().toUpper(); }

// Commas are turned into points before matching, so "12,5 m" gives 12.5. Text that does not begin
// with a number gives 0, which makes 0 the value of an empty key field too.
double leadingNumber(const QString& text) {
    static const QRegularExpression number(u"^\\s*[-+]?\\d+(\\.\\d+)?"_s);
    const auto m = number.match(QString(text).replace(u',', u'.'));
    return m.hasMatch() ? m.captured(0).toDouble() : 0.0;
}

// The kind of the wanted value decides the comparison, not the kind of the stored one: a text key
// is compared by the database's text rules, any other as a double. A null in the related row
// matches nothing, not even 0.
bool sameValue(const Value& stored, const Value& wanted) {
    if (stored.isNull()) return false;
    if (wanted.kind() == Value::Kind::Text)
        return db::jet::compareText(stored.toText(), wanted.toText()) == 0;
    return stored.toDouble() == wanted.toDouble();
}

// Shared by registerOpenedTwin, which appends, and relationAdd, which takes entries off the end. A
// QPointer turns null when its window is deleted, so entries must be tested before use.
QList<QPointer<RegisterWindow>>& openedTwins() {
    static QList<QPointer<RegisterWindow>> twins;
    return twins;
}

}  // namespace

void registerOpenedTwin(RegisterWindow* twin) { openedTwins().append(twin); }


namespace {

// A related amount as amounts show: two decimals, grouped, in the user's
// format ("3 187,70"); shown as the value's text it read "3187.7" in the
// Finnish edition. Zero stays "0", which the display formats empty.
QString displayText(const db::Recordset& row, int f, const Value& v) {
    // A null becomes an empty text, so the box is emptied rather than left with the previous row's
    // value.
    if (v.isNull()) return {};
    if (row.field(f).type() != db::FieldType::Currency) return v.toText();
    const platform::Money amount = v.toMoney();
    return amount.isZero() ? u"0"_s : amount.format(core::userLocale(), 2, true);
}

// Fills the display fields of one relation from a row of its related source.
void fillDisplays(RegisterWindow* w, const QString& displayTag, const db::Recordset* row,
                  const QString& descriptorBeforeBar, bool onlyNamed) {
    for (int i = 0;; ++i) {
        auto* box = qobject_cast<QLineEdit*>(runtime::controlElement(w, u"Text2"_s, i));
        // The boxes are numbered from 0 without gaps; the first missing index ends the loop.
        if (!box) break;
        if (runtime::tagOf(box).compare(displayTag, Qt::CaseInsensitive) != 0) continue;
        const QString column = box->property("dataField").toString();
        // The second relation shows a column when its name occurs somewhere in the description, in
        // either letter case.
        if (onlyNamed && !descriptorBeforeBar.contains(column, Qt::CaseInsensitive)) continue;
        if (!row) {
            // No related row was found for the key, so the box must not go on showing the details
            // of an earlier one.
            box->clear();
            continue;
        }
        const int f = row->fieldIndex(column);
        if (f < 0) return;  // the related source lacks it: the fill ends here
        const QString text = displayText(*row, f, row->value(f));
        // A box that already shows the value is neither rewritten nor marked as changed.
        if (box->text().compare(text, Qt::CaseInsensitive) != 0) {
            box->setText(text);
            // Filling boxes while a record is merely shown must not make it look edited. The mark
            // is set when the fill follows a new key, as in relationAdd.
            if (w->state.RelaatioAvainMuuttui) DataControl::setDataChanged(box, true);
        }
    }
}

}  // namespace

// What a relation's fill needs: the relation description before its "|",
// and the key as a value of the window's key column (a text column's text,
// otherwise the number the text begins with).
struct RelationKey {
    // Comma pieces counted from 1: the related source, the key column in the window's own records,
    // and the key column in the related source.
    QString descriptor;
    Value wanted;
};

// The tag of Data2[relation] is an index shared by two controls: with "5", Label1 number 5 carries
// the description and Text1 number 5 holds the key. Nothing is returned when the tag is empty, the
// database type is 2 or either control is missing, and the callers then leave the window as it is.
std::optional<RelationKey> relationKey(RegisterWindow* w, int relation) {
    const QString tag = w->Data2[relation].property("tag").toString();
    if (tag.isEmpty() || core::TietokantaTyyppi == 2) return std::nullopt;
    const int k = tag.toInt();
    QObject* l = runtime::controlElement(w, u"Label1"_s, k);
    QLineEdit* keyBox = w->text1(k);
    if (!l || !keyBox) return std::nullopt;
    db::Recordset& rs = w->Data1.recordset();
    // With a closed recordset or an unknown column f is -1, and the key is then read as a number.
    // For a typed "0012", a text column gives the key "0012" and other columns give 12.
    const int f = rs.isOpen() ? rs.fieldIndex(keyBox->property("dataField").toString()) : -1;
    const bool text = f >= 0 && rs.field(f).type() == db::FieldType::Text;
    return RelationKey{runtime::tagOf(l).section(u'|', 0, 0),
                       text ? Value(keyBox->text()) : Value(leadingNumber(keyBox->text()))};
}

// Reads the related rows of Data2[0] in order until the key column equals the key, then fills the
// boxes tagged "R 1" from that row, or empties them when no row matches. A database error ends the
// fill silently.
void RegisterWindow::HaeRelaatioTiedot() {
    const auto key = relationKey(this, 0);
    if (!key) return;
    const QString& descriptor = key->descriptor;
    const Value& wanted = key->wanted;
    const QString relatedKey = piece(descriptor, 3);
    try {
        // The loop below does not move to the first row itself, so it relies on the refresh for
        // its starting place as well as for current rows.
        Data2[0].refresh();
        db::Recordset& related = Data2[0].recordset();
        bool found = false;
        for (; !related.eof(); related.moveNext())
            if (sameValue(related.value(relatedKey), wanted)) {
                found = true;
                break;
            }
        // The break leaves the recordset standing on the matching row, and fillDisplays reads that
        // current row.
        fillDisplays(this, u"R 1"_s, found ? &related : nullptr, descriptor, false);
    } catch (const platform::Error&) {
    }
}

// Returns the message to show when the typed key has no related row; an empty text means there is
// nothing to object to. It uses the same key and row comparison as HaeRelaatioTiedot, so both
// agree on what counts as found.
QString RegisterWindow::unknownRelationKey() {
    const auto key = relationKey(this, 0);
    if (!key) return {};
    const int k = Data2[0].property("tag").toString().toInt();
    QLineEdit* keyBox = text1(k);
    const QString typed = keyBox ? keyBox->text().trimmed() : QString();
    // 0 is a new record's number field before anything is typed: no key.
    if (typed.isEmpty() || (key->wanted.kind() != Value::Kind::Text && key->wanted.toDouble() == 0))
        return {};
    const QString relatedKey = piece(key->descriptor, 3);
    try {
        Data2[0].refresh();
        db::Recordset& related = Data2[0].recordset();
        for (; !related.eof(); related.moveNext())
            if (sameValue(related.value(relatedKey), key->wanted)) return {};
    } catch (const platform::Error&) {
        // A register that cannot be read refuses nothing here; its own
        // error is told where it is read.
        return {};
    }
    // The message starts with the key field's own label: the caption "Customer" and the key 57
    // give "Customer 57 not found." in the English edition.
    QObject* l = runtime::controlElement(this, u"Label1"_s, k);
    const QString caption = l ? l->property("text").toString().trimmed() : QString();
    if (core::englishEdition()) return caption + u' ' + typed + u" not found."_s;
    return caption + u' ' + typed + u" ei löydy."_s;
}

// Unlike the first relation, this one takes just the tag from its data control and opens the
// source named in the description as a snapshot of its own. It fills the boxes tagged "R 2".
void RegisterWindow::HaeRelaatioTiedot2() {
    const auto key = relationKey(this, 1);
    if (!key) return;
    const QString& descriptor = key->descriptor;
    const Value& wanted = key->wanted;
    const QString source = piece(descriptor, 1);
    const QString relatedKey = piece(descriptor, 3);
    try {
        db::Database database = Data1.database();
        db::Recordset related;
        if (source == u"TOIMITUSOSOITTEET") {
            // Only the addresses of the record's own customer.
            QLineEdit* customer = text1(2);
            // Stays false when the customer field is missing, empty or not wholly a number; the
            // boxes then keep their contents.
            bool ok = false;
            const double number = customer ? customer->text().trimmed().toDouble(&ok) : 0;
            if (!ok) return;
            related = database.openRecordset(u"SELECT * FROM TOIMITUSOSOITTEET WHERE ASIAKASNUMERO = ? "
                                              "AND ["_s + relatedKey + u"] = ?"_s,
                                              db::RecordsetType::Snapshot, {Value(number), wanted});
        } else {
            related = database.openRecordset(u"SELECT * FROM ["_s + source + u']',
                                             db::RecordsetType::Snapshot);
            // Stops on the matching row or runs to the end. The eof test below therefore covers
            // both this search and the query above that returned no row.
            for (; !related.eof(); related.moveNext())
                if (sameValue(related.value(relatedKey), wanted)) break;
        }
        fillDisplays(this, u"R 2"_s, related.eof() ? nullptr : &related, descriptor, true);
    } catch (const platform::Error&) {
    }
}

void RegisterWindow::relationPick(int relation) {
    // The pick buttons run the key field's Ctrl+Enter look-up of field editing.
    const QString tag = Data2[relation].property("tag").toString();
    // An empty tag would convert to 0 and start the look-up on the window's first field instead.
    if (tag.isEmpty()) return;
    if (FieldHost* host = fieldHostOf(*this)) Text1_KeyDown(*host, tag.toInt(), 13, 2);
}

// Opens the register named in the definition file so that the user can add a related record, then
// takes the first field of that window as the new key. The key is written to this window's key
// field and the display boxes are filled from it.
void RegisterWindow::relationAdd(int relation) {
    QString path = definitionPath(runtime::tagOf(label(u"lblDBSetup"_s)));
    QString section = u"Form"_s;
    QString caption;
    try {
        // If the setting cannot be read, the caption stays empty, no window is opened and the
        // method ends at the test for a twin.
        caption = core::LueAsetus(path, section, relation == 0 ? u"RelationForm"_s : u"RelationForm 2"_s);
    } catch (const platform::Error&) {
    }
    // The opened window is not returned by the dispatcher, so it is recognised as an entry added
    // to the list after this count.
    const qsizetype before = openedTwins().size();
    if (!caption.isEmpty()) {
        shell::CommandArguments a;
        a.otsikko = caption;
        // The twin's key is read as soon as the call below returns, so the call has to last until
        // the user has finished with the window.
        a.modal = 1;
        a.criterion = u"uusi"_s;
        dispatch::SuoritaToiminto(a);
    }
    RegisterWindow* twin = nullptr;
    // Takes entries from the end, passing over deleted windows and this window itself. If the list
    // grew from 1 to 3 and the last entry is null, that one is dropped and the second is used.
    // Entries older than the count are left alone.
    while (openedTwins().size() > before) {
        QPointer<RegisterWindow> last = openedTwins().takeLast();
        if (last && last != this) {
            twin = last;
            break;
        }
    }
    if (!twin) return;
    // The key is copied before the window is closed and given up for deletion.
    const QString key = twin->text1(0) ? twin->text1(0)->text() : QString();
    // Set before close(), so that the tag is already in place for code that runs during closing.
    runtime::setTag(twin, u"Suljetaan"_s);
    twin->close();
    twin->deleteLater();
    if (key.isEmpty()) return;
    const int k = Data2[relation].property("tag").toString().toInt();
    if (QLineEdit* box = text1(k)) {
        box->setText(key);
        DataControl::setDataChanged(box, true);
    }
    // Tells fillDisplays to mark the boxes it rewrites as changed, so it must be set before the
    // fill. It is cleared afterwards, or later fills that just show a record would mark their
    // boxes as well.
    state.RelaatioAvainMuuttui = true;
    if (relation == 0) HaeRelaatioTiedot();
    else HaeRelaatioTiedot2();
    state.RelaatioAvainMuuttui = false;
}

// Finds the next record whose customer matches the text in the given column. The records are
// joined to ASIAKK and searched onwards from the current one; the hit is then turned into a find
// condition on the window's own key column, which EtsiSeuraava carries out.
void RegisterWindow::Search_By_Rel(const QString& column) {
    const QString kind = core::OhjelmaKoodi.toUpper();
    const QStringList kinds = twin_ ? QStringList{u"VESIL"_s, u"LASKU"_s, u"KAUKO"_s, u"SOPIM"_s}
                                    : QStringList{u"SOPIM"_s, u"LASKU"_s, u"JASEN"_s, u"VESIL"_s, u"KAUKO"_s};
    if (!kinds.contains(kind) || web()) return;
    runtime::frmEtsi& dialog = registerFindDialog();
    dialog.exec();
    if (dialog.tag().compare(u"Ok"_s, Qt::CaseInsensitive) != 0) return;
    // The first field's column identifies the record: it is selected in the join and compared with
    // the number now showing, to find the current place.
    const QString K = text1(0)->property("dataField").toString();
    const QString middle =
        u"ASIAKK.ASIAKASNUM AS ASIAKASNUM, ASIAKK.NIMI AS NIMI, ASIAKK.NIMI_2 AS NIMI_2, "
        "ASIAKK.KATUOSOITE AS KATUOSOITE, ASIAKK.POSTINRO AS POSTINRO, ASIAKK.POSTITMP AS "
        "POSTITMP, ASIAKK.LASKUTUSTAPA AS LASKUTUSTAPA "_s;
    const bool meters = !twin_ && Data1.recordSource().contains(u"mittarit"_s, Qt::CaseInsensitive);
    const QString sql = meters ? u"SELECT "_s + K + u", Mittarit.Asiakasnumero AS Asiakasnumero, "_s +
                                     middle + u"FROM Mittarit, ASIAKK WHERE Mittarit.Asiakasnumero = ASIAKK.ASIAKASNUM "_s
                               : u"SELECT "_s + K + u", LASKUT.AS_NRO AS AS_NRO, "_s + middle +
                                     u"FROM LASKUT, ASIAKK WHERE LASKUT.AS_NRO = ASIAKK.ASIAKASNUM "_s;
    bool isNumber = false;
    const double current = text1(0)->text().trimmed().toDouble(&isNumber);
    if (!isNumber) return;
    const bool fromStart = dialog.Option1_0->isChecked();
    const QString T = dialog.Text1->text();
    try {
        db::Recordset join = Data1.database().openRecordset(sql, db::RecordsetType::Snapshot);
        const qint64 count = join.recordCount();
        // Stays -1 when the current record is not in the join, for instance because it has no
        // matching customer. The search then begins at the first row.
        qint64 here = -1;
        for (qint64 p = 0; p < count; ++p) {
            join.setAbsolutePosition(p);
            if (join.value(K).toDouble() == current) {
                here = p;
                break;
            }
        }
        if (join.fieldIndex(column) < 0) return;
        // Typing "virta" searches for "virta*" from the start of the column, or "*virta*" anywhere
        // in it. A pattern that does not compile ends the search.
        const auto pattern = db::jet::LikePattern::compile(fromStart ? T + u'*' : u'*' + T + u'*');
        if (!pattern) return;
        qint64 found = -1;
        for (qint64 step = 1; step <= count; ++step) {
            // Goes round the join once, beginning after the current row. With 5 rows and the
            // current one at 3, the order is 4, 0, 1, 2, 3, so the current record is tried last.
            const qint64 p = here < 0 ? step - 1 : (here + step) % count;
            join.setAbsolutePosition(p);
            const Value v = join.value(column);
            if (!v.isNull() && pattern->matches(v.toText())) {
                found = p;
                break;
            }
        }
        if (found < 0) return;
        // The way back from the joined row to the window: piece 3 of the first relation's
        // description names the customer key to read from the join, and piece 2 the column of the
        // window's records to look for it in.
        const int k = Data2[0].property("tag").toString().toInt();
        const QString descriptor = runtime::tagOf(runtime::controlElement(this, u"Label1"_s, k)).section(u'|', 0, 0);
        const QString C = piece(descriptor, 3);
        const QString O = piece(descriptor, 2);
        const QString V = join.value(C).toText();
        const int f = Data1.recordset().fieldIndex(O);
        if (f < 0) return;
        const int type = db::typeCode(Data1.recordset().field(f).type());
        FindCondition condition;
        condition.column = O;
        // The column's type decides how the key is compared: these codes as a number, code 10 as
        // text. Other types end the search.
        if (type == 20 || type == 7 || type == 3 || type == 4) {
            condition.value = Value(V.toDouble());
        } else if (type == 10) {
            condition.op = fromStart ? FindCondition::Op::Equal : FindCondition::Op::Like;
            condition.value = fromStart ? Value(V) : Value(u'*' + V + u'*');
        } else {
            return;
        }
        // EtsiSeuraava takes no arguments, so the condition has to be stored before the call.
        storedFindCondition() = condition;
        runtime::setTag(dialog.Label1, O);
        EtsiSeuraava();
    } catch (const platform::Error&) {
    }
}

// Fills the lists whose tag has the form "CR table text-column number-column". The tag "CR TYPES
// NAME NO" gives SELECT NAME , NO FROM TYPES. The tag is split at spaces, so the names in it
// cannot contain any.
void RegisterWindow::LueRelaatioComboListat() {
    auto* crLabel = Frame1->findChild<QLineEdit*>(u"CRLabel"_s);
    for (int j = 0;; ++j) {
        auto* combo = qobject_cast<QComboBox*>(runtime::controlElement(this, u"Combo2"_s, j));
        if (!combo) break;
        const QStringList parts = runtime::tagOf(combo).simplified().toUpper().split(u' ');
        if (parts.value(0) != u"CR" || parts.size() < 4) continue;
        try {
            db::Recordset rs = Data1.database().openRecordset(
                u"SELECT "_s + parts[2] + u" , "_s + parts[3] + u" FROM "_s + parts[1],
                db::RecordsetType::Snapshot);
            if (rs.eof()) return;
            for (; !rs.eof(); rs.moveNext()) {
                if (rs.value(0).isNull() || rs.value(1).isNull()) return;
                const int number = static_cast<int>(rs.value(1).toInt());
                // The text is what the user sees; the number travels with the item as its data.
                combo->addItem(rs.value(0).toText(), number);
                // The item just added is the last one, so it becomes the selection when its number
                // equals the one in CRLabel. The label may be missing, and then nothing is
                // selected here.
                if (crLabel && number == crLabel->text().toInt()) combo->setCurrentIndex(combo->count() - 1);
            }
        } catch (const platform::Error&) {
            return;
        }
    }
}

// Fills the code lists. A combo's tag from its third character on is the name of its list, and one
// row of the code table holds the whole list with the items on separate lines.
void RegisterWindow::LueComboListat() {
    const bool english = core::englishEdition();
    const QString table = english ? u"codes"_s : u"koodit"_s;
    const QString nameColumn = english ? u"code_name"_s : u"koodinimi"_s;
    const QString textColumn = english ? u"code_text"_s : u"kooditeksti"_s;
    try {
        for (QWidget* w : Frame1->findChildren<QWidget*>()) {
            auto* combo = qobject_cast<QComboBox*>(w);
            const QString tag = runtime::tagOf(w);
            if (!combo || tag.size() <= 2) continue;
            const QString name = tag.mid(2).toUpper();
            if (name.contains(u'.')) continue;
            if (name == u"CURRENCY_CODE") {
                // Keeps the index of the currency combo in the label's tag, where other code can
                // find the field.
                runtime::setTag(label(u"lblCurrencyFieldNo"_s),
                                QString::number(combo->property(runtime::IndexProperty).toInt()));
                db::Recordset rs = Data1.database().openRecordset(
                    u"SELECT code FROM currencies ORDER BY code"_s, db::RecordsetType::Snapshot);
                combo->clear();
                // An empty first choice allows the currency to be left blank.
                combo->addItem(QString());
                for (; !rs.eof(); rs.moveNext())
                    combo->addItem(rs.value(0).isNull() ? QString() : rs.value(0).toText());
                continue;
            }
            db::Recordset rs = Data1.database().openRecordset(
                u"SELECT "_s + textColumn + u" FROM "_s + table + u" WHERE "_s + nameColumn + u" = ?"_s,
                db::RecordsetType::Snapshot, {Value(name)});
            if (rs.eof()) continue;
            const QString text = rs.value(0).isNull() ? QString() : rs.value(0).toText();
            // Clearing and refilling the list disturbs the text in the combo, so it is kept here
            // and put back after the fill.
            const QString shown = combo->currentText();
            combo->clear();
            if (!text.isEmpty())
                for (const QString& item : text.split(u'\n')) combo->addItem(core::SiistiTeksti(item));
            combo->setEditText(shown);
        }
    } catch (const platform::Error&) {
    }
}

// Sets the check boxes from the current record. Each Check1 box has a Check1Text partner with the
// same index, whose data field names the column and whose tag holds the code that means checked.
void RegisterWindow::HaeCheckBoxArvot() {
    auto* first = qobject_cast<QCheckBox*>(runtime::controlElement(this, u"Check1"_s, 0));
    if (!first || runtime::tagOf(first).isEmpty()) return;
    db::Recordset& rs = Data1.recordset();
    // Without a current row there are no values to read, and a record being added keeps its boxes
    // as they are.
    if (!rs.isOpen() || rs.eof() || rs.bof() || rs.editMode() == db::EditMode::Adding) return;
    // The first box's tag is the highest index, not a count: "3" covers boxes 0 to 3. A missing
    // number in between is skipped and does not end the loop.
    const int n = runtime::tagOf(first).toInt();
    for (int i = 0; i <= n; ++i) {
        auto* box = qobject_cast<QCheckBox*>(runtime::controlElement(this, u"Check1"_s, i));
        auto* value = qobject_cast<QLineEdit*>(runtime::controlElement(this, u"Check1Text"_s, i));
        if (!box || !value) continue;
        const Value v = rs.value(value->property("dataField").toString());
        const QString stored = v.isNull() ? QString() : v.toText();
        const QString code = runtime::tagOf(value);
        // Compares first letters, ignoring case: a stored "kyl" with the code "K" checks the box,
        // a stored "E" clears it. The tests for empty text come first because front() needs at
        // least one character.
        box->setChecked(!stored.isEmpty() && !code.isEmpty() &&
                        stored.front().toUpper() == code.front().toUpper());
    }
}

}  // namespace kx::reg
