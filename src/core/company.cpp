#include "core/company.h"

#include "core/main_window_link.h"

#include "core/context.h"
#include "core/database.h"
#include "core/files.h"
#include "core/locale_settings.h"
#include "core/main_window_link.h"
#include "core/server_sql.h"
#include "core/text.h"
#include "platform/money.h"

#include <QLabel>
#include <QWidget>

namespace kx::core {

namespace db = platform::db;
using platform::Value;

namespace {

constexpr int kText = 10;

QString currentKind() { return OhjelmaKoodi; }

// The numeric value at the start of a text, as the run-time's Val reads it:
// blanks skipped, a text that does not begin with a number reads as 0.
platform::Money valPrefix(const QString& text) {
    QString t = text;
    t.remove(u' ');
    t.remove(u'\t');
    try {
        return platform::Money::parsePrefix(t);
    } catch (...) {
        return platform::Money();
    }
}

QString quoted(const QString& text) {
    QString t = text;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

// The first row's column of a table, opened as the table itself (kind 0) or
// by "SELECT * FROM" (kind 1). nullopt when there is no row; throws when the
// table or column cannot be read.
std::optional<QString> firstRowValue(const QString& table, const QString& column) {
    db::Database handle;
    if (TietokantaTyyppi == 2) return QString();
    if (!AvaaTietokanta(handle) && !handle.isOpen()) throw std::runtime_error("no database");
    db::Recordset rs = TietokantaTyyppi == 1
                           ? handle.openRecordset(QStringLiteral("SELECT * FROM ") + table,
                                                  db::RecordsetType::Dynaset)
                           : handle.openRecordset(table, db::RecordsetType::Dynaset);
    if (rs.eof()) return std::nullopt;
    return KentanArvo(rs.value(column), kText).toText();
}

// Opens a recordset through AvaaRecordset, which reports a table or statement
// that cannot be opened through the central error handler.
db::Recordset openReported(db::Database& handle, const QString& source,
                           std::optional<Value> snapshot = std::nullopt) {
    db::Recordset rs;
    AvaaRecordset(handle, rs, source, snapshot);
    return rs;
}

bool isAnyOf(const QString& kind, std::initializer_list<const char*> kinds) {
    for (const char* k : kinds)
        if (kind == QLatin1String(k)) return true;
    return false;
}

}  // namespace

QString HaeYhtionNimi(const std::optional<QString>& kindArg) {
    const QString kind = kindArg.value_or(currentKind());
    try {
        if (kind == u"KIRJA" || kind == u"BOOKK") {
            const bool finnish = kind == u"KIRJA";
            const QString table =
                finnish ? QStringLiteral("Määrittelyt") : QStringLiteral("Company");
            db::Database handle;
            AvaaTietokanta(handle);
            db::Recordset rs = handle.openRecordset(table, db::RecordsetType::Dynaset);
            const bool periodFile =
                TiedostonimiPolusta(TietokantaPolku)
                    .toUpper()
                    .startsWith(finnish ? QStringLiteral("KP") : QStringLiteral("BK"));
            TilikausiTeksti = periodFile
                                  ? KentanArvo(rs.value(finnish ? QStringLiteral("Kausi (Vuosi)")
                                                                : QStringLiteral("PeriodTitle")),
                                               kText)
                                        .toText()
                                  : QString();
            return KentanArvo(rs.value(finnish ? QStringLiteral("Yhtiön nimi")
                                               : QStringLiteral("CompanyName")),
                              kText)
                .toText();
        }
        const bool english = kind == u"INVOI";
        auto v = firstRowValue(english ? QStringLiteral("company") : QStringLiteral("Yhtio"),
                               english ? QStringLiteral("Name") : QStringLiteral("Nimi"));
        if (!v) return TietokantaTyyppi == 1 ? QString() : QStringLiteral("ERROR");
        return *v;
    } catch (...) {
        return QStringLiteral("ERROR");
    }
}

QString HaeYtunnus() {
    const QString kind = currentKind();
    QString table = QStringLiteral("Yhtio");
    QString column;
    if (kind == u"PALKA") column = QStringLiteral("LYTunnus");
    // The purchase ledger keeps its business ID in the company row as the
    // invoicing kinds do.
    else if (isAnyOf(kind, {"LASKU", "VESIL", "JASEN", "SOPIM", "KAUKO", "OSTOT"}))
        column = QStringLiteral("YTunnus");
    else if (kind == u"KIRJA")
        table = QStringLiteral("Määrittelyt"), column = QStringLiteral("YTunnus");
    else
        return QString();
    try {
        db::Database handle;
        AvaaTietokanta(handle);
        db::Recordset rs = handle.openRecordset(table, db::RecordsetType::Dynaset);
        return KentanArvo(rs.value(column), kText).toText();
    } catch (...) {
        return QString();
    }
}

void HaeYhtionSahkopostit(QString& first, QString& second) {
    const QString kind = currentKind();
    QString table;
    if (kind == u"KIRJA")
        table = QStringLiteral("Määrittelyt");
    else if (kind == u"INVOI")
        table = QStringLiteral("company");
    else if (kind == u"BOOKK") {
        // The English bookkeeping company row keeps no e-mail addresses.
        first.clear();
        second.clear();
        return;
    } else
        table = QStringLiteral("Yhtio");
    db::Database handle;
    db::Recordset rs = openReported(handle, table);
    try {
        first = KentanArvo(rs.value(QStringLiteral("Sahkoposti")), kText).toText();
        second = KentanArvo(rs.value(QStringLiteral("Sahkoposti2")), kText).toText();
    } catch (...) {
    }
}

QString HaeAlvLaskenta() {
    const QString kind = currentKind();
    QString table, column;
    if (kind == u"INVOI")
        table = QStringLiteral("company"), column = QStringLiteral("vat_calculation");
    else if (isAnyOf(kind, {"LASKU", "VESIL", "JASEN", "SOPIM", "OSTOT", "KAUKO"}))
        table = QStringLiteral("Yhtio"), column = QStringLiteral("ALV_Laskenta");
    else
        return QString();
    db::Database handle;
    db::Recordset rs = openReported(handle, table);
    try {
        const QString v = KentanArvo(rs.value(column), kText).toText();
        rs.close();
        const QString first = v.left(1);
        if (v.trimmed().toUpper().endsWith(QStringLiteral("HINNOITTELU1"))) return first + u'1';
        return first;
    } catch (...) {
        return QString();
    }
}

void HaeAlvLaskentaJaToimitusosoitteet(QString& vatMode, int& deliveryAddresses) {
    const QString kind = currentKind();
    QString sql;
    bool snapshot = true;
    bool hasDelivery = true;
    if (kind == u"INVOI") {
        sql = QStringLiteral("SELECT vat_calculation,delivery_addresses FROM company");
        snapshot = false;
    } else if (isAnyOf(kind, {"LASKU", "VESIL", "JASEN", "SOPIM", "KAUKO"})) {
        sql = QStringLiteral("SELECT ALV_Laskenta,Toimitusosoitteet FROM yhtio");
    } else if (kind == u"OSTOT") {
        sql = QStringLiteral("SELECT ALV_Laskenta FROM yhtio");
        hasDelivery = false;
    } else {
        return;
    }
    try {
        db::Database handle;
        AvaaTietokanta(handle, std::nullopt, true);
        db::Recordset rs = openReported(handle, sql, Value(snapshot));
        const QString vat = KentanArvo(rs.value(0), kText).toText();
        vatMode = Value(valPrefix(vat)).toText();
        if (hasDelivery) {
            const platform::Money option = valPrefix(KentanArvo(rs.value(1), kText).toText());
            // An option beyond int's range is no option: the output keeps
            // what it held, as on any other failure.
            if (const auto value = platform::narrowedToInt(Value(option).toInt()))
                deliveryAddresses = *value;
        } else {
            deliveryAddresses = 0;
        }
    } catch (...) {
    }
}

YhtionLaskuehdot HaeYhtionLaskuehdot() {
    YhtionLaskuehdot out;
    // The English company's term is the first invoice's: the later ones take
    // theirs from the invoice on screen. A company made before it had the
    // column has none.
    const bool english = currentKind() == u"INVOI";
    if (!english && !isAnyOf(currentKind(), {"LASKU", "VESIL", "JASEN", "SOPIM", "KAUKO", "VUOKR"}))
        return out;
    try {
        db::Database handle;
        AvaaTietokanta(handle, std::nullopt, true);
        db::Recordset rs = handle.openRecordset(
            english ? QStringLiteral("SELECT * FROM company")
                    : QStringLiteral("SELECT Maksuehto, Viivastyskorko FROM Yhtio"),
            db::RecordsetType::Snapshot);
        if (rs.eof()) return out;
        const bool hasTerm = !english || rs.fieldIndex(QStringLiteral("payment_terms")) >= 0;
        if (hasTerm)
            out.maksuehto =
                KentanArvo(english ? rs.value(QStringLiteral("payment_terms")) : rs.value(0), kText)
                    .toText();
        const Value rate = english ? rs.value(QStringLiteral("interest_rate")) : rs.value(1);
        if (!rate.isNull()) out.viivKorko = userLocale().toString(rate.toDouble(), 'g', 15);
    } catch (...) {
        return {};
    }
    return out;
}

bool rfReferencesOffered(const QString& programKind) {
    return programKind.compare(u"LASKU", Qt::CaseInsensitive) == 0;
}

QString HaeRFviite() {
    if (!rfReferencesOffered(currentKind())) return QString();
    db::Database handle;
    db::Recordset rs = openReported(handle, QStringLiteral("Yhtio"));
    try {
        return KentanArvo(rs.value(QStringLiteral("RFviite")), kText).toText();
    } catch (...) {
        return QString();
    }
}

QString HaeValuuttakoodi() {
    if (currentKind() != u"INVOI") return QString();
    try {
        return firstRowValue(QStringLiteral("company"), QStringLiteral("currency_code"))
            .value_or(QString());
    } catch (...) {
        return QString();
    }
}

double HaeValuuttakurssi(const QString& currencyCode) {
    if (currentKind() != u"INVOI") return 1.0;
    try {
        db::Database handle;
        AvaaTietokanta(handle);
        db::Recordset rs = handle.openRecordset(
            QStringLiteral("SELECT rate FROM currencies WHERE code = ") + quoted(currencyCode),
            db::RecordsetType::Snapshot);
        double candidate = rs.eof() ? 0.0 : KentanArvo(rs.value(0), 7).toDouble();
        return candidate == 0.0 ? 1.0 : candidate;
    } catch (...) {
        return 0.0;
    }
}

void HaeKoodit(const QString& listName, QStringList& list, const std::optional<QString>& offer) {
    const bool english = KieliKoodi == u"UK";
    const QString sql =
        english ? QStringLiteral("SELECT code_text, code_name FROM codes WHERE code_name = ")
                : QStringLiteral("SELECT KoodiTeksti, KoodiNimi FROM Koodit WHERE KoodiNimi = ");
    db::Database handle;
    db::Recordset rs = openReported(handle, OdbcSql(sql + quoted(listName)));
    try {
        if (!rs.isOpen() || rs.eof()) return;
        QString text = KentanArvo(rs.value(0), kText).toText();
        rs.close();
        if (!english && offer.has_value() && !text.contains(*offer, Qt::CaseInsensitive))
            text = QStringLiteral("\r\n") + *offer + QStringLiteral("\r\n") + SiistiTeksti(text);
        QString separator = QStringLiteral("\r\n");
        QStringList parts;
        JaaOsiin(text, separator, parts, true);
        list = parts;
    } catch (...) {
    }
}

void PaivitaTilarivi(QWidget* window) {
    NykyinenYhtio = HaeYhtionNimi();
    const QString kind = currentKind();
    if (kind != u"BOOKK" && kind != u"KIRJA") return;
    if (!window) return;
    const QString text = NykyinenYhtio + u' ' + TilikausiTeksti + QStringLiteral(" [") +
                         (TietokantaTyyppi == 0 ? TietokantaPolku : OdbcDsn) + QStringLiteral("] ");
    // The main window shows the company over its empty area too; told
    // through its link, it repaints that as well.
    if (auto* link = dynamic_cast<MainWindowLink*>(window)) {
        link->setStatusText(text);
        return;
    }
    auto* panel = window->findChild<QLabel*>(QStringLiteral("StatusBar1"));
    if (!panel) return;
    panel->setText(text);
}

void showCompanyName() {
    QString name = HaeYhtionNimi();
    if (name == u"ERROR") name.clear();
    NykyinenYhtio = name;
    MainWindowLink* main = mainWindowLink();
    if (!main) return;
    main->showCompanyNameInMenu(name);
    const QString kind = currentKind();
    if (kind == u"BOOKK" || kind == u"KIRJA") {
        if (auto* window = dynamic_cast<QWidget*>(main)) PaivitaTilarivi(window);
        return;
    }
    main->setStatusText(name + QStringLiteral(" [") +
                        (TietokantaTyyppi == 0 ? TietokantaPolku : OdbcDsn) + QStringLiteral("] "));
}

}  // namespace kx::core

namespace kx::core {

QString GetCompanyLanguage() {
    if (KieliKoodi != u"UK") return YhtionKieli;
    try {
        db::Database handle;
        AvaaTietokanta(handle);
        db::Recordset rs = handle.openRecordset(
            QStringLiteral("SELECT default_language FROM company"), db::RecordsetType::Snapshot);
        const QString stored = rs.eof() ? QString() : KentanArvo(rs.value(0), kText).toText();
        rs.close();
        if (stored.isEmpty()) {
            YhtionKieli = KayttoKieli;
            handle.execute(
                QStringLiteral("UPDATE company SET default_language = ? "
                               "WHERE default_language IS NULL OR default_language = ''"),
                {Value(KayttoKieli)});
        } else {
            YhtionKieli = stored;
        }
    } catch (...) {
        // A database without the company table leaves everything as it was.
    }
    return YhtionKieli;
}

void SetCustomerLanguages() {
    const QString language = GetCompanyLanguage();
    try {
        db::Database handle;
        AvaaTietokanta(handle);
        handle.execute(QStringLiteral("UPDATE customers SET language_code = ? "
                                      "WHERE language_code IS NULL OR language_code = ''"),
                       {Value(language)});
    } catch (...) {
        // The Finnish edition has no customers table of this shape.
    }
}

}  // namespace kx::core
