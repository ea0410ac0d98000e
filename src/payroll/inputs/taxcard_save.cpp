#include "payroll/inputs/taxcard_save.h"

#include "core/settings_texts.h"
#include "core/text.h"
#include "payroll/inputs/direct_transfer.h"
#include "platform/datacontrol/data_control.h"
#include "platform/db/recordset.h"
#include "platform/db/workspace.h"
#include "platform/ui/prompt.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace kx::payroll::inputs {

namespace ui = platform::ui;

namespace {

// The number a cell shows, read with the user's decimal separator.
platform::Value cellNumber(const QString& text) {
    return platform::Value(core::TekstiRahaksi(text.trimmed()).toDouble());
}

}  // namespace

QString taxCardSaveSummary(TaxCardWindow window, int stored) {
    return window == TaxCardWindow::Veroprosentit
               ? u"Verokortit "_s + QString::number(stored) +
                     u" kpl tallennettiin palkansaajatietoihin."_s
               : u"Verokortit "_s + QString::number(stored) + u" kpl tallennettiin tietokantaan."_s;
}

TaxCardSaveResult saveTaxCards(platform::db::Database& db, const TaxCardTable& table,
                               TaxCardWindow window, const QString& directTransferFile,
                               const QDate& today) {
    TaxCardSaveResult result;
    if (window == TaxCardWindow::Verokortit &&
        core::LueTiedostoAsetus(directTransferFile, u"data_updated_to_db"_s) == u"1") {
        ui::MsgBox(u"Noudetut verokortit on jo tallennettu tietokantaan."_s,
                   ui::style::Information);
        result.refused = true;
        return result;
    }
    // The first current employee of each code, in the order of the list.
    QHash<QString, std::int64_t> employeeOf;
    {
        platform::db::Recordset rs = db.openRecordset(
            u"SELECT HenkiloId, Sotu FROM Palkansaajat WHERE TyosuhteenPaatt IS NULL"_s,
            platform::db::RecordsetType::Snapshot);
        while (!rs.eof()) {
            const QString sotu = rs.text(1);
            if (!employeeOf.contains(sotu)) employeeOf.insert(sotu, rs.value(0).toInt());
            rs.moveNext();
        }
    }
    // One transaction: a failure leaves the employees as they were; an early
    // end keeps (commits) the rows stored before it.
    platform::db::Transaction transaction;
    QList<platform::Value> written;
    for (int r = 1; r <= static_cast<int>(table.size()); ++r) {
        const TaxCardRow& row = table[static_cast<size_t>(r - 1)];
        const QString code = row[taxcol::Hetu];
        if (code == kHetuVirhe) continue;
        if (row[taxcol::UusiPerus].isEmpty() || row[taxcol::UusiLisa].isEmpty() ||
            row[taxcol::UusiTuloraja].isEmpty() || row[taxcol::UusiAlkPv].isEmpty())
            continue;
        const QString dateText = row[taxcol::UusiAlkPv];
        const QDate from = QDate::fromString(dateText.trimmed(), u"dd.MM.yyyy"_s);
        if (from.isValid()) {
            if (from.year() > today.year()) {
                ui::MsgBox(window == TaxCardWindow::Veroprosentit
                               ? u"Verokorttien vuosi ei voi olla tuleva vuosi. Tee tallennus "
                                 "tietokantaan vuodenvaihteen jälkeen."_s
                               : u"Verkkorttien vuosi ei voi olla tuleva vuosi. Tee tallennus "
                                 "tietokantaan vuoden "_s +
                                     QString::number(from.year()) + u" tammikuun lopussa."_s,
                           ui::style::Information);
                result.endedEarly = true;
                break;
            }
        } else {
            const int pressed = ui::MsgBox(u"Päiväys "_s + dateText + u" virheellinen, rivillä "_s +
                                               QString::number(r) + u"\r\n\r\nJatketaanko?"_s,
                                           ui::style::YesNo + ui::style::Information);
            if (pressed != ui::answer::Yes) {
                result.endedEarly = true;
                break;
            }
            // Without a date the row cannot be stored whole: it is passed over.
            ui::MsgBox(u"Rivin "_s + QString::number(r) + u" verotietoja ei tallennettu."_s,
                       ui::style::Information);
            continue;
        }
        const auto employee = employeeOf.constFind(code);
        if (employee == employeeOf.constEnd()) continue;
        db.execute(
            u"UPDATE Palkansaajat SET Perusprosentti = ?, Lisaprosentti = ?, Tuloraja = ?, "
            "VerolaskAlkPv = ? WHERE HenkiloId = ?"_s,
            {cellNumber(row[taxcol::UusiPerus]), cellNumber(row[taxcol::UusiLisa]),
             platform::Value(core::TekstiRahaksi(row[taxcol::UusiTuloraja].trimmed())),
             platform::Value(from), platform::Value(*employee)});
        written << platform::Value(*employee);
        ++result.stored;
    }
    transaction.commit();
    // An employee window open on one of them shows the new card and keeps
    // what is typed there.
    if (!written.isEmpty())
        platform::DataControl::recordsWritten(u"Palkansaajat"_s, u"HenkiloId"_s, written);
    if (!result.endedEarly && window == TaxCardWindow::Verokortit)
        setDirectTransferKey(directTransferFile, u"data_updated_to_db"_s, u"1"_s);
    return result;
}

}  // namespace kx::payroll::inputs
