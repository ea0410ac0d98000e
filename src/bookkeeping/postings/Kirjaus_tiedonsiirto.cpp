#include "bookkeeping/postings/Kirjaus_tiedonsiirto.h"

#include "bookkeeping/journal/voucher_layout.h"
#include "core/locale_settings.h"
#include "core/placement.h"
#include "platform/grid/spread_grid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping {

namespace {

const QString kSection = u"[Kirjaus_tiedonsiirto]"_s;
constexpr int kTwipsPerPixel = 15;

}  // namespace

Kirjaus_tiedonsiirto::Kirjaus_tiedonsiirto(QWidget* parent) : QDialog(parent) {
    setObjectName(u"Kirjaus_tiedonsiirto"_s);
    setWindowTitle(u"Kirjaus toisesta ohjelmasta"_s);
    setModal(true);
    resize(11010 / kTwipsPerPixel, 3900 / kTwipsPerPixel);
    setMinimumSize(6000 / kTwipsPerPixel, 900 / kTwipsPerPixel);

    auto* top = new QGridLayout;
    auto caption = [this, top](const QString& text, int col) {
        auto* l = new QLabel(text, this);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Raised);
        top->addWidget(l, 0, col);
        return l;
    };
    caption(u"Tosite"_s, 0);
    QLabel* dateCaption = caption(u"Tosite&päivä"_s, 1);
    caption(u"Debet e"_s, 2);
    caption(u"Kredit e"_s, 3);
    caption(u"Kirjausero e"_s, 4);
    for (int i = 0; i < 2; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(u"Text1"_s);
        Text1[i]->setProperty("index", i);
        Text1[i]->setReadOnly(true);
        Text1[i]->setMaxLength(i == 0 ? 10 : 8);
    }
    dateCaption->setBuddy(Text1[0]);
    top->addWidget(Text1[1], 1, 0);
    top->addWidget(Text1[0], 1, 1);
    for (int i = 0; i < 3; ++i) {
        Panel3D7[i] = new QLabel(this);
        Panel3D7[i]->setObjectName(u"Panel3D7"_s);
        Panel3D7[i]->setProperty("index", i);
        Panel3D7[i]->setFrameShape(QFrame::Panel);
        Panel3D7[i]->setFrameShadow(QFrame::Sunken);
        Panel3D7[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        top->addWidget(Panel3D7[i], 1, 2 + i);
    }
    top->setColumnStretch(5, 1);

    Spread1 = new platform::grid::SpreadGrid(this);
    Spread1->setObjectName(u"Spread1"_s);
    Spread1->setRowHeadingsVisible(false);
    designVoucherGrid(*Spread1);
    const QStringList headings = voucherGridHeadings(false);
    for (int c = 1; c <= kVoucherColumns; ++c) Spread1->setText(c, 0, headings.at(c - 1));
    Spread1->setColumnWidthChars(VcDate, 10);  // the whole date shows
    Spread1->setRowCount(1);
    Spread1->setProtect(true);
    Spread1->setBlockLocked({1, 1, kVoucherColumns, 1}, true);

    cmdOk = new QPushButton(u"&Ok"_s, this);
    cmdOk->setObjectName(u"cmdOk"_s);
    cmdOk->setDefault(true);
    cmdOk->setToolTip(u"Siirrä kirjausikkunalle"_s);
    cmdCancel = new QPushButton(u"&Peruuta"_s, this);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    connect(cmdOk, &QPushButton::clicked, this, [this] {
        cmdOk->setProperty("tag", u"Ok"_s);
        accept();
    });
    // Esc and the frame come through reject() as well.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    buttons->addStretch(1);
    auto* lower = new QHBoxLayout;
    lower->addWidget(Spread1, 1);
    lower->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(lower, 1);

    core::LueIkkunanSijainti(kSection, this);
}

Kirjaus_tiedonsiirto::~Kirjaus_tiedonsiirto() = default;

void Kirjaus_tiedonsiirto::done(int result) {
    if (result != Accepted) cmdOk->setProperty("tag", QString());
    try {
        core::TallennaIkkunanSijainti(kSection, this);
    } catch (...) {
        // A window file that cannot be written costs the placement only.
    }
    QDialog::done(result);
}

QString Kirjaus_tiedonsiirto::answer() const { return cmdOk->property("tag").toString(); }

void Kirjaus_tiedonsiirto::setRows(const QList<VoucherRow>& rows) {
    Spread1->setRowCount(std::max<int>(1, static_cast<int>(rows.size())));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 1; c <= kVoucherColumns; ++c) Spread1->setText(c, r + 1, rows.at(r)[c]);
    Spread1->setBlockLocked({1, 1, kVoucherColumns, Spread1->rowCount()}, true);
}

QList<VoucherRow> Kirjaus_tiedonsiirto::rows() const {
    QList<VoucherRow> out;
    for (int r = 1; r <= Spread1->lastDataRow(); ++r) {
        VoucherRow row;
        for (int c = 1; c <= kVoucherColumns; ++c) row[c] = Spread1->text(c, r);
        out << row;
    }
    return out;
}

void Kirjaus_tiedonsiirto::LaskeTositeSummat() {
    platform::Money debit, credit;
    for (int r = 1; r <= Spread1->lastDataRow(); ++r) {
        debit += Spread1->number(VcDebit, r).value_or(platform::Money());
        credit += Spread1->number(VcCredit, r).value_or(platform::Money());
    }
    const QLocale locale = core::userLocale();
    Panel3D7[0]->setText(debit.format(locale, 2));
    Panel3D7[1]->setText(credit.format(locale, 2));
    Panel3D7[2]->setText((debit - credit).format(locale, 2));
}

}  // namespace kx::bookkeeping
