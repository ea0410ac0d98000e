#include "bookkeeping/companies/year_opening.h"

#include "bookkeeping/chart/chart_names.h"
#include "bookkeeping/chart/month_figures.h"
#include "bookkeeping/companies/balance_check.h"
#include "bookkeeping/companies/company_files.h"
#include "bookkeeping/journal/journal.h"
#include "core/context.h"
#include "core/files.h"
#include "core/translation.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>

using namespace Qt::Literals::StringLiterals;
using kx::platform::Money;
using kx::platform::Value;
using kx::platform::db::Database;
using kx::platform::db::Recordset;
using kx::platform::db::RecordsetType;

namespace kx::bookkeeping {

namespace style = platform::ui::style;

namespace {

const QString kCarryTitle = u"Tietojen siirto edelliseltä tilikaudelta"_s;
const QString kCarryTitleEn = u"Copying data from previous accounting period"_s;
const QString kOpenTitle = u"Seuraavan vuoden tilinavaus"_s;
const QString kOpenTitleEn = u"New accounting period"_s;

void tell(bool english, const QString& finnish, const QString& englishText, int icon,
          const QString& title, const QString& titleEn) {
    if (english)
        core::TranslMsgBox(englishText, icon, titleEn);
    else
        platform::ui::MsgBox(finnish, icon, title);
}

void carriedMessage(bool english, const QString& from, const QString& to) {
    tell(english,
         u"Taseen ja tuloslaskelman tiedot siirretty tilivuodelta %1 vuodelle %2."_s.arg(from, to),
         u"Chart of Accounts copied from %1 to %2."_s.arg(from, to), style::Information,
         kCarryTitle, kCarryTitleEn);
}

struct ChartRow {
    QString account, balanceOrPl, usage;
};

QList<ChartRow> chartRows(Database& db, const JournalNames& n) {
    Recordset rs = db.openRecordset(
        u"SELECT %1, %2, %3 FROM %4 ORDER BY %5"_s.arg(
            sqlName(n.account), sqlName(n.balanceOrPl), sqlName(n.usage), sqlName(n.chart),
            sqlName(n.english ? n.account : n.accountName)),
        RecordsetType::Snapshot);
    QList<ChartRow> out;
    for (; !rs.eof(); rs.moveNext()) out.append({rs.text(0), rs.text(1), rs.text(2)});
    return out;
}

}  // namespace

CarryOver carryBalances(Database& current, Database& previous, const std::function<bool()>& stop) {
    const bool english = core::englishEdition();
    const JournalNames& n = journalNames(english);
    CarryOver out;
    // Last year's closings by the same recomputation the balance check
    // restores, so that a stale stored balance is not carried.
    const QMap<QString, AccountTotals> closing = recomputeTotals(previous, n, TulosTili(previous, n));
    std::map<QString, ChartRow> now;
    for (const ChartRow& r : chartRows(current, n)) now[r.account] = r;

    platform::db::Transaction transaction;
    QString eAccount;
    Money eBalance, tBalance;
    const QString setPrevious = u"UPDATE %1 SET %2 = ? WHERE %3 = ?"_s.arg(
        sqlName(n.chart), sqlName(n.previous), sqlName(n.account));
    const QString setOpening = u"UPDATE %1 SET %2 = ? WHERE %3 = ?"_s.arg(
        sqlName(n.chart), sqlName(n.opening), sqlName(n.account));
    for (const ChartRow& old : chartRows(previous, n)) {
        QCoreApplication::processEvents();
        if (stop && stop()) {
            transaction.rollback();
            out.cancelled = true;
            tell(english, u"Toiminta keskeytetty."_s, u"Action cancelled!"_s, style::Information,
                 kCarryTitle, kCarryTitleEn);
            return out;
        }
        const Money balance = closing.value(old.account).balance;
        const auto it = now.find(old.account);
        if (it == now.end()) {
            if (old.balanceOrPl == u"1"_s) out.missingAccounts << old.account;
        } else {
            current.execute(setPrevious, {balance, old.account});
            if (it->second.balanceOrPl == u"1"_s) current.execute(setOpening, {balance, old.account});
            if (it->second.usage == u"E"_s) {
                eAccount = old.account;
                eBalance = balance;
            }
        }
        if (old.usage == u"T"_s) {
            tBalance = balance;
            if (it != now.end()) current.execute(setOpening, {Money(), old.account});
        }
    }
    if (eAccount.isEmpty()) {
        out.resultAccountMissing = true;
    } else {
        current.execute(u"UPDATE %1 SET %2 = ?, %3 = ? + %4 + %5 WHERE %6 = ?"_s.arg(
                            sqlName(n.chart), sqlName(n.opening), sqlName(n.balance),
                            sqlName(n.debit), sqlName(n.credit), sqlName(n.account)),
                        {eBalance + tBalance, eBalance + tBalance, eAccount});
    }
    transaction.commit();
    for (const QString& account : out.missingAccounts)
        tell(english,
             u"Tiliä %1 ei löydy uudesta tilikartasta!  Huom:  Edellisen tilivuoden luvut on "
             "tältä osin korjattava."_s.arg(account),
             u"Account %1 not found in new COA!"_s.arg(account), style::Exclamation, kCarryTitle,
             kCarryTitleEn);
    if (out.resultAccountMissing)
        tell(english, u"Tilivuoden tulostiliä ei löydy!"_s,
             u"The Account, which shows the current period earnings was not found in the Chart "
             "of Accounts!"_s,
             style::Exclamation, kCarryTitle, kCarryTitleEn);
    out.done = true;
    return out;
}

CarryOver SiirtoEdVuodelta(const QString& currentPath, const std::function<bool()>& stop) {
    const bool english = core::englishEdition();
    CarryOver out;
    const PreviousPeriodFile prev = previousPeriodFile(currentPath);
    if (!prev.ok()) {
        // A file that is not there is named as such; a name that is no
        // period's name says that nothing can be carried into it.
        const QString finnish =
            prev.missing.isEmpty()
                ? u"Tietokanta '%1'. Edellisen vuoden tietoja ei voi sirtää."_s.arg(currentPath)
                : u"Tietokantaa %1 ei löydy.  Keskeytys."_s.arg(prev.missing);
        const QString englishText =
            prev.missing.isEmpty()
                ? u"Database file '%1'. Cannot copy data to next accounting period."_s.arg(
                      core::TiedostonimiPolusta(currentPath))
                : u"Database %1 not found."_s.arg(prev.missing);
        out.failure = english ? englishText : finnish;
        tell(english, finnish, englishText,
             prev.missing.isEmpty() ? style::Exclamation : style::Critical, kCarryTitle,
             kCarryTitleEn);
        return out;
    }
    Database current = Database::open(currentPath);
    Database previous = Database::open(prev.path, {.readOnly = true});
    out = carryBalances(current, previous, stop);
    previous.close();
    if (!out.done) return out;
    const QString name = core::TiedostonimiPolusta(currentPath);
    const QString prevName = core::TiedostonimiPolusta(prev.path);
    carriedMessage(english, prevName.mid(4, 4), name.mid(4, 4));
    Saldotarkistus(current, false, stop);
    return out;
}

YearOpening SeuraavanVuodenAvaus(const QString& currentPath,
                                 const std::function<void(const QString&)>& afterStep,
                                 const std::function<bool()>& stop) {
    const bool english = core::englishEdition();
    const QString title = english ? kOpenTitleEn : kOpenTitle;
    YearOpening out;
    auto refuse = [&](const QString& finnish, const QString& englishText) {
        out.failure = english ? englishText : finnish;
        tell(english, finnish, englishText, style::Exclamation, kOpenTitle, kOpenTitleEn);
        return out;
    };
    const QString name = core::TiedostonimiPolusta(currentPath);
    if (english ? name.toLower().contains(u"template"_s) : name.toLower().contains(u"malli"_s))
        return refuse(u"Yhtiön tietokanta '%1'. Tietokantaa käytetään mallina muodostettaessa "
                      "uusia yhtiöitä. Malliyhtiölle ei voi avata seuraavan vuoden tilejä."_s.arg(name),
                      u"Template database '%1'. Cannot create database for next accounting "
                      "period."_s.arg(name));
    const NextYearName next = seuraavanVuodenNimi(currentPath, english);
    if (!next.ok()) return refuse(next.failure, next.failure);
    const QDir folder = QFileInfo(currentPath).absoluteDir();
    const QString target = folder.filePath(next.name);
    for (const QString& e : folder.entryList(QDir::Files))
        if (e.compare(next.name, Qt::CaseInsensitive) == 0) {
            const QString existing = folder.filePath(e);
            if (QFileInfo(existing).size() == 0) {
                QFile::remove(existing);
                continue;
            }
            return refuse(
                u"Kirjanpidon seuraavan vuoden tilinavaus.\r\n\r\nTietokanta/tiedosto, josta uusi "
                "tilikausi muodostetaan: %1\r\nUusi tietokanta/tiedosto, joka luodaan: %2\r\n\r\n"
                "Seuraavaa vuotta ei voi avata, koska tiedosto/tietokanta %2 on jo muodostettu."
                "\r\n\r\nVoit tarkistaa sisältääkö em. tietokanta kirjanpitotietoja valitsemalla "
                "sen \r\nkohdasta Yhtiöt - Tilikauden vaihto.\r\n\r\nJos tietokanta/tiedosto %2 "
                "ei sisällä kirjanpitotietoja,\r\nniin voit poistaa sen kohdassa "
                "'Yhtiötietojen ylläpito'.\r\n\r\nKeskeytys!"_s.arg(name, next.name),
                u"Starting next accounting period.\r\n\r\nCannot create database file, because "
                "file %1 exists.\r\n\r\nTo administer databases, select menu item 'Company' / "
                "'Company administration'.\r\n\r\n"_s.arg(next.name));
        }
    const int answer =
        english ? core::TranslMsgBox(u"Starting next accounting period. New database name: "_s +
                                         next.name,
                                     style::OkCancel | style::Information, title)
                : platform::ui::MsgBox(u"Kirjanpidon seuraavan vuoden tilinavaus.  Uusi "
                                       "kirjanpidon tietokanta: "_s + next.name,
                                       style::OkCancel | style::Information, title);
    if (answer != platform::ui::answer::Ok) {
        out.failure = u"cancelled"_s;
        return out;
    }

    // Built under a name no list takes, renamed only when complete.
    const QString temporary = folder.filePath(u"~"_s + next.name);
    QFile::remove(temporary);
    bool stopped = false;  // the stop has told the user already
    try {
        if (!QFile::copy(currentPath, temporary))
            throw platform::Error(platform::errc::InvalidProcedureCall, u"Tiedostoa %1 ei voi kopioida."_s.arg(name));
        core::giveAccessOf(temporary, currentPath);
        if (afterStep) afterStep(u"copy"_s);
        CarryOver carried;
        {
            Database db = Database::open(temporary);
            const JournalNames& n = journalNames(english);
            db.execute(u"DELETE FROM %1"_s.arg(sqlName(n.journal)));
            if (afterStep) afterStep(u"journal"_s);
            const CompanyRecordNames& r = companyRecordNames(english);
            Recordset rs = db.openRecordset(u"SELECT * FROM %1"_s.arg(sqlName(r.table)),
                                            RecordsetType::Snapshot);
            QDate oldStart, oldEnd;
            int id = 0;
            if (!rs.eof()) {
                id = static_cast<int>(rs.value(u"ID"_s).toInt());
                oldStart = rs.value(r.start).toDate();
                oldEnd = rs.value(r.end).toDate();
            }
            rs = Recordset();
            if (id == 0) {
                db.execute(u"INSERT INTO %1 (%2) VALUES (NULL)"_s.arg(sqlName(r.table),
                                                                     sqlName(r.name)));
                id = static_cast<int>(
                    db.openRecordset(u"SELECT MAX([ID]) FROM %1"_s.arg(sqlName(r.table)),
                                     RecordsetType::Snapshot)
                        .value(0)
                        .toInt());
            }
            const int yearNumber = next.year.size() == 2 ? 2000 + next.year.toInt()
                                                         : next.year.toInt();
            const QDate start = oldEnd.isValid() ? oldEnd.addDays(1) : QDate(yearNumber, 1, 1);
            const QDate end = start.addYears(1).addDays(-1);
            const Value prevStart = oldStart.isValid() ? Value(oldStart)
                                                       : Value(QDate(yearNumber - 1, 1, 1));
            const Value prevEnd = oldEnd.isValid() ? Value(oldEnd)
                                                   : Value(QDate(yearNumber - 1, 12, 31));
            if (english)
                db.execute(u"UPDATE [Company] SET [Period] = ?, [PeriodTitle] = ?, [AccPeriod1] = ?, "
                           "[AccPeriod2] = ?, [JournalYear] = ? WHERE [ID] = ?"_s,
                           {next.year, next.year, start, end, next.year, id});
            else
                db.execute(u"UPDATE [Määrittelyt] SET [Kausi (Vuosi)] = ?, [Kausi otsikoissa] = ?, "
                           "[Tilivuoden alkupv] = ?, [Tilivuoden päättpv] = ?, [Kirjausvuosi] = ?, "
                           "[KpPvm1] = ?, [KpPvm2] = ? WHERE [ID] = ?"_s,
                           {next.year, next.year, start, end, next.year, prevStart, prevEnd, id});
            if (afterStep) afterStep(u"record"_s);
            Database previous = Database::open(currentPath, {.readOnly = true});
            carried = carryBalances(db, previous, stop);
            previous.close();
            stopped = carried.cancelled;
            if (!carried.done) throw platform::Error(platform::errc::InvalidProcedureCall, u"Toiminta keskeytetty."_s);
            carriedMessage(english, name.mid(4, 4), next.year);
            if (afterStep) afterStep(u"carry"_s);
            const BalanceFindings checked = Saldotarkistus(db, false, stop);
            stopped = checked.cancelled;
            if (checked.cancelled) throw platform::Error(platform::errc::InvalidProcedureCall, u"Toiminta keskeytetty."_s);
            db.close();
        }
        if (!QFile::rename(temporary, target))
            throw platform::Error(platform::errc::InvalidProcedureCall, u"Tiedostoa %1 ei voi nimetä."_s.arg(next.name));
    } catch (const platform::Error& e) {
        QFile::remove(temporary);
        out.failure = e.text();
        if (!stopped) tell(english, e.text(), e.text(), style::Exclamation, kOpenTitle, kOpenTitleEn);
        return out;
    }
    out.done = true;
    out.newPath = target;
    tell(english,
         u"Kirjanpidon seuraavan vuoden tilinavaus valmis.  Vuoden %1 tilit avattu."_s.arg(next.year),
         u"Starting the next accounting period completed."_s, style::Information, kOpenTitle,
         kOpenTitleEn);
    return out;
}

}  // namespace kx::bookkeeping
