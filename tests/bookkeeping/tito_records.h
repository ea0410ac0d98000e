#pragma once

// TITO account statement records put together field by field after the
// banks' published record description: the basic record T00 (322
// characters), the transaction record T10 (188), the balance record T40
// (50) and the cumulative record T50 (122), in Windows-1252.

#include "platform/windows1252.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <initializer_list>
#include <utility>

namespace kx::test::tito {

using namespace Qt::Literals::StringLiterals;

// A record of the given length with each text put at its 1-based position.
inline QString record(int length, std::initializer_list<std::pair<int, QString>> fields) {
    QString r(length, u' ');
    for (const auto& [start, text] : fields) r.replace(start - 1, text.size(), text);
    return r;
}
// "+" or "-" and 18 digits of cents.
inline QString amount19(qint64 cents) {
    return (cents < 0 ? u"-"_s : u"+"_s) + QString::number(std::abs(cents)).rightJustified(18, u'0');
}
// The basic record: account (machine form), period, opening balance.
inline QString t00(const QString& account, const QString& from, const QString& to, qint64 opening) {
    return record(322, {{1, u"T00322100"_s}, {10, account}, {24, u"001"_s}, {27, from},
                        {33, to}, {39, u"2403011200"_s}, {66, from}, {72, amount19(opening)},
                        {97, u"EUR"_s}});
}
// A transaction record: number, booking date, explanation, amount, name,
// level, and the bank's archive reference (18 characters; by default one of
// the booking day and the number, as a bank gives each transaction its own).
inline QString t10(int number, const QString& booked, const QString& explanation, qint64 cents,
            const QString& name, QChar level = u' ', const QString& archive = QString()) {
    const QString reference =
        archive.isEmpty() ? booked + u"123456"_s + QString::number(number).rightJustified(6, u'0')
                          : archive;
    return record(188, {{1, u"T10188"_s}, {7, QString::number(number).rightJustified(6, u'0')},
                        {13, reference.left(18)}, {31, booked}, {37, booked},
                        {43, booked}, {49, cents < 0 ? u"2"_s : u"1"_s}, {50, u"710"_s},
                        {53, explanation}, {88, amount19(cents)}, {107, u" "_s},
                        {108, u"A"_s}, {109, name}, {144, u"K"_s}, {188, QString(level)}});
}
// The balance record: booking date, the booked and the available balance.
inline QString t40(const QString& booked, qint64 balance) {
    return record(50, {{1, u"T40050"_s}, {7, booked}, {13, amount19(balance)},
                       {32, amount19(balance)}});
}
// The cumulative record of the statement period (period code 2): its last
// date, the count and sum of money in, the count and sum of money out.
inline QString t50(const QString& to, int ins, qint64 inCents, int outs, qint64 outCents) {
    return record(122, {{1, u"T50122"_s}, {7, u"2"_s}, {8, to},
                        {14, QString::number(ins).rightJustified(8, u'0')},
                        {22, amount19(inCents)},
                        {41, QString::number(outs).rightJustified(8, u'0')},
                        {49, amount19(outCents)}});
}
inline QByteArray file(const QStringList& lines, const char* end = "\r\n") {
    return kx::platform::encodeWindows1252(lines.join(QString::fromLatin1(end)) +
                                           QString::fromLatin1(end));
}

}  // namespace kx::test::tito
