#include "invoicing/bankfiles/direct_debit_window.h"

#include "core/database.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx::invoicing {

BankFileWindow::BankFileWindow(const QString& name, const QString& caption,
                               const QString& textLabel, QWidget* parent)
    : QDialog(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    auto* root = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    Frame1 = new QGroupBox(QStringLiteral("Määrittelyt"));
    definitions_ = new QGridLayout(Frame1);
    top->addWidget(Frame1, 1);
    auto* buttons = new QVBoxLayout;
    Command2 = new QPushButton(QStringLiteral("&Näytä tiedot"));
    Command1 = new QPushButton(QStringLiteral("&Tallenna"));
    buttons->addWidget(Command2);
    buttons->addWidget(Command1);
    buttons->addStretch();
    top->addLayout(buttons);
    root->addLayout(top);

    Frame2 = new QGroupBox(QStringLiteral("Laskujen poiminta"));
    auto* ranges = new QHBoxLayout(Frame2);
    for (int i = 0; i < 4; ++i) {
        if (i == 0) ranges->addWidget(new QLabel(QStringLiteral("Laskun päiväys")));
        if (i == 2) ranges->addWidget(new QLabel(QStringLiteral("Laskunumerot")));
        Text1[i] = new QLineEdit;
        Text1[i]->setReadOnly(true);
        ranges->addWidget(Text1[i]);
        if (i % 2 == 0) ranges->addWidget(new QLabel(QStringLiteral("-")));
    }
    root->addWidget(Frame2);

    root->addWidget(new QLabel(textLabel));
    Text3 = new QPlainTextEdit;
    Text3->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The records' columns line up only in a fixed-pitch font.
    Text3->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    root->addWidget(Text3, 1);

    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    resize(900, 540);
}

QLineEdit* BankFileWindow::addDefinition(const QString& label, int row, int column) {
    auto* box = new QLineEdit;
    definitions_->addWidget(new QLabel(label), row, column * 2);
    definitions_->addWidget(box, row, column * 2 + 1);
    return box;
}

void BankFileWindow::setRanges(const QStringList& texts) {
    for (int i = 0; i < 4; ++i) Text1[i]->setText(texts.value(i));
}

void BankFileWindow::runBuild(const std::function<QString(Database&)>& run) {
    Text3->clear();
    platform::db::Database db;
    if (!core::AvaaTietokanta(db)) return;
    QString text = run(db);
    Text3->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void BankFileWindow::done(int result) {
    Form_Unload();
    QDialog::done(result);
}

SVELFRM::SVELFRM(QWidget* parent)
    : BankFileWindow(QStringLiteral("SVELFRM"), QStringLiteral("Suoraveloitus"),
                     QStringLiteral("Suoraveloitusaineisto"), parent) {
    const char* labels[] = {"Hakemisto/tiedosto", "Pankkiryhmä",    "Pankkitili",
                            "Laskuttajatunnus",   "Kirjanpitotili", "Rahayksikkö"};
    for (int i = 0; i < 6; ++i)
        Text0[i] = addDefinition(QString::fromUtf8(labels[i]), i % 3, i / 3);
}

void SVELFRM::Form_Load() {
    const SuoraveloitusMaarittelyt m = LueSuoraveloitusAsetukset();
    const QString values[] = {m.hakemisto,        m.pankkiryhma,    m.pankkitili,
                              m.laskuttajatunnus, m.kirjanpitotili, m.rahayksikko};
    for (int i = 0; i < 6; ++i) Text0[i]->setText(values[i]);
}

void SVELFRM::Form_Unload() { TallennaSuoraveloitusAsetukset(maarittelyt()); }

SuoraveloitusMaarittelyt SVELFRM::maarittelyt() const {
    SuoraveloitusMaarittelyt m;
    m.hakemisto = Text0[0]->text();
    m.pankkiryhma = Text0[1]->text();
    m.pankkitili = Text0[2]->text();
    m.laskuttajatunnus = Text0[3]->text();
    m.kirjanpitotili = Text0[4]->text();
    m.rahayksikko = Text0[5]->text();
    return m;
}

void SVELFRM::build(bool naytaVain) {
    runBuild([&](Database& db) {
        SuoraveloitusAjo ajo;
        ajo.maarittelyt = maarittelyt();
        ajo.rajaus = selection_;
        ajo.naytaVain = naytaVain;
        const SuoraveloitusTulos tulos = MuodostaSuoraveloitus(db, ajo);
        fileName_ = tulos.tiedosto;
        return tulos.teksti;
    });
}

}  // namespace kx::invoicing
