#pragma once

// The outputs of an invoicing road as a newcomer gets them: a report through
// its criteria dialog, previewed and saved as PDF from the preview; what the
// checking tools read back from that PDF (its text, the barcodes on its page);
// the e-invoice batch's messages against the public schema; a payment typed
// into the payment window; and a bank's reference payment file (KTL, or a
// camt.054 notification, written here from the public layouts) booked through
// the reference window.

#include "common/schema_check.h"
#include "dispatch/RptRajaus.h"
#include "invoicing/bankfiles/viite_window.h"
#include "invoicing/payments/payments_window.h"
#include "platform/grid/spread_grid.h"
#include "platform/report/preview_window.h"
#include "platform/windows1252.h"
#include "road.h"

#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

namespace kx::test {

class RoadOutputs : public Road {
  protected:
    // The top menu of the kind's payments and reference payments: the sales
    // menu, the rent kind's own.
    virtual QString paymentsMenu() const { return QStringLiteral("Myynti"); }

    static QByteArray fileBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString toolOutput(const QString& program, const QStringList& arguments) {
        QProcess p;
        p.start(program, arguments);
        p.waitForFinished(120000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    static QString pdfText(const QString& pdf) {
        return toolOutput(QStringLiteral("pdftotext"),
                          {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    }
    // The codes zbarimg reads from the page rendered at 300 dpi, one a line.
    static QStringList barcodesOn(const QString& pdf, int page) {
        QTemporaryDir dir;
        const QString stem = dir.filePath(QStringLiteral("page"));
        toolOutput(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                    QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page),
                    QStringLiteral("-l"), QString::number(page), pdf, stem});
        const QString out = toolOutput(
            QStringLiteral("zbarimg"),
            {QStringLiteral("--raw"), QStringLiteral("-q"), stem + QStringLiteral(".pgm")});
        QStringList codes;
        for (const QString& line : out.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty()) codes << line.trimmed();
        return codes;
    }

    // The bank barcode of an invoice as a bank's reader reads it: version 4
    // with a national reference over 20 digits, version 5 with an RF
    // reference (its check digits, then its 21 digits); the account's 16
    // digits, the euros over 6 digits and the cents, the due date.
    static QString bankBarcode(const QString& iban, const QString& amount, const QString& reference,
                               const QDate& due) {
        const QString account = QString(iban).remove(u' ').mid(2, 16);
        const QStringList parts = amount.split(u'.');
        const QString money =
            parts.value(0).rightJustified(6, u'0') + parts.value(1).leftJustified(2, u'0', true);
        const QString ref = QString(reference).remove(u' ');
        const QString tail = ref.startsWith(QStringLiteral("RF"))
                                 ? ref.mid(2, 2) + ref.mid(4).rightJustified(21, u'0')
                                 : QStringLiteral("000") + ref.rightJustified(20, u'0');
        return (ref.startsWith(QStringLiteral("RF")) ? QStringLiteral("5") : QStringLiteral("4")) +
               account + money + tail + due.toString(QStringLiteral("yyMMdd"));
    }

    // Each Finvoice message of the batch file, under the XML declaration
    // that stands before it (the routing envelope before that aside),
    // against the public schema; the problems found, empty when every
    // message is valid.
    static QString finvoiceProblems(const QByteArray& batch) {
        QString problems;
        int messages = 0;
        for (qsizetype at = batch.indexOf("<Finvoice "); at >= 0;
             at = batch.indexOf("<Finvoice ", at + 1)) {
            const qsizetype end = batch.indexOf("</Finvoice>", at);
            const qsizetype declaration = batch.lastIndexOf("<?xml version", at);
            if (end < 0 || declaration < 0) return QStringLiteral("a message cut short");
            ++messages;
            const QByteArray message = batch.mid(declaration, end + 11 - declaration);
            const QString version = message.contains("Version=\"3.0\"")
                                        ? QStringLiteral("finvoice/Finvoice3.0.xsd")
                                        : QStringLiteral("finvoice/Finvoice2.01.xsd");
            problems += schemaProblems(message, version);
        }
        return messages ? problems : QStringLiteral("no Finvoice message");
    }

    // A value of the criteria dialog: its row, the start or end box, the text.
    struct Criterion {
        int row;
        bool end;
        QString text;
    };
    // The menu item's criteria dialog: each value typed into its box
    // (nothing typed leaves every row open), then the button.
    void criteriaTo(const QStringList& menu, const QList<Criterion>& values,
                    const QString& button) {
        bool ran = false;
        onWindow<dispatch::RptRajaus>(
            [this, values, button](dispatch::RptRajaus& d) {
                // The dialog comes up in front with the keyboard, as the
                // user sees it before typing.
                EXPECT_TRUE(QTest::qWaitFor([&d] { return d.isActiveWindow(); }, 5000))
                    << "the criteria dialog did not take the keyboard";
                for (const Criterion& c : values) {
                    click(c.end ? d.Text2[size_t(c.row)] : d.Text1[size_t(c.row)]);
                    press(Qt::Key_A, Qt::ControlModifier);
                    typeText(c.text + u'\t');
                }
                auto* b = d.findChild<QPushButton*>(button);
                if (b) click(b);
                if (d.isVisible()) {
                    ADD_FAILURE() << "the criteria dialog stayed open: "
                                  << prompts().last().prompt.toStdString();
                    d.reject();
                }
            },
            &ran);
        choose(menu);
        EXPECT_TRUE(ran) << "no criteria dialog: " << toldSoFar().toStdString();
    }
    static platform::report::PreviewWindow* shownPreview() {
        platform::report::PreviewWindow* found = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<platform::report::PreviewWindow*>(w); p && p->isVisible())
                found = p;
        return found;
    }
    // The report previewed, then saved from the preview as PDF under the
    // path typed into the file dialog; the preview closed.
    void reportToPdf(const QStringList& menu, const QList<Criterion>& values, const QString& pdf,
                     const char* picture) {
        ASSERT_NO_FATAL_FAILURE(criteriaTo(menu, values, QStringLiteral("CmdToWindow")));
        platform::report::PreviewWindow* preview = shownPreview();
        ASSERT_NE(preview, nullptr) << toldSoFar().toStdString();
        keepPicture(*preview, picture, QSize(900, 1000));
        ASSERT_NO_FATAL_FAILURE(savePreviewTo(preview, pdf));
        closeWindow(preview);
    }
    // The preview's own "save as PDF" button, the file dialog answered with
    // the path typed.
    void savePreviewTo(platform::report::PreviewWindow* preview, const QString& pdf) {
        bool saved = false;
        onWindow<QFileDialog>(
            [&](QFileDialog& dialog) {
                // Typed once the dialog is in front with its name box ready.
                EXPECT_TRUE(QTest::qWaitFor(
                    [&dialog] {
                        QWidget* focus = QApplication::focusWidget();
                        return dialog.isActiveWindow() && focus && focus->window() == &dialog;
                    },
                    5000))
                    << "the file dialog did not take the keyboard";
                press(Qt::Key_A, Qt::ControlModifier);
                typeText(pdf + u'\n');
            },
            &saved);
        QAction* savePdf = preview->findChild<QAction*>(QStringLiteral("savePdf"));
        ASSERT_NE(savePdf, nullptr);
        auto* tools = preview->findChild<QToolBar*>(QStringLiteral("previewTools"));
        ASSERT_NE(tools, nullptr);
        click(tools->widgetForAction(savePdf));
        EXPECT_TRUE(saved);
        EXPECT_TRUE(fileBytes(pdf).startsWith("%PDF")) << pdf.toStdString();
    }

    // The report previewed and saved as PDF under the working folder's file
    // name; each word expected in its text, which is returned.
    QString reportSays(const QStringList& menu, const QList<Criterion>& values,
                       const QString& fileName, const char* picture, const QStringList& words) {
        const QString pdf = folder() + fileName;
        [&] { ASSERT_NO_FATAL_FAILURE(reportToPdf(menu, values, pdf, picture)); }();
        const QString text = pdfText(pdf);
        for (const QString& word : words)
            EXPECT_TRUE(text.contains(word))
                << word.toStdString() << " not in " << fileName.toStdString() << ":\n"
                << text.toStdString();
        return text;
    }

    // The invoice printed on the form with the bank barcode the menu item
    // gives it, previewed and saved as PDF: the words expected on it, none
    // of the words not, and the bank barcode read from the page against the
    // seller's account and the invoice's amount, reference and due date as
    // stored (the reference is made as the invoice is printed when it had
    // none).
    void printInvoiceForm(const QStringList& menu, const QString& number, const QString& iban,
                          const QStringList& words, const QStringList& absent,
                          const char* picture) {
        const QString where = QStringLiteral(" FROM Laskut WHERE Laskunro = ") + number;
        const QString total = one(QStringLiteral("SELECT Yht_mk") + where);
        const QDate due = date(QStringLiteral("SELECT Erapv") + where);
        ASSERT_TRUE(due.isValid()) << number.toStdString();
        const QString form = folder() + QStringLiteral("lasku") + number + QStringLiteral(".pdf");
        ASSERT_NO_FATAL_FAILURE(reportToPdf(menu, {{0, false, number}}, form, picture));
        const QString reference = one(QStringLiteral("SELECT Pankkiviite") + where);
        ASSERT_FALSE(reference.isEmpty() || reference == u'-') << toldSoFar().toStdString();
        const QString printed = pdfText(form);
        QStringList expected = words;
        expected << number << iban << due.toString(QStringLiteral("d.M.yyyy"))
                 << QString(total).replace(u'.', u',') << reference;
        for (const QString& word : expected)
            EXPECT_TRUE(printed.contains(word)) << word.toStdString() << " not in:\n"
                                                << printed.toStdString();
        for (const QString& word : absent)
            EXPECT_FALSE(printed.contains(word)) << word.toStdString();
        EXPECT_EQ(barcodesOn(form, 1), QStringList{bankBarcode(iban, total, reference, due)})
            << reference.toStdString();
    }

    // The receivables' two reports from the menu: the invoices open up to
    // today's delivery date, with the words expected and none of the paid
    // invoices' words; the payments of the day, with the words expected.
    void receivablesReports(const QString& kind, const QStringList& open,
                            const QStringList& paidOff, const QStringList& payments) {
        const QString today = QDate::currentDate().toString(QStringLiteral("d.M.yyyy"));
        const QString openText = reportSays(
            {QStringLiteral("Raportit"), QStringLiteral("Avoimet laskut")}, {{1, true, today}},
            QStringLiteral("avoimet.pdf"), qPrintable(kind + QStringLiteral("_road_open.png")),
            QStringList{QStringLiteral("Avoimet laskut")} + open);
        for (const QString& word : paidOff)
            EXPECT_FALSE(openText.contains(word)) << word.toStdString() << " is paid:\n"
                                                  << openText.toStdString();
        reportSays({QStringLiteral("Raportit"), QStringLiteral("Suoritukset")},
                   {{0, false, today}, {0, true, today}}, QStringLiteral("suoritukset.pdf"),
                   qPrintable(kind + QStringLiteral("_road_payments.png")),
                   QStringList{QStringLiteral("Suoritukset")} + payments);
    }

    // Every window of its own on the desktop but the main window closed, as
    // a user closes what a command showed.
    void closeOtherWindows() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != &main() && !qobject_cast<QMenu*>(top)) top->close();
        QApplication::processEvents();
        activate(main());
    }

