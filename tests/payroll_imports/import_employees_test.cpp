// The employee step of a pay import: new persons are added with the next
// numbers, window 2 brings stored data up to date, and persons without tax
// data stop the save after the step has been committed.

#include "payroll/imports/import_employees.h"
#include "imports_fixture.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

using namespace Qt::StringLiterals;
namespace im = kx::payroll::imports;
namespace ui = kx::platform::ui;

namespace {

class ImportEmployees : public kx::test::ImportCompany {};

QStringList importRow(const QString& code, const QString& name) {
    return {u"05.01.2025"_s, code, name, u"1"_s, u"Tuntipalkka"_s, QString(), QString(), u"8"_s, u"12,5"_s};
}

QStringList importFeeRow(const QString& code, const QString& name, const QString& address, const QString& account) {
    QStringList row(24);
    row[0] = code;
    row[1] = name;
    row[2] = address;
    row[3] = u"00100"_s;
    row[4] = u"HELSINKI"_s;
    row[5] = account;
    return row;
}

}  // namespace

TEST_F(ImportEmployees, Window1AddsNewPersonsNumberedAfterTheLastAndStops) {
    run("INSERT INTO Palkansaajat (HenkiloId, HenkiloNro, Nimi, Sotu, Veromuoto) VALUES (7, 41, 'Vanha', "
        "'131052-308T', 'KAUSITTAINEN')");
    ui::ScriptedPrompts prompts;
    const std::vector<QStringList> rows = {importRow(u"010190-002R"_s, u"Uusi Yksi"_s),
                                           importRow(u"010190-002r"_s, u"Uusi Yksi"_s),  // letter case aside
                                           importRow(u"131052-308T"_s, u"Vanha toisin"_s),
                                           importRow(u"150585-123L"_s, u"Uusi Kaksi"_s), QStringList(9)};
    const im::ImportEmployeesResult result = im::addImportEmployees(db, im::ImportKind::PayRows, rows);
    EXPECT_FALSE(result.ready);
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(result.missingTaxData, u"Uusi Yksi\nUusi Kaksi\n"_s);
    EXPECT_EQ(text(u"SELECT HenkiloNro FROM Palkansaajat WHERE Sotu = '010190-002R'"_s), u"42"_s);
    EXPECT_EQ(text(u"SELECT HenkiloNro FROM Palkansaajat WHERE Sotu = '150585-123L'"_s), u"43"_s);
    EXPECT_EQ(text(u"SELECT Nimi FROM Palkansaajat WHERE HenkiloId = 7"_s), u"Vanha"_s);  // untouched
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].prompt, u"Lisättiin uusia palkansaajia 2 kpl."_s);
    EXPECT_EQ(prompts.shown()[1].prompt,
              u"Täydennä seuraavien palkansaajien verolaskentatiedot ja tallenna palkat sen "
              u"jälkeen uudelleen "
              "tällä samalla toiminnalla.\n\nUusi Yksi\nUusi Kaksi\n\nHeiltä puuttuu verokortti "
              "(Verolask.tapa, "
              "Peruspros, Lisäpros ja Tuloraja). Merkitse verokortti kohdassa 'Perustiedot' / "
              "'Palkansaajat' tai "
              "hae se kohdassa 'Verotiedot' / 'Verokorttien haku'."_s);

    // The second phase, with the tax data completed: ready, no message.
    run("UPDATE Palkansaajat SET Veromuoto = 'KAUSITTAINEN'");
    prompts.clear();
    const im::ImportEmployeesResult again = im::addImportEmployees(db, im::ImportKind::PayRows, rows);
    EXPECT_TRUE(again.ready);
    EXPECT_EQ(again.added, 0);
    EXPECT_TRUE(prompts.shown().empty());
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkansaajat"_s), 3);
}

