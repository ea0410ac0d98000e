// Reading the pay import files of the two import windows: the line test,
// the separator, the cutting of fields, the identity-code question and the
// column widths. The files are written out here byte for byte.

#include "payroll/imports/import_reader.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace Qt::StringLiterals;
namespace im = kx::payroll::imports;

namespace {

// A window-1 line: date, identity code, name, pay type, description,
// account, cost centre, quantity, unit price.
QByteArray payLine(const QByteArray& date, const QByteArray& sep = "\t", int extraFields = 0)
{
    QByteArray line = date + sep + "010190-002R" + sep + "Teppo Tekij\xe4" + sep + "1" + sep +
                      "Tuntipalkka" + sep + "5000" + sep + "KP1" + sep + "8" + sep + "12,5";
    for (int i = 0; i < extraFields; ++i) line += sep + "x";
    return line;
}

// A window-2 line of the given field count, starting with the code.
QByteArray feeLine(const QByteArray& code, int fields, const QByteArray& sep = ";")
{
    QByteArray line = code;
    for (int k = 2; k <= fields; ++k) line += sep + (k == 14 ? QByteArray("50,00") : "f" + QByteArray::number(k));
    return line;
}

struct PayCase {
    const char* name;
    QByteArray bytes;
    int rows;
    char separator;
    bool message;
};

}  // namespace

TEST(PayImportReader, Window1LinesAndSeparators) {
    const QByteArray header = "P\xe4iv\xe4ys\tHenkil\xf6tunnus\tNimi\tPalkkalajinro\tSelite\tTili\tKp\tKpl\tA-hinta";
    const std::vector<PayCase> cases = {
        {"header CR LF", header + "\r\n" + payLine("05.01.2025") + "\r\n" + payLine("06.01.2025") + "\r\n", 2, '\t', false},
        {"LF only", payLine("05.01.2025") + "\n" + payLine("06.01.2025"), 2, '\t', false},
        {"semicolons", payLine("05.01.2025", ";") + "\n" + payLine("06.01.2025", ";"), 2, ';', false},
        {"bars", payLine("05.01.2025", "|"), 1, '|', false},
        {"tab wins over ;", payLine("05.01.2025") + ";x\n", 1, '\t', false},
        {"commas", payLine("05.01.2025", ",") + "\n", 0, 0, true},
        {"no separator on line 1", "Palkat\n" + payLine("05.01.2025", ";"), 0, 0, true},
        {"empty first line", "\n" + payLine("05.01.2025", ";"), 0, 0, true},
        {"7 and 8 fields", "05.01.2025\ta\tb\t1\tc\td\te\n05.01.2025\ta\tb\t1\tc\td\te\t3", 1, '\t', false},
        {"25 and 26 fields", payLine("05.01.2025", "\t", 16) + "\n" + payLine("05.01.2025", "\t", 17), 1, '\t', false},
        {"no such date", payLine("31.02.2024") + "\n" + payLine("29.02.2024"), 1, '\t', false},
    };
    for (const PayCase& c : cases) {
        SCOPED_TRACE(c.name);
        const im::ImportReading reading = im::readImportText(c.bytes, im::ImportKind::PayRows);
        EXPECT_EQ(static_cast<int>(reading.rows.size()), c.rows);
        EXPECT_EQ(reading.separatorMessage.isEmpty(), !c.message);
        if (!c.message) {
            EXPECT_EQ(reading.separator, QChar(c.separator));
        }
        // Nine fields of the row and the four of a tax card.
        for (const QStringList& row : reading.rows) EXPECT_EQ(row.size(), 13);
    }
}

