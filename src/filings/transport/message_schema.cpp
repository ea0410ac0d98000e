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

QString senderIdRefusal(const QString& senderId) {
    const QString id = senderId.trimmed();
    const QString where = u"Kirjoita lähettäjän y-tunnus kohtaan Lähettäjä › Y-tunnus."_s;
    if (id.isEmpty()) return u"Lähettäjän y-tunnus puuttuu. "_s + where;
    if (!core::businessIdValid(id)) return u"Lähettäjän y-tunnus "_s + id + u" on virheellinen. "_s + where;
    return {};
}

}  // namespace kx::filings
