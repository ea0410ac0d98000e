// The company items of the company menu, which make a company's database
// current, and the command that creates the next company database of the
// program kind from the reference database.

#include "core/company.h"
#include "core/company_record.h"
#include "core/context.h"
#include "core/database.h"
#include "core/database_checks.h"
#include "core/files.h"
#include "core/fixed_width.h"
#include "core/translation.h"
#include "core/version.h"
#include "dispatch/actions.h"
#include "dispatch/company_files.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "shell/MDIForm1.h"
#include "shell/command_dispatch.h"
#include "shell/shell_context.h"
#include "shell/shell_hooks.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace {

namespace style = platform::ui::style;
namespace answer = platform::ui::answer;

// The highest number a company file name has room for.
constexpr int kLastCompanyNumber = 999;

bool english() { return core::englishEdition(); }

QStringList companyList() {
    const shell::MDIForm1* main = shell::MDIForm1::instance();
    return main ? main->companyFiles() : QStringList{};
}

int leadingNumber(const QString& text) {
    qsizetype count = 0;
    while (count < text.size() && text.at(count) >= u'0' && text.at(count) <= u'9') ++count;
    return text.left(count).toInt();
}

QString fileOfItem(const QString& otsikko) {
    const QStringList files = companyList();
    const int n = leadingNumber(otsikko);
    if (n < 1 || n > files.size()) return {};
    const QString line = files.at(n - 1).trimmed();
    return line.isEmpty() ? QString() : companyFileAnyCase(core::TyoPolku(line));
}

// The fall-back file is another company's data: it becomes current only
// when the user has seen its name and agreed.
bool fallBackAccepted(const QString& file) {
    const QString prompt = english()
                               ? core::TranslText(u"Open the database"_s) + u" '"_s + file + u"'?"_s
                               : u"Otetaanko käyttöön tietokanta '"_s + file + u"'?"_s;
    return platform::ui::MsgBox(prompt, style::YesNo + style::Question) == answer::Yes;
}

}  // namespace

void runCompanyItem(CommandCall& call) {
    call.closeDataWindows();
    if (core::TietokantaTyyppi != 0) return;

    QString wanted;
    call.step([&] { wanted = fileOfItem(call.otsikko); });
    if (!call.test([&] { return !wanted.isEmpty() && core::TiedostoOlemassa(wanted); })) {
        if (english())
            core::TranslMsgBox(u"Database not found."_s, style::Exclamation);
        else
            platform::ui::MsgBox(u"Tietokantaa ei löydy."_s, style::Exclamation);
        QString fallBack;
        call.step([&] { fallBack = fallBackCompanyFile(core::TyoKansio, core::OhjelmaKoodi); });
        if (fallBack.isEmpty() || fallBack == core::TietokantaPolku) return;
        if (!fallBackAccepted(fallBack)) return;
        wanted = fallBack;
    }
    if (wanted == core::TietokantaPolku) return;

    call.step([&] { core::TietokantaPolku = wanted; });
    // The main window names the company in its panel and on its background;
    // both name the company switched to.
    call.step([] { core::showCompanyName(); });
    call.step([] { core::TarkistaTietokantaversio(); });
    if (core::OhjelmaKoodi == u"PALKA") call.open(u"PaivitaPaattymisSyyt"_s, ShowKind::Run);
}

