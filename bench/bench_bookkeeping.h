#pragma once

// The bookkeeping companies the journal benchmarks share. English: the
// company row of 2026 and a chart of accounts numbered 1000, 1010, ..., the
// first half balance-sheet accounts, the second profit-and-loss ones, the
// 51st the result account "T". Finnish: a chart numbered 10000, 10001, ...
// (the 11th the result account) and a generated journal of 2024 over it.

#include "bench_starter.h"
#include "core/context.h"
#include "platform/db/database.h"
#include "platform/db/workspace.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>

namespace kx::bench {

inline void fillEnglishChart(platform::db::Database& db, int kAccounts) {
    db.execute(QStringLiteral("INSERT INTO company (CompanyName, AccPeriod1, AccPeriod2) VALUES "
                              "('Bench', #01/01/2026#, #12/31/2026#)"));
    for (int a = 0; a < kAccounts; ++a)
        db.execute(QStringLiteral("INSERT INTO accounts (account, accountname, balance_or_pl, "
                                  "openingbalance, debit, credit, balance, usagecode, vatrate) "
                                  "VALUES (?, ?, ?, 0, 0, 0, 0, ?, 0)"),
                   {QString::number(1000 + a * 10), QStringLiteral("Account %1").arg(a),
                    a < kAccounts / 2 ? QStringLiteral("1") : QStringLiteral("5"),
                    a == 50 ? QStringLiteral("T") : QStringLiteral("0")});
}

inline QString finnishAccount(int a) { return QString::number(10000 + a); }

// The Finnish chart and a journal of rows entries, two to a voucher, spread
// over the accounts and the year; centre(i), when given, is the i-th entry's
// cost centre.
inline void fillFinnishJournal(platform::db::Database& db, int accounts, int rows,
                               QString (*centre)(int) = nullptr) {
    platform::db::Transaction tx;
    for (int a = 0; a < accounts; ++a) {
        const bool pl = a >= accounts / 2;
        db.execute(QStringLiteral("INSERT INTO Tilit (Tilinumero, [Tilin nimi], [Tase/tulos], "
                                  "Avaussaldo, Debet, Kredit, Saldo, Käyttökoodi, Pääryhmä) "
                                  "VALUES (?, ?, ?, 0, 0, 0, 0, ?, ?)"),
                   {finnishAccount(a), QStringLiteral("Tili %1").arg(a),
                    pl ? QStringLiteral("2") : QStringLiteral("1"),
                    a == 10 ? QStringLiteral("T") : QStringLiteral("0"),
                    pl ? QStringLiteral("3") : QString::number(1 + a % 2)});
    }
    const QDate day(2024, 1, 1);
    for (int i = 0; i < rows; ++i) {
        int a = i * 7 % accounts;
        if (a == 10) a = 11;
        const int amount = (i % 2 == 0 ? 1 : -1) * (100 + (i / 2) % 97);
        const QString c = centre ? centre(i) : QString();
        db.execute(QStringLiteral("INSERT INTO Päiväkirja (Rivi, Tosite, Päiväys, Tili, "
                                  "[Vienti mk], Kustannuspaikka) VALUES (?, ?, ?, ?, ?, ?)"),
                   {i % 2 + 1, i / 2 + 1, day.addDays(i % 360), finnishAccount(a),
                    platform::Money::fromUnits(amount),
                    c.isEmpty() ? platform::Value() : platform::Value(c)});
    }
    tx.commit();
}

// A Finnish company file KP012024.mdb in dir from the starter schema, filled
// by fill and made the current database.
template <typename Fill>
QString finnishCompany(const QTemporaryDir& dir, Fill fill) {
    const QString path = dir.filePath(QStringLiteral("KP012024.mdb"));
    {
        platform::db::Database db = platform::db::Database::create(path);
        runStarter(db, QStringLiteral("KIRJA"));
        fill(db);
    }
    core::TietokantaPolku = path;
    core::OhjelmaKoodi = QStringLiteral("KIRJA");
    core::setEdition(QStringLiteral("FI"));
    return path;
}

}  // namespace kx::bench
