#pragma once

// The values one pay calculation works on and what it gives back. The pay
// slip window gathers its boxes and grid into a PayInput; the calculation
// reads the employee, the company's rates, the pay types and the other pays
// of the tax period from the database itself.

#include "platform/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

namespace kx::payroll {

using platform::Money;

// The 21 pay sums of one calculation, by index (2 and 15 unused).
namespace sum {
enum Index : int {
    Brutto = 0,
    Luontaisetu = 1,
    VahEnnenEnnPid = 3,
    Ennakonpidatys = 4,
    AYJasenmaksu = 5,
    Paivaraha = 6,
    KmKorvaus = 7,
    MuuVeroton = 8,
    Elakevakuutus = 9,
    TyottVakuutus = 10,
    MuuPidatys = 11,
    Maksetaan = 12,
    Lisaelakemaksu = 13,
    Lisaelakemaksu_ta = 14,
    KelaPaivaraha = 16,
    Lomaraha = 17,
    VerotonLuontoisetu = 20,
};
}
using PaySums = std::array<Money, 21>;

struct PayRow {
    QString palkkalajiNro;  // as typed; compared as text with the pay types
    QString tulolaji;       // the row's income type
    QString amount;         // the amount cell as shown ("1 500,00"); empty adds nothing
    bool hidden = false;    // deleted in the window, not yet removed
};

struct PayInput {
    std::int64_t palkkaId = 0;  // 0: a pay not yet stored
    std::int64_t henkiloId = 0;
    QDate maksupv;  // invalid: the box holds no date
    int kuukausi = 1;
    QString veromuoto;
    QString elmPerinta;
    QString suorituslaji;
    QString tulolajiKoodi;
    QString vakPoikkeus;
    Money sotuMaksuPros;  // as the box shows it
    int veropaivia = 0;
    QDate verolaskAlkPv;  // invalid: empty
    // The tax card and additional pension of the pay.
    Money perusprosentti, lisaprosentti, tuloraja;
    Money lisaelakepros, lisaelakeTapros;
    std::vector<PayRow> rows;
};

enum class Icon { Information, Exclamation };

struct PayMessage {
    QString text;
    QString title;  // empty: the application's title
    Icon icon = Icon::Information;
};

enum class PayStop {
    None,
    Validation,    // the pay failed its check; nothing stored
    TaxPeriod,     // the tax-period sums could not be formed; nothing stored
    Entrepreneur,  // small-entrepreneur mark against a pension system
    RatesYear,     // the company's rates belong to another year than the payment
};

// The tax-basis frame of the pay slip.
struct TaxBasis {
    Money verotettava, vahEEPid, vero;  // the period's sums, this pay included
    std::int64_t veropv = 0;
    Money tuloraja, perusosa, lisaosa;
    QString caption;
};

struct PayResult {
    PaySums sums{};
    std::int64_t palkkaId = 0;  // the stored pay (new pays get theirs)
    Money sotuMaksuPros;        // as the pay is stored
    QString vakPoikkeus;
    QString tulolajiKoodi;
    QString status;  // the status line
    int age = 0;     // 0: unknown
    TaxBasis basis;
    Money kelaPaivarahaSumma;
    Money vahSvMaksusta;
    std::vector<PayMessage> messages;  // in the order they were raised
    PayStop stoppedAt = PayStop::None;
    bool stored = false;
    // Withheld at the law's rate for want of a tax card: the caller names
    // the earner (noTaxCardMessage).
    bool noTaxCard = false;
};

}  // namespace kx::payroll
