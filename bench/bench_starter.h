#pragma once

// The benchmarks' company databases start as the kind's starter schema, the
// same script a new company of that kind is made from.

#include "platform/db/database.h"
#include "platform/db/schema_script.h"

#include <QDir>
#include <QFile>
#include <QString>

namespace kx::bench {

inline void runStarter(platform::db::Database& db, const QString& kind) {
    const QDir schemas(QStringLiteral(KX_BENCH_SCHEMA_DIR));
    const QString name = kind + QStringLiteral(".sql");
    QFile script(schemas.filePath(name));
    script.open(QIODevice::ReadOnly);
    platform::db::runJetScript(db, QString::fromUtf8(script.readAll()), name, schemas.path());
}

}  // namespace kx::bench
