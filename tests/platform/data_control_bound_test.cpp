// The data control with bound fields: moves run Validate first and can be
// cancelled, changed fields are written, a refused write is reported through
// the Error event and the record stays, new records, find and clones, and a
// record read again when a routine of the program writes it behind the window.

#include "db_test_support.h"
#include "platform/datacontrol/data_control.h"
#include "platform/db/recordset.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace kx::platform;

namespace {

struct Bound : ::testing::Test {
    void SetUp() override {
        path = kx::test::makeDatabase(folder, "b.mdb",
                                      {"CREATE TABLE T (Nro LONG PRIMARY KEY, Nimi TEXT(5))",
                                       "INSERT INTO T VALUES (1, 'yksi')",
                                       "INSERT INTO T VALUES (2, 'kaksi')",
                                       "INSERT INTO T VALUES (3, 'kolme')"});
        dc.setDatabaseName(path);
        dc.setRecordSource("SELECT * FROM T ORDER BY Nro");
        dc.refresh();
        dc.bind(&nro, "Nro");
        dc.bind(&nimi, "Nimi");
        dc.showRecord();
        QObject::connect(&dc, &DataControl::validate, [this](int& action, int) {
            ++validations;
            if (cancel) action = 0;
        });
        QObject::connect(&dc, &DataControl::error, [this](int code, const QString&, int& r) {
            errors << code;
            r = 0;
        });
        QObject::connect(&dc, &DataControl::reposition, [this] { ++repositions; });
    }
    QString stored(int nro) {
        auto rs = db::Database::open(path).openRecordset("SELECT Nimi FROM T WHERE Nro = " +
                                                         QString::number(nro));
        return rs.eof() ? QString("<none>") : rs.value(0).toText();
    }
    kx::test::TempFolder folder;
    QString path;
    DataControl dc;
    QLineEdit nro, nimi;
    int validations = 0, repositions = 0;
    bool cancel = false;
    QList<int> errors;
};

}  // namespace

TEST_F(Bound, MovesValidateWriteChangedFieldsAndReposition) {
    EXPECT_EQ(nimi.text(), "yksi");
    nimi.setText("eka");
    DataControl::setDataChanged(&nimi, true);
    EXPECT_TRUE(dc.moveNext());
    EXPECT_EQ(validations, 1);
    EXPECT_EQ(repositions, 1);
    EXPECT_EQ(nimi.text(), "kaksi");
    EXPECT_FALSE(DataControl::dataChanged(&nimi));
    EXPECT_EQ(stored(1), "eka");
    // A cancelled move stays and writes nothing.
    cancel = true;
    nimi.setText("toka");
    DataControl::setDataChanged(&nimi, true);
    EXPECT_FALSE(dc.moveLast());
    EXPECT_EQ(dc.recordset().absolutePosition(), 1);
    EXPECT_EQ(stored(2), "kaksi");
    EXPECT_EQ(nimi.text(), "toka");
}

TEST_F(Bound, ARefusedWriteIsReportedAndTheUserStaysOnTheRecord) {
    // A text longer than its column is refused by the engine, never cut.
    nimi.setText("liian pitkä");
    DataControl::setDataChanged(&nimi, true);
    EXPECT_FALSE(dc.moveNext());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], 3163);
    EXPECT_EQ(dc.recordset().absolutePosition(), 0);
    EXPECT_EQ(nimi.text(), "liian pitkä");
    EXPECT_EQ(stored(1), "yksi");
    // A duplicate key the same way.
    nimi.setText("yksi");
    nro.setText("2");
    DataControl::setDataChanged(&nro, true);
    EXPECT_FALSE(dc.moveNext());
    EXPECT_EQ(errors.size(), 2);
    EXPECT_EQ(dc.recordset().absolutePosition(), 0);
}

TEST_F(Bound, NewRecordsFindAndClones) {
    ASSERT_TRUE(dc.addNew());
    EXPECT_TRUE(nro.text().isEmpty());
    nro.setText("9");
    DataControl::setDataChanged(&nro, true);
    nimi.setText("yhdek");
    DataControl::setDataChanged(&nimi, true);
    dc.updateRecord();
    EXPECT_EQ(dc.recordset().value("Nro").toInt(), 9);
    EXPECT_EQ(stored(9), "yhdek");
    const auto named = [](const QString& n) {
        return [n](const db::Recordset& rs) { return rs.value("Nimi").toText() == n; };
    };
    ASSERT_TRUE(dc.find(named("kaksi"), DataControl::FindFrom::First));
    EXPECT_EQ(nimi.text(), "kaksi");
    EXPECT_FALSE(dc.find(named("yksi"), DataControl::FindFrom::Next));
    EXPECT_EQ(nimi.text(), "kaksi");  // stays where it was
    EXPECT_TRUE(dc.find(named("yksi"), DataControl::FindFrom::Previous));
    // From the end of the rows, where no record is current, as after a walk
    // through them.
    for (dc.recordset().moveFirst(); !dc.recordset().eof();) dc.recordset().moveNext();
    ASSERT_TRUE(dc.find(named("kaksi"), DataControl::FindFrom::First));
    EXPECT_EQ(nimi.text(), "kaksi");
    EXPECT_TRUE(dc.find(named("yksi"), DataControl::FindFrom::First));
    db::Recordset clone = dc.cloneRecordset();
    clone.moveLast();
    EXPECT_EQ(clone.recordCount(), 4);
    EXPECT_EQ(nimi.text(), "yksi");  // the clone moves on its own
}

