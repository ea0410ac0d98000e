#include "payroll/outputs/salary_file_window.h"

#include "core/context.h"
#include "core/database.h"
#include "core/date_entry.h"
#include "core/files.h"
#include "core/fixed_width.h"
#include "core/iban.h"
#include "core/ini_settings.h"
#include "core/locale_settings.h"
#include "core/placement.h"
#include "core/settings_texts.h"
#include "dispatch/openers.h"
#include "dispatch/window_opener.h"
#include "payroll/files/lm03.h"
#include "payroll/files/recurring_payments.h"
#include "payroll/outputs/window_support.h"
#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/ui/prompt.h"
#include "runtime/remote_drives.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kx::payroll::outputs {

namespace db = kx::platform::db;
namespace ui = kx::platform::ui;

namespace {

const QString kSection = u"Hakemisto"_s;
const QString kKey = u"Hakemistonimi"_s;

// The folder a numbered file goes to when none is kept, with the closing
// separator the name's month and day follow.
QString defaultFolder() { return core::proposedOutputFolder() + u'/'; }

QString checkAccount(const QString& account) { return core::TarkistaPankkitili(account); }

// One pay of the date with its earner; earner false when the pay's earner
// row is missing.
struct PayRow {
    platform::Money amount;
    QString account;
    QString name;
    QString identity;
    bool earner = false;
};

std::vector<PayRow> paysOf(QDate payDate) {
    db::Database database;
    core::AvaaTietokanta(database);
    db::Recordset rs = database.openRecordset(
        u"SELECT Palkat.Maksetaan, Palkat.TiliNro, Palkansaajat.HenkiloId, Palkansaajat.Nimi, "
        "Palkansaajat.Sotu FROM Palkat LEFT JOIN Palkansaajat ON Palkat.HenkiloId = "
        "Palkansaajat.HenkiloId WHERE Palkat.Maksupv = ? ORDER BY Palkat.PalkkaId"_s,
        db::RecordsetType::Snapshot, {platform::Value(payDate)});
    std::vector<PayRow> out;
    for (; !rs.eof(); rs.moveNext())
        out.push_back({core::KentanArvo(rs, 0, 7).toMoney(), core::KentanArvo(rs, 1, 10).toText(),
                       core::KentanArvo(rs, 3, 10).toText(), core::KentanArvo(rs, 4, 10).toText(),
                       !rs.value(2).isNull()});
    return out;
}

QString euros(std::int64_t cents) {
    return QString::number(cents / 100) + core::userLocale().decimalPoint() +
           QString::number(cents % 100).rightJustified(2, u'0');
}

}  // namespace

SalaryFileWindow::Names SalaryFileWindow::namesOf(Kind kind) {
    if (kind == Kind::Lm03)
        return {u"maksumaar.txt"_s, u"[LMPMaksut]"_s, u"Laskujen maksupalvelu"_s,
                u"Maksutietojen määrittely, tiedoston luonti.  Entinen tiedosto\npoistetaan.  "
                "Tiedostonimi: "_s,
                u"Y-tunnus tunnus on virheellinen.\n\nKeskeytys"_s};
    return {u"toistsuor.txt"_s, u"[Toistuvaissuoritukset]"_s, u"Toistuvaissuoritukset"_s,
            u"Toistuvaissuorituksien määrittely, tiedoston luonti.  Entinen tiedosto\npoistetaan.  "
            "Tiedostonimi: "_s,
            u"LY-tunnus tunnus on virheellinen.\n\nKeskeytys"_s};
}

