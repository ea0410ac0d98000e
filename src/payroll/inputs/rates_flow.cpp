#include "payroll/inputs/rates_flow.h"

#include "core/context.h"
#include "core/files.h"
#include "core/text.h"
#include "payroll/inputs/tax_service_settings.h"
#include "platform/ui/prompt.h"
#include "runtime/http_client.h"
#include "runtime/service_settings.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace kx::payroll::inputs {

namespace ui = platform::ui;

namespace {

std::optional<int> askYear(const QDate& today) {
    const std::optional<QString> answer =
        ui::InputBox(u"Uusi palkanlaskentavuosi"_s, QString(), QString::number(today.year()));
    if (!answer) return std::nullopt;
    return ratesYear(answer->trimmed());
}

}  // namespace

QString downloadRatesText(int year) {
    // The rates are asked only of a server the user has set.
    const QString server = taxServiceSettings().ratesServer;
    if (const QString refusal =
            runtime::serviceAddressRefusal(server, u"Verotiedot"_s, u"Laskentatietopalvelin"_s);
        !refusal.isEmpty()) {
        ui::MsgBox(refusal, ui::style::Exclamation);
        return {};
    }
    return runtime::GetFromServer(server, ratesFileName(year));
}

QString ratesFileWhere(int year, const QString& workFolder) {
    return u"Vuoden "_s + QString::number(year) + u" laskentatiedot luetaan tiedostosta '"_s +
           ratesFileName(year) + u"' työkansiosta '"_s + QDir(workFolder).absolutePath() +
           u"/' tai ohjelman mukana tulleista tiedoista kansiosta '"_s +
           QDir(core::shippedDataFolder() + u"payroll/"_s).absolutePath() + u"/'."_s;
}

RatesFetch fetchRatesFromFile(const QString& workFolder, const QDate& today) {
    const std::optional<int> year = askYear(today);
    if (!year) return {};
    const QString name = ratesFileName(*year);
    const QString path = QDir(workFolder).filePath(name);
    const QString where = ratesFileWhere(*year, workFolder);
    // The working folder's own copy first; without one, the rates the
    // program ships for the year.
    const QString found = core::TiedostoOlemassa(path) ? path : shippedRatesPath(*year);
    if (!found.isEmpty()) {
        ui::MsgBox(u"Laskentatietojen haku tiedostosta: '"_s + name + u"'. Vuosi "_s +
                   QString::number(*year));
        return {core::readTextFile(found), where};
    }
    // The user is told which file was missing where, so that a copy saved
    // by hand or from another workstation can be put in its place.
    const int pressed =
        ui::MsgBox(u"Omia tallennettuja tietoja ei löydy.\r\n\r\n"_s + where +
                       u" Tiedostoa ei löydy kummastakaan.\r\n\r\nHaetaanko laskentatiedot "_s +
                       ratesSiteName() + u" nettisivulta?"_s,
                   ui::style::YesNo + ui::style::Information);
    return {pressed == ui::answer::Yes ? downloadRatesText(*year) : QString(), where};
}

QString HaeLaskentatiedotTiedostosta(const QString& workFolder, const QDate& today) {
    return fetchRatesFromFile(workFolder, today).text;
}

QString HaeLaskentatiedotNetista(const QDate& today) {
    const std::optional<int> year = askYear(today);
    return year ? downloadRatesText(*year) : QString();
}

void VieTiedotTaulukkoon(const QString& text, RateColumn& fresh, const QString& where) {
    const RatesText read = readRatesText(text);
    if (!read.isRates) {
        ui::MsgBox(u"Uusia laskentatietoja ei löydy tai ei haettu!"_s +
                       (where.isEmpty() ? QString()
                                        : u"\r\n\r\n"_s + where +
                                              u" Tallenna tiedosto työkansioon tai kirjoita "
                                              "luvut sarakkeeseen 'Uusi luku'."_s),
                   ui::style::Information);
        return;
    }
    for (int row = 1; row <= kRateRows; ++row)
        if (!read.values[row].isEmpty()) fresh[row] = read.values[row];
    ui::MsgBox(ratesReadMessage(read), ui::style::Information);
}

