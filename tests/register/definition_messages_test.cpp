#include "core/builtin_texts.h"
#include "core/context.h"
#include "core/files.h"
#include "core/text.h"
#include "register/definitions/definition_reader.h"
#include "register/definitions/definition_text.h"

#include "common/test_support.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>

using namespace kx::reg;

namespace {

DefinitionContext finnish(const QString& path = QStringLiteral("/ohjelma/TESTI.FLD")) {
    DefinitionContext c;
    c.programKind = QStringLiteral("LASKU");
    c.definitionName = QStringLiteral("TESTI.FLD");
    c.path = path;
    return c;
}

const QString DefinitionError =
    QStringLiteral("Näytön määrittely on virheellinen (/ohjelma/TESTI.FLD).");

}  // namespace

TEST(DefinitionMessages, MissingFileAndNoColumns) {
    kx::test::TempFolder folder;
    kx::core::SovellusKansio = folder.path();
    DefinitionContext c = finnish();
    c.definitionName = QStringLiteral("PUUTTUU.FLD");
    const DefinitionModel m = LueLomakemaarittely(c);
    EXPECT_EQ(m.message, QStringLiteral("Tiedostoa '") +
                             folder.file(QStringLiteral("PUUTTUU.FLD")) +
                             QStringLiteral("' ei löydy.\n\nKeskeytys!"));
    c.edition = QStringLiteral("UK");
    EXPECT_EQ(LueLomakemaarittely(c).message, QStringLiteral("Definition file not found."));
    kx::core::resetContext();

    EXPECT_EQ(readDefinition(QString(), finnish()).message,
              QStringLiteral("Tietokenttien määrittelytietoja ei löydy."));
}

TEST(DefinitionMessages, FileIsReadInEitherEncoding) {
    kx::test::TempFolder folder;
    kx::core::SovellusKansio = folder.path();
    kx::test::writeFileBytes(
        folder.file(QStringLiteral("ANSI.FLD")),
        QByteArray("[Form]\nCaption=P\xe4iv\xe4\n[Main Table Columns]\na ,A ,5 ,K ,1\n"));
    kx::test::writeFileBytes(folder.file(QStringLiteral("UTF.FLD")),
                             QByteArray("\xef\xbb\xbf[Form]\r\nCaption=P\xc3\xa4iv\xc3\xa4\r\n"
                                        "[Main Table Columns]\r\na ,A ,5 ,K ,1\r\n"));
    for (const char* name : {"ANSI.FLD", "UTF.FLD"}) {
        DefinitionContext c = finnish();
        c.definitionName = QString::fromLatin1(name);
        const DefinitionModel m = LueLomakemaarittely(c);
        ASSERT_TRUE(m.ok()) << name << m.message.toStdString();
        EXPECT_EQ(m.caption.value_or(QString()), QStringLiteral("Päivä")) << name;
        EXPECT_EQ(m.fields.size(), 1);
    }
    kx::core::resetContext();
}

TEST(DefinitionMessages, ShortOrBlankColumnLine) {
    for (const char* columns : {"a ,A ,5 ,K", "a ,A ,5 ,K ,1\r\n\r\nb ,B ,5 ,K ,1"}) {
        const DefinitionModel m = readDefinition(
            QStringLiteral("[Main Table Columns]\r\n") + QString::fromLatin1(columns), finnish());
        EXPECT_EQ(m.message, DefinitionError) << columns;
    }
    DefinitionContext c = finnish();
    c.edition = QStringLiteral("UK");
    EXPECT_EQ(readDefinition(QStringLiteral("a ,A"), c).message,
              QStringLiteral("Error in window form definiton (/ohjelma/TESTI.FLD)."));
}

TEST(DefinitionMessages, GridFormulaNameThatNoColumnHas) {
    const QString text = QStringLiteral(
        "[Form]\r\nIsGrid1=True\r\n[Main Table Columns]\r\na ,A ,5 ,K ,1\r\n"
        "[Grid1 Columns]\r\nrow ,Rivi ,0 ,N0\r\nhinta ,Hinta ,8 ,N2\r\n"
        "[Grid Calculated Columns]\r\nhinta = hinta * kerroin\r\n");
    const DefinitionModel m = readDefinition(text, finnish());
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(
        m.notices,
        QStringList{QStringLiteral("Rivitietojen laskentakentän nimi (kerroin) virheellinen!")});
    EXPECT_EQ(m.rowGrid.formulas.value(1), QStringLiteral("B#*kerroin"));
}

// Each of these definitions used to end in a run-time error of the window
// load (an index past a split list, a shifted descriptor); they are reported
// as faulty definitions, with the line.
TEST(DefinitionMessages, UnusableDefinitionsAreReported) {
    struct Case {
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"[Form]\r\nOrderBy=name,Nimi,code\r\n[Main Table Columns]\r\na ,A ,5 ,K ,1",
         "OrderBy=name,Nimi,code"},
        {"[Form]\r\nIsGrid1=True\r\n[Main Table Columns]\r\na ,A ,5 ,K ,1\r\n[Grid1 Columns]\r\n"
         "r ,R ,0 ,N0\r\n[Grid Calculated Columns]\r\nROUNDING,2",
         "ROUNDING,2"},
        {"[Form]\r\nIsGrid1=True\r\n[Main Table Columns]\r\na ,A ,5 ,K ,1\r\n[Grid1 Columns]\r\n"
         "r ,R ,0 ,N0\r\n[Calculated Fields From Grid]\r\na =",
         "a ="},
        {"[Form]\r\nRelation RecordSource 1=customers,x\r\n[Main Table Columns]\r\na ,A ,5 ,K ,1",
         "Relation RecordSource 1=customers,x"},
    };
    for (const Case& c : cases) {
        const DefinitionModel m = readDefinition(QString::fromUtf8(c.text), finnish());
        EXPECT_EQ(m.message, DefinitionError + u'\n' + QString::fromUtf8(c.line)) << c.text;
    }
}

