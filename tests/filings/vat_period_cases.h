#pragma once

// The period defaults of a periodic VAT window: the list shown after a
// period length is chosen on a given day.

#include <gtest/gtest.h>
#include <QComboBox>
#include <QDate>
#include <QString>
#include <QStringList>

namespace kx::test {

struct VatPeriodCase {
    QDate today;
    int length;
    QString period;
    QStringList years;
    QString shown;
};

template <class Window>
void expectVatPeriodDefaults(const VatPeriodCase& c) {
    SCOPED_TRACE(c.today.toString().toStdString() + " " + std::to_string(c.length));
    Window w;
    w.tanaan = c.today;
    w.Form_Load();
    w.InitForm(QStringLiteral("Kausiveroilmoitus"));
    w.ComboIlmoitusjakso->setCurrentIndex(c.length);
    EXPECT_EQ(w.ComboKohdekausiALV->currentText(), c.period);
    QStringList years;
    for (int i = 0; i < w.ComboVuosiALV->count(); ++i) years << w.ComboVuosiALV->itemText(i);
    EXPECT_EQ(years, c.years);
    EXPECT_EQ(w.ComboVuosiALV->currentText(), c.shown);
}

}  // namespace kx::test
