#include "tools/billing/billing_settings.h"

#include "core/context.h"

#include <QDir>
#include <QFile>
#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace kx::tools::billing {

namespace {

QString settingsFileOverride;

// "[Section]" and "Key=value" lines; ";" begins a comment line. Keys are
// "Section/Key".
QHash<QString, QString> readIni(const QString& path) {
    QHash<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return values;
    QString section;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0) continue;
        values.insert(section + u'/' + line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return values;
}

QString fromWorkingFolder(const QString& path) {
    if (path.isEmpty() || QDir::isAbsolutePath(path)) return path;
    const QString base = core::TyoKansio.isEmpty() ? QDir::currentPath() + u'/' : core::TyoKansio;
    return QDir::cleanPath(base + path);
}

QStringList listOf(const QString& text) {
    QStringList items;
    for (const QString& item : text.split(u',', Qt::SkipEmptyParts)) items << item.trimmed();
    return items;
}

}  // namespace

// The values the program itself gives: paths, prices, limits, rates and
// years. Names of companies, editions, programs and customer groups are the
// vendor's own and come from the settings file only.
BillingSettings defaultBillingSettings() {
    BillingSettings s;
    s.databasePath = fromWorkingFolder(u"../Sopimuslaskutus/Sopimuslaskut_KX.mdb"_s);
    s.usageFile = fromWorkingFolder(u"../Sopimuslaskutus/KXLaskutus.csv"_s);
    s.fleetFile = fromWorkingFolder(u"../Sopimuslaskutus/Paikantimet.csv"_s);
    s.starterPrice2 = u"2.75"_s;
    s.starterPrice3 = u"1.39"_s;
    s.usageVatPercent = u"25.5"_s;
    s.usageTerm = u"14 vrk netto"_s;
    s.minimumInvoice = u"10"_s;
    s.annualYear = u"2018"_s;
    s.previousYear = u"2017"_s;
    s.limitVerto = 5135;
    s.limitKr = 5160;
    s.basePriceP = u"79"_s;
    s.basePriceT = u"189"_s;
    s.pricePerLetter = u"50"_s;
    s.extraUserPrice = u"29"_s;
    s.annualVatPercent = u"24"_s;
    s.extraUserText = u"Lisäkäyttöoikeus, vuosimaksu"_s;
    s.monthlyCode = u"KX-3"_s;
    s.monthlyUnit = u"e/kk"_s;
    s.monthlyPrice = u"29"_s;
    s.monthlyQuantity = u"3"_s;
    s.monthlyVatPercent = u"24"_s;
    s.monthlyDate = QDate(2019, 1, 1);
    s.referenceYear = 2017;
    s.annualFeeWord = u"vuosimaksu"_s;
    s.aliasGroups = {{0, {}, u"12 KK LASKUTUSJAKSO"_s, {}}, {0, {}, u"3 KK LASKUTUSJAKSO"_s, {}}};
    return s;
}

