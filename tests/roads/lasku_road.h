#pragma once

// The sales invoicing kind's road fixture: the company record, two
// customers and the first invoice typed as a newcomer types them.

#include "common/schema_check.h"
#include "core/date_entry.h"
#include "dispatch/RptRajaus.h"
#include "invariants.h"
#include "month.h"
#include "platform/grid/spread_grid.h"
#include "register/register_window.h"
#include "road_outputs.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QMenu>

namespace kx::test {

class LaskuRoad : public RoadOutputs {
  protected:
    // The company record typed into "Laskuttajatiedot", its e-invoices going
    // into the folder given.
    void typeCompany(const QString& einvoices) {
        SCOPED_TRACE("the company record");
        reg::RegisterWindow* w =
            openRegister({QStringLiteral("Perustiedot"), QStringLiteral("Laskuttajatiedot")});
        ASSERT_NE(w, nullptr);
        keepPicture(main(), "lasku_road_company.png", QSize(1280, 900));
        typeAll(w, {{"Nimi", QStringLiteral("Lasku & Tuote Oy")},
                    {"Katuosoite", QStringLiteral("Myyntikatu 3")},
                    {"Postinro", QStringLiteral("33100")},
                    {"Postitmp", QStringLiteral("TAMPERE")},
                    {"PUHELIN", QStringLiteral("03 123 4567")},
                    {"YHTEYSHENKILO", QStringLiteral("Matti Myyjä")},
                    {"YTunnus", QStringLiteral("1572860-0")},
                    {"P_tili_1", QStringLiteral("FI21 1234 5600 0007 85")},
                    {"BIC1", QStringLiteral("NDEAFIHH")},
                    {"IBAN6", QStringLiteral("003715728600")},
                    {"BIC6", QStringLiteral("003721291126")},
                    {"Verkkolaskukansio", einvoices},
                    {"Maksuehto", QStringLiteral("14 pv netto")}});
        closeFront();
        EXPECT_EQ(rows(QStringLiteral(
                      "SELECT Nimi, YTunnus, P_tili_1, Verkkolaskukansio, Maksuehto FROM Yhtio")),
                  QStringList{QStringLiteral("Lasku & Tuote Oy|1572860-0|FI21 1234 5600 0007 85|") +
                              einvoices + QStringLiteral("|14 pv netto")})
            << toldSoFar().toStdString();
        // The company menu names the company by the name just saved, not by
        // the new company's "Yhtiö 001" it started with.
        EXPECT_EQ(companyItems(), QStringList{QStringLiteral("1. Lasku & Tuote Oy")});
    }
    // Two customers typed into "Asiakkaat", both sent e-invoices.
    void typeCustomers() {
        SCOPED_TRACE("two customers");
        reg::RegisterWindow* w =
            openRegister({QStringLiteral("Perustiedot"), QStringLiteral("Asiakkaat")});
        ASSERT_NE(w, nullptr);
        const struct {
            const char *nro, *name, *street, *code, *town, *ytunnus, *address;
        } customers[] = {
            {"1", "Asiakas Aalto Oy", "Aallonkatu 1", "00100", "HELSINKI", "0109862-8",
             "003701098628"},
            {"2", "Berg Rakennus Oy", "Bergintie 2", "20100", "TURKU", "0112038-9", "003701120389"},
        };
        for (const auto& c : customers) {
            SCOPED_TRACE(c.name);
            if (&c != customers) {
                ASSERT_NO_FATAL_FAILURE(pressButton(w, QStringLiteral("uusi")));
            }
            typeAll(w, {{"Asiakasnum", QString::fromUtf8(c.nro)},
                        {"Nimi", QString::fromUtf8(c.name)},
                        {"Katuosoite", QString::fromUtf8(c.street)},
                        {"Postinro", QString::fromUtf8(c.code)},
                        {"Postitmp", QString::fromUtf8(c.town)},
                        {"YTunnus", QString::fromUtf8(c.ytunnus)},
                        {"Laskutustapa", QStringLiteral("VERKKOLASKU")},
                        {"OVT", QString::fromUtf8(c.address)},
                        {"IBAN1", QString::fromUtf8(c.address)},
                        {"BIC1", QStringLiteral("003721291126")}});
        }
        closeFront();
        EXPECT_EQ(rows(QStringLiteral("SELECT Asiakasnum, Nimi, Postitmp, Laskutustapa FROM Asiakk "
                                      "ORDER BY Asiakasnum")),
                  (QStringList{QStringLiteral("1.00|Asiakas Aalto Oy|HELSINKI|VERKKOLASKU"),
                               QStringLiteral("2.00|Berg Rakennus Oy|TURKU|VERKKOLASKU")}))
            << toldSoFar().toStdString();
    }
    // The program started in a new folder, the company record and the two
    // customers typed; e-invoices go into its folder "verkkolaskut".
    void startWithCustomers() {
        ASSERT_TRUE(start(QStringLiteral("Myyntilaskutus"))) << toldSoFar().toStdString();
        const QString einvoices = folder() + QStringLiteral("verkkolaskut");
        QDir().mkpath(einvoices);
        ASSERT_NO_FATAL_FAILURE(typeCompany(einvoices));
        ASSERT_NO_FATAL_FAILURE(typeCustomers());
    }
    // Invoice 1001 typed for the first customer: 2 × 100,00 and 25,5 % VAT,
    // 251,00 in all; it is written as its window closes.
    void typeOneInvoice() {
        reg::RegisterWindow* w = openRegister({QStringLiteral("Myynti"), QStringLiteral("Laskut")});
        ASSERT_NE(w, nullptr);
        typeAll(w, {{"Paivays", QDate::currentDate().toString(QStringLiteral("d.M.yyyy"))},
                    {"As_nro", QStringLiteral("1")}});
        ASSERT_NO_FATAL_FAILURE(typeItem(w->grid1(), 1, QStringLiteral("Suunnittelu"),
                                         QStringLiteral("100"), QStringLiteral("2"),
                                         QStringLiteral("25,5")));
        closeFront();
        ASSERT_EQ(rows(QStringLiteral("SELECT Laskunro, Yht_mk FROM Laskut")),
                  QStringList{QStringLiteral("1001.00|251.00")})
            << toldSoFar().toStdString();
    }
    // The invoice form with bank barcodes from the report menu, for the
    // invoice numbers typed into its criteria, to the preview.
    void barcodeForms(const QString& from, const QString& to) {
        criteriaTo({QStringLiteral("Raportit"), QStringLiteral("Laskulomakkeet"),
                    QStringLiteral("Lomake1/Viivakoodit")},
                   {{0, false, from}, {0, true, to}}, QStringLiteral("CmdToWindow"));
    }
    static void typeInCell(platform::grid::SpreadGrid* grid, const QString& column, int row,
                           const QString& keys) {
        typeInGridColumn(grid, column, row, keys);
    }
    static void typeItem(platform::grid::SpreadGrid* grid, int row, const QString& item,
                         const QString& price, const QString& quantity, const QString& vat = {}) {
        typeInvoiceRow(grid, row, item, price, quantity, vat);
    }
    // Invoice 1001 typed and printed with its barcode (which gives it its
    // bank reference), and the bank's camt.054 notification of a part
    // payment of 100,40 of it written to the file, checked against the
    // published schema before the program sees it.
    void invoicePaidInPartByCamt054(const QString& file) {
        ASSERT_NO_FATAL_FAILURE(startWithCustomers());
        ASSERT_NO_FATAL_FAILURE(typeOneInvoice());
        ASSERT_NO_FATAL_FAILURE(barcodeForms(QStringLiteral("1001"), QStringLiteral("1001")));
        if (auto* preview = shownPreview()) closeWindow(preview);
        const QString reference = one(QStringLiteral("SELECT Pankkiviite FROM Laskut"));
        ASSERT_FALSE(reference.isEmpty() || reference == QStringLiteral("-"))
            << toldSoFar().toStdString();
        const QByteArray notification = camt054(QStringLiteral("FI21 1234 5600 0007 85"),
                                                {{reference, QStringLiteral("100.40")}});
        ASSERT_EQ(schemaProblems(notification, QStringLiteral("iso20022/camt.054.001.02.xsd")),
                  QString())
            << notification.toStdString();
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(notification);
    }
    // The item of the popup menu the next click opens, chosen by caption.
    void choosePopupItem(const QString& caption, bool* chosen) {
        onWindow(QStringLiteral("MnuPopUp"), popupChooser(caption, chosen));
    }
};

}  // namespace kx::test
