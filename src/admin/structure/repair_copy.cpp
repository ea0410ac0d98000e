/*
 * Rebuilds a company database by copying its rows into a fresh copy of the reference database,
 * which then takes the company file's place. KorjaaTietokanta leads the run: it asks the user,
 * makes TMP.MDB and a numbered backup, lets copyIntoReference fill TMP.MDB, shows what was lost
 * and ends with replaceWithRebuilt. That order matters, since the company file is not replaced
 * before the last step. RepairCopyResult carries the outcome from the copying to the messages:
 * completed, aborted or a failure text, with the losses beside them.
 */
#include "admin/structure/repair_copy.h"

#include "core/context.h"
#include "core/database.h"
#include "core/files.h"
#include "dispatch/command_call.h"
#include "dispatch/company_files.h"
#include "platform/db/catalogue.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "runtime/frm_editor.h"
#include "runtime/handover.h"
#include "runtime/wait_form1.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin {

namespace db = platform::db;
namespace style = platform::ui::style;
namespace answer = platform::ui::answer;

namespace {

// A key of fields A and B gives " ORDER BY [A], [B]", with the leading space the caller's
// statement needs. Without a primary key the text is empty and the rows come in whatever order the
// engine gives them.
QString orderByKey(const db::TableDef& def) {
    const db::IndexDef* key = def.primaryIndex();
    if (!key || key->fields.isEmpty()) return {};
    QStringList fields;
    for (const QString& f : key->fields) fields << u'[' + f + u']';
    return u" ORDER BY "_s + fields.join(u", "_s);
}

// One table: the target's own rows out, the company's in, in key order.
// Returns false when the run stops (abort or a missing field).
bool copyTable(db::Database& company, db::Database& target, const QString& table,
               RepairCopyResult& result, int& fieldCounter, const RepairProgress& progress) {
    // The table names come from the rebuilt file, so the company file may lack one. otherStructure
    // makes KorjaaTietokanta add the advice to update the structure first.
    if (!db::hasTable(company, table)) {
        result.failure = u"Taulua "_s + table + u" ei ole tietokannassa."_s;
        result.otherStructure = true;
        return false;
    }
    const db::TableDef def = db::tableDef(company, table);
    // Rows that came with the reference database would otherwise mix with the company's or collide
    // with their keys.
    target.execute(u"DELETE FROM ["_s + table + u']');
    db::Recordset from = company.openRecordset(u"SELECT * FROM ["_s + table + u']' + orderByKey(def),
                                               db::RecordsetType::Snapshot);
    db::Recordset to = target.openRecordset(u"SELECT * FROM ["_s + table + u']');
    const QStringList names = from.fieldNames();
    // Fields are matched by name, not by position, and every name is checked before the first row
    // is copied. The check goes one way: a target field that the company table lacks is simply
    // never assigned.
    for (const QString& name : names)
        if (to.fieldIndex(name) < 0) {
            result.failure = u"Kenttää "_s + name + u" ei ole taulussa "_s + table +
                             u" (tietokanta UPDATE.MDB)."_s;
            result.otherStructure = true;
            return false;
        }
    TableLosses losses{table};
    for (; !from.eof(); from.moveNext()) {
        to.addNew();
        for (int i = 0; i < names.size(); ++i) {
            // The counter belongs to the caller and runs on across rows and tables, so progress
            // hears of every eleventh value. In a first table of four fields, that is the third
            // field of the third row.
            if (++fieldCounter > 10) {
                fieldCounter = 0;
                if (progress && !progress(names.at(i), from.value(i).toText())) {
                    // The half-filled row is dropped here; the rows already added go with the
                    // caller's uncommitted transaction.
                    to.cancelUpdate();
                    result.aborted = true;
                    return false;
                }
            }
            // A refused value costs only its own field: it is counted, and the row goes on with
            // its other values.
            try {
                to.setValue(names.at(i), from.value(i));
            } catch (const platform::Error&) {
                ++losses.refusedValues;
            }
        }
        // A row can also be refused as a whole, for instance for a duplicate key. It is cancelled
        // so that the next addNew starts afresh, and the run continues.
        try {
            to.update();
        } catch (const platform::Error&) {
            to.cancelUpdate();
            ++losses.leftOutRows;
        }
    }
    if (losses.refusedValues || losses.leftOutRows) result.losses << losses;
    return true;
}

// One reference between payroll tables. The key field has the same name in child and parent, so
// one key serves both sides of the comparison.
struct PayrollLink {
    QString child;
    QString key;
    QString parent;
};

// The payroll rows that refer to another table's rows by its key.
const QList<PayrollLink>& payrollLinks() {
    static const QList<PayrollLink> links = {
        {u"Palkat"_s, u"HenkiloId"_s, u"Palkansaajat"_s},
        {u"Elaketapahtumat"_s, u"HenkiloId"_s, u"Palkansaajat"_s},
        {u"Erittely"_s, u"PalkkaId"_s, u"Palkat"_s},
        {u"Erittely"_s, u"PalkkalajiId"_s, u"Palkkalajit"_s},
    };
    return links;
}

// Counts in the rebuilt file after the copy, so a child whose parent row was left out shows up as
// well. A Null key counts as no reference. Nothing is changed; each link with a count above 0 adds
// one line to orphans.
void checkPayrollLinks(db::Database& target, RepairCopyResult& result) {
    for (const PayrollLink& l : payrollLinks()) {
        if (!db::hasTable(target, l.child) || !db::hasTable(target, l.parent)) continue;
        const QString sql = u"SELECT COUNT(*) FROM ["_s + l.child + u"] AS c WHERE c.["_s + l.key +
                            u"] IS NOT NULL AND NOT EXISTS (SELECT 1 FROM ["_s + l.parent +
                            u"] AS p WHERE p.["_s + l.key + u"] = c.["_s + l.key + u"])"_s;
        db::Recordset rs = target.openRecordset(sql, db::RecordsetType::Snapshot);
        const qint64 count = rs.value(0).toInt();
        rs.close();
        if (count > 0)
            result.orphans << l.child + u": "_s + QString::number(count) + u" riviä, joiden "_s +
                                  l.key + u" ei löydy taulusta "_s + l.parent;
    }
}

// Opening read only is enough for fsync and lets the same function serve a folder, where the sync
// makes a finished rename lasting.
bool syncFile(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// rename replaces an existing file in one step, so the name leads to either the old file or the
// new one, never to a part of one. It cannot cross file systems; replaceWithRebuilt looks for that
// case in errno.
bool moveOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

}  // namespace

QString RepairCopyResult::report() const {
    QStringList lines;
    for (const TableLosses& l : losses)
        lines << l.table + u": hylättyjä arvoja "_s + QString::number(l.refusedValues) +
                     u", pois jääneitä rivejä "_s + QString::number(l.leftOutRows);
    lines << orphans;
    return lines.join(u"\r\n"_s);
}

RepairCopyResult copyIntoReference(const QString& companyFile, const QString& target,
                                   const QString& ohjelmaKoodi, const RepairProgress& progress) {
    RepairCopyResult result;
    try {
        db::Database company = db::Database::open(companyFile, {true, true});
        db::Database rebuilt = db::Database::open(target);
        int fieldCounter = 0;
        {
            // One transaction spans all tables. The return inside the loop leaves it uncommitted
            // and completed false, with aborted or failure telling why.
            db::Transaction transaction;
            for (const QString& table : db::tableNames(rebuilt))
                if (!copyTable(company, rebuilt, table, result, fieldCounter, progress))
                    return result;
            transaction.commit();
        }
        if (ohjelmaKoodi == u"PALKA") checkPayrollLinks(rebuilt, result);
        // Both files are closed before completed is set, so an error on closing counts as a
        // failure too, and the caller gets to move a file no longer held open here.
        rebuilt.close();
        company.close();
        result.completed = true;
    } catch (const platform::Error& e) {
        result.failure = e.text();
    }
    return result;
}

// Takes the first free name: with _COPY0 and _COPY1 present it gives _COPY2. The result is empty
// when all hundred are taken, so a caller must test for that.
QString freeBackupName(const QString& path) {
    for (int n = 0; n <= 99; ++n) {
        const QString name = path + u"_COPY"_s + QString::number(n);
        if (!core::TiedostoOlemassa(name)) return name;
    }
    return {};
}

// The contents are flushed before the rename; otherwise a power cut could leave the company file's
// name on data that never reached the disk. The folder is synced afterwards for the sake of the
// rename itself.
bool replaceWithRebuilt(const QString& rebuilt, const QString& companyFile) {
    if (!syncFile(rebuilt)) return false;
    if (moveOver(rebuilt, companyFile)) return syncFile(QFileInfo(companyFile).absolutePath());
    if (errno != EXDEV) return false;
    // Another file system: a synced copy beside the company file moves over it.
    const QFileInfo info(companyFile);
    // Lying in the company file's own folder, this copy can be renamed within one file system. A
    // leftover of the same name must go first, because QFile::copy does not overwrite.
    const QString beside = info.absolutePath() + u"/."_s + info.fileName() + u".repair.tmp"_s;
    QFile::remove(beside);
    if (!QFile::copy(rebuilt, beside) || !syncFile(beside) || !moveOver(beside, companyFile)) {
        QFile::remove(beside);
        return false;
    }
    // The source goes only after the company file's name leads to the new contents.
    QFile::remove(rebuilt);
    return syncFile(info.absolutePath());
}

namespace {

QString workFile(const QString& name) {
    // No separator is added to TyoKansio, so it has to end in one; only the current path gets its
    // slash here.
    const QString folder = core::TyoKansio.isEmpty() ? QDir::currentPath() + u'/' : core::TyoKansio;
    return folder + name;
}

// The question names the backup copy the run is going to make.
QString firstQuestion(const QString& path, const QString& backup) {
    return u"Tämä ohjelma päivittää tietokannan '"_s + path +
           u"' rakenteen ja version 'UPDATE.MDB' tietokannan mukaiseksi."_s + u"\n\n"_s +
           u"Päivityksen aluksi ohjelma tekee nykyisestä päivitystietokannasta 'UPDATE.MDB' "
           "tietojen siirtoa varten kopion 'TMP.MDB' ja käyttäjän tietokannasta '"_s +
           path + u"' kopion '"_s + backup + u"'."_s + u"\n\n"_s +
           u"Ohjelman päätyttyä tietokanta 'TMP.MDB' poistuu ja kansioon jäävät päivitetty "
           "tietokanta '"_s +
           path + u"' ja päivitystä edeltävän tilanteen mukainen varmistuskopio '"_s + backup +
           u"'."_s + u"\n\n"_s + u"Jatketaanko?"_s;
}

// The losses in the text window, then the question whether to go on.
bool lossesAccepted(const RepairCopyResult& copy, const QString& path) {
    runtime::EditoriTiedosto.clear();
    {
        runtime::frmEditor editor;
        editor.setWindowTitle(u"Tietokannan päivitys"_s);
        editor.setMaxLength(0);
        editor.visibleBox()->setPlainText(copy.report());
        editor.visibleBox()->setReadOnly(true);
        // The text was set by the program, not typed by the user, so the changed mark is cleared.
        // exec then holds back the question below until the window is closed.
        editor.resetChanged(editor.visibleBox());
        editor.exec();
    }
    return platform::ui::MsgBox(
               u"Kaikkia tietoja ei voitu siirtää uuteen tietokantaan (luettelo edellä)."_s +
                   u"\n\n"_s + u"Korvataanko tietokanta '"_s + path +
                   u"' silti uudella tietokannalla? Vastaus Ei jättää tietokannan ennalleen; "
                   "varmistuskopio ja tiedosto 'TMP.MDB' jäävät kansioon."_s,
               style::YesNo + style::Exclamation, u"Tietokannan päivitys"_s) == answer::Yes;
}

}  // namespace

// Nothing is written until the database type, the user's consent and the reference file have been
// checked. Each later step needs the one before it, and every return ahead of replaceWithRebuilt
// leaves the company file in its place.
void KorjaaTietokanta(const QString& path) {
    // A server database has no file to copy; its server has its own tools.
    if (path.isEmpty() || core::TietokantaTyyppi != 0) {
        platform::ui::MsgBox(u"Tietokannan korjaus kopioimalla on tarkoitettu "
                             "tietokantatiedostoille."_s,
                             style::Information);
        return;
    }
    // This name serves only the question. With none free the text falls back to a bare _COPY, and
    // the run stops at the second search below unless a name has been freed by then.
    const QString proposed = freeBackupName(path);
    if (platform::ui::MsgBox(firstQuestion(path, proposed.isEmpty() ? path + u"_COPY"_s : proposed),
                             style::OkCancel + style::Exclamation) != answer::Ok)
        return;
    const QString reference = dispatch::referenceDatabase();
    if (reference.isEmpty()) {
        platform::ui::MsgBox(u"Tiedostoa Update.mdb ei löydy!"_s, style::Exclamation);
        return;
    }
    const QString tmp = workFile(u"TMP.MDB"_s);
    // The old file may be the rebuilt database of an earlier run whose losses were declined, so it
    // is removed only on a Yes. It cannot stay, as the copy below would fail on an existing file.
    if (core::TiedostoOlemassa(tmp)) {
        if (platform::ui::MsgBox(u"Poistetaanko entinen tilapäistiedosto 'TMP.MDB'?"_s,
                                 style::YesNo + style::Information) != answer::Yes)
            return;
        QFile::remove(tmp);
    }
    if (!QFile::copy(reference, tmp)) {
        platform::ui::MsgBox(u"Tiedostoa 'TMP.MDB' ei voi luoda kansioon "_s +
                                 QFileInfo(tmp).absolutePath() + u'.',
                             style::Exclamation);
        return;
    }
    // The rebuilt file takes the place of the company file, with its access.
    core::giveAccessOf(tmp, path);
    // Searched again, because files may have appeared while the questions stood open. This is the
    // name actually used.
    const QString backup = freeBackupName(path);
    if (backup.isEmpty()) {
        platform::ui::MsgBox(u"Poista tai siirrä työhakemistosta muualle entiset "
                             "varmistustietokannat "_s +
                                 path + u"_COPY0 ..."_s + path + u"COPY99"_s +
                                 u" ennen tämän ohjelman käynnistystä."_s,
                             style::YesNo + style::Information);
        return;
    }
    if (!QFile::copy(path, backup)) {
        platform::ui::MsgBox(u"Varmistuskopiota "_s + backup + u" ei voi tehdä."_s,
                             style::Exclamation);
        return;
    }

    dispatch::showWaitPointer();
    RepairCopyResult copy;
    {
        runtime::WaitForm1 window;
        window.setWindowTitle(u"Tietokannan päivitys"_s);
        window.Label1->setText(u"Tietokannan päivitys.  Odota"_s);
        window.Panel3D1->setText(u"Tiedon nimi"_s);
        window.Panel3D2->setText(u"Siirrettävä tieto"_s);
        window.show();
        copy = copyIntoReference(path, tmp, core::OhjelmaKoodi,
                                 [&](const QString& field, const QString& value) {
                                     window.Panel3D3->setText(field);
                                     window.Panel3D4->setText(value);
                                     // The copying runs in this same thread, so without this call
                                     // the labels would not repaint and a request to abort would
                                     // not be noticed.
                                     QCoreApplication::processEvents();
                                     return !window.abortRequested();
                                 });
    }
    dispatch::restoreDefaultPointer();
    // Tested before completed, because an aborted run is not completed either and would be
    // reported as an error with an empty text. TMP.MDB and the backup stay in place, and the next
    // run asks about TMP.MDB.
    if (copy.aborted) {
        platform::ui::MsgBox(u"Tietokannan päivitys keskeytetty."_s, style::Information);
        return;
    }
    if (!copy.completed) {
        // Nothing of a refused run stays behind: the company file is as it
        // was, so neither the working copy nor this run's backup is needed.
        QFile::remove(tmp);
        QFile::remove(backup);
        QString text = u"Tietokannan päivitys keskeytyi virheeseen, tietokanta on ennallaan:"_s +
                       u"\n\n"_s + copy.failure;
        if (copy.otherStructure)
            text += u"\n\n"_s +
                    u"Tietokannan rakenne poikkeaa päivitystietokannasta 'UPDATE.MDB'. Päivitä "
                    "rakenne ensin toiminnolla 'Tietokannan päivitys' ja tee sitten korjaus "
                    "kopioimalla uudelleen."_s;
        platform::ui::MsgBox(text, style::Exclamation, u"Tietokannan päivitys"_s);
        return;
    }
    if (copy.lostAnything() && !lossesAccepted(copy, path)) return;
    if (!replaceWithRebuilt(tmp, path)) {
        platform::ui::MsgBox(u"Tietokantaa '"_s + path +
                                 u"' ei voitu korvata uudella. Tietokanta on ennallaan, uusi "
                                 "tietokanta on tiedostossa 'TMP.MDB'."_s,
                             style::Exclamation, u"Tietokannan päivitys"_s);
        return;
    }
    platform::ui::MsgBox(u"Tietokannan päivitys suoritettu, virheitä 0 kpl."_s, style::Exclamation,
                         u"Tietokannan päivitys"_s);
}

}  // namespace kx::admin
