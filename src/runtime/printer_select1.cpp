#include "runtime/printer_select1.h"

#include "runtime/controls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace kx::runtime {

PrinterSelect1::PrinterSelect1(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PrinterSelect1"));
    setWindowTitle(QStringLiteral("Tulosta"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* printers = new QGroupBox(QStringLiteral("Valitse tulostin"), this);
    ListView1 = new QListWidget(printers);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setViewMode(QListView::IconMode);
    ListView1->setIconSize(QSize(32, 32));
    auto* printersLayout = new QVBoxLayout(printers);
    printersLayout->addWidget(ListView1);

    auto* range = new QGroupBox(QStringLiteral("Sivuväli"), this);
    optAll = new QRadioButton(QStringLiteral("Kaikki"), range);
    optAll->setChecked(true);
    optSelection = new QRadioButton(QStringLiteral("Valinta"), range);
    optPages = new QRadioButton(QStringLiteral("Sivut"), range);
    optCurrent = new QRadioButton(QStringLiteral("Nykyinen sivu"), range);
    txtPages = new QLineEdit(range);
    for (QWidget* off :
         std::initializer_list<QWidget*>{optSelection, optPages, optCurrent, txtPages})
        off->setEnabled(false);
    auto* rangeLayout = new QGridLayout(range);
    rangeLayout->addWidget(optAll, 0, 0);
    rangeLayout->addWidget(optSelection, 1, 0);
    rangeLayout->addWidget(optPages, 2, 0);
    rangeLayout->addWidget(txtPages, 2, 1);
    rangeLayout->addWidget(optCurrent, 3, 0);

    auto* copiesFrame = new QGroupBox(this);
    auto* copiesLabel = new QLabel(QStringLiteral("Kopioiden määrä"), copiesFrame);
    txtCopies = new QLineEdit(QStringLiteral("1"), copiesFrame);
    txtCopies->setObjectName(QStringLiteral("txtCopies"));
    txtCopies->setMaxLength(2);
    VScroll1 = new QScrollBar(Qt::Vertical, copiesFrame);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setRange(-99, -1);
    VScroll1->setValue(-1);
    chkCollate = new QCheckBox(QStringLiteral("Lajittele"), copiesFrame);
    chkCollate->setEnabled(false);
    auto* copiesLayout = new QGridLayout(copiesFrame);
    copiesLayout->addWidget(copiesLabel, 0, 0);
    copiesLayout->addWidget(txtCopies, 0, 1);
    copiesLayout->addWidget(VScroll1, 0, 2);
    copiesLayout->addWidget(chkCollate, 1, 0, 1, 3);

    cmdPrint = new QPushButton(QStringLiteral("Tulosta"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Peruuta"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto* lower = new QHBoxLayout;
    lower->addWidget(range);
    lower->addWidget(copiesFrame);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(printers, 1);
    layout->addLayout(lower);
    layout->addLayout(buttons);
    setFixedSize(466, 296);  // 6990 x 4440 twips

    connect(txtCopies, &QLineEdit::textChanged, this, &PrinterSelect1::copiesTyped);
    connect(VScroll1, &QScrollBar::valueChanged, this,
            [this](int value) { txtCopies->setText(QString::number(-value)); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] {
        setTag(this, QStringLiteral("Ok"));
        hide();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        setTag(this, QString());
        hide();
    });
}

QString PrinterSelect1::tag() const { return tagOf(this); }

QString PrinterSelect1::chosenPrinter() const {
    const QListWidgetItem* line = ListView1->currentItem();
    return line ? line->text() : QString();
}

int PrinterSelect1::copies() const { return -VScroll1->value(); }

void PrinterSelect1::copiesTyped() {
    bool ok = false;
    const double typed = txtCopies->text().trimmed().toDouble(&ok);
    const double whole = ok && std::isfinite(typed) ? std::nearbyint(typed) : 0.0;
    if (whole >= 1.0 && whole <= 99.0)
        VScroll1->setValue(-static_cast<int>(whole));
    else
        txtCopies->setText(QStringLiteral("1"));
}

}  // namespace kx::runtime
