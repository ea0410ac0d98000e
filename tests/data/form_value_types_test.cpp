// Every shipped form definition, read by the register's own reader as each
// kind that opens it reads it, gives every field of a checked kind its type
// code: a business ID "Y", a bank account "T" or "TT", a reference "V" or
// "VT", an identity code "H", and a field bound to a date column a date code.
// A field of such a kind typed as free text took any value without its check
// (the reference accounts of the sales kinds and the English customers'
// IBAN), or was checked by a form's own rule that put the old value back
// without a word (the seller's, the payroll company's and the employee's
// account).

#include "template_catalogue.h"

#include "common/test_support.h"
#include "core/files.h"
#include "register/definitions/definition_reader.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>

namespace {

namespace db = kx::platform::db;
using kx::test::Catalogue;

// The kinds of value the field layer checks, by the caption the user sees.
struct CheckedKind {
    const char* name;
    QRegularExpression caption;
    QStringList codes;  // the type codes that give the check
};

const std::vector<CheckedKind>& checkedKinds() {
    static const auto option = QRegularExpression::CaseInsensitiveOption;
    static const std::vector<CheckedKind> kinds{
        {"a business ID",
         QRegularExpression(QStringLiteral(R"(y-tunnus|business id)"), option),
         {"Y"}},
        {"a bank account",
         QRegularExpression(
             QStringLiteral(R"(pankkitili|tilinumero|suoraveloitustili|\biban\b|bank account)"),
             option),
         {"T", "TT"}},
        {"a reference",
         QRegularExpression(QStringLiteral(R"(^viitenumero$|^bank reference$)"), option),
         {"V", "VT"}},
        {"an identity code",
         QRegularExpression(QStringLiteral(R"(henkilötunnus|identity code)"), option),
         {"H"}},
    };
    return kinds;
}

const QStringList kDateCodes{"P", "P1", "P2", "D", "PT"};

// Fields that hold a value of a checked kind under a rule of their own, each
// with the reason.
const std::map<QString, QString> kOwnRules{
    // A private employer pays as a person: the payer's ID is a business ID
    // or an identity code, and the payroll company's own check takes either.
    {"PYHTIO.FLD YTunnus", "a business ID or an identity code"},
    {"PYHTIO.FLD LYTunnus", "a business ID or an identity code"},
};

// The definitions whose fields are no values: the dictionary's fields hold
// the words of the English edition's texts ("Bank account", "IBAN").
const QStringList kNoValues{"dictionary.fld"};

// The type code without its key marks ("T KeyField" is a "T").
QString plainCode(const QString& tag) {
    QString code = tag;
    code.remove(QStringLiteral(" UpdatableKeyField"), Qt::CaseInsensitive);
    code.remove(QStringLiteral(" KeyField"), Qt::CaseInsensitive);
    return code.trimmed().toUpper();
}

// What one reading of a definition lacks, each a line naming the field.
QStringList untypedFields(const kx::reg::DefinitionModel& m, const QString& name,
                          Catalogue& catalogue) {
    QStringList problems;
    const db::TableDef* table = catalogue.table(kx::test::sourceTable(m.recordSource));
    for (const kx::reg::FieldDef& f : m.fields) {
        if (f.kind != kx::reg::FieldKind::Text || f.locked) continue;
        if (kOwnRules.count(name + u' ' + f.column)) continue;
        const QString code = plainCode(f.typeCode);
        // Text shown, not typed, and calculated numbers.
        if (code == u"M" || code.startsWith(u'X')) continue;
        QString caption = f.caption;
        caption.remove(u'&');
        for (const CheckedKind& kind : checkedKinds())
            if (kind.caption.match(caption).hasMatch() && !kind.codes.contains(code))
                problems << QStringLiteral("%1 %2 (\"%3\"): %4 typed as %5, not %6")
                                .arg(name, f.column, caption, QString::fromLatin1(kind.name), code,
                                     kind.codes.join(u'/'));
        const db::FieldDef* column = table ? table->field(f.column) : nullptr;
        if (column && column->type == db::FieldType::Date && !kDateCodes.contains(code))
            problems << QStringLiteral("%1 %2 (\"%3\"): a date typed as %4")
                            .arg(name, f.column, caption, code);
    }
    return problems;
}

// What every reading of a definition by one kind lacks.
QStringList problemsOf(const QString& path, const QString& kind, const QString& edition) {
    Catalogue catalogue(kind);
    const QString name = QFileInfo(path).fileName();
    QStringList problems;
    kx::test::forEachReading(path, kind, edition,
                             [&](const kx::reg::DefinitionModel& model, const char*, int) {
                                 if (!model.ok()) return;  // the consistency test tells why
                                 for (const QString& p : untypedFields(model, name, catalogue))
                                     if (!problems.contains(p)) problems << p;
                             });
    return problems;
}

// The kinds whose menus open the definition; the sales kind for one opened
// only from a relation button.
QStringList kindsOpening(const QString& name) {
    QStringList kinds;
    const QDir menus(kx::test::dataPath("menus"));
    for (const QString& kind : menus.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString menu = kx::core::readTextFile(menus.filePath(kind + "/Menu1.txt"));
        if (menu.contains(QStringLiteral("FormLayout=") + name, Qt::CaseInsensitive)) kinds << kind;
    }
    if (kinds.isEmpty()) kinds << QStringLiteral("LASKU");
    return kinds;
}

}  // namespace

