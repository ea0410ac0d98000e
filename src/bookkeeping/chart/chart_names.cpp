#include "bookkeeping/chart/chart_names.h"

#include "core/translation.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping {

namespace {

ChartNames finnish() {
    ChartNames n;
    n.accounts = u"Tilit"_s;
    n.mainGroups = u"Pääryhmät"_s;
    for (int i = 0; i < 6; ++i) n.groupTables[i] = u"Tiliryhmä"_s + QString::number(i + 1);
    n.mainKey = u"Pääryhmä"_s;
    n.mainName = u"Pääryhmän nimi"_s;
    n.mainHidden = u"Piilotettu"_s;
    n.groupKey = u"Tiliryhmä"_s;
    n.groupName = u"Tiliryhmän nimi"_s;
    n.groupHidden = u"Piilotettu"_s;
    n.journal = u"Päiväkirja"_s;
    n.journalAccount = u"Tili"_s;
    n.journalVoucher = u"Tosite"_s;
    n.column = {QString(),       u"Tilinumero"_s,  u"Tilin nimi"_s, u"Avaussaldo"_s,
                u"Ed_kausi"_s,   u"Käyttökoodi"_s, u"Tilikoodi"_s,  u"Tase/tulos"_s,
                u"AlvPros"_s,    u"Suljettu"_s,    u"Debet"_s,      u"Kredit"_s,
                u"Saldo"_s,      u"Pääryhmä"_s,    u"Tiliryhmä1"_s, u"Tiliryhmä2"_s,
                u"Tiliryhmä3"_s, u"Tiliryhmä4"_s,  u"Tiliryhmä5"_s, u"Tiliryhmä6"_s};
    return n;
}

// The English closed flag is one column, Closed, read and written alike.
ChartNames english() {
    ChartNames n;
    n.accounts = u"Accounts"_s;
    n.mainGroups = u"MainGroup"_s;
    for (int i = 0; i < 6; ++i) n.groupTables[i] = u"Group"_s + QString::number(i + 1);
    n.mainKey = u"MainGroup"_s;
    n.mainName = u"MainGroupName"_s;
    n.mainHidden = u"GroupTitleHidden"_s;
    n.groupKey = u"Group"_s;
    n.groupName = u"GroupName"_s;
    n.groupHidden = u"GroupTitleHidden"_s;
    n.journal = u"journal"_s;
    n.journalAccount = u"account"_s;
    n.journalVoucher = u"receipt"_s;
    n.column = {QString(),           u"Account"_s,   u"AccountName"_s, u"OpeningBalance"_s,
                u"PreviousPeriod"_s, u"usagecode"_s, u"AccountCode"_s, u"Balance_Or_PL"_s,
                u"VATRate"_s,        u"Closed"_s,    u"Debit"_s,       u"Credit"_s,
                u"Balance"_s,        u"MainGroup"_s, u"Group1"_s,      u"Group2"_s,
                u"Group3"_s,         u"Group4"_s,    u"Group5"_s,      u"Group6"_s};
    return n;
}

}  // namespace

const ChartNames& chartNames(bool english_) {
    static const ChartNames fi = finnish();
    static const ChartNames en = english();
    return english_ ? en : fi;
}

QStringList rowKinds(bool english) {
    if (!english)
        return {u"Pääryhmä"_s,       u"Tiliryhmä *"_s,     u"Tiliryhmä **"_s, u"Tiliryhmä ***"_s,
                u"Tiliryhmä ****"_s, u"Tiliryhmä *****"_s, u"Tili"_s};
    QStringList kinds{core::TranslText(u"Main group"_s)};
    for (int level = 1; level <= 5; ++level)
        kinds << core::TranslText(u"Group"_s) + u' ' + QString::number(level);
    kinds << core::TranslText(u"Account"_s);
    return kinds;
}

}  // namespace kx::bookkeeping