SalaryFileWindow::SalaryFileWindow(Kind kind, QWidget* parent)
    : QWidget(parent), kind_(kind), names_(namesOf(kind)) {
    const bool lm03 = kind == Kind::Lm03;
    setObjectName(lm03 ? u"Maksumaar"_s : u"Toistuvaissuoritukset"_s);
    setWindowTitle(lm03 ? u"Maksuaineiston luonti (LMP)"_s
                        : u"Maksuaineiston luonti (Toistuvaissuoritukset)"_s);

    auto* frame = new QGroupBox(u"Määrittelyt"_s, this);
    auto* grid = new QGridLayout(frame);
    Combo1 = new QComboBox(frame);
    Combo1->setEditable(true);
    Combo1->addItem(u"EURO"_s);
    struct Field {
        int index;
        const char* label;
        int maxLength;
        bool editable;
        int column;
    };
    const std::vector<Field> lmFields = {
        {0, "Hakemisto/tiedosto", 0, true, 0}, {1, "Maksajan tilinumero", 0, false, 0},
        {7, "Y-tunnus", 0, false, 0},         {6, "Viesti", 35, true, 0},
        {2, "Maksupäivä", 12, true, 0},        {9, "Maksajan nimi", 0, false, 1},
        {-1, "Rahayksikkö", 0, true, 1},       {10, "Erän yksilöintitieto", 35, true, 1}};
    const std::vector<Field> recurringFields = {
        {0, "Hakemisto/tiedosto", 0, true, 0}, {1, "Maksajan tilinumero", 0, false, 0},
        {2, "Y-tunnus", 0, false, 0},         {3, "Maksupäivä", 12, true, 0},
        {4, "Maksajan nimi", 0, false, 1},    {-1, "Rahayksikkö", 0, true, 1},
        {5, "Toimeksiantajan tieto", 10, true, 1}};
    int rows[2] = {0, 0};
    for (const Field& f : lm03 ? lmFields : recurringFields) {
        QWidget* control = Combo1;
        if (f.index >= 0) {
            auto* edit = new QLineEdit(frame);
            // The limits are for typing: the company's fields show the
            // record's values whole (an IBAN passes 14 characters), and the
            // folder field a whole path (a cut one would write elsewhere).
            if (f.maxLength > 0 && f.editable) edit->setMaxLength(f.maxLength);
            edit->setEnabled(f.editable);
            edit->setMinimumWidth(f.index == 0 ? 260 : 160);
            fields_.insert(f.index, edit);
            control = edit;
        }
        const int col = f.column * 2;
        grid->addWidget(new QLabel(QString::fromUtf8(f.label), frame), rows[f.column], col);
        grid->addWidget(control, rows[f.column]++, col + 1);
    }

    Command1 = new QPushButton(u"&Tallenna"_s, this);
    Text3 = newRecordBox(this);

    auto* top = new QHBoxLayout;
    top->addWidget(frame);
    auto* side = new QVBoxLayout;
    side->addWidget(Command1);
    side->addStretch();
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(new QLabel(u"Maksutiedot"_s, this));
    layout->addWidget(Text3, 1);

    connect(Command1, &QPushButton::clicked, this, [this] { MuodostaMaksutiedosto(); });
}

QString SalaryFileWindow::settingsPath() const {
    return core::TyoPolku(core::YhtionTiedosto(names_.settings));
}

QString SalaryFileWindow::etunollat(const QString& text, int length) {
    return QString(std::max<qsizetype>(0, length - text.size()), u'0') + text;
}

void SalaryFileWindow::Form_Load() {
    core::LueIkkunanSijainti(names_.placement, this);
    guarded([this] {
        QString path = settingsPath();
        QString section = kSection;
        const QString folder = core::LueAsetus(path, section, kKey);
        Text0(0)->setText(folder.isEmpty() ? defaultFolder() : folder);
        db::Database database;
        core::AvaaTietokanta(database);
        db::Recordset company =
            database.openRecordset(u"SELECT * FROM Yhtio"_s, db::RecordsetType::Snapshot);
        Text0(1)->setText(core::KentanArvo(company, u"Pankkitili"_s, 10).toText());
        Text0(businessIdField())->setText(core::KentanArvo(company, u"LYTunnus"_s, 10).toText());
        Text0(nameField())->setText(core::KentanArvo(company, u"Nimi"_s, 10).toText());
    });
}

void SalaryFileWindow::stop(const QString& text) const {
    ui::MsgBox(text, ui::style::Exclamation, names_.title);
}

void SalaryFileWindow::MuodostaMaksutiedosto() { guarded([this] { build(); }); }