    // One payment in the payment window the menu item opens (the kind's own
    // "Maksujen kirjaus" unless named): the invoice number, the date as
    // proposed, the cash account 1910, the voucher as proposed, no
    // description, the amount; the row is saved as Enter leaves it.
    void typePayment(const QString& invoice, const QString& amount, const QStringList& menu = {}) {
        choose(menu.isEmpty() ? QStringList{paymentsMenu(), QStringLiteral("Maksujen kirjaus")}
                              : menu);
        auto* w = front<invoicing::MaksunKirjausIkkuna>();
        ASSERT_NE(w, nullptr) << toldSoFar().toStdString();
        reach(w);
        clickCell(*w->Spread1, 1, 1);
        typeText(invoice + QStringLiteral("\t\t1910\t\t\t") + amount + u'\n');
        keepPicture(main(), "road_payment_typed.png", QSize(1280, 900));
        closeFront();
    }

    // A month's slips at the payment window the menu opens, typed as a
    // person types them. An invoice number typed and the window closed at
    // once, then the number's proposed amount rubbed out in its cell and the
    // window closed: each used to store a payment nobody typed (the open
    // amount, or the amount just emptied); each is asked about as an
    // incomplete row ("incomplete" is the question's text) and given up.
    // Then the last voucher's payment is deleted, the first voucher shown
    // and the window closed: the deleted payment used to come back as a new
    // one. countSql counts the payments.
    void slipsAtPayments(const QStringList& menu, const QString& invoice, const QString& countSql,
                         const QString& incomplete) {
        const double before = one(countSql).toDouble();
        const auto opened = [&]() -> invoicing::MaksunKirjausIkkuna* {
            choose(menu);
            auto* w = front<invoicing::MaksunKirjausIkkuna>();
            if (!w) return nullptr;
            reach(w);
            clickCell(*w->Spread1, 1, 1);
            return w;
        };
        invoicing::MaksunKirjausIkkuna* w = opened();
        ASSERT_NE(w, nullptr) << toldSoFar().toStdString();
        typeText(invoice);
        const int asked = int(prompts().shown().size());
        prompts().answer(platform::ui::answer::Yes);
        closeFront();
        ASSERT_EQ(int(prompts().shown().size()), asked + 1) << toldSoFar().toStdString();
        EXPECT_TRUE(prompts().shown().back().prompt.startsWith(incomplete))
            << toldSoFar().toStdString();
        EXPECT_EQ(one(countSql).toDouble(), before) << toldSoFar().toStdString();

        w = opened();
        ASSERT_NE(w, nullptr) << toldSoFar().toStdString();
        typeText(invoice + u'\t');
        clickCell(*w->Spread1, 6, 1);
        QTest::mouseDClick(w->Spread1->viewport(), Qt::LeftButton, Qt::NoModifier,
                           w->Spread1->cellRect(6, 1).center() - w->Spread1->viewport()->pos());
        QApplication::processEvents();
        press(Qt::Key_A, Qt::ControlModifier);
        press(Qt::Key_Backspace);
        EXPECT_TRUE(w->Spread1->text(6, 1).isEmpty()) << w->Spread1->text(6, 1).toStdString();
        prompts().answer(platform::ui::answer::Ok);  // the zero amount told
        prompts().answer(platform::ui::answer::Yes);
        closeFront();
        EXPECT_TRUE(prompts().shown().back().prompt.startsWith(incomplete))
            << toldSoFar().toStdString();
        EXPECT_EQ(one(countSql).toDouble(), before) << toldSoFar().toStdString();

        w = opened();
        ASSERT_NE(w, nullptr) << toldSoFar().toStdString();
        click(w->SSCommand_Viimeinen);
        clickCell(*w->Spread1, 1, 1);
        prompts().answer(platform::ui::answer::Yes);
        click(w->SSCommand_Poista);
        click(w->SSCommand_Alkuun);
        closeFront();
        EXPECT_EQ(one(countSql).toDouble(), before - 1) << toldSoFar().toStdString();
    }

