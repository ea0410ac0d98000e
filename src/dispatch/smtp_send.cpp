#include "dispatch/smtp_send.h"

#include "core/files.h"
#include "core/settings_texts.h"
#include "core/text.h"
#include "platform/mail/smtp_client.h"
#include "platform/ui/prompt.h"

#include <QCursor>
#include <QGuiApplication>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace ui = platform::ui;
namespace mail = platform::mail;

namespace {

constexpr qsizetype kStoredTextLimit = 120000;

void inform(const QString& text) { ui::MsgBox(text, ui::style::Information); }

QString invalidAddress(const QString& text) {
    return u"Sähköpostiosoite virheellinen: "_s + text;
}

// Each address of a comma list, blanks removed, must pass.
bool addressListOk(const QString& list) {
    for (QString one : list.split(u',')) {
        one.remove(u' ');
        if (!core::SahkopostiOsoiteOk(one)) return false;
    }
    return true;
}

class BusyPointer {
  public:
    BusyPointer() : active_(qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (active_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~BusyPointer() {
        if (active_) QGuiApplication::restoreOverrideCursor();
    }

  private:
    bool active_ = false;
};

}  // namespace

QString htmlBody(const QString& text) {
    QString html = text;
    // Characters with a meaning in HTML show as themselves, never as markup.
    html.replace(u'&', u"&amp;"_s).replace(u'<', u"&lt;"_s).replace(u'>', u"&gt;"_s);
    html.replace(u"\r\n"_s, u"</p><p>"_s);
    html = u"<p>"_s + html + u"</p>"_s;
    html.replace(u'\n', u"<br />"_s);
    return u"<html><body>"_s + html + u"</body></html>"_s;
}

void fnTrim(QString& text, const QString& set) {
    qsizetype start = 0;
    while (start < text.size() && set.contains(text[start])) ++start;
    qsizetype end = text.size();
    while (end > start && set.contains(text[end - 1])) --end;
    text = text.mid(start, end - start);
}

void fnParseAddr(const QString& source, QString& name, QString& address) {
    const qsizetype open = source.indexOf(u'<');
    if (open >= 0) {
        name = source.left(open);
        address = source.mid(open);
    } else {
        name.clear();
        address = source;
    }
    static const QString set = u" ,;<>\"'"_s;
    fnTrim(name, set);
    fnTrim(address, set);
}

QString messageKey(const QString& subject) {
    QString key = subject.left(5).trimmed().toLower();
    key.replace(u'/', u'_').replace(u'\\', u'_');
    return key;
}

QString storedMessagePath(const QString& key) {
    return core::TyoPolku(u"email_message_"_s + key + core::YhtionTiedosto(u".txt"_s));
}

bool smtpServerTaken(const QString& server) {
    const QString name = server.trimmed();
    return name.contains(u'.') || name.compare(u"localhost"_s, Qt::CaseInsensitive) == 0;
}

QString smtpServerRefusal() {
    return u"Merkitse sähköpostiasetuksiin lähtevän postin palvelimen osoite!"_s;
}

bool sendMailForm(MailForm& f, const RelaySettings& relay, bool remote) {
    if (!smtpServerTaken(f.server)) {
        inform(smtpServerRefusal());
        return false;
    }
    if (f.port.trimmed().isEmpty()) {
        inform(u"Merkitse sähköpostiasetuksiin lähtevän postin palvelimen portti!"_s);
        return false;
    }
    if (f.from.trimmed().isEmpty()) {
        inform(u"Kirjoita lähettäjän sähköpostiosoite!"_s);
        return false;
    }
    if (f.to.trimmed().isEmpty()) {
        inform(u"Kirjoita vastaanottajan osoite. Käytä pilkkua erottamaan eri sähköpostiosoitteet."_s);
        return false;
    }
    // Through the relay the deployment's login is used; the user has none
    // of their own to type.
    const bool throughRelay = !relay.server.isEmpty() && f.server.trimmed() == relay.server;
    const QString user = throughRelay ? relay.user : f.user.trimmed();
    const QString password = throughRelay ? relay.password : f.password.trimmed();
    const bool login = throughRelay ? !relay.user.isEmpty() : f.auth;
    if (!remote && !throughRelay && f.auth && (user.isEmpty() || password.isEmpty())) {
        inform(u"Palvelin vaatii kirjautumisen. Valitse 'Sähköpostin lähetysasetukset' "
               "-välilehti ja kirjoita tunnus ja salasana!"_s);
        return false;
    }
    if (f.saveText) {
        QString text = f.body.left(kStoredTextLimit);
        core::KirjoitaTiedosto(storedMessagePath(f.subjectKey), text);
    }
    f.from = core::SiistiTeksti(f.from);
    f.to = core::SiistiTeksti(f.to);
    f.cc = core::SiistiTeksti(f.cc);
    f.server = core::SiistiTeksti(f.server);

    if (!core::SahkopostiOsoiteOk(f.from)) {
        inform(invalidAddress(f.from));
        return false;
    }
    if (!addressListOk(f.to)) {
        inform(invalidAddress(f.to));
        return false;
    }
    if (!f.cc.isEmpty() && !core::SahkopostiOsoiteOk(f.cc)) {
        inform(invalidAddress(f.cc));
        f.cc.clear();
    }

    BusyPointer busy;
    mail::SmtpClient client;
    client.setServer(f.server);
    client.setProtocol(f.protocol);
    client.setPort(static_cast<int>(std::nearbyint(core::leadingNumber(f.port.trimmed()))));
    if (login) {
        client.setUser(user);
        client.setPassword(password);
    }
    client.setSsl(f.ssl);
    client.setCharset(f.charset);

    QString name, address;
    fnParseAddr(f.from, name, address);
    client.setFrom(name, address);
    if (throughRelay) {
        client.setReplyTo(name.isEmpty() ? address : name + u'<' + address + u'>');
        client.setFrom(name, relay.sender);
    }
    for (const QString& path : f.attachments) {
        if (path.isEmpty()) continue;
        if (client.addAttachment(path) != 0) {
            inform(client.lastError() + u':' + path);
            return false;
        }
    }
    client.setSubject(f.subject);
    client.setBodyFormat(mail::BodyFormat::Html);
    client.setMessageText(f.body);
    client.setHtmlBody(f.htmlPart.isEmpty() ? htmlBody(f.body) : f.htmlPart);
    client.clearRecipients();
    client.addRecipient({}, f.to, mail::RecipientKind::To);
    if (!f.cc.isEmpty()) client.addRecipient({}, f.cc, mail::RecipientKind::Copy);
    if (f.copyToSender) client.addRecipient({}, f.from, mail::RecipientKind::BlindCopy);
    if (client.send() != 0) {
        inform(u"Viestin lähetys epäonnistui. "_s + client.lastError());
        return false;
    }
    return true;
}

}  // namespace kx::dispatch