namespace {

void showCreationFailed(const QString& fileName) {
    if (english())
        core::TranslMsgBox(u"Database creation cancelled."_s, style::Information,
                           u"Create new company"_s);
    else
        platform::ui::MsgBox(
            u"Uuden yhtiön luonti epäonnistui. Tiedostonimi "_s + fileName + u"\n\n"_s +
                u"Tarkista ja muuta tietokantatiedostojen (*.mdb) nimet siten, että "
                "tiedostonimen numerosarjat alkavat 001:stä ja ovat peräkkäisiä numeroita."_s,
            style::Information, u"Uuden yhtiön luonti"_s);
}

bool creationConfirmed(const QString& otsikko, const QString& fileName) {
    const QString first =
        english() ? core::TranslText(u"This action creates a new database. File name "_s)
                  : u"Tämä toiminta luo uuden tietokannan. Tiedostonimi "_s;
    const QString second = english() ? core::TranslText(u"Continue?"_s) : u"Jatketaanko?"_s;
    return platform::ui::MsgBox(first + u"'"_s + fileName + u"'"_s + u"\n\n"_s + second,
                                style::YesNo + style::Information, otsikko) == answer::Yes;
}

void copyReferenceDatabase(const QString& target) {
    const QString source = referenceDatabase();
    if (source.isEmpty())
        throw platform::Error(platform::errc::FileNotFound,
                              (english() ? u"The reference database was not found: "_s
                                         : u"Vertailutietokantaa ei löydy: "_s) +
                                  u"Update"_s + platform::db::databaseExtension());
    if (!QFile::copy(source, target))
        throw platform::Error(platform::errc::PermissionDenied,
                              (english() ? u"Cannot copy the reference database to "_s
                                         : u"Vertailutietokantaa ei voi kopioida tiedostoksi "_s) +
                                  target);
    // A shipped file may be read-only; the copy is the user's own, and the
    // folder's other users open it as they open the starter.
    core::giveAccessOf(target, source);
}

// The name the user gives the new company ("Yhtiö 002" when none is given).
QString askedCompanyName(const QString& number) {
    const QString proposed = (english() ? u"Company "_s : u"Yhtiö "_s) + number;
    const std::optional<QString> typed = platform::ui::InputBox(
        english() ? core::TranslText(u"Name of the new company"_s) : u"Uuden yhtiön nimi"_s,
        english() ? core::TranslText(u"Create new company"_s) : u"Uuden yhtiön luonti"_s, proposed);
    return typed && !typed->trimmed().isEmpty() ? typed->trimmed() : proposed;
}

void nameNewCompany(const QString& path, const QString& number) {
    const QString name = askedCompanyName(number);
    // A company made later starts as the first one of a new folder did.
    shell::startNewCompanyRecord(core::OhjelmaKoodi, path, name);
    platform::db::Database db = platform::db::Database::open(path);
    // The kinds' records get their defaults (the invoicing kinds' VAT mode,
    // references and payment term, the payroll kind's first year), so a
    // first batch or pay has what it needs.
    if (!core::writeNewCompanyRecord(db, core::OhjelmaKoodi, name)) {
        platform::db::Recordset rs = db.openRecordset(english() ? u"company"_s : u"yhtio"_s);
        if (rs.eof()) {
            rs.addNew();
        } else {
            rs.moveFirst();
            rs.edit();
        }
        rs.setValue(english() ? u"name"_s : u"nimi"_s, platform::Value(name));
        rs.update();
        rs.close();
    }
    // A copy of this program's reference database has this program's
    // structure; without its version the first opening would run the
    // structure update on it as on an old database.
    platform::db::Recordset rs = db.openRecordset(english() ? u"company"_s : u"yhtio"_s);
    if (!rs.eof()) {
        rs.moveFirst();
        rs.edit();
        rs.setValue(english() ? u"Version"_s : u"Versio"_s,
                    platform::Value(core::programVersion()));
        rs.update();
    }
    rs.close();
    db.close();
}

void showCreated(const QString& fileName) {
    if (english())
        core::TranslMsgBox(u"New database created. File name:|"_s + fileName + u"\n\n"_s +
                               u"|The new company is added to the program menu after you start "
                               "the program next time."_s,
                           style::Information, u"Create new company"_s);
    else
        platform::ui::MsgBox(u"Uusi tietokanta valmis. Tiedostonimi "_s + fileName + u"\n\n"_s +
                                 u"Uusi yhtiö/yhdistys tulee näkyviin valikkoon, kun seuraavan "
                                 "kerran käynnistät ohjelman."_s,
                             style::Information, u"Uuden yhtiön luonti"_s);
}

}  // namespace

void runNewCompany(CommandCall& call) {
    const QString stem = newCompanyStem(core::OhjelmaKoodi);
    if (stem.isEmpty()) {
        shell::showUndefinedAction();
        return;
    }
    int next = 1;
    call.step([&] {
        const QStringList files = companyList();
        next = nextCompanyNumber(files, stem);
        if (const QString former = formerCompanyStem(core::OhjelmaKoodi); !former.isEmpty())
            next = std::max(next, nextCompanyNumber(files, former));
    });
    const QString extension = platform::db::databaseExtension();
    // Three digits hold 999 companies; a thousandth would wrap to "000" and
    // collide with the numbering, so the list is full.
    if (next > kLastCompanyNumber) {
        showCreationFailed(stem + QString::number(next) + extension);
        return;
    }
    const QString number = core::TaytaVasemmalle(QString::number(next), u"0"_s, 3);
    const QString fileName = stem + number + extension;
    if (!creationConfirmed(call.otsikko, fileName)) return;

    const QString path = core::TyoPolku(fileName);
    if (call.test([&] { return core::TiedostoOlemassa(companyFileAnyCase(path)); })) {
        showCreationFailed(fileName);
        return;
    }
    call.step([&] { copyReferenceDatabase(path); });
    call.step([&] { nameNewCompany(path, number); });
    call.step([&] {
        if (shell::MDIForm1* main = shell::MDIForm1::instance()) main->appendCompanyFile(fileName);
    });
    showCreated(fileName);
    ++shell::ValikkoRiveja;
}

}  // namespace kx::dispatch