    // A KTL file of reference payments into the account (its 14 digits of
    // the domestic form), each reference with its amount in cents, paid and
    // booked today: the batch record 0, one record 3 per payment, the totals 9.
    static void writeKtl(const QString& path, const QString& account,
                         const QList<std::pair<QString, qint64>>& payments) {
        writeKtl(path, account, payments, QDate::currentDate(), QDate::currentDate());
    }
    // The same with the day the bank booked the payments (positions 16-21 of
    // a record 3, and the batch's creation day) and the day the payers paid
    // them (positions 22-27).
    static void writeKtl(const QString& path, const QString& account,
                         const QList<std::pair<QString, qint64>>& payments, const QDate& booked,
                         const QDate& paid) {
        const QString today = booked.toString(QStringLiteral("yyMMdd"));
        const QString paidOn = paid.toString(QStringLiteral("yyMMdd"));
        QStringList lines;
        lines << (QStringLiteral("0") + today + QStringLiteral("1200") + QStringLiteral("50") +
                  QStringLiteral("ROAD      ") + QStringLiteral("Huolto Oy").leftJustified(30) +
                  QStringLiteral("1"))
                     .leftJustified(90);
        qint64 sum = 0;
        int archive = 0;
        for (const auto& [reference, cents] : payments) {
            sum += cents;
            lines << QStringLiteral("3") + account.leftJustified(14, u' ', true) + today + paidOn +
                         (today + QStringLiteral("ROAD%1").arg(++archive, 6, 10, QLatin1Char('0')))
                             .leftJustified(16, u' ', true) +
                         QString(reference).remove(u' ').rightJustified(20, u'0') +
                         QStringLiteral("MAKSAJA OY").leftJustified(12, u' ', true) +
                         QStringLiteral("1") + QStringLiteral("A") +
                         QString::number(cents).rightJustified(10, u'0') + QStringLiteral("0") +
                         QStringLiteral("A") + QStringLiteral("0");
        }
        lines << (QStringLiteral("9") + QString::number(payments.size()).rightJustified(6, u'0') +
                  QString::number(sum).rightJustified(11, u'0') + QStringLiteral("000000") +
                  QStringLiteral("00000000000") + QStringLiteral("00000"))
                     .leftJustified(90);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(platform::encodeWindows1252(lines.join(QStringLiteral("\r\n")) +
                                            QStringLiteral("\r\n")));
    }