TEST_F(ImportEmployees, MissingCodeStopsKeepingEarlierRows) {
    ui::ScriptedPrompts prompts;
    const std::vector<QStringList> rows = {importRow(u"010190-002R"_s, u"Uusi Yksi"_s),
                                           importRow(u"150585-123L"_s, u"Uusi Kaksi"_s),
                                           importRow(QString(), u"Ei tunnusta"_s)};
    const im::ImportEmployeesResult result = im::addImportEmployees(db, im::ImportKind::PayRows, rows);
    EXPECT_FALSE(result.ready);
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.last().prompt, u"Henkilötunnus puuttuu. Rivi 3\n\nKeskeytys!"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkansaajat"_s), 2);
    EXPECT_EQ(text(u"SELECT HenkiloNro FROM Palkansaajat WHERE Sotu = '010190-002R'"_s), u"1"_s);
}

TEST_F(ImportEmployees, Window2UpdatesChangedEmployeesAndAddsNewOnes) {
    run("INSERT INTO Palkansaajat (HenkiloId, HenkiloNro, Nimi, Sotu, Lahiosoite, Posti, Pankkitili, Veromuoto) "
        "VALUES (1, 1, 'Sama', '131052-308T', 'Katu 1', '00100 HELSINKI', 'FI01', 'KAUSITTAINEN')");
    run("INSERT INTO Palkansaajat (HenkiloId, HenkiloNro, Nimi, Sotu, Posti, Pankkitili, Veromuoto) "
        "VALUES (2, 2, 'Muuttuu', '010190-002R', '00100 HELSINKI', 'FI02', 'KAUSITTAINEN')");
    run("INSERT INTO Palkansaajat (HenkiloId, HenkiloNro, Nimi, Sotu) VALUES (3, 3, 'O''Brien', '150585-123L')");
    ui::ScriptedPrompts prompts;
    const std::vector<QStringList> rows = {
        importFeeRow(u"131052-308T"_s, u"Sama"_s, u"Katu 1"_s, u"FI01"_s),
        importFeeRow(u"010190-002R"_s, u"Muuttuu"_s, u"Uusi katu 2"_s, u"FI02"_s),
        importFeeRow(u"150585-123L"_s, u"O'Brien"_s, QString(), QString()),
        importFeeRow(u"311299-456X"_s, u"Tuomari"_s, u"Tie 3"_s, u"FI03"_s)};
    const im::ImportEmployeesResult result = im::addImportEmployees(db, im::ImportKind::RefereeFees, rows);
    EXPECT_FALSE(result.ready);
    EXPECT_EQ(result.updated, 2);  // the changed address and O'Brien's empty post text
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(result.missingTaxData, u"O'Brien\nTuomari\n"_s);
    EXPECT_EQ(text(u"SELECT Lahiosoite FROM Palkansaajat WHERE HenkiloId = 2"_s), u"Uusi katu 2"_s);
    EXPECT_EQ(text(u"SELECT Posti FROM Palkansaajat WHERE Sotu = '311299-456X'"_s), u"00100 HELSINKI"_s);
    EXPECT_EQ(text(u"SELECT Pankkitili FROM Palkansaajat WHERE Sotu = '311299-456X'"_s), u"FI03"_s);
    ASSERT_EQ(prompts.shown().size(), 2u);
    EXPECT_EQ(prompts.shown()[0].prompt,
              u"Päivitettiin palkansaajan tietoja 2 kpl.\n\nLisättiin uusia palkansaajia 1 kpl."_s);
}