BillingSettings loadBillingSettings(const QString& iniPath) {
    BillingSettings s = defaultBillingSettings();
    const QHash<QString, QString> v = readIni(iniPath);
    const auto text = [&v](const char* key, QString& target) {
        const auto it = v.find(QString::fromUtf8(key));
        if (it != v.end()) target = *it;
    };
    const auto path = [&](const char* key, QString& target) {
        QString value;
        text(key, value);
        if (!value.isEmpty()) target = fromWorkingFolder(value);
    };
    const auto number = [&](const char* key, int& target) {
        QString value;
        text(key, value);
        bool ok = false;
        const int n = value.toInt(&ok);
        if (ok) target = n;
    };
    const auto list = [&](const char* key, QStringList& target) {
        QString value;
        text(key, value);
        if (!value.isEmpty()) target = listOf(value);
    };
    text("Company/BusinessId", s.vendorBusinessId);
    text("Company/Name", s.vendorName);
    text("Company/Genitive", s.vendorGenitive);
    path("Company/Database", s.databasePath);
    path("Company/UsageFile", s.usageFile);
    text("Usage/SkipList", s.skipList);
    text("Usage/StarterGroup", s.starterGroup);
    text("Usage/StarterWord", s.starterWord);
    text("Usage/StarterPrice2", s.starterPrice2);
    text("Usage/StarterPrice3", s.starterPrice3);
    text("Usage/VatPercent", s.usageVatPercent);
    number("Usage/PaymentDays", s.usagePaymentDays);
    text("Usage/PaymentTerm", s.usageTerm);
    text("Usage/MinimumInvoice", s.minimumInvoice);
    for (int row = 1;; ++row) {
        const auto it = v.find(u"Prices/Row"_s + QString::number(row));
        if (it == v.end()) break;
        const QStringList parts = it->split(u';');
        PriceItem item;
        item.code = parts.value(0).trimmed();
        item.text = parts.value(1).trimmed();
        item.unit = parts.value(2).trimmed();
        item.price = parts.value(3).trimmed();
        item.column = parts.value(4).trimmed();
        if (row == 1) s.prices.clear();
        s.prices.push_back(item);
    }
    text("AnnualFee/Year", s.annualYear);
    text("AnnualFee/PreviousYear", s.previousYear);
    text("AnnualFee/GroupVerto", s.groupVerto);
    number("AnnualFee/LimitVerto", s.limitVerto);
    list("AnnualFee/GroupsKr", s.groupsKr);
    number("AnnualFee/LimitKr", s.limitKr);
    text("AnnualFee/BasePriceP", s.basePriceP);
    text("AnnualFee/BasePriceT", s.basePriceT);
    text("AnnualFee/PricePerLetter", s.pricePerLetter);
    text("AnnualFee/ExtraUserPrice", s.extraUserPrice);
    text("AnnualFee/ExtraUserText", s.extraUserText);
    text("AnnualFee/VatPercent", s.annualVatPercent);
    number("AnnualFee/ReferenceYear", s.referenceYear);
    list("MonthlyFee/Groups", s.monthlyGroups);
    text("MonthlyFee/Code", s.monthlyCode);
    text("MonthlyFee/Text", s.monthlyText);
    text("MonthlyFee/Unit", s.monthlyUnit);
    text("MonthlyFee/Price", s.monthlyPrice);
    text("MonthlyFee/Quantity", s.monthlyQuantity);
    text("MonthlyFee/VatPercent", s.monthlyVatPercent);
    QString date;
    text("MonthlyFee/Date", date);
    if (const QDate d = QDate::fromString(date, Qt::ISODate); d.isValid()) s.monthlyDate = d;
    text("LineTexts/Programs", s.programsWord);
    text("LineTexts/AnnualFee", s.annualFeeWord);
    text("LineTexts/EditionP", s.editionP);
    text("LineTexts/EditionQ", s.editionQ);
    text("LineTexts/EditionT", s.editionT);
    for (const QChar letter : u"KLPOVWJS"_s) {
        const auto it = v.find(u"LineTexts/"_s + letter);
        if (it != v.end()) s.modules[letter] = *it;
    }
    text("Fleet/SisterDatabase", s.sisterDatabaseName);
    text("Fleet/Reminder", s.sisterReminder);
    text("Fleet/Caption", s.fleetCaption);
    path("Fleet/File", s.fleetFile);
    QString threshold;
    text("Fleet/Threshold", threshold);
    bool ok = false;
    if (const double t = threshold.toDouble(&ok); ok) s.fleetThreshold = t;
    for (int g = 1; g <= 2; ++g) {
        const QString section = u"AliasGroup"_s + QString::number(g) + u'/';
        AliasGroup& group = s.aliasGroups[static_cast<size_t>(g - 1)];
        if (const auto it = v.find(section + u"Number"_s); it != v.end()) group.number = it->toInt();
        if (const auto it = v.find(section + u"Name"_s); it != v.end()) group.name = *it;
        if (const auto it = v.find(section + u"Label"_s); it != v.end()) group.label = *it;
        if (const auto it = v.find(section + u"Aliases"_s); it != v.end())
            group.aliases = listOf(*it);
    }
    return s;
}

QString billingSettingsFile() {
    if (!settingsFileOverride.isEmpty()) return settingsFileOverride;
    return core::shippedDataFolder() + u"tools/in_house_billing.ini"_s;
}

void setBillingSettingsFile(const QString& path) { settingsFileOverride = path; }

BillingSettings billingSettings() { return loadBillingSettings(billingSettingsFile()); }

}  // namespace kx::tools::billing
