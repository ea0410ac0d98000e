#include "platform/db/odbc_connect.h"

#include "platform/db/errors.h"

#include <QRegularExpression>

namespace kx::platform::db {

namespace {

bool keyIn(const QString& key, std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (key.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
    return false;
}

[[noreturn]] void invalid(const QString& finnish, const QString& english) {
    throwDbError(DbMessage::InvalidConnectText,
                 {textLanguage() == TextLanguage::English ? english : finnish});
}

// Characters a key may not hold: the separators of the text and the marks
// ODBC keeps for itself.
bool validKey(const QString& key) {
    if (key.isEmpty()) return false;
    for (QChar c : key)
        if (c.unicode() < 32 || QStringLiteral("[]{}(),;?*=!@").contains(c)) return false;
    return true;
}

}  // namespace

QString odbcBracedValue(const QString& value) {
    if (value.contains(QChar(0)))
        invalid(QStringLiteral("arvossa on merkki, jota yhteysmerkkijonossa ei voi olla"),
                QStringLiteral("a value holds a character that a connection text cannot hold"));
    QString v = value;
    v.replace(u'}', QStringLiteral("}}"));
    return u'{' + v + u'}';
}

QList<OdbcAttribute> parseOdbcConnectionText(const QString& text) {
    QList<OdbcAttribute> out;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // Blanks and empty attributes between separators count for nothing.
        while (i < n && (text[i] == u';' || text[i].isSpace())) ++i;
        if (i >= n) break;
        const qsizetype eq = text.indexOf(u'=', i);
        const qsizetype semi = text.indexOf(u';', i);
        if (eq < 0 || (semi >= 0 && semi < eq))
            invalid(QStringLiteral("kohdassa %1 on määrite ilman merkkiä '='").arg(i + 1),
                    QStringLiteral("the attribute at position %1 has no '='").arg(i + 1));
        OdbcAttribute a;
        a.key = text.mid(i, eq - i).trimmed();
        if (!validKey(a.key))
            invalid(QStringLiteral("kohdassa %1 on kelvoton määritteen nimi").arg(i + 1),
                    QStringLiteral("the attribute at position %1 has an invalid name").arg(i + 1));
        i = eq + 1;
        while (i < n && text[i] == u' ') ++i;
        if (i < n && text[i] == u'{') {
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                if (text[j] == u'}') {
                    if (j + 1 < n && text[j + 1] == u'}') {
                        a.value += u'}';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                a.value += text[j++];
            }
            if (!closed)
                invalid(QStringLiteral("määritteen %1 aaltosulkua ei ole suljettu").arg(a.key),
                        QStringLiteral("the brace of the attribute %1 is not closed").arg(a.key));
            while (j < n && text[j].isSpace()) ++j;
            if (j < n && text[j] != u';')
                invalid(QStringLiteral("määritteen %1 suljetun aaltosulun jälkeen on tekstiä")
                            .arg(a.key),
                        QStringLiteral("text follows the closing brace of the attribute %1")
                            .arg(a.key));
            i = j;
        } else {
            const qsizetype end = semi < 0 ? n : semi;
            a.value = text.mid(i, end - i).trimmed();
            i = end;
        }
        out << a;
    }
    return out;
}

QString joinOdbcAttributes(const QList<OdbcAttribute>& attributes) {
    QStringList parts;
    for (const OdbcAttribute& a : attributes) {
        if (!validKey(a.key))
            invalid(QStringLiteral("kelvoton määritteen nimi"),
                    QStringLiteral("an invalid attribute name"));
        parts << a.key + u'=' + odbcBracedValue(a.value);
    }
    return parts.join(u';');
}

QString odbcAttribute(const QList<OdbcAttribute>& attributes, const QStringList& keys) {
    for (const OdbcAttribute& a : attributes)
        for (const QString& k : keys)
            if (a.key.compare(k, Qt::CaseInsensitive) == 0) return a.value;
    return QString();
}

bool isOdbcPasswordKey(const QString& key) { return keyIn(key, {"PWD", "PASSWORD"}); }
bool isOdbcUserKey(const QString& key) { return keyIn(key, {"UID", "USER"}); }
bool isOdbcDatabaseKey(const QString& key) { return keyIn(key, {"DATABASE", "DB"}); }

QString buildOdbcConnectionText(const OdbcLogin& login) {
    QList<OdbcAttribute> out;
    if (!login.dsn.isEmpty()) out << OdbcAttribute{QStringLiteral("DSN"), login.dsn};
    const bool userGiven = !login.user.isEmpty();
    for (const OdbcAttribute& a : parseOdbcConnectionText(login.attributes)) {
        if (keyIn(a.key, {"DSN"}) && !login.dsn.isEmpty()) continue;
        if (isOdbcDatabaseKey(a.key) && !login.database.isEmpty()) continue;
        if (isOdbcUserKey(a.key) && userGiven) continue;
        if (isOdbcPasswordKey(a.key) && (userGiven || !login.password.isEmpty())) continue;
        out << a;
    }
    if (!login.database.isEmpty()) out << OdbcAttribute{QStringLiteral("DATABASE"), login.database};
    if (userGiven) out << OdbcAttribute{QStringLiteral("UID"), login.user};
    if (userGiven || !login.password.isEmpty())
        out << OdbcAttribute{QStringLiteral("PWD"), login.password};
    return joinOdbcAttributes(out);
}

QString maskOdbcPassword(const QString& text) {
    try {
        QList<OdbcAttribute> attributes = parseOdbcConnectionText(text);
        QStringList parts;
        for (const OdbcAttribute& a : attributes)
            parts << a.key + u'=' +
                         (isOdbcPasswordKey(a.key)
                              ? QStringLiteral("***")
                              : (a.value.contains(QRegularExpression(QStringLiteral("[;{}=]")))
                                     ? odbcBracedValue(a.value)
                                     : a.value));
        return parts.join(u';');
    } catch (const Error&) {
        return scrubOdbcSecrets(text);
    }
}

QString scrubOdbcSecrets(const QString& text) {
    // A braced value runs to its closing brace ("}}" inside it) and whatever
    // follows that brace up to the next ";", any other value to the next ";".
    // A brace never closed hides everything after it.
    static const QRegularExpression secret(
        QStringLiteral(R"((\b(?:PWD|PASSWORD)\s*=\s*)(\{(?:[^}]|\}\})*(?:\}[^;]*|$)|[^;]*))"),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(secret, QStringLiteral("\\1***"));
    return out;
}

}  // namespace kx::platform::db
