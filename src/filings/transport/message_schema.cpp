#include "filings/transport/message_schema.h"

#include "core/context.h"
#include "core/hetu_ytunnus.h"
#include "platform/atomic_file.h"
#include "platform/xml/schema_check.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace kx::filings {

QString registerSchemaPath(const QString& schemaFile) {
    return core::shippedDataFolder() + u"tulorekisteri/xsd/"_s + schemaFile;
}

QString messageSchemaProblems(const QString& message, const QString& schemaPath) {
    if (!QFile::exists(schemaPath))
        return u"Tulorekisterin skeemaa "_s + QDir::toNativeSeparators(schemaPath) +
               u" ei löydy."_s;
    // The relay signs what it sends and the schema asks for the signature:
    // an empty one of the signature's own form stands in its place here.
    QString signedMessage = message.trimmed();
    const qsizetype close = signedMessage.lastIndexOf(u"</"_s);
    if (close > 0)
        signedMessage.insert(
            close,
            u"<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:SignedInfo>"
            "<ds:CanonicalizationMethod Algorithm=\"http://www.w3.org/2001/10/xml-exc-c14n#\"/>"
            "<ds:SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"
            "<ds:Reference URI=\"\"><ds:DigestMethod "
            "Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/><ds:DigestValue>AAAA"
            "</ds:DigestValue></ds:Reference></ds:SignedInfo><ds:SignatureValue>AAAA"
            "</ds:SignatureValue></ds:Signature>"_s);
    const platform::SchemaCheck check =
        platform::checkAgainstSchema(signedMessage.toUtf8(), schemaPath);
    QStringList problems;
    for (const platform::SchemaFault& fault : check.faults)
        problems << (fault.line > 0 ? u"rivi "_s + QString::number(fault.line) + u": "_s : QString()) +
                        fault.message;
    switch (check.outcome) {
    case platform::SchemaCheck::Outcome::Valid:
        return {};
    case platform::SchemaCheck::Outcome::SchemaUnread:
        return u"Tulorekisterin skeema on virheellinen: "_s + problems.join(u"; "_s);
    case platform::SchemaCheck::Outcome::NotWellFormed:
        return u"Ilmoitus ei ole kelvollista XML:ää."_s;
    case platform::SchemaCheck::Outcome::Invalid:
        break;
    }
    return problems.isEmpty() ? u"Ilmoitus ei vastaa skeemaa."_s : problems.join(u"\r\n"_s);
}

QString messageCopyPath(const QString& workingFolder, const QString& deliveryId) {
    QString folder = workingFolder;
    if (!folder.endsWith(u'/')) folder += u'/';
    folder += u"Tulorekisteri/"_s;
    // The delivery id is made by the program from dates and numbers; anything
    // else in it would not make a file name in this folder.
    QString name = deliveryId;
    for (QChar& c : name)
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-') c = u'_';
    if (name.isEmpty()) name = u"ilmoitus"_s;
    return folder + name + u".xml"_s;
}

QString keepMessageCopy(const QString& workingFolder, const QString& deliveryId,
                        const QString& message) {
    const QString first = messageCopyPath(workingFolder, deliveryId);
    QDir().mkpath(QFileInfo(first).path());
    QByteArray bytes = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    bytes += message.toUtf8();
    // A report of the date kept before may be the one the register has: a
    // changed report never takes its place unseen.
    // Made again unchanged, a report differs from its copy only in the time
    // it was made.
    static const QRegularExpression stamp(u"<Timestamp>[^<]*</Timestamp>"_s);
    const auto content = [](const QByteArray& text) {
        return QString::fromUtf8(text).remove(stamp);
    };
    QString path = first;
    for (int n = 2;; ++n) {
        QFile earlier(path);
        if (!earlier.exists() ||
            (earlier.open(QIODevice::ReadOnly) && content(earlier.readAll()) == content(bytes)))
            break;
        path = first.chopped(4) + u'_' + QString::number(n) + u".xml"_s;
    }
    platform::writeFileAtomically(path, bytes);
    return path;
}

QString sentCopyPath(const QString& workingFolder, const QString& deliveryId) {
    const QString copy = messageCopyPath(workingFolder, deliveryId);
    const QFileInfo info(copy);
    return info.path() + u"/Lahetetyt/"_s + info.fileName();
}

