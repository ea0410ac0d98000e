#include "core/database_checks.h"

#include "core/company.h"
#include "core/context.h"
#include "core/database.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/main_window_link.h"
#include "core/text.h"
#include "core/translation.h"
#include "core/version.h"
#include "platform/db/catalogue.h"
#include "platform/db/database_file.h"
#include "platform/db/errors.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <limits>

namespace kx::core {

namespace db = platform::db;
namespace ui = platform::ui;
using platform::Error;
using platform::Value;

namespace {

constexpr int kText = 10;
constexpr int kMemo = 12;
const QString LF = QStringLiteral("\n");

QString currentTag() {
    const MainWindowLink* window = mainWindowLink();
    return window ? window->tag() : QString();
}

bool hasGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

// The hourglass for the length of one scope, and the default pointer after it
// whichever way the scope is left.
class WaitPointer {
  public:
    WaitPointer() {
        if (hasGui()) {
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
            active_ = true;
        }
    }
    ~WaitPointer() { release(); }
    WaitPointer(const WaitPointer&) = delete;
    WaitPointer& operator=(const WaitPointer&) = delete;
    void release() {
        if (active_) QGuiApplication::restoreOverrideCursor();
        active_ = false;
    }

  private:
    bool active_ = false;
};

// The leading decimal number of a version part; 0 when it has none. Very
// long digit runs saturate instead of wrapping round.
quint64 leadingPartNumber(const QString& part) {
    quint64 n = 0;
    for (const QChar c : part) {
        if (c < u'0' || c > u'9') break;
        const quint64 digit = quint64(c.unicode() - u'0');
        n = n > (std::numeric_limits<quint64>::max() - digit) / 10
                ? std::numeric_limits<quint64>::max()
                : n * 10 + digit;
    }
    return n;
}

}  // namespace

// ---- the file check -----------------------------------------------------------

short TarkistaTietokantatiedosto(const QString& path) {
    if (!TiedostoOlemassa(TietokantaPolku)) return dbcheck::CurrentMissing;
    if (!OnkoKirjoitettavissa(TietokantaPolku)) return dbcheck::CurrentReadOnly;
    try {
        if (!TiedostoOlemassa(path)) return dbcheck::FileMissing;
        YhteysMerkkijono.clear();
        db::Database shared = db::Database::open(path, {.exclusive = false});
        shared.close();
        db::Database exclusive = db::Database::open(path, {.exclusive = true});
        exclusive.close();
        return dbcheck::Ok;
    } catch (const Error& e) {
        if (e.number() == db::daoerr::FileInUse) return dbcheck::InUse;
        if (e.number() == db::daoerr::OpenedExclusively) return dbcheck::OpenedExclusively;
        return dbcheck::CannotOpen;
    } catch (...) {
        return dbcheck::CannotOpen;
    }
}

std::optional<bool> menuStateAfterFailedCheck(const QString& itemName, const QString& caption) {
    if (itemName == u"Menu" || caption == u"-") return std::nullopt;
    QString plain = caption;
    plain.remove(u'&');
    std::optional<bool> state;
    const bool numbered = !plain.isEmpty() && plain[0] >= u'0' && plain[0] <= u'9';
    if (!numbered && itemName != u"HelpMnu" && itemName != u"AboutMnu") state = false;
    static const QString companyItems = QStringLiteral(
        "'Yhtiöt' 'Yhtiön nimi- ja tilikausitiedot' 'Yhtiön valinta' 'Yhtiötietojen ylläpito'");
    if (companyItems.contains(u'\'' + plain + u'\'') ||
        plain.contains(QStringLiteral("käyttöoikeustiedot")))
        state = true;
    return state;
}

namespace {

void restrictMenus() {
    MainWindowLink* window = mainWindowLink();
    if (!window) return;
    const QList<MainWindowLink::MenuItem> items = window->menuItems();
    for (int i = 0; i < items.size(); ++i) {
        if (const auto state = menuStateAfterFailedCheck(items[i].name, items[i].caption))
            window->setMenuItemEnabled(i, *state);
    }
}

// The first company database of the program kind in the program folder: its
// name begins with the kind's code and ends in the database extension, and
// it is no copy. The empty text when there is none.
QString fallBackDatabase() {
    const QString pattern = SovellusPolku(OhjelmaKoodi + db::databaseFilePattern());
    const QDir folder(KansioPolusta(pattern));
    const QStringList names = folder.entryList({TiedostonimiPolusta(pattern)}, QDir::Files,
                                               QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        const QString lower = name.toLower();
        if (lower.endsWith(db::databaseExtension()) && !lower.contains(QStringLiteral("kopio")) &&
            !lower.contains(QStringLiteral("copy")))
            return folder.filePath(name);
    }
    return {};
}

short reportEnglish(short r) {
    switch (r) {
        case dbcheck::CannotOpen:
            TranslMsgBox(QStringLiteral("Cannot open database."), ui::style::Exclamation);
            return r;
        case dbcheck::FileMissing: {
            if (OhjelmaKoodi == u"BOOKK") return dbcheck::CurrentMissing;
            const QString found = fallBackDatabase();
            if (found.isEmpty()) {
                TranslMsgBox(QStringLiteral("Database not found."), ui::style::Information);
                return dbcheck::CurrentMissing;
            }
            // The full path: the file lies in the program folder, and a bare
            // name would be looked for in the working folder.
            TietokantaPolku = found;
            db::Database handle;
            if (AvaaTietokanta(handle)) handle.close();
            if (MainWindowLink* window = mainWindowLink())
                window->setStatusText(HaeYhtionNimi() + QStringLiteral(" [") + TietokantaPolku +
                                      QStringLiteral("] "));
            TarkistaTietokantaversio();
            return r;  // the window that asked still does not load
        }
        case dbcheck::CurrentMissing:
            ui::MsgBox(
                QStringLiteral("Database file ") + TietokantaPolku + QStringLiteral(" not found."),
                ui::style::Information);
            return r;
        case dbcheck::CurrentReadOnly:
            ui::MsgBox(QStringLiteral("Database file ") + TietokantaPolku +
                           QStringLiteral(" is write protected."),
                       ui::style::Information);
            return r;
        default:
            return r;
    }
}

short reportFinnish(short r) {
    const QString notFound =
        QStringLiteral("Tietokantaa ") + TietokantaPolku + QStringLiteral(" ei löydy.") + LF + LF;
    switch (r) {
        case dbcheck::CannotOpen:
            ui::MsgBox(
                QStringLiteral("Tietokanta ") + TietokantaPolku +
                    QStringLiteral(
                        ".  Tietokantaa ei voi avata. Tietokannan versio on virheellinen tai "
                        "tietokantatiedosto on vioittunut."),
                ui::style::Exclamation);
            break;
        case dbcheck::FileMissing:
            if (OhjelmaKoodi == u"KIRJA") {
                ui::MsgBox(
                    notFound + QStringLiteral(
                                   "Valitse valikosta 'Yhtiöt' kohta 'Yhtiötietojen ylläpito' ja "
                                   "muodosta tarvittaessa uuden yhtiön tietokanta painikkeesta "
                                   "'Uusi yhtiö'."),
                    ui::style::Information);
                break;
            }
            [[fallthrough]];
        case dbcheck::CurrentMissing:
            ui::MsgBox(
                notFound +
                    QStringLiteral("Valitse yhtiö ohjelman valikosta kohdasta 'Yhtiö' tai luo uusi "
                                   "yhtiö kohdasta 'Asetukset' / 'Luo uusi yhtiö'."),
                ui::style::Information);
            break;
        case dbcheck::CurrentReadOnly:
            ui::MsgBox(QStringLiteral("Tietokanta ") + TietokantaPolku +
                           QStringLiteral(" on kirjoitussuojattu."),
                       ui::style::Information);
            break;
        default:
            break;
    }
    if (r == dbcheck::CannotOpen || r == dbcheck::FileMissing) restrictMenus();
    return r;
}

}  // namespace

short reportDatabaseCheck(short result) {
    return englishEdition() ? reportEnglish(result) : reportFinnish(result);
}

short TarkistaTietokanta() {
    return reportDatabaseCheck(TarkistaTietokantatiedosto(TietokantaPolku));
}

// ---- versions -------------------------------------------------------------------

VersionStore versionStoreFor(const QString& settingsSection) {
    const QString kind = settingsSection.left(5).toUpper();
    if (kind == u"INVOI" || kind == u"BOOKK")
        return {QStringLiteral("company"), QStringLiteral("Version")};
    if (kind == u"KIRJA") return {QStringLiteral("Määrittelyt"), QStringLiteral("Versio")};
    return {QStringLiteral("yhtio"), QStringLiteral("Versio")};
}

VersionOrder compareVersions(const QString& programVersion, const QString& databaseVersion) {
    const QStringList program = programVersion.split(u'.');
    const QStringList database = databaseVersion.split(u'.');
    if (programVersion.isEmpty() || databaseVersion.isEmpty() || program.size() != 3 ||
        database.size() != 3)
        return VersionOrder::Older;
    // Major first, then minor, then revision: a later part counts only when
    // the earlier ones are equal, so 5.7.100 is newer than 5.6.2605 and
    // 5.10.0 newer than 5.9.9.
    for (int i = 0; i < 3; ++i) {
        const quint64 p = leadingPartNumber(program[i]);
        const quint64 d = leadingPartNumber(database[i]);
        if (d < p) return VersionOrder::Older;
        if (d > p) return VersionOrder::Newer;
    }
    return VersionOrder::Same;
}

bool VersioVanhentunut(const QString& programVersion, const QString& databaseVersion) {
    return compareVersions(programVersion, databaseVersion) == VersionOrder::Older;
}

namespace {

StructureUpdate& structureUpdate() {
    static StructureUpdate update;
    return update;
}

StructureLack& structureLack() {
    static StructureLack lack;
    return lack;
}

// A file that lacks a table or field the program's reference has is brought
// up whatever version it carries: its windows would fail on it otherwise.
bool lacksStructure(const QString& file) {
    const StructureLack& lack = structureLack();
    if (!lack || file.isEmpty()) return false;
    try {
        return lack(file);
    } catch (const Error&) {
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

QString currentDatabaseName() { return TietokantaTyyppi == 0 ? TietokantaPolku : OdbcDsn; }

void tellDatabaseIsNewer(const QString& stored, const QString& program) {
    const QString name = currentDatabaseName();
    if (englishEdition()) {
        ui::MsgBox(
            QStringLiteral("The database ") + name + QStringLiteral(" is of version ") + stored +
                QStringLiteral(", but this program is of version ") + program +
                QStringLiteral(".") + LF + LF +
                QStringLiteral("The database was made by a newer version of the program and "
                               "cannot be used with this one. Please update the program before "
                               "you use this database."),
            ui::style::Exclamation);
    } else {
        ui::MsgBox(
            QStringLiteral("Tietokannan ") + name + QStringLiteral(" versio on ") + stored +
                QStringLiteral(", mutta ohjelman versio on ") + program + QStringLiteral(".") + LF +
                LF +
                QStringLiteral(
                    "Tietokanta on tehty ohjelman uudemmalla versiolla, eikä sitä voi käyttää "
                    "tällä ohjelmalla. Päivitä ohjelma ennen kuin käytät tätä tietokantaa."),
            ui::style::Exclamation);
    }
}

// A database of a newer program is not used: it stops being the current
// database, so no window opens it, and only the company items stay usable
// for choosing another one.
void setAsideNewerDatabase() {
    if (TietokantaTyyppi == 0)
        TietokantaPolku.clear();
    else
        YhteysMerkkijono.clear();
    restrictMenus();
}

void tellUpdateFailed(const QString& stored, const QString& program) {
    const QString name = currentDatabaseName();
    if (englishEdition()) {
        QString text = QStringLiteral("The structure of the database ") + name +
                       QStringLiteral(" could not be updated to version ") + program +
                       QStringLiteral(
                           " of the program, and the database was not marked as "
                           "updated.");
        if (!stored.isEmpty())
            text += QStringLiteral(" The database is still of version ") + stored + u'.';
        ui::MsgBox(text, ui::style::Exclamation);
    } else {
        QString text = QStringLiteral("Tietokannan ") + name +
                       QStringLiteral(" rakenteen päivitys ohjelman versioon ") + program +
                       QStringLiteral(" ei onnistunut, eikä tietokantaa merkitty päivitetyksi.");
        if (!stored.isEmpty())
            text += QStringLiteral(" Tietokannan versio on edelleen ") + stored + u'.';
        ui::MsgBox(text, ui::style::Exclamation);
    }
}

// The table's first row gets the version; the Jet kind opens the table
// itself, the server kind a statement over it.
db::Recordset openVersionTable(db::Database& handle, const VersionStore& store) {
    if (TietokantaTyyppi == 0) return handle.openRecordset(store.table);
    return handle.openRecordset(QStringLiteral("SELECT * FROM [") + store.table + u']');
}

}  // namespace

QString TarkistaTietokantaversio(VersionCheckOutcome* outcome) {
    return checkDatabaseVersionAs(programVersion(), outcome);
}

QString checkDatabaseVersionAs(const QString& program, VersionCheckOutcome* outcome) {
    VersionCheckOutcome ignored;
    VersionCheckOutcome& result = outcome ? *outcome : ignored;
    result = VersionCheckOutcome::NotChecked;

    const VersionStore store = versionStoreFor(currentTag());
    QString stored;
    {
        db::Database handle;
        if (TietokantaTyyppi == 2) return {};  // the web-service kind has no database object
        AvaaTietokanta(handle);
        db::Recordset rs;
        try {
            if (!handle.isOpen()) return {};
            rs = openVersionTable(handle, store);
        } catch (const Error&) {
            return {};
        }
        // A Null, an empty table or a missing field read as the empty text.
        stored = KentanArvo(rs, store.field, kText).toText();
        try {
            rs.close();
            handle.close();
        } catch (const Error&) {
            // Nothing was written through them; what was read stands.
        }
    }

    switch (compareVersions(program, stored)) {
        case VersionOrder::Newer:
            // Updating would take the structure back to this program's idea
            // of it, and writing with it could damage what the newer program
            // keeps there, so the database is refused.
            result = VersionCheckOutcome::DatabaseNewer;
            tellDatabaseIsNewer(stored, program);
            setAsideNewerDatabase();
            return {};
        case VersionOrder::Same:
            result = VersionCheckOutcome::Current;
            if (TietokantaTyyppi != 0 || !lacksStructure(TietokantaPolku)) return {};
            break;
        case VersionOrder::Older:
            break;
    }
    if (TietokantaTyyppi != 0) {
        result = VersionCheckOutcome::ServerNotUpdated;
        return {};
    }

    result = VersionCheckOutcome::UpdateFailed;  // until the new version is stored
    QString file = TietokantaPolku;
    bool updated = false;
    try {
        updated = PaivitaTietokanta(file, QStringLiteral("show_msg"));
    } catch (const Error&) {
        updated = false;
    } catch (const std::exception&) {
        updated = false;
    }
    if (!updated) {
        // The database stays at its old version, and the user knows it: a
        // structure the program's windows expect may be missing from it.
        tellUpdateFailed(stored, program);
        return {};
    }

    db::Database handle;
    AvaaTietokanta(handle);
    if (!handle.isOpen()) return {};
    bool noRow = false;
    const StepResult written = runWritingStep([&] {
        db::Recordset rs = openVersionTable(handle, store);
        // A table without its company row has nowhere to keep the version.
        noRow = rs.eof();
        if (noRow) return;
        rs.edit();
        rs.setValue(store.field, Value(program));
        rs.update();
        rs.close();
    });
    try {
        handle.close();
    } catch (const Error&) {
        // What was written is committed; the handle goes with the scope.
    }
    if (written != StepResult::Done || noRow) return {};
    result = VersionCheckOutcome::Updated;
    return program;
}

// ---- the structure update -------------------------------------------------------

void setStructureUpdate(StructureUpdate update) { structureUpdate() = std::move(update); }

bool structureUpdateInstalled() { return static_cast<bool>(structureUpdate()); }

void setStructureLack(StructureLack lack) { structureLack() = std::move(lack); }

bool PaivitaTietokanta(QString& databaseFile, const std::optional<QString>& option) {
    const StructureUpdate& update = structureUpdate();
    if (!update) return false;
    return update(databaseFile, option);
}

// ---- small maintenance ------------------------------------------------------------

void AlustaMemokentat(QString& table) {
    try {
        // The name goes into a statement: only a valid table name, quoted.
        db::checkName(table);
        db::Database handle;
        AvaaTietokanta(handle);
        if (!handle.isOpen()) return;
        db::Recordset rs = handle.openRecordset(QStringLiteral("SELECT * FROM [") + table + u']');
        // The key's reset and the blanks are written together or not at all.
        db::Transaction transaction;

        if (table.toLower() == u"yhtio" && TietokantaTyyppi == 1) {
            if (KentanArvo(rs, QStringLiteral("ID"), 7).toDouble() > 0) {
                rs.edit();
                rs.setValue(QStringLiteral("ID"), Value(0));
                rs.update();
            }
        }

        // The memo fields of the table; the server kind takes them from the
        // recordset, which reads the whole table.
        QStringList memoFields;
        if (TietokantaTyyppi == 1) {
            table = TietokantaPolku + u'.' + SkeemaNimi + SkeemaErotin + table;
            for (int i = 0; i < rs.fieldCount(); ++i)
                if (rs.field(i).type() == db::FieldType::Memo) memoFields << rs.field(i).name();
        } else {
            for (const db::FieldDef& f : db::tableDef(handle, table).fields)
                if (db::typeCode(f.type) == kMemo) memoFields << f.name;
        }

        // One edit for all of them: the row is written once, whole.
        QStringList nullMemos;
        for (const QString& f : memoFields)
            if (rs.value(f).isNull()) nullMemos << f;
        if (!nullMemos.isEmpty()) {
            rs.edit();
            for (const QString& f : nullMemos) rs.setValue(f, Value(QStringLiteral(" ")));
            rs.update();
        }
        transaction.commit();
        rs.close();
        handle.close();
    } catch (...) {
        // Reports run as well without the blanks; nothing to tell the user.
    }
}

bool TarkistaVirtualStore() { return true; }

// ---- compaction and repair ------------------------------------------------------

namespace {

CompactProgressFactory& progressFactory() {
    static CompactProgressFactory factory;
    return factory;
}

struct ServiceTexts {
    bool english = englishEdition();
    QString title() const {
        return english ? QStringLiteral("Database service") : QStringLiteral("Tietokannan huolto");
    }
    int show(const QString& finnish, const QString& englishText, int style,
             bool translate = false) const {
        if (!english) return ui::MsgBox(finnish, style, title());
        if (translate) return TranslMsgBox(englishText, style, title());
        return ui::MsgBox(englishText, style, title());
    }
};

void reportCompactError(const ServiceTexts& t, int number, const QString& description,
                        const QString& dbName) {
    const QString n = QString::number(number);
    const QString tmp = QString::fromLatin1(kCompactTemporaryFile);
    if (t.english) {
        ui::MsgBox(QStringLiteral("Error: ") + n + QStringLiteral(" - ") + description + LF + LF +
                       QStringLiteral("Database: ") + dbName + LF + LF +
                       QStringLiteral("Operation cancelled"),
                   ui::style::Exclamation, QStringLiteral("Database service"));
    } else if (number == 3041) {
        ui::MsgBox(
            QStringLiteral("Virhetilanne: ") + n +
                QStringLiteral(" - Väärä tai yhteensopimaton tietokantaversio.") + LF + LF +
                QStringLiteral("Tietokanta: ") + dbName + LF + LF +
                QStringLiteral(
                    "Virhe voi johtua siitä, että tietokoneeseen on asennettu uusia ohjelmia, "
                    "joihin "
                    "kuuluu tietokannan yleisiä käsittelyohjelmia. Ne voivat olla "
                    "yhteensopimattomia tämän ohjelmiston tietokannan kanssa. Voit mahdollisesti "
                    "jatkaa, kun suljet kaikki käytössä olevat ohjelmistot ja käynnistät tämän "
                    "ohjelmiston uudelleen.") +
                LF + LF + QStringLiteral("Keskeytys."),
            ui::style::Exclamation, QStringLiteral("Tietokannan tiivistys"));
    } else {
        ui::MsgBox(QStringLiteral("Virhetilanne: ") + n + QStringLiteral(" - ") + description + LF +
                       LF + QStringLiteral("  Tietokanta: ") + dbName +
                       QStringLiteral(".  Tilapäistiedosto: ") + tmp +
                       QStringLiteral(".  Keskeytys."),
                   ui::style::Exclamation, QStringLiteral("Tietokannan tiivistys"));
    }
}

}  // namespace

void setCompactProgressFactory(CompactProgressFactory factory) {
    progressFactory() = std::move(factory);
}

void TiivistaJaKorjaa(QString& databaseFile, bool silent) {
    const ServiceTexts t;
    const QString tmp = QString::fromLatin1(kCompactTemporaryFile);
    const int okCancel = ui::style::OkCancel;

    if (!silent && databaseFile.isEmpty()) {
        t.show(QStringLiteral("Tietokannan nimi puuttuu."),
               QStringLiteral("Database name is missing."), ui::style::Exclamation, true);
        return;
    }
    if (!databaseFile.contains(u'.')) databaseFile += db::databaseExtension();
    const QString dbName = databaseFile.toLower();

    if (!silent) {
        const int pressed = t.show(
            QStringLiteral("Tietokannan huolto-ohjelma tarkistaa ja tiivistää tietokannan '") +
                databaseFile +
                QStringLiteral("'.  Huollon yhteydessä tiedot tallentuvat tilapäistiedostoon '") +
                tmp + QStringLiteral("'."),
            QStringLiteral("Database service operation repairs and compacts database '") +
                databaseFile +
                QStringLiteral("'.  During operation, the data is saved to temporary file '") +
                tmp + QStringLiteral("'."),
            okCancel + ui::style::Exclamation);
        if (pressed != ui::answer::Ok) return;
    }

    const QString leftover = QDir::current().filePath(tmp);
    if (TiedostoOlemassa(leftover)) {
        const int pressed =
            t.show(QStringLiteral("Poistetaanko entinen tilapäistiedosto: ") + tmp,
                   QStringLiteral("Delete previous temporary file? '") + tmp + u'\'',
                   okCancel + ui::style::Question);
        if (pressed != ui::answer::Ok) return;
        QFile::remove(leftover);
    }

    if (!TiedostoOlemassa(databaseFile)) {
        t.show(QStringLiteral("Tiedostoa '") + dbName + QStringLiteral("' ei löydy.  Keskeytys."),
               QStringLiteral("File not found."), ui::style::Question, true);
        return;
    }
    if (!OnkoKirjoitettavissa(databaseFile)) {
        t.show(QStringLiteral("Tiedostoa '") + dbName +
                   QStringLiteral(
                       "' ei voi käyttää. Tiedosto voi olla kirjoitussuojattu.  Keskeytys."),
               QStringLiteral("Cannot open file '") + dbName +
                   QStringLiteral(
                       "'. Check that file or folder is not write protected. Operation cancelled."),
               ui::style::Question);
        return;
    }

    WaitPointer pointer;
    std::unique_ptr<CompactProgress> progress;
    if (const CompactProgressFactory& factory = progressFactory()) progress = factory();
    const QString wait = LF + LF + QStringLiteral("Odota hetkinen...");
    try {
        if (progress) {
            progress->setText(t.english ? QStringLiteral("Database service") + LF + LF +
                                              QStringLiteral("Wait...")
                                        : QStringLiteral("Tietokannan '") + dbName +
                                              QStringLiteral("' tarkistus käynnissä.") + wait);
            if (!silent) progress->show();
            if (!t.english)
                progress->setText(QStringLiteral("Tietokannan '") + dbName +
                                  QStringLiteral("' tiivistys käynnissä.") + wait);
        }
        if (QCoreApplication::instance()) QCoreApplication::processEvents();

        db::CompactOptions options;
        if (progress) options.onStage = [&progress](db::CompactStage s) { progress->stage(s); };
        db::compactDatabase(databaseFile, options);
        pointer.release();

        if (!silent) {
            if (progress) progress->hide();
            t.show(
                QStringLiteral("Tietokannan '") + dbName + QStringLiteral("' huolto suoritettu."),
                QStringLiteral("Database service completed."), ui::style::Exclamation, true);
        }
    } catch (const Error& e) {
        pointer.release();
        if (progress) progress->hide();
        reportCompactError(t, e.number(), e.text(), dbName);
    } catch (const std::exception& e) {
        pointer.release();
        if (progress) progress->hide();
        reportCompactError(t, UnexpectedFailureNumber, QString::fromUtf8(e.what()), dbName);
    }
    progress.reset();
}

}  // namespace kx::core