    // A bank-to-customer notification (camt.054.001.02, written here from
    // the public ISO 20022 layout) of reference payments into the account
    // (its IBAN), paid and booked today: one booked credit entry per payment,
    // each with its structured creditor reference and amount ("100.40").
    static QByteArray camt054(const QString& iban,
                              const QList<std::pair<QString, QString>>& payments) {
        return camt054(iban, payments, QDate::currentDate(), QDate::currentDate());
    }
    // The same booked (BookgDt, ValDt) on one day and accepted from the
    // payers (the transactions' AccptncDtTm) on another.
    static QByteArray camt054(const QString& iban,
                              const QList<std::pair<QString, QString>>& payments,
                              const QDate& booked, const QDate& paid) {
        const QString today = booked.toString(Qt::ISODate);
        const QString now =
            QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("T12:00:00");
        const QString accepted = paid.toString(Qt::ISODate) + QStringLiteral("T12:00:00");
        QString xml = QStringLiteral(
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.054.001.02\">\n"
                          "<BkToCstmrDbtCdtNtfctn>\n"
                          "<GrpHdr><MsgId>ROAD-CAMT-1</MsgId><CreDtTm>%1</CreDtTm></GrpHdr>\n"
                          "<Ntfctn><Id>ROAD-NTFCTN-1</Id><CreDtTm>%1</CreDtTm>\n"
                          "<Acct><Id><IBAN>%2</IBAN></Id><Ccy>EUR</Ccy></Acct>\n")
                          .arg(now, QString(iban).remove(u' '));
        int entry = 0;
        for (const auto& [reference, amount] : payments) {
            const QString archive = QStringLiteral("ROAD%1").arg(++entry, 6, 10, QLatin1Char('0'));
            xml += QStringLiteral(
                       "<Ntry><NtryRef>%1</NtryRef><Amt Ccy=\"EUR\">%2</Amt>"
                       "<CdtDbtInd>CRDT</CdtDbtInd><Sts>BOOK</Sts>"
                       "<BookgDt><Dt>%3</Dt></BookgDt><ValDt><Dt>%3</Dt></ValDt>"
                       "<AcctSvcrRef>%4</AcctSvcrRef>"
                       "<BkTxCd><Domn><Cd>PMNT</Cd><Fmly><Cd>RCDT</Cd><SubFmlyCd>VCOM</SubFmlyCd>"
                       "</Fmly></Domn></BkTxCd>\n"
                       "<NtryDtls><TxDtls><Refs><AcctSvcrRef>%4</AcctSvcrRef></Refs>"
                       "<AmtDtls><TxAmt><Amt Ccy=\"EUR\">%2</Amt></TxAmt></AmtDtls>"
                       "<RltdPties><Dbtr><Nm>MAKSAJA OY</Nm></Dbtr></RltdPties>"
                       "<RmtInf><Strd><RfrdDocAmt><RmtdAmt Ccy=\"EUR\">%2</RmtdAmt></RfrdDocAmt>"
                       "<CdtrRefInf><Tp><CdOrPrtry><Cd>SCOR</Cd></CdOrPrtry></Tp>"
                       "<Ref>%5</Ref></CdtrRefInf></Strd></RmtInf>"
                       "<RltdDts><AccptncDtTm>%6</AccptncDtTm></RltdDts>"
                       "</TxDtls></NtryDtls></Ntry>\n")
                       .arg(QString::number(entry), amount, today, archive,
                            QString(reference).remove(u' '), accepted);
        }
        xml += QStringLiteral("</Ntfctn>\n</BkToCstmrDbtCdtNtfctn>\n</Document>\n");
        return xml.toUtf8();
    }

