// The voucher window's postings from the other programs of the suite: the
// same company's database in the sister folder, the date range, the proposal
// in the preview, and on Ok the rows into the grid — saved at once as the
// voucher on screen, or left unsaved when they carry VAT rows.

#include "bookkeeping/journal/Kirjaus.h"
#include "bookkeeping/journal/ledger_range.h"
#include "bookkeeping/postings/Kirjaus_tiedonsiirto.h"
#include "bookkeeping/postings/posting_builder.h"
#include "core/company.h"
#include "core/context.h"
#include "core/error_handler.h"
#include "platform/db/workspace.h"
#include "platform/grid/spread_grid.h"
#include "platform/ui/prompt.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping {

namespace style = platform::ui::style;

void Kirjaus::KirjausReskontrasta(const QString& key) { postFromOtherProgram(key, false); }

void Kirjaus::KirjausReskontrasta_Alv_Kirjataan(const QString& key) {
    postFromOtherProgram(key, true);
}

void Kirjaus::postFromOtherProgram(const QString& key, bool withVat) {
    const PostingMaterial* material = postingMaterial(key);
    if (!material) return;
    const bool sales =
        material->kind == MaterialKind::Sales || material->kind == MaterialKind::SalesPayments;
    if (withVat && material->kind != MaterialKind::Sales &&
        material->kind != MaterialKind::Purchases)
        return;
    // Rows already in the grid would be overwritten on screen yet stay in
    // the journal beside the posted ones: a posting starts a voucher of its own.
    if (!emptyVoucherFor(material->title)) return;

    SisterDatabase sister;
    try {
        sister = openSisterDatabase(*material, core::TyoKansio, core::HaeYhtionNimi());
    } catch (const SisterDatabaseError& failure) {
        reportSisterFailure(failure);
        return;
    }
    if (!sister.found) {
        platform::ui::MsgBox(u"Tietokantaa tai taulua ei löydy. Tarkista yritysnimet."_s,
                             style::Information, QString());
        return;
    }
    // What the payroll program's pays would post is not settled: its
    // database is looked up and nothing more happens.
    if (material->kind == MaterialKind::Payroll) return;

    const QString sisterPath =
        QDir(sisterFolder(core::TyoKansio, material->folderWord)).filePath(sister.fileName);
    PostingRequest request;
    request.material = material;
    request.withVat = withVat;
    request.vat = vat;
    request.accountName = [this](const QString& account) { return HaeTiliTiedot(account); };
    PostingProposal proposal;
    try {
        if (sales) {
            request.receivablesAccount = receivablesAccountOf(sister.db);
            if (request.receivablesAccount.trimmed().isEmpty()) {
                platform::ui::MsgBox(u"Myyntisaatavatiliä ei löydy. Tarkista laskutusohjelman "
                                     "laskuttajatiedot."_s,
                                     style::Information, material->title);
                return;
            }
        }
        request.range = HaeReskontraRajaus(material->title, material->dateScript,
                                           material->dateLabel, request.voucherDate);
        if (request.range.jetSql.isEmpty()) return;
        // The range's end is the voucher date: rows without one could not be saved.
        if (request.voucherDate.trimmed().isEmpty()) {
            platform::ui::MsgBox(u"Anna aikavälin loppupäivä: se on tositteen päiväys."_s,
                                 style::Information, material->title);
            return;
        }
        proposal = buildPosting(sister.db, request);
    } catch (const platform::Error& e) {
        reportSisterFailure({sisterPath, e});
        return;
    }
    sister.db.close();
    if (proposal.noRows) {
        platform::ui::MsgBox(u"Kirjattavia tietoja ei löydy."_s, style::Information,
                             material->title);
        return;
    }

    QList<VoucherRow> accepted;
    {
        Kirjaus_tiedonsiirto preview(this);
        preview.setRows(proposal.rows);
        preview.Text1[0]->setText(request.voucherDate);
        preview.Text1[1]->setText(Text1[1]->text());
        preview.LaskeTositeSummat();
        if (!proposal.messages.isEmpty())
            platform::ui::MsgBox(proposal.messages.join(u'\n') + u'\n', style::Information,
                                 material->title);
        preview.setWindowTitle(material->title);
        preview.exec();
        if (preview.answer() == u"Ok") accepted = preview.rows();
    }
    if (!accepted.isEmpty()) {
        for (int i = 0; i < accepted.size(); ++i) {
            // The voucher window's own columns: its number comes with the save.
            for (int c = 1; c <= kVoucherColumns; ++c) Spread1->setText(c, i + 1, accepted.at(i)[c]);
        }
        Text1[0]->setText(request.voucherDate);
        Spread1->setChanged(true);
        tbTallenna->setEnabled(true);
        if (!withVat) {
            // One voucher, one transaction: a failure, or a row the journal
            // refuses, leaves the journal as it was and the voucher open on
            // screen with all its rows, so no part of it is booked alone.
            bool whole = false;
            try {
                platform::db::WriteTransaction batch(KirjausKanta);
                bool refused = false;
                for (int r = 1; r <= Spread1->lastDataRow() && !refused; ++r)
                    refused = !TallennaVienti(r).isEmpty();  // a refused date or number is told
                if (!refused && unwrittenRows().isEmpty()) {
                    batch.commit();
                    whole = true;
                }
            } catch (const platform::Error& e) {
                core::KasitteleVirhe(e);
            }
            if (!whole) {
                tellRefusedAccounts();
                for (int r = 1; r <= Spread1->lastDataRow(); ++r) Spread1->setText(VcId, r, {});
                Spread1->setChanged(true);
            }
            tbTallenna->setEnabled(!whole);
        }
    }
    LaskeSummat();
}

void Kirjaus::tellRefusedAccounts() {
    QStringList missing;
    for (int r = 1; r <= Spread1->lastDataRow(); ++r) {
        const QString account = Spread1->text(VcAccount, r).trimmed();
        if (!account.isEmpty() && !chart_.count(account) && !missing.contains(account))
            missing << account;
    }
    if (missing.isEmpty()) return;
    QStringList finnish, english;
    for (const QString& account : missing) {
        finnish << u"Tiliä "_s + account + u" ei löydy!  Vientiä ei voi tallentaa."_s;
        english << u"Account "_s + account + u" not found. Cannot save entry."_s;
    }
    showJournalMessage(*names, finnish.join(u'\n'), english.join(u'\n'));
}

}  // namespace kx::bookkeeping