TEST(FormValueTypes, EveryFieldOfACheckedKindHasItsTypeInEveryShippedDefinition) {
    QStringList problems;
    int definitions = 0;
    const QDir forms(kx::test::dataPath("forms"));
    for (const QString& name : forms.entryList({"*.FLD"}, QDir::Files)) {
        ++definitions;
        for (const QString& kind : kindsOpening(name))
            problems << problemsOf(forms.filePath(name), kind, "FI");
    }
    const QDir builtin(kx::test::dataPath("builtin/forms"));
    for (const QString& name : builtin.entryList({"*.fld"}, QDir::Files)) {
        if (kNoValues.contains(name)) continue;
        ++definitions;
        problems << problemsOf(builtin.filePath(name), name.endsWith("_bk.fld") ? "BOOKK" : "INVOI",
                               "UK");
    }
    EXPECT_GE(definitions, 38);
    problems.removeDuplicates();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// The walk finds what it looks for: an account, a business ID and a date
// typed as free text.
TEST(FormValueTypes, TheWalkFindsAFieldWithoutItsType) {
    const QString text = QStringLiteral(
        "[Form]\r\nRecordSource=SELECT * FROM Asiakk\r\n[Main Table Columns]\r\n"
        "Asiakasnum\t,Numero\t,12\t,I\t,1\r\n"
        "YTunnus\t,Y-tunnus\t,12/20\t,K\t,1\r\n"
        "Suoraveloitustili\t,Suoraveloitustili\t,28/60\t,K\t,1\r\n"
        "Alkupvm\t,Sopimus alkaa\t,10\t,K\t,1\r\n"
        "Loppupvm\t,Sopimus päättyy\t,10\t,P\t,1\r\n");
    const kx::reg::DefinitionModel model = kx::test::readTestDefinition(text);
    ASSERT_TRUE(model.ok()) << model.message.toStdString();
    Catalogue catalogue("LASKU");
    const QStringList problems = untypedFields(model, "TESTI.FLD", catalogue);
    EXPECT_EQ(problems.size(), 3) << problems.join(u'\n').toStdString();
    EXPECT_TRUE(problems.join(u'\n').contains("YTunnus (\"Y-tunnus\"): a business ID typed as K"));
    EXPECT_TRUE(problems.join(u'\n').contains("Suoraveloitustili"));
    EXPECT_TRUE(problems.join(u'\n').contains("Alkupvm (\"Sopimus alkaa\"): a date typed as K"));
}
