// kx_mkdb: builds a database file from a schema script at build time, so
// that the reference and template databases are made from text and nothing
// binary is kept in the sources.
//
//   kx_mkdb <schema.sql> <output.mdb>

#include "platform/db/schema_script.h"
#include "platform/error.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kx_mkdb <schema.sql> <output database>\n");
        return 2;
    }
    kx::platform::setTextLanguage(kx::platform::TextLanguage::English);
    try {
        kx::platform::db::buildDatabaseFromScript(QString::fromLocal8Bit(argv[1]),
                                                  QString::fromLocal8Bit(argv[2]));
    } catch (const kx::platform::Error& e) {
        std::fprintf(stderr, "kx_mkdb: error %d: %s\n", e.number(), e.what());
        return 1;
    }
    return 0;
}
