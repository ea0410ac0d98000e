#pragma once

// The metered kinds' billing rows as a newcomer types them: the customer,
// the meter and the fee type each typed in its register, and the meter's
// billing bases opened on a new row.

#include "road.h"

#include <QString>

namespace kx::test {

using namespace Qt::Literals::StringLiterals;

class BillingBasisRoad : public kx::test::Road {
  protected:
    qint64 count(const QString& sql) {
        auto db = openCompany();
        auto rs = db.openRecordset(sql, kx::platform::db::RecordsetType::Snapshot);
        return rs.eof() ? -1 : rs.value(0).toInt();
    }
    // The billing bases opened on the meter 1001's first row, its fee type
    // VESI typed; nullptr (and a failure) when the window does not open.
    kx::reg::RegisterWindow* openBasesOnANewRow() {
        auto* w = openRegister({u"Perustiedot"_s, u"Mittarien laskutusperusteet"_s});
        EXPECT_NE(w, nullptr);
        if (!w) return nullptr;
        typeInto(w, u"MittariID"_s, u"1001\t"_s);
        typeInto(w, u"MaksulajiID"_s, u"VESI\t"_s);
        return w;
    }
    // The customer 1001, its meter M-100 (1001) and the fee type VESI at
    // 2,40 without VAT and 25,5 % VAT, each typed in its register.
    void typeCustomerMeterAndFeeType() {
        auto* w = openRegister({u"Perustiedot"_s, u"Asiakkaat"_s});
        ASSERT_NE(w, nullptr);
        typeInto(w, u"Nimi"_s, u"Aalto Anna\t"_s);
        closeFront();
        w = openRegister({u"Perustiedot"_s, u"Mittarit"_s});
        ASSERT_NE(w, nullptr);
        typeInto(w, u"Mittarinumero"_s, u"M-100\t"_s);
        typeInto(w, u"Asiakasnumero"_s, u"1001\t"_s);
        closeFront();
        w = openRegister({u"Perustiedot"_s, u"Tuotteet"_s});
        ASSERT_NE(w, nullptr);
        typeInto(w, u"Tuotekoodi"_s, u"VESI\t"_s);
        typeInto(w, u"Nimike"_s, u"Vesi\t"_s);
        typeInto(w, u"Yks"_s, u"m3\t"_s);
        typeInto(w, u"Yks_hinta_netto"_s, u"2,40\t"_s);
        typeInto(w, u"Alv_pros"_s, u"25,5\t"_s);
        typeInto(w, u"Ryhma"_s, u"TASAUS\t"_s);
        closeFront();
    }
};

}  // namespace kx::test