TEST_F(ImportEmployees, LongListEndsWithDotsButStillNamesNewPersons) {
    std::vector<QStringList> rows;
    const char* codes[] = {"131052-308T", "010190-002R", "150585-123L", "311299-456X", "010105A3213"};
    for (int i = 0; i < 5; ++i) {
        const QString name = QString(100, QChar(u'a' + i));
        if (i < 4)
            db.execute(u"INSERT INTO Palkansaajat (HenkiloId, HenkiloNro, Nimi, Sotu) VALUES (?, ?, ?, ?)"_s,
                       {i + 1, i + 1, u"Tekijä"_s, QString::fromLatin1(codes[i])});
        rows.push_back(importRow(QString::fromLatin1(codes[i]), name));
    }
    rows.insert(rows.begin() + 4, importRow(u"131052-308T"_s, u"aaa"_s));  // part of a listed name
    ui::ScriptedPrompts prompts;
    const im::ImportEmployeesResult result = im::addImportEmployees(db, im::ImportKind::PayRows, rows);
    // Three names of 101 characters pass 300, so the fourth existing person
    // gives the dots; the new person is still named after them.
    EXPECT_EQ(result.missingTaxData.count(u'\n'), 5);
    EXPECT_TRUE(result.missingTaxData.endsWith(u"\n..."_s + QString(100, u'e') + u'\n'))
        << result.missingTaxData.right(100).toStdString();
}

// Regression: the import read the last employee numbers before its plain
// transaction began, so an employee another workstation added meanwhile got
// the same HenkiloId as one of the import's, and the import failed half-way
// (or, on a server without the key, stored two employees under one number).
// Here another workstation adds employees as fast as it can, each numbered
// after the greatest stored, while 120 new persons are imported.
TEST_F(ImportEmployees, NewPersonsNeverTakeTheNumberOfAnEmployeeAddedElsewhereMeanwhile) {
    std::atomic<bool> stop{false};
    std::atomic<int> added{0};
    const QByteArray file = path.toUtf8();
    std::thread other([&] {
        sqlite3* raw = nullptr;
        if (sqlite3_open_v2(file.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return;
        sqlite3_exec(raw, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        // The company's texts sort by the program's own collation; the plain
        // byte order serves the names this workstation writes.
        sqlite3_create_collation(raw, "JETTEXT", SQLITE_UTF8, nullptr,
                                 [](void*, int la, const void* a, int lb, const void* b) {
                                     const int c = std::memcmp(a, b, static_cast<size_t>(std::min(la, lb)));
                                     return c != 0 ? c : la - lb;
                                 });
        while (!stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) continue;
            const std::string sql =
                "INSERT INTO Palkansaajat (HenkiloId, HenkiloNro, Nimi, Sotu) SELECT "
                "COALESCE(MAX(HenkiloId), 0) + 1, COALESCE(MAX(HenkiloNro), 0) + 1, 'Muualta', 'X" +
                std::to_string(added.load()) + "' FROM Palkansaajat";
            if (sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK &&
                sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK)
                ++added;
            else
                sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
        }
        sqlite3_close(raw);
    });
    const auto waitFor = [&](int count) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (added < count && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        return added >= count;
    };
    if (!waitFor(5)) {
        stop = true;
        other.join();
        FAIL() << "the other workstation could not write";
    }
    // Forty imports of three new persons each, as forty pay files a day.
    ui::ScriptedPrompts prompts;
    QString failure;
    int imported = 0;
    try {
        for (int file = 0; file < 40; ++file) {
            std::vector<QStringList> rows;
            for (int i = 0; i < 3; ++i)
                rows.push_back(importRow(u"TUONTI-%1"_s.arg(file * 3 + i, 3, 10, QChar(u'0')),
                                         u"Uusi %1"_s.arg(file * 3 + i)));
            imported += im::addImportEmployees(db, im::ImportKind::PayRows, rows).added;
            waitFor(added + 1);
        }
    } catch (const kx::platform::Error& e) {
        failure = e.text();
    }
    stop = true;
    other.join();
    ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(imported, 120);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkansaajat WHERE Left(Sotu, 7) = 'TUONTI-'"_s), 120);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM Palkansaajat"_s), 120 + added.load());
    EXPECT_EQ(count(u"SELECT COUNT(DISTINCT HenkiloNro) FROM Palkansaajat"_s),
              count(u"SELECT COUNT(*) FROM Palkansaajat"_s));
}