int ratesTextYear(const RateColumn& fresh, const QDate& today) {
    const std::optional<int> year = ratesYear(fresh[1].trimmed());
    return year ? *year : today.year();
}

bool saveRatesAsked(platform::db::Database& db, const RateColumn& current, const RateColumn& fresh,
                    const QString& workFolder, const QDate& today) {
    const RatesSaveCheck check = checkRatesSave(current, fresh);
    if (check.changed == 0) {
        ui::MsgBox(u"Ei muutosta. Tiedot on jo tallennettu sarakkeen 'Uusi luku' mukaisina."_s,
                   ui::style::Information);
        return false;
    }
    if (check.negative > 0) {
        ui::MsgBox(u"Uusi luku ei voi olla negatiivinen. Tarkista luvut sarakkeessa 'Uusi luku'"_s,
                   ui::style::Information);
        return false;
    }
    if (check.zeros > 0 &&
        ui::MsgBox(u"Sarakkeella 'Uusi luku' on nollia tai tyhjiä arvoja "_s +
                       QString::number(check.zeros) +
                       u" kpl.\r\n\r\nJatketaanko, jolloin ko tiedot nollautuvat yhtiön tiedoissa "
                       "ja/tai palkkalajitiedoissa."_s,
                   ui::style::YesNo + ui::style::Information) != ui::answer::Yes)
        return false;
    if (ui::MsgBox(u"Tallennetaan uudet laskentatiedot palkanlaskentaan sarakkeen 'Uusi luku' "
                   "mukaisina."_s,
                   ui::style::YesNo + ui::style::Information) != ui::answer::Yes)
        return false;
    for (const QString& cls : saveRates(db, fresh))
        ui::MsgBox(ambiguousSaveMessage(cls), ui::style::Information);
    // Named and headed by the rates' own year: next year's rates saved in
    // December do not replace this year's file.
    core::writeTextFile(QDir(workFolder).filePath(ratesFileName(ratesTextYear(fresh, today))),
                        writeRatesText(fresh));
    return true;
}

QString ratesHelpText() {
    const QString site = ratesSiteName();
    return QStringList{
        u"LASKENTAAN VAIKUTTAVIEN LUKUJEN MUUTOS"_s,
        u"Tällä toiminnalla voit tarkistaa ja muuttaa kaikkien yhtiöiden vuosittaiset "
        "laskentatiedot. Ikkunalla näkyy aluksi ohjelmassa valittu yhtiö."_s,
        u"Ohjelma hakee tiedot "_s + site +
            u" internet -sivulta kerran ja tallentaa tiedot. Jos uusia laskentatietoja ei tule "
            "näkyviin, niin kirjoita tiedot taulukkoon."_s,
        u"Voit muuttaa Sarakkeen 'Uusi luku' tietoa. Kun luvut ovat oikeat, niin klikkaa 'Vie "
        "laskentatiedot palkanlaskentaan'. Tiedot tallentuvat valitulle yhtölle."_s,
        u"Moniyrityskäytössä, kun olet tallentanut ensimmäisen yhtiön tiedot, niin sulje ikkuna ja "
        "tarkista yhtiön tiedoista ja palkkalajiraportista, että tiedot ovat oikein."_s,
        u"Palaa tälle ikkunalle ja muuta tarvittaessa tiedot sarakkeella 'Uusi luku' oikeiksi, "
        "valitse listasta seuraava yhtiö ja klikkaa 'Vie laskentatiedot palkanlaskentaan'."_s,
        u"Kun olet tallentanut kaikkien yhtiöiden tiedot, niin sulje ikkuna. Voit sen jälkeen "
        "muuttaa lukuja yhtiökohtaisesti kohdissa 'Perustiedot' / 'Yhtiö' ja 'Perustiedot' / 'Palkkalajit'."_s}
        .join(u"\r\n\r\n"_s);
}

}  // namespace kx::payroll::inputs
