#include "banking/lm02.h"

#include "core/fixed_width.h"
#include "core/iban.h"
#include "core/text.h"
#include "core/viite.h"
#include "platform/windows1252.h"

namespace kx::banking::lm02 {

namespace {

QString blanks(int n) { return QString(n, u' '); }

QString yymmdd(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("yyMMdd")) : blanks(6);
}

Field text(const QString& value, int width) { return Field{value, width, false, u' '}; }
Field zeros(const QString& value, int width) { return Field{value, width, true, u'0'}; }

QString cleanedMessage(QString message) {
    return core::SiistiTeksti(message.replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
}

}  // namespace

QString join(const std::vector<Field>& fields) {
    QString out;
    for (const Field& f : fields) {
        // Fitted as the code page will carry it, one character to a byte, so
        // a character the code page lacks cannot make a record longer.
        const QString value = platform::decodeWindows1252(platform::encodeWindows1252(f.value));
        out += f.rightAligned ? core::TaytaVasemmalle(value, QString(f.fill), f.width)
                              : core::TaytaOikealle(value, QString(f.fill), f.width);
    }
    return out;
}

QString ownAccountDigits(const QString& checked) {
    if (checked.startsWith(QStringLiteral("FI")) && checked.size() == 18) return checked.mid(4);
    return checked;
}

QString cents(Money amount) {
    const Money a = amount.isNegative() ? -amount : amount;
    return QString::number(a.rounded(2).raw() / 100);
}

QString batchRecord(const Batch& b) {
    // The name field always carries "1" at position 135 of the record.
    QString name = core::TaytaOikealle(b.fileName, QStringLiteral(" "), 118);
    name[135 - 83] = u'1';
    return join({text(QStringLiteral("LM0200"), 6), text(b.ownAccount, 14), text(b.businessId, 9),
                 text(yymmdd(b.created), 6), text(b.createdTime, 4), text(b.ownAccount.left(1), 1),
                 text({}, 1), text(yymmdd(b.paymentDate), 6), text({}, 35), text(name, 118),
                 text(QStringLiteral("000"), 3), text({}, 97)});
}

Message messageFor(const QString& messageType, const QString& reference, const QString& message,
                   const QString& customerNumber, const QString& invoiceNumber,
                   const QDate& invoiceDate) {
    Message m;
    const QString type = messageType.trimmed();
    m.reference20 = core::TaytaVasemmalle(reference, QStringLiteral("0"), 20);
    if (type.isEmpty() || type == u"1") {
        // The domestic reference field holds digits only: an RF reference
        // cannot go in it and is treated as one the check refused.
        const bool rf = reference.startsWith(QStringLiteral("RF"), Qt::CaseInsensitive);
        if (!rf && core::ViiteOk(reference)) {
            m.type = QStringLiteral("1");
            m.text = m.reference20 + blanks(50);
        } else {
            m.type = QStringLiteral("3");
            m.text = blanks(70);
            m.referenceInvalid = true;
        }
    } else if (type == u"2") {
        m.type = QStringLiteral("2");
        m.text = core::TaytaVasemmalle(customerNumber, QStringLiteral(" "), 10) +
                 core::TaytaVasemmalle(invoiceNumber, QStringLiteral(" "), 15) +
                 yymmdd(invoiceDate) + blanks(39);
    } else if (type == u"3" || type == u"5") {
        m.type = QStringLiteral("5");
        m.text = core::TaytaOikealle(reference + cleanedMessage(message), QStringLiteral(" "), 70);
    } else if (type == u"7") {
        m.type = QStringLiteral("7");
        const QString cleaned = cleanedMessage(message);
        m.text = core::TaytaOikealle(reference, QStringLiteral(" "), 20) + blanks(15) +
                 core::TaytaOikealle(cleaned.left(35), QStringLiteral(" "), 35);
        if (cleaned.size() > 35) m.continuation = cleaned.mid(35, 35);
    } else {
        m.type = QStringLiteral("3");
        m.text = blanks(70);
        m.referenceInvalid = m.reference20 == QString(20, u'0');
    }
    return m;
}

QString paymentRecord(const Payment& p) {
    const bool longForm = p.message.type == u"7";
    return join({text(QStringLiteral("LM02"), 4),
                 text(QStringLiteral("1"), 1),
                 text(p.amount.isNegative() ? QStringLiteral("2") : QStringLiteral("0"), 1),
                 text(p.ownAccount, 14),
                 text(p.name, 30),
                 text({}, 20),
                 text({}, 20),
                 text(p.recipientAccount, 14),
                 text(longForm ? blanks(3) : QStringLiteral(" 89"), 3),
                 text(p.message.type, 1),
                 text(p.message.text, 70),
                 text({}, 2),
                 text(QStringLiteral("000000"), 6),
                 zeros(cents(p.amount), 12),
                 text(QStringLiteral("0"), 1),
                 text(QStringLiteral("0000"), 4),
                 text(QStringLiteral("000000000000"), 12),
                 text({}, 20),
                 text({}, 20),
                 text({}, 5),
                 text(QStringLiteral("000"), 40)});
}

QString continuationRecord(const Payment& p) {
    return join({text(QStringLiteral("LM0219"), 6), text(p.ownAccount, 14), text(p.name, 30),
                 text({}, 20), text({}, 20), text(p.recipientAccount, 14),
                 text(p.message.continuation, 35), text({}, 161)});
}

QString totalRecord(const Totals& t) {
    return join({text(QStringLiteral("LM0290"), 6), text(t.ownAccount, 14), text(t.businessId, 9),
                 text(yymmdd(t.created), 6), zeros(QString::number(t.payments), 6),
                 zeros(cents(t.paymentSum), 13), zeros(QString::number(t.credits), 6),
                 zeros(cents(t.creditSum), 13), zeros(QString::number(t.continuations), 6),
                 text(t.fileName, 221)});
}

void FileBuilder::add(const Payment& p) {
    if (p.amount.isNegative()) {
        ++totals.credits;
        totals.creditSum -= p.amount;
    } else {
        ++totals.payments;
        totals.paymentSum += p.amount;
    }
    const QString record = paymentRecord(p);
    records << record;
    const qint64 amount = record.mid(186, 12).toLongLong();
    if (record.at(5) == u'2') checkSum -= amount;
    if (record.at(5) == u'0') checkSum += amount;
    if (!p.message.continuation.isEmpty()) {
        ++totals.continuations;
        records << continuationRecord(p);
    }
}

bool FileBuilder::checkSumMatches() const {
    return Money::fromCents(checkSum) == totals.paymentSum - totals.creditSum;
}

QString FileBuilder::text() const {
    const QString crLf = QStringLiteral("\r\n");
    return records.join(crLf) + crLf + totalRecord(totals) + crLf;
}

QString summaryText(const QString& path, const Totals& totals, bool accountWarning,
                    const std::function<QString(Money)>& amountText) {
    const QString crLf = QStringLiteral("\r\n");
    QString summary = QStringLiteral("Maksutiedosto:  ") + path + crLf + QStringLiteral("Maksut  ") +
                      QString::number(totals.payments) + QStringLiteral(" kpl.  Yhteensä ") +
                      amountText(totals.paymentSum) + crLf + QStringLiteral("Hyvitykset  ") +
                      QString::number(totals.credits) + QStringLiteral("  kpl.  Yhteensä ") +
                      amountText(totals.creditSum);
    if (totals.paymentSum.isZero() || totals.paymentSum < totals.creditSum)
        summary += crLf + QStringLiteral("Summat eivät täsmää. Tarkista hyvitykset.") + u'\n' +
                   QStringLiteral("Kirjataanko maksut?");
    else if (accountWarning)
        summary += crLf + QStringLiteral("Pankkitilinumeroissa voi olla virheitä.") + u'\n' +
                   QStringLiteral("Kirjataanko maksut?");
    return summary;
}

QString recipientAccount(const QString& account, QString* converted) {
    QString a = account;
    a.remove(u' ');
    if (a.startsWith(QStringLiteral("FI"))) a = a.mid(4);
    if (converted) *converted = a;
    const QString machine = core::TilinumeroKonekieliseksi(a);
    if (machine.isEmpty() || machine == core::kAccountError) return {};
    return machine;
}

}  // namespace kx::banking::lm02
