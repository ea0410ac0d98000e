#include "admin/structure/paid_pays_take_in.h"

#include "core/files.h"
#include "core/iban.h"
#include "core/settings_texts.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/money.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <map>
#include <set>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin {

namespace db = platform::db;
using platform::Money;
using platform::Value;

namespace {

// One credit transfer of a salary payment file.
struct Transfer {
    QDate due;  // the requested execution date of its payment block
    QString iban;
    Money amount;
};

QString plainIban(const QString& account) {
    QString iban = account.toUpper();
    iban.remove(u' ');
    return iban;
}

// The transfers of an ISO 20022 credit transfer file; nothing when it is no
// such file.
std::vector<Transfer> readTransfers(const QString& path) {
    std::vector<Transfer> transfers;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return transfers;
    QXmlStreamReader xml(&file);
    QDate due;
    Transfer current;
    bool inTransfer = false;
    bool inCreditorAccount = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const auto name = xml.name();
            if (name == u"ReqdExctnDt") {
                // Version 03 gives the date itself, later ones a Dt inside.
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                due = QDate::fromString(text.trimmed().left(10), Qt::ISODate);
            } else if (name == u"CdtTrfTxInf") {
                inTransfer = true;
                current = Transfer{due, {}, {}};
            } else if (inTransfer && name == u"CdtrAcct") {
                inCreditorAccount = true;
            } else if (inTransfer && name == u"InstdAmt") {
                if (const auto amount = Money::parse(xml.readElementText().trimmed()))
                    current.amount = *amount;
            } else if (inCreditorAccount && name == u"IBAN") {
                current.iban = plainIban(xml.readElementText());
            }
        } else if (xml.isEndElement()) {
            const auto name = xml.name();
            if (name == u"CdtrAcct") inCreditorAccount = false;
            if (name == u"CdtTrfTxInf") {
                inTransfer = false;
                if (current.due.isValid() && !current.iban.isEmpty() &&
                    !current.amount.isNegative() && !current.amount.isZero())
                    transfers.push_back(current);
            }
        }
    }
    if (xml.hasError()) return {};
    return transfers;
}

struct Pay {
    std::int64_t palkkaId = 0;
    QDate payDay;
    QString iban;
    Money net;
};

// The pay a transfer paid: the same account and sum, paid on a pay day
// within the week after the transfer's due date (the file is due the bank
// day before the pay day); the earliest such pay not yet matched.
const Pay* payOf(const Transfer& t, const std::vector<Pay>& pays,
                 const std::set<std::int64_t>& taken) {
    const Pay* found = nullptr;
    for (const Pay& p : pays) {
        if (taken.count(p.palkkaId) || p.iban != t.iban || p.net != t.amount) continue;
        if (p.payDay < t.due || p.payDay > t.due.addDays(7)) continue;
        if (!found || p.payDay < found->payDay) found = &p;
    }
    return found;
}

}  // namespace

QStringList knownSalaryFiles() {
    // The salary file window keeps its last file's name in the company's
    // own settings file.
    const QString settings = core::TyoPolku(core::YhtionTiedosto(u"SEPAPalkat.txt"_s));
    const QString last = core::LueTiedostoAsetus(settings, u"Tiedostonimi"_s).trimmed();
    if (last.isEmpty()) return {};
    const QString path = core::resolveFileCase(core::TyoPolku(last));
    if (!QFileInfo(path).isFile()) return {};
    return {path};
}

void takeInPaidPays(db::Database& company, const QStringList& salaryFiles, const QDate& updateDay) {
    std::vector<Pay> pays;
    for (db::Recordset rs = company.openRecordset(
             u"SELECT PalkkaId, Maksupv, TiliNro, Maksetaan FROM Palkat WHERE Maksetaan > 0 "
             "ORDER BY Maksupv, PalkkaId"_s,
             db::RecordsetType::Snapshot);
         !rs.eof(); rs.moveNext()) {
        Pay p;
        p.palkkaId = rs.value(0).toInt();
        p.payDay = rs.value(1).isNull() ? QDate() : rs.value(1).toDateTime().date();
        p.iban = plainIban(core::TilinumeroIBAN(rs.value(2).toText()));
        p.net = rs.value(3).toMoney();
        pays.push_back(p);
    }

    const QString insert =
        u"INSERT INTO Palkkamaksut (PalkkaId, Tiedosto, Summa, Tallennettu) VALUES (?, ?, ?, ?)"_s;
    std::set<std::int64_t> taken;
    for (const QString& path : salaryFiles) {
        const Value saved(QFileInfo(path).lastModified());
        for (const Transfer& t : readTransfers(path)) {
            const Pay* p = payOf(t, pays, taken);
            if (!p) continue;
            taken.insert(p->palkkaId);
            company.execute(insert, {Value(p->palkkaId), Value(path), Value(t.amount), saved});
        }
    }
    const Value now(QDateTime::currentDateTime());
    for (const Pay& p : pays) {
        if (taken.count(p.palkkaId) || !p.payDay.isValid() || p.payDay > updateDay) continue;
        company.execute(insert, {Value(p.palkkaId), Value(), Value(p.net), now});
    }
}

}  // namespace kx::admin