// Regression: a line whose date the calendar lacks (31.02.2027) was left
// out without a word, so the user never knew a pay row was missing. The
// reading keeps the line out of the grid and names it with the count; a
// header line is no pay row and is passed over as before.
TEST(PayImportReader, Window1LinesWithoutSuchADateAreCountedAndNamed) {
    const QByteArray header =
        "P\xe4iv\xe4ys\tHenkil\xf6tunnus\tNimi\tPalkkalajinro\tSelite\tTili\tKp\tKpl\tA-hinta";
    const QByteArray text = header + "\r\n" + payLine("05.01.2027") + "\r\n" +
                            payLine("31.02.2027") + "\r\n" + payLine("06.01.2027") + "\r\n" +
                            payLine("32.1.2027") + "\r\n";
    const im::ImportReading reading = im::readImportText(text, im::ImportKind::PayRows);
    EXPECT_EQ(reading.rows.size(), 2u);
    EXPECT_EQ(reading.lineNumbers, (std::vector<int>{2, 4}));
    ASSERT_EQ(reading.leftOut.size(), 2u);
    EXPECT_EQ(reading.leftOut[0].lineNumber, 3);
    EXPECT_EQ(reading.leftOut[0].column, 1);
    EXPECT_EQ(
        im::importLeftOutMessage(im::ImportKind::PayRows, 2, reading.leftOut),
        u"Tiedostosta luettiin 2 riviä. Rivejä jätettiin pois virheellisten tietojen vuoksi 2 "
        "kpl:\n"
        "\nRivi 3/Sarake 1. Päiväys: '31.02.2027' virheellinen."
        "\nRivi 5/Sarake 1. Päiväys: '32.1.2027' virheellinen."_s);
    EXPECT_TRUE(im::readImportText(header + "\r\n" + payLine("05.01.2027"), im::ImportKind::PayRows)
                    .leftOut.empty());
}

TEST(PayImportReader, Window1FieldsAreCutStrippedAndDecoded) {
    const QByteArray seventy(70, 'y');
    const QByteArray bytes = "05.01.2025\t  010190-002R  \tTeppo Tekij\xe4\t1\t" + seventy + "\t\t\t8;5\t12,5\t9th\n";
    const im::ImportReading reading = im::readImportText(bytes, im::ImportKind::PayRows);
    ASSERT_EQ(reading.rows.size(), 1u);
    const QStringList& row = reading.rows.front();
    EXPECT_EQ(row[1], u"010190-002R"_s);
    EXPECT_EQ(row[2], u"Teppo Tekijä"_s);
    EXPECT_EQ(row[4], QString(60, u'y'));
    EXPECT_EQ(row[7], u"8;5"_s);  // quotes and other separators are text
    EXPECT_EQ(row[8], u"12,5"_s);
    EXPECT_EQ(reading.longest[4], 60);
    EXPECT_EQ(reading.longest[2], 12);

    // The same line as UTF-8 behind its byte-order mark reads the same.
    const QByteArray utf8 = "\xEF\xBB\xBF" + QString::fromLatin1(bytes).toUtf8();
    const im::ImportReading again = im::readImportText(utf8, im::ImportKind::PayRows);
    ASSERT_EQ(again.rows.size(), 1u);
    EXPECT_EQ(again.rows.front(), row);
}

TEST(PayImportReader, Window1SeparatorMessageShowsTheFileStart) {
    const QByteArray bytes = "a,b,c\r\n" + QByteArray(300, 'z');
    const im::ImportReading reading = im::readImportText(bytes, im::ImportKind::PayRows);
    EXPECT_TRUE(reading.rows.empty());
    const QString start = "a,b,c\n"_L1 + QString(194, u'z');
    EXPECT_EQ(reading.separatorMessage,
              u"Tietojen luku epäonnistui. Tiedot on esitettävä riveittäin ja rivillä olevt tiedot on erotettava "
              "Tab -merkeillä (Ascii koodi 9) tai puolipisteillä eli ;'\n\nTiedoston alku:\n"_s + start);
}

