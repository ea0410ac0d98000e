#include "filings/transport/register_reference.h"

#include "core/context.h"

#include <QFile>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace kx::filings {

namespace {

template <class Row>
void readRows(const QString& path, Row&& row) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(u'#')) continue;
        row(line.split(u'\t'));
    }
}

}  // namespace

RegisterReference readRegisterReference(const QString& folder) {
    RegisterReference ref;
    struct LabelRow {
        int depth;
        QString cell;
    };
    QList<LabelRow> rows;
    readRows(folder + u"/selitteet.txt"_s, [&](const QStringList& f) {
        if (f.size() >= 2) rows.append({f[0].toInt(), f[1]});
    });
    ref.labelRows = static_cast<int>(rows.size());
    // Column by column, top to bottom: the first cell naming the element wins.
    for (int depth = 1; depth <= 7; ++depth)
        for (const LabelRow& row : rows) {
            if (row.depth != depth) continue;
            const qsizetype open = row.cell.lastIndexOf(u'(');
            if (open < 0 || !row.cell.endsWith(u')')) continue;
            const QString name = row.cell.mid(open + 1, row.cell.size() - open - 2);
            if (!ref.labels.contains(name)) ref.labels.insert(name, row.cell.left(open).trimmed());
        }
    readRows(folder + u"/tulolajit.txt"_s, [&](const QStringList& f) {
        if (f.size() < 2) return;
        ref.incomeTypes.insert(f[0], f[1]);
        ++ref.incomeTypeRows;
    });
    readRows(folder + u"/virhekoodit.txt"_s, [&](const QStringList& f) {
        if (f.size() < 2) return;
        ref.errorTexts.insert(f[0], f[1]);
        ++ref.errorRows;
    });
    return ref;
}

const RegisterReference& registerReference() {
    static const RegisterReference ref =
        readRegisterReference(core::shippedDataFolder() + u"tulorekisteri"_s);
    return ref;
}

}  // namespace kx::filings