// Widths past 273 characters overflowed the old 16-bit conversion, and grid
// columns past 40 ran out of the reader's slots; both simply work.
TEST(DefinitionMessages, WideFieldsAndManyGridColumns) {
    DefinitionModel m = readDefinition(QStringLiteral("a ,A ,300 ,K ,1"), finnish());
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(m.fields[0].box.width, 36000);

    QString text = QStringLiteral(
        "[Form]\r\nIsGrid1=True\r\n[Main Table Columns]\r\na ,A ,5 ,K ,1\r\n"
        "[Grid1 Columns]\r\n");
    for (int n = 1; n <= 45; ++n) text += QStringLiteral("c%1 ,C%1 ,5 ,N2\r\n").arg(n);
    text += QStringLiteral("[Grid Calculated Columns]\r\nc44 = c27 + c1\r\n");
    m = readDefinition(text, finnish());
    ASSERT_TRUE(m.ok()) << m.message.toStdString();
    EXPECT_EQ(m.rowGrid.columnCount, 45);
    EXPECT_EQ(m.rowGrid.columns[44].field, QStringLiteral("C45"));
    EXPECT_EQ(m.rowGrid.formulas.value(43), QStringLiteral("AA#+A#"));
}

TEST(DefinitionMessages, OrderByChoiceExtendsTheRecordSource) {
    const QString text = QStringLiteral(
        "[Form]\r\nRecordSource=SELECT * FROM t\r\nOrderBy=nimi,Nimen mukaan,"
        "koodi,Koodin mukaan\r\n[Main Table Columns]\r\na ,A ,5 ,K ,1");
    DefinitionContext c = finnish();
    QStringList offered;
    c.pickSortOrder = [&](const QStringList& captions) {
        offered = captions;
        return 2;
    };
    DefinitionModel m = readDefinition(text, c);
    EXPECT_EQ(offered,
              (QStringList{QStringLiteral("Nimen mukaan"), QStringLiteral("Koodin mukaan")}));
    EXPECT_EQ(m.recordSource, QStringLiteral("SELECT * FROM t ORDER BY koodi"));
    c.pickSortOrder = [](const QStringList&) { return -1; };
    EXPECT_EQ(readDefinition(text, c).recordSource, QStringLiteral("SELECT * FROM t"));
}

namespace {

QStringList shippedDefinitions() {
    QStringList paths;
    for (const QString& folder : {QStringLiteral(KX_SOURCE_DATA_DIR "/builtin/forms"),
                                  QStringLiteral(KX_SOURCE_DATA_DIR "/forms")}) {
        const QDir dir(folder);
        for (const QString& name :
             dir.entryList({QStringLiteral("*.fld"), QStringLiteral("*.FLD")}, QDir::Files))
            paths << dir.filePath(name);
    }
    return paths;
}

DefinitionContext contextFor(const QString& path) {
    DefinitionContext c;
    const bool builtIn = path.contains(u"/builtin/");
    c.programKind =
        builtIn ? (path.contains(u"_bk") ? QStringLiteral("BOOKK") : QStringLiteral("INVOI"))
                : QStringLiteral("LASKU");
    c.edition = builtIn ? QStringLiteral("UK") : QStringLiteral("FI");
    c.vatMode = QStringLiteral("1");
    c.deliverySetting = 1;
    c.definitionName = QFileInfo(path).fileName();
    c.path = path;
    return c;
}

}  // namespace

TEST(DefinitionMessages, EveryShippedDefinitionReads) {
    const QStringList paths = shippedDefinitions();
    EXPECT_GE(paths.size(), 13);
    for (const QString& path : paths) {
        const QString text =
            kx::core::SiistiTeksti(kx::core::decodeTextBytes(kx::test::readFileBytes(path)));
        const DefinitionModel m = readDefinition(text, contextFor(path));
        EXPECT_TRUE(m.ok()) << path.toStdString() << ": " << m.message.toStdString();
        EXPECT_TRUE(m.notices.isEmpty())
            << path.toStdString() << ": " << m.notices.join(u' ').toStdString();
    }
}

// Damaged copies of the shipped definitions: each line dropped, cut short or
// doubled gives a model or a message, never a crash.
TEST(DefinitionMessages, MutatedDefinitionsNeverCrash) {
    for (const QString& path : shippedDefinitions()) {
        const QString text = kx::core::decodeTextBytes(kx::test::readFileBytes(path));
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        for (int i = 0; i < lines.size(); ++i) {
            QStringList dropped = lines, cut = lines, doubled = lines;
            dropped.removeAt(i);
            cut[i] = cut[i].left(cut[i].size() / 2);
            doubled.insert(i, lines[i] + QStringLiteral(",,|[ ("));
            for (const QStringList& variant : {dropped, cut, doubled}) {
                const DefinitionModel m =
                    readDefinition(variant.join(QStringLiteral("\r\n")), contextFor(path));
                EXPECT_TRUE(m.ok() || !m.message.isEmpty());
            }
        }
    }
}