void keepSentCopy(const QString& workingFolder, const QString& deliveryId, const QString& message) {
    const QString path = sentCopyPath(workingFolder, deliveryId);
    QDir().mkpath(QFileInfo(path).path());
    platform::writeFileAtomically(
        path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + message.toUtf8());
}

QString sentMessage(const QString& workingFolder, const QString& deliveryId) {
    for (const QString& path :
         {sentCopyPath(workingFolder, deliveryId), messageCopyPath(workingFolder, deliveryId)}) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) return QString::fromUtf8(file.readAll());
    }
    return {};
}

namespace {

// The text between an element's tags on a line of the message's own form.
QString lineValue(const QString& line, const QString& tag) {
    const QString start = u'<' + tag + u'>', end = u"</"_s + tag + u'>';
    if (!line.startsWith(start) || !line.endsWith(end)) return {};
    return line.mid(start.size(), line.size() - start.size() - end.size());
}

// The message's lines as written (one element a line), trimmed.
QStringList messageLines(const QString& message) {
    QStringList lines;
    for (const QString& line : QString(message).remove(u'\r').split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty()) lines << trimmed;
    }
    return lines;
}

std::int64_t payOfReportId(const QString& reportId) {
    bool ok = false;
    const std::int64_t id = reportId.mid(reportId.lastIndexOf(u'_') + 1).toLongLong(&ok);
    return ok && reportId.contains(u'_') ? id : 0;
}

}  // namespace

QHash<std::int64_t, PayReport> reportsByPay(const QString& message) {
    QHash<std::int64_t, PayReport> reports;
    PayReport current;
    bool inReport = false, pastData = false;
    for (const QString& line : messageLines(message)) {
        if (line == u"<Report>") {
            current = {};
            inReport = true;
            pastData = false;
        } else if (!inReport) {
            continue;
        } else if (line == u"</Report>") {
            if (const std::int64_t pay = payOfReportId(current.reportId); pay > 0)
                reports.insert(pay, current);
            inReport = false;
        } else if (line == u"</ReportData>") {
            pastData = true;
        } else if (!pastData) {
            if (const QString id = lineValue(line, u"ReportId"_s); !id.isEmpty())
                current.reportId = id;
        } else {
            current.content += line + u'\n';
        }
    }
    return reports;
}

QString replacementDelivery(const QString& batchMessage, const QString& deliveryId,
                            const QHash<std::int64_t, QString>& replacedReportIds) {
    QStringList out, report;
    bool inReport = false;
    std::int64_t pay = 0;
    for (const QString& line : messageLines(batchMessage)) {
        if (line == u"<Report>") {
            inReport = true;
            report = {line};
            pay = 0;
            continue;
        }
        if (!inReport) {
            out << (lineValue(line, u"DeliveryId"_s).isEmpty()
                        ? line
                        : u"<DeliveryId>"_s + deliveryId + u"</DeliveryId>"_s);
            continue;
        }
        if (!lineValue(line, u"ActionCode"_s).isEmpty()) {
            report << u"<ActionCode>2</ActionCode>"_s;
        } else if (const QString id = lineValue(line, u"ReportId"_s); !id.isEmpty()) {
            pay = payOfReportId(id);
            report << u"<ReportId>"_s + replacedReportIds.value(pay, id) + u"</ReportId>"_s;
        } else {
            report << line;
        }
        if (line == u"</Report>") {
            inReport = false;
            if (replacedReportIds.contains(pay)) out << report;
        }
    }
    return out.join(u"\r\n"_s) + u"\r\n"_s;
}

QString senderIdRefusal(const QString& senderId) {
    const QString id = senderId.trimmed();
    const QString where = u"Kirjoita lähettäjän y-tunnus kohtaan Lähettäjä › Y-tunnus."_s;
    if (id.isEmpty()) return u"Lähettäjän y-tunnus puuttuu. "_s + where;
    if (!core::businessIdValid(id)) return u"Lähettäjän y-tunnus "_s + id + u" on virheellinen. "_s + where;
    return {};
}

}  // namespace kx::filings