    // A payment of an invoice typed by hand, then one of an invoice (the
    // same or another) from the bank's reference payment file into the
    // seller's account, the amount in cents.
    void payByHandAndFromBank(const QString& invoice, const QString& amount,
                              const QString& fromBank, qint64 cents, const QString& iban) {
        ASSERT_NO_FATAL_FAILURE(typePayment(invoice, amount));
        const QString file = folder() + QStringLiteral("viitteet.txt");
        const QString account = QString(iban).remove(u' ');
        ASSERT_NO_FATAL_FAILURE(writeKtl(
            file, account.mid(4),
            {{one(QStringLiteral("SELECT Pankkiviite FROM Laskut WHERE Laskunro = ") + fromBank),
              cents}}));
        // The bank's payments under the next voucher after the one typed.
        ASSERT_NO_FATAL_FAILURE(bookBankFile(account, file, 2));
    }

    // The bank account and its file named once in "Viitetapahtumat", then the
    // file read and booked from "Maksujen kirjaus luettelosta" as voucher.
    void bookBankFile(const QString& iban, const QString& file, int voucher) {
        reg::RegisterWindow* w = openRegister({paymentsMenu(), QStringLiteral("Viitetapahtumat")});
        ASSERT_NE(w, nullptr);
        for (const auto& [column, keys] :
             {std::pair{QStringLiteral("Pankkitili"), iban},
              {QStringLiteral("Tiedostonimi"), file},
              {QStringLiteral("Kirjanpitotili"), QStringLiteral("1910")}})
            ASSERT_NO_FATAL_FAILURE(typeInto(w, column, keys + u'\t'));
        closeFront();
        choose({paymentsMenu(), QStringLiteral("Maksujen kirjaus luettelosta")});
        auto* viite = front<invoicing::bankfiles::FrmViite>();
        ASSERT_NE(viite, nullptr) << toldSoFar().toStdString();
        ASSERT_GE(viite->vaSpread1->lastDataRow(), 1) << toldSoFar().toStdString();
        keepPicture(main(), "road_bank_file.png", QSize(1280, 900));
        prompts().type(QString::number(voucher));
        prompts().answer(platform::ui::answer::Yes);
        reach(viite);
        click(viite->Btn_Kirjaa);
        EXPECT_FALSE(viite->Btn_Kirjaa->isEnabled()) << toldSoFar().toStdString();
        if (viite->isWindow())
            closeWindow(viite);
        else
            closeFront();
    }

