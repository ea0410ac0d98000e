#pragma once

// The month of VAT the bookkeeping roads walk in both editions: the report
// read from its PDF text, line by line in the order printed, and its amounts
// taken by their labels, so that the roads compare it with the VAT return and
// the VAT accounts.

#include "platform/money.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <optional>

namespace kx::test {

// The PDFs saved so far in the folder: a report saved again under the name
// its preview proposes would meet the question whether to replace it.
inline void removePdfs(const QString& folder) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("*.pdf")}, QDir::Files))
        QFile::remove(dir.filePath(name));
}

// Each line stands whole in the text, in this order; a line's leading
// blanks (a right-aligned first column) do not count.
inline void expectLinesInOrder(QString text, const QStringList& lines) {
    text.replace(QRegularExpression(QStringLiteral("\n +")), QStringLiteral("\n"));
    qsizetype at = 0;
    for (const QString& line : lines) {
        const qsizetype found = text.indexOf(u'\n' + line + u'\n', at);
        EXPECT_GE(found, 0) << line.toStdString() << " not in order in:\n" << text.toStdString();
        if (found >= 0) at = found + line.size();
    }
}

// The last amount of the line that begins with the label, read with the
// edition's separators (decimal and digit group); nullopt without one.
inline std::optional<platform::Money> lastAmountOn(const QString& text, const QString& label,
                                                   QChar decimal, QChar group) {
    const qsizetype at = text.indexOf(u'\n' + label + u' ');
    if (at < 0) return std::nullopt;
    const QString line = text.mid(at + 1, text.indexOf(u'\n', at + 1) - at - 1);
    const QString sep = QRegularExpression::escape(QString(decimal));
    const QString grp =
        group == u' ' ? QStringLiteral(" ") : QRegularExpression::escape(QString(group));
    const QRegularExpression amount(QStringLiteral("(-?\\d{1,3}(?:") + grp +
                                    QStringLiteral("\\d{3})*") + sep + QStringLiteral("\\d{2})$"));
    const QRegularExpressionMatch m = amount.match(line);
    if (!m.hasMatch()) return std::nullopt;
    QString plain = m.captured(1);
    plain.remove(group).replace(decimal, u'.');
    return platform::Money::parse(plain);
}

}  // namespace kx::test