TEST(PayImportReader, EmptyTextReadsNothingWithoutMessage) {
    for (im::ImportKind kind : {im::ImportKind::PayRows, im::ImportKind::RefereeFees}) {
        const im::ImportReading reading = im::readImportText(QByteArray(), kind);
        EXPECT_TRUE(reading.rows.empty());
        EXPECT_TRUE(reading.separatorMessage.isEmpty());
        EXPECT_FALSE(reading.stopped);
    }
    EXPECT_EQ(im::importFileMissingMessage(u"/tmp/palkat.csv"_s), u"Tiedostoa '/tmp/palkat.csv' ei löydy."_s);
}

TEST(PayImportReader, Window2LineTest) {
    struct Case {
        const char* name;
        QByteArray bytes;
        int rows;
    };
    const std::vector<Case> cases = {
        {"header and two lines", "Henktunnus;Nimi\r\n" + feeLine("010190-002R", 17) + "\r\n" + feeLine("150585-123L", 24), 2},
        {"16 and 17 fields", feeLine("010190-002R", 16) + "\n" + feeLine("010190-002R", 17), 1},
        {"24 and 25 fields", feeLine("010190-002R", 24) + "\n" + feeLine("010190-002R", 25), 1},
        {"blank before the code", feeLine(" 010190-002R", 17), 0},
        {"no separator on line 1", "Tuomarit\n" + feeLine("010190-002R", 17), 0},
        {"commas", feeLine("010190-002R", 17, ","), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int asked = 0;
        const im::ImportReading reading = im::readImportText(c.bytes, im::ImportKind::RefereeFees,
                                                             [&](int, const QString&) { return ++asked, true; });
        EXPECT_EQ(static_cast<int>(reading.rows.size()), c.rows);
        EXPECT_TRUE(reading.separatorMessage.isEmpty());
        EXPECT_EQ(asked, 0);
        for (const QStringList& row : reading.rows) EXPECT_EQ(row.size(), 24);
    }
}

TEST(PayImportReader, Window2AsksAboutAnInvalidCode) {
    QByteArray bytes;
    for (const char* code : {"010190-002R", "150585-123L", "311299-456X", "010105A3213", "010190-002X", "150585-123L"})
        bytes += feeLine(code, 17) + "\n";
    for (bool goOn : {true, false}) {
        SCOPED_TRACE(goOn);
        std::vector<std::pair<int, QString>> asked;
        const im::ImportReading reading = im::readImportText(bytes, im::ImportKind::RefereeFees,
                                                             [&](int line, const QString& code) {
                                                                 asked.emplace_back(line, code);
                                                                 return goOn;
                                                             });
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked.front().first, 5);
        EXPECT_EQ(asked.front().second, u"010190-002X"_s);
        if (goOn) {
            ASSERT_EQ(reading.rows.size(), 6u);
            EXPECT_EQ(reading.rows[4][0], u"010190-002X"_s);
            EXPECT_EQ(reading.rows[4][13], u"50,00"_s);
            EXPECT_FALSE(reading.stopped);
            EXPECT_EQ(reading.longest.size(), 24u);
        } else {
            // Lines 1 to 4 stay; the row begun for line 5 stays empty.
            ASSERT_EQ(reading.rows.size(), 5u);
            EXPECT_EQ(reading.rows[3][0], u"010105A3213"_s);
            EXPECT_TRUE(reading.rows[4].join(QString()).isEmpty());
            EXPECT_TRUE(reading.stopped);
            EXPECT_TRUE(reading.longest.empty());
        }
    }
    EXPECT_EQ(im::importBadCodeQuestion(5, u"010190-002X"_s),
              u"Rivi 5/Sarake 1. Henkilötunnus: '010190-002X' virheellinen.\n\nJatketaanko?"_s);
}