    // A credit note printed from the menu's invoice form to PDF: it says it
    // is a credit note and asks no payment (no amount to pay, due date,
    // giro, reference advice or bank barcode). Credit notes once printed
    // "Maksettava EUR -392,26" with a giro and a due date. The words given
    // are on it too; the printed text is returned. The number is typed as
    // both ends of the range, so that the credit note alone is printed.
    // Each form printed of one note is saved under its own name (fileName,
    // or one made from its picture), never over another's.
    QString printCreditNote(const QStringList& menu, const QString& number,
                            const QStringList& words, const QStringList& credit,
                            const QStringList& payment, const char* picture,
                            const QString& fileName = {}) {
        const QString form =
            folder() + (fileName.isEmpty() ? QStringLiteral("hyvitys") + number + u'_' +
                                                 QString::fromLatin1(picture).replace(
                                                     QStringLiteral(".png"), QStringLiteral(".pdf"))
                                           : fileName + QStringLiteral(".pdf"));
        [&] {
            ASSERT_NO_FATAL_FAILURE(
                reportToPdf(menu, {{0, false, number}, {0, true, number}}, form, picture));
        }();
        const QString printed = pdfText(form);
        for (const QString& word : words + credit)
            EXPECT_TRUE(printed.contains(word)) << word.toStdString() << " not in:\n"
                                                << printed.toStdString();
        for (const QString& word : payment)
            EXPECT_FALSE(printed.contains(word)) << word.toStdString() << " in:\n"
                                                 << printed.toStdString();
        EXPECT_EQ(barcodesOn(form, 1), QStringList());
        return printed;
    }
    // The Finnish forms' words of a credit note and of a payment asked.
    static QStringList creditWords() {
        return {QStringLiteral("HYVITYSLASKU"), QStringLiteral("Hyvitys EUR"),
                QStringLiteral("Hyvityslasku, ei maksettavaa.")};
    }
    static QStringList paymentWords() {
        return {QStringLiteral("Maksettava"), QStringLiteral("Eräpäivä"),
                QStringLiteral("Maksaessanne"), QStringLiteral("Saajan tilinumero"),
                QStringLiteral("Viitenro")};
    }
};

}  // namespace kx::test
