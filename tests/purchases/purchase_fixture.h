#pragma once

// A purchase-ledger company for one test: the shipped demo company, or the
// empty template with the test's own rows, copied into a fresh working
// folder and made the current database; scripted prompts and Finnish
// regional settings.

#include "common/test_support.h"
#include "core/context.h"
#include "core/locale_settings.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <QFile>
#include <QStringList>

namespace kx::test {

class PurchaseCompany : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        core::setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
        core::TyoKansio = folder.path();
    }
    void TearDown() override {
        db = platform::db::Database();
        core::resetContext();
        core::setUserLocale(std::nullopt);
    }

    // The shipped demo company, or (empty name) the empty template.
    void open(const QString& demo = QStringLiteral("OSTOT_demo")) {
        const QString source = demo.isEmpty()
                                   ? dataPath("templates/OSTOT" + platform::db::databaseExtension())
                                   : dataPath("demo/" + demo + platform::db::databaseExtension());
        path = folder.file("Ostot001" + platform::db::databaseExtension());
        ASSERT_TRUE(QFile::copy(source, path)) << source.toStdString();
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        core::TietokantaPolku = path;
        db = platform::db::Database::open(path);
    }
    void run(const QString& sql) { db.execute(sql); }

    // One column's values of a query, as text, in order.
    QStringList column(const QString& sql) {
        QStringList out;
        for (platform::db::Recordset rs =
                 db.openRecordset(sql, platform::db::RecordsetType::Snapshot);
             !rs.eof(); rs.moveNext())
            out << rs.value(0).toText();
        return out;
    }
    qint64 count(const QString& table) {
        return column("SELECT COUNT(*) FROM " + table).value(0).toLongLong();
    }

    TempFolder folder;
    platform::ui::ScriptedPrompts prompts;
    platform::db::Database db;
    QString path;
};

// Validates the bytes against a schema under tests/fixtures/schemas; the
// problems found, empty when valid.
inline QString schemaProblems(const QByteArray& bytes, const QString& schemaFile) {
    static QString collected;
    collected.clear();
    const QByteArray xsd = QFile::encodeName(fixturePath("schemas/" + schemaFile));
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(xsd.constData());
    xmlSchemaPtr schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (!schema) return QStringLiteral("schema not read");
    xmlDocPtr doc = xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), "pain.xml",
                                  nullptr, XML_PARSE_NONET);
    QString result;
    if (!doc) {
        result = QStringLiteral("not well-formed");
    } else {
        xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(schema);
        xmlSchemaSetValidStructuredErrors(
            valid, [](void*, xmlErrorPtr e) { collected += QString::fromUtf8(e->message); },
            nullptr);
        if (xmlSchemaValidateDoc(valid, doc) != 0)
            result = collected.isEmpty() ? "invalid" : collected;
        xmlSchemaFreeValidCtxt(valid);
        xmlFreeDoc(doc);
    }
    xmlSchemaFree(schema);
    return result;
}

// Validates the bytes against the pain.001.001.03 schema.
inline QString painProblems(const QByteArray& bytes) {
    return schemaProblems(bytes, QStringLiteral("iso20022/pain.001.001.03.xsd"));
}

}  // namespace kx::test
