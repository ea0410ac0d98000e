#pragma once

// The values of the vendor's in-house billing that belong to the vendor and
// not to the program: where its billing database and work files lie, which
// company it is, its customer groups, prices, names and word lists. They are
// read from the settings file "in_house_billing.ini" of the shipped data at
// every use, so a change to the file counts from the next command on; a key
// the file lacks keeps the value written here.

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <vector>

namespace kx::tools::billing {

// One preset row of the usage-fee price list.
struct PriceItem {
    QString code, text, unit, price, column;  // price as a text with "." or ","
};

// A billing customer that several fleet companies are billed under.
struct AliasGroup {
    int number = 0;
    QString name;
    QString label;  // stands as the customer group of the alias names
    QStringList aliases;
};

struct BillingSettings {
    // ---- files and the vendor's own company ----
    QString databasePath;  // the vendor's contract-billing database
    QString vendorBusinessId;
    QString vendorName;         // "Kalvento"
    QString vendorGenitive;     // "Kalventon", in the not-the-billing-database message
    QString usageFile;          // the usage table's grid file
    QString fleetFile;          // the saved fleet grid
    QString sisterDatabaseName; // "Sopimuslaskut_VX002.mdb"
    QString sisterReminder;     // shown when another company is current
    QString fleetCaption;

    // ---- usage-fee billing ----
    QString skipList;  // "*NAME*NAME*", upper case
    QString starterGroup;
    QString starterWord;
    QString starterPrice2, starterPrice3;
    QString usageVatPercent;  // "25.5"
    int usagePaymentDays = 14;
    QString usageTerm;  // "14 vrk netto"
    QString minimumInvoice;  // "10"
    std::vector<PriceItem> prices;

    // ---- annual and monthly fees ----
    QString annualYear, previousYear;
    QString groupVerto;                 // numbers up to limitVerto
    QStringList groupsKr;               // numbers up to limitKr
    int limitVerto = 0, limitKr = 0;
    QString basePriceP, basePriceT, pricePerLetter, extraUserPrice, annualVatPercent;
    QString extraUserText;
    QStringList monthlyGroups;
    QString monthlyCode, monthlyText, monthlyUnit, monthlyPrice, monthlyQuantity,
        monthlyVatPercent;
    QDate monthlyDate;
    int referenceYear = 0;  // the year whose invoiced products the annual-fee window lists

    // ---- words of the annual-fee line texts ----
    QString programsWord;  // "Kalvento ohjelmat"
    QString annualFeeWord; // "vuosimaksu"
    QString editionP, editionQ, editionT;
    QMap<QChar, QString> modules;  // K L P O V W J S

    // ---- fleet ----
    double fleetThreshold = 0.87;
    std::vector<AliasGroup> aliasGroups;
};

// The settings as written in the code, before any file is read.
BillingSettings defaultBillingSettings();
// The defaults overlaid with the file's keys; a missing file gives the
// defaults. Relative paths in the file are taken from the working folder.
BillingSettings loadBillingSettings(const QString& iniPath);
// The shipped file, or the one a test named with setBillingSettingsFile.
QString billingSettingsFile();
void setBillingSettingsFile(const QString& path);  // empty: the shipped one again
BillingSettings billingSettings();

}  // namespace kx::tools::billing