void SalaryFileWindow::build() {
    const bool lm03 = kind_ == Kind::Lm03;
    if (!lm03) Text3->clear();
    const QString folder = Text0(0)->text().trimmed();
    const QString dateField = Text0(payDateField())->text();
    const QString dateText = dateField.trimmed();
    const QDate payDate = core::parseDateText(dateText);
    if (!payDate.isValid()) {
        stop(u"Päivämäärä "_s + dateText + u" on virheellinen.\n\nKeskeytys"_s);
        return;
    }
    if (payDate.dayOfWeek() > 5) {
        stop(u"Päivämäärä  "_s + dateText + u" ei ole pankkipäivä.\n\nKeskeytys"_s);
        return;
    }
    const QString account = Text0(1)->text().trimmed();
    const QString businessId = Text0(businessIdField())->text().trimmed();
    const QString name = Text0(nameField())->text().trimmed();
    const bool missing = folder.isEmpty() || businessId.isEmpty() ||
                         (lm03 ? account.isEmpty() : name.isEmpty());
    if (missing) {
        stop(u"Kaikki määrittelytiedot on merkittävä ennen kuin maksutiedosto voidaan "
             "tallentaa.\n\nKeskeytys"_s);
        return;
    }
    if (!lm03 && businessId.size() != 9) {
        stop(names_.businessIdMessage);
        return;
    }

    // The pays up to the first one to be paid whose earner is missing: the
    // file stops there.
    std::vector<PayRow> pays = paysOf(payDate);
    bool earnerMissing = false;
    for (std::size_t i = 0; i < pays.size(); ++i)
        if (!pays[i].earner && files::amountInCents(pays[i].amount) > 0) {
            pays.resize(i);
            earnerMissing = true;
            break;
        }
    files::SalaryPaymentFile file;
    if (lm03) {
        std::vector<files::Lm03Pay> rows;
        for (const PayRow& p : pays) rows.push_back({p.amount, p.account, p.name});
        file = files::buildLm03(rows, payDate, clock(),
                                {account, businessId, name, Text0(10)->text().trimmed(),
                                 Text0(6)->text().trimmed(), Combo1->currentText().trimmed()},
                                &checkAccount);
    } else {
        std::vector<files::RecurringPay> rows;
        for (const PayRow& p : pays) rows.push_back({p.amount, p.account, p.name, p.identity});
        file = files::buildRecurringPayments(
            rows, payDate,
            {businessId, name, Text0(5)->text().trimmed(), Combo1->currentText().trimmed()},
            &checkAccount);
    }
    if (!file.ok) {
        stop(file.message);
        return;
    }
    if (earnerMissing) {
        stop(u"Palkansaaja puuttuu. Tarkista maksupäivän palkat.\n\nKeskeytys"_s);
        return;
    }
    Text3->setPlainText(file.text);
    if (file.count == 0) {
        stop(u"Maksupäivä "_s + dateField + u". Maksettavia palkkoja ei löydy."_s);
        return;
    }

    QString target = Text0(0)->text().trimmed();
    if (lm03) {
        QString root;
        QString folderPart;
        const QString before = target;
        if (!runtime::TarkistaKansio(target, root, folderPart)) return;
        if (target != before) Text0(0)->setText(target);
    }
    const QString path =
        files::numberedFileName(target, clock().date(), [](const QString& p) {
            return core::TiedostoOlemassa(p);
        });
    if (path.isEmpty()) {
        stop(files::allNamesTakenMessage());
        return;
    }
    // An old file of the name is replaced only by the complete new one, so
    // an OK here deletes nothing yet.
    if (target.contains(u'.') && core::TiedostoOlemassa(path) &&
        ui::MsgBox(names_.duplicateQuestion + path, ui::style::OkCancel | ui::style::Exclamation,
                   names_.title) != ui::answer::Ok)
        return;
    maksutiedosto_ = path;
    files::writeBankFile(path, file.text);
    Text3->setPlainText(core::MuunnaSkandit(file.text, 1));
    stop(u"Maksupäivä "_s + dateField + u". Palkat "_s + QString::number(file.count) +
         u" kpl, yhteensä "_s + euros(file.totalCents) + u". Tiedosto "_s + maksutiedosto_);
}

void SalaryFileWindow::closeEvent(QCloseEvent* event) {
    guarded([this] { core::TallennaAsetus(settingsPath(), kSection, kKey, Text0(0)->text()); });
    core::TallennaIkkunanSijainti(names_.placement, this);
    event->accept();
}

void registerSalaryFileWindows() {
    static QPointer<Maksumaar> lm03;
    static QPointer<Toistuvaissuoritukset> recurring;
    dispatch::registerOpener(u"Maksumaar"_s, dispatch::windowOpener(lm03));
    dispatch::registerOpener(u"Toistuvaissuoritukset"_s, dispatch::windowOpener(recurring));
}

}  // namespace kx::payroll::outputs