TEST(PayImportReader, ColumnWidths) {
    EXPECT_DOUBLE_EQ(im::importColumnWidth(im::ImportKind::PayRows, 4), 8.0);
    EXPECT_DOUBLE_EQ(im::importColumnWidth(im::ImportKind::PayRows, 6), 5.1);
    EXPECT_DOUBLE_EQ(im::importColumnWidth(im::ImportKind::RefereeFees, 4), 3.4);
    // The header counts when it is longer than every placed text; window
    // 2's column 24 has no header and, empty, is hidden.
    const std::vector<double> pay = im::importColumnWidths(im::ImportKind::PayRows, {10, 11, 2, 1, 4, 0, 0, 1, 4});
    EXPECT_DOUBLE_EQ(pay[0], 8.5);                  // "Päiväys" 7 < 10
    EXPECT_DOUBLE_EQ(pay[6], 4.0);                  // "Kp"
    EXPECT_DOUBLE_EQ(pay[8], 0.85 * 7);             // "A-hinta"
    const std::vector<double> fee = im::importColumnWidths(im::ImportKind::RefereeFees, std::vector<int>(24, 0));
    ASSERT_EQ(fee.size(), 24u);
    EXPECT_DOUBLE_EQ(fee[23], 0.0);
    EXPECT_DOUBLE_EQ(fee[13], 0.85 * 7);            // "Palkkio"
}

TEST(PayImportReader, PasteGuard) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        int row, column;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {Qt::Key_V, Qt::ControlModifier, 1, 1, true},
        {Qt::Key_V, Qt::ControlModifier, 2, 1, false},
        {Qt::Key_V, Qt::ControlModifier, 1, 2, false},
        {Qt::Key_Insert, Qt::ShiftModifier, 2, 1, false},
        {Qt::Key_Insert, Qt::ShiftModifier, 1, 1, true},
        {Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier, 2, 1, true},  // not guarded
        {Qt::Key_A, Qt::NoModifier, 5, 3, true},
    };
    for (const Case& c : cases) EXPECT_EQ(im::importPasteAllowed(c.key, c.modifiers, c.row, c.column), c.allowed);
}

// Both import windows read a UTF-8 file without the byte-order mark as
// UTF-8, as they read the code page and UTF-8 with the mark: the fee import
// shares the reading step of the pay-row import, whose "Ylityö 50 %" came
// out as "YlityÃ¶ 50 %".
TEST(PayImportReader, BothWindowsReadEachEncoding) {
    const QString payRow = u"05.01.2025;010190-002R;Tekijä Teppo;1;Ylityö 50 %;;;8;12,5"_s;
    QString feeRow =
        u"010190-002R;Tekijä Teppo;Kotikatu 3;00100;HELSINKI;FI2112345600000785;"
        "05.01.2025;Ottelu;Sarja;Kenttä"_s;
    for (int k = 11; k <= 17; ++k) feeRow += u";f"_s + QString::number(k);
    const struct {
        im::ImportKind kind;
        QString line;
        int nameColumn;
        int column;
        QString text;
    } windows[] = {{im::ImportKind::PayRows, payRow, 2, 4, u"Ylityö 50 %"_s},
                   {im::ImportKind::RefereeFees, feeRow, 1, 9, u"Kenttä"_s}};
    for (const auto& w : windows) {
        const struct {
            const char* name;
            QByteArray bytes;
        } encodings[] = {{"UTF-8", w.line.toUtf8()},
                         {"UTF-8 with its mark", "\xEF\xBB\xBF" + w.line.toUtf8()},
                         {"Windows-1252", w.line.toLatin1()}};
        for (const auto& e : encodings) {
            SCOPED_TRACE(std::string(e.name) + " " + w.text.toStdString());
            const im::ImportReading reading =
                im::readImportText(e.bytes, w.kind, [](int, const QString&) { return true; });
            ASSERT_EQ(reading.rows.size(), 1u);
            EXPECT_EQ(reading.rows.front().value(w.nameColumn), u"Tekijä Teppo"_s);
            EXPECT_EQ(reading.rows.front().value(w.column), w.text);
        }
    }
}
