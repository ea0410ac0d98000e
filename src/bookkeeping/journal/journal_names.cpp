#include "bookkeeping/journal/journal_names.h"

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping {

namespace {

JournalNames finnish() {
    JournalNames n;
    n.chart = u"Tilit"_s;
    n.balanceOrPl = u"Tase/tulos"_s;
    n.account = u"Tilinumero"_s;
    n.accountName = u"Tilin nimi"_s;
    n.debit = u"Debet"_s;
    n.credit = u"Kredit"_s;
    n.opening = u"Avaussaldo"_s;
    n.balance = u"Saldo"_s;
    n.usage = u"Käyttökoodi"_s;
    n.previous = u"Ed_kausi"_s;
    n.accountCode = u"Tilikoodi"_s;
    n.vatRate = u"AlvPros"_s;
    n.journal = u"Päiväkirja"_s;
    n.rowId = u"Vienti nro"_s;
    n.row = u"Rivi"_s;
    n.voucher = u"Tosite"_s;
    n.date = u"Päiväys"_s;
    n.voucherType = u"Tositelaji"_s;
    n.jAccount = u"Tili"_s;
    n.description = u"Selite"_s;
    n.costCentre = u"Kustannuspaikka"_s;
    n.costType = u"Kustannuslaji"_s;
    n.project = u"Projekti"_s;
    n.code = u"Tyvikoodi"_s;
    n.amount = u"Vienti mk"_s;
    n.company = u"Määrittelyt"_s;
    n.periodStart = u"Tilivuoden alkupv"_s;
    n.periodEnd = u"Tilivuoden päättpv"_s;
    n.section = u"[Kirjaus]"_s;
    n.layoutFile = u"kirjaus.ss"_s;
    n.title = u"Tositteen kirjaus"_s;
    return n;
}

JournalNames english() {
    JournalNames n;
    n.english = true;
    n.chart = u"accounts"_s;
    n.balanceOrPl = u"balance_or_pl"_s;
    n.account = u"account"_s;
    n.accountName = u"accountname"_s;
    n.debit = u"debit"_s;
    n.credit = u"credit"_s;
    n.opening = u"openingbalance"_s;
    n.balance = u"balance"_s;
    n.usage = u"usagecode"_s;
    n.previous = u"previousperiod"_s;
    n.accountCode = u"accountcode"_s;
    n.vatRate = u"vatrate"_s;
    n.journal = u"journal"_s;
    n.rowId = u"id"_s;
    n.row = u"row"_s;
    n.voucher = u"receipt"_s;
    n.date = u"transactiondate"_s;
    n.voucherType = u"receipttype"_s;
    n.jAccount = u"account"_s;
    n.description = u"description"_s;
    n.costCentre = u"department"_s;
    n.costType = u"costtype"_s;
    n.project = u"project"_s;
    n.code = u"vatcode"_s;
    n.amount = u"debit_credit"_s;
    n.company = u"company"_s;
    n.periodStart = u"AccPeriod1"_s;
    n.periodEnd = u"AccPeriod2"_s;
    n.section = u"[Journal Entry]"_s;
    n.layoutFile = u"journal_entry.ss"_s;
    n.title = u"Journal Entry"_s;
    return n;
}

}  // namespace

const JournalNames& journalNames(bool isEnglish) {
    static const JournalNames fi = finnish();
    static const JournalNames en = english();
    return isEnglish ? en : fi;
}

}  // namespace kx::bookkeeping