// A record's value longer than its box shows from its beginning, in a line
// edit and in an editable combo box alike; a box the user is typing in keeps
// its cursor.
TEST(BoundText, ALongValueShowsItsBeginningUnlessTheBoxIsBeingTypedIn) {
    QWidget window;
    auto* line = new QLineEdit(&window);
    auto* combo = new QComboBox(&window);
    combo->setEditable(true);
    auto* typed = new QLineEdit(&window);
    for (QWidget* w : std::initializer_list<QWidget*>{line, combo, typed}) w->setFixedWidth(40);
    window.show();
    window.activateWindow();
    typed->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(typed->hasFocus());
    const QString value = "KIINTEÄ TULORAJA";
    DataControl::setControlText(line, value);
    DataControl::setControlText(combo, value);
    DataControl::setControlText(typed, value);
    EXPECT_EQ(line->text(), value);
    EXPECT_EQ(line->cursorPosition(), 0);
    EXPECT_EQ(combo->currentText(), value);
    EXPECT_EQ(combo->lineEdit()->cursorPosition(), 0);
    EXPECT_EQ(typed->cursorPosition(), value.size());
}

// A routine of the program that wrote the record a window shows used to leave
// the window's check to find "another user's" change: the user's next save
// was refused (3197) and the typing lost. Told of the write, the window reads
// the record again: the untyped fields show the routine's values, the typed
// one keeps its text, and the save writes it over the routine's change.
TEST(BoundRereadAfterAWrite, KeepsTheTypingAndShowsTheRoutinesValues) {
    kx::test::TempFolder folder;
    const QString path = kx::test::makeDatabase(
        folder, "w.mdb",
        {"CREATE TABLE T (Nro LONG PRIMARY KEY, Nimi TEXT(20), Posti TEXT(20))",
         "INSERT INTO T VALUES (1, 'yksi', 'Espoo')",
         "INSERT INTO T VALUES (2, 'kaksi', 'Vantaa')"});
    DataControl dc;
    dc.setDatabaseName(path);
    dc.setRecordSource("SELECT * FROM T ORDER BY Nro");
    dc.refresh();
    QLineEdit nimi, posti;
    dc.bind(&nimi, "Nimi");
    dc.bind(&posti, "Posti");
    dc.showRecord();
    int rereads = 0;
    QObject::connect(&dc, &DataControl::reread, [&rereads] { ++rereads; });
    QList<int> errors;
    QObject::connect(&dc, &DataControl::error, [&errors](int code, const QString&, int& r) {
        errors << code;
        r = 0;
    });
    nimi.show();
    nimi.activateWindow();
    nimi.setFocus();
    nimi.selectAll();
    QTest::keyClicks(&nimi, "Ensimmainen");
    ASSERT_TRUE(DataControl::dataChanged(&nimi));

    // The routine's own handle of the same file, as the program's routines
    // open theirs.
    db::Database routine = db::Database::open(path);
    routine.execute("UPDATE T SET Posti = 'Turku', Nimi = 'yksi' WHERE Nro = 1");
    // A notice of another record leaves this one as it is shown.
    DataControl::recordsWritten("T", "Nro", {Value(2)});
    EXPECT_EQ(rereads, 0);
    EXPECT_EQ(posti.text(), "Espoo");
    DataControl::recordsWritten("t", "nro", {Value(1)});
    EXPECT_EQ(rereads, 1);
    EXPECT_EQ(posti.text(), "Turku");
    EXPECT_FALSE(DataControl::dataChanged(&posti));
    EXPECT_EQ(nimi.text(), "Ensimmainen");
    EXPECT_TRUE(DataControl::dataChanged(&nimi));

    EXPECT_TRUE(dc.moveNext());
    EXPECT_TRUE(errors.isEmpty());
    auto rs = routine.openRecordset("SELECT Nimi, Posti FROM T WHERE Nro = 1",
                                    db::RecordsetType::Snapshot);
    EXPECT_EQ(rs.value(0).toText(), "Ensimmainen");
    EXPECT_EQ(rs.value(1).toText(), "Turku");

    // A notice of the whole table reaches a window on any of its records,
    // and one on another table none.
    DataControl::recordsWritten("Muu");
    EXPECT_EQ(rereads, 1);
    DataControl::recordsWritten("T");
    EXPECT_EQ(rereads, 2);
}
