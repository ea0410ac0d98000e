#pragma once

// The tables of a kind's template database as the shipped form definitions
// are checked against them.

#include "common/test_support.h"
#include "core/files.h"
#include "platform/db/catalogue.h"
#include "platform/db/database.h"
#include "platform/db/database_file.h"
#include "register/definitions/definition_reader.h"

#include <QFileInfo>
#include <functional>

#include <QRegularExpression>
#include <map>
#include <optional>

namespace kx::test {

// The tables of one kind's template, read once.
class Catalogue {
  public:
    explicit Catalogue(const QString& kind)
        : db_(platform::db::Database::open(
              dataPath("templates/" + kind + platform::db::databaseExtension()),
              {.readOnly = true})) {}

    const platform::db::TableDef* table(const QString& name) {
        const QString key = name.trimmed().toUpper();
        auto it = tables_.find(key);
        if (it == tables_.end()) {
            std::optional<platform::db::TableDef> def;
            if (platform::db::hasTable(db_, name.trimmed()))
                def = platform::db::tableDef(db_, name.trimmed());
            it = tables_.emplace(key, def).first;
        }
        return it->second ? &*it->second : nullptr;
    }

  private:
    platform::db::Database db_;
    std::map<QString, std::optional<platform::db::TableDef>> tables_;
};

// The table a record source reads: a bare name or the first FROM of a SELECT.
inline QString sourceTable(const QString& recordSource) {
    static const QRegularExpression from(QStringLiteral(R"(\bFROM\s+\[?([^\s\]]+))"),
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = from.match(recordSource);
    return m.hasMatch() ? m.captured(1) : recordSource.trimmed();
}

// Every reading of a definition file by one kind: each VAT mode and delivery
// setting lays out its own columns.
inline void forEachReading(const QString& path, const QString& kind, const QString& edition,
                           const std::function<void(const reg::DefinitionModel&,
                                                    const char* vatMode, int delivery)>& use) {
    const QString text = core::readTextFile(path);
    for (const char* vatMode : {"1", "2", "3", "4", "5"})
        for (int delivery : {0, 1, 2}) {
            reg::DefinitionContext context;
            context.programKind = kind;
            context.edition = edition;
            context.vatMode = vatMode;
            context.deliverySetting = delivery;
            context.definitionName = QFileInfo(path).fileName();
            context.path = path;
            use(reg::readDefinition(text, context), vatMode, delivery);
        }
}

// A definition written in a test, read as the sales kind reads it.
inline reg::DefinitionModel readTestDefinition(const QString& text) {
    reg::DefinitionContext context;
    context.programKind = QStringLiteral("LASKU");
    context.vatMode = QStringLiteral("1");
    context.definitionName = QStringLiteral("TESTI.FLD");
    return reg::readDefinition(text, context);
}

}  // namespace kx::test
