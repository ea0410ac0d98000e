#include "bookkeeping/companies/KPitoYhtiot.h"

#include "bookkeeping/companies/company_openers.h"
#include "core/company.h"
#include "core/context.h"
#include "core/database_checks.h"
#include "core/files.h"
#include "core/placement.h"
#include "dispatch/openers.h"
#include "dispatch/report_road.h"
#include "platform/ui/prompt.h"
#include "shell/MDIForm1.h"
#include "shell/shell_context.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx::bookkeeping {

namespace style = platform::ui::style;

KPitoYhtiot::KPitoYhtiot(bool english, QWidget* parent) : QDialog(parent), english_(english) {
    setObjectName(u"KPitoYhtiot"_s);
    setWindowTitle(english ? u"Select Company"_s : u"Yhtiön valinta"_s);
    auto* layout = new QVBoxLayout(this);
    Spread1 = new QTableWidget(0, 5, this);
    Spread1->setHorizontalHeaderLabels(
        english ? QStringList{u"File name"_s, u"Period"_s, u"Year"_s, u"No"_s, u"Company name"_s}
                : QStringList{u"Tiedosto"_s, u"Tilikausi"_s, u"Vuosi"_s, u"Nro"_s,
                              u"Yhtiön nimi"_s});
    Spread1->setSelectionBehavior(QAbstractItemView::SelectRows);
    Spread1->setSelectionMode(QAbstractItemView::SingleSelection);
    Spread1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Spread1->verticalHeader()->hide();
    Spread1->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < 3; ++c) Spread1->setColumnHidden(c, true);
    connect(Spread1, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { chooseRow(row); });
    layout->addWidget(Spread1);
    Panel3D2 = new QWidget(this);
    Panel3D2->hide();
    layout->addWidget(Panel3D2);
    Panel3D3 = new QLabel(this);
    layout->addWidget(Panel3D3);
    resize(273, 300);
    core::LueIkkunanSijainti(section(), this);
}

KPitoYhtiot::~KPitoYhtiot() { core::TallennaIkkunanSijainti(section(), this); }

QString KPitoYhtiot::section() const { return u"["_s + windowTitle() + u"]"_s; }

void KPitoYhtiot::setRows(const QList<CompanyRow>& rows, const QString& currentFile) {
    Spread1->setRowCount(static_cast<int>(rows.size()));
    const QString currentNumber = QFileInfo(currentFile).fileName().toUpper().mid(2, 2);
    for (int r = 0; r < rows.size(); ++r) {
        const CompanyRow& row = rows[r];
        const QStringList cells{row.file, row.periodTitle, row.year, row.number, row.name};
        for (int c = 0; c < 5; ++c) Spread1->setItem(r, c, new QTableWidgetItem(cells[c]));
        if (!currentNumber.isEmpty() && row.number == currentNumber) Spread1->selectRow(r);
    }
    Panel3D3->setText(english_ ? u"%1 companies"_s.arg(rows.size())
                               : u"%1 yhtiötä"_s.arg(rows.size()));
}

void KPitoYhtiot::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        Spread1->currentRow() >= 0) {
        chooseRow(Spread1->currentRow());
        return;
    }
    QDialog::keyPressEvent(event);
}

void KPitoYhtiot::chooseRow(int row) {
    if (row < 0 || !Spread1->item(row, 0)) return;
    chosen_ = Spread1->item(row, 0)->text();
    accept();
}

bool valitseYhtio(const CompanyRow& row, const QString& folder, const QString& iniPath) {
    const QString path = core::resolveFileCase(QDir(folder).filePath(row.file));
    if (QFileInfo(path).fileName().compare(core::TiedostonimiPolusta(core::TietokantaPolku),
                                           Qt::CaseInsensitive) == 0)
        return false;
    core::TietokantaPolku = path;
    core::NykyinenYhtio = row.name;
    LastSelectedYear(iniPath, row.file.mid(2, 2), row.file.mid(4, 4));
    return true;
}

void registerCompanySelection() {
    const dispatch::Opener* existing = dispatch::findOpener(u"YhtionValinta"_s);
    const dispatch::Opener chart = existing ? *existing : dispatch::Opener{};
    dispatch::Opener opener;
    opener.open = [chart](const dispatch::OpenRequest& request) {
        if (request.argument == u"Tilit"_s)
            return chart.open ? chart.open(request) : dispatch::OpenResult{};
        if (request.argument != u"Yhtiö"_s && request.argument != u"Company"_s)
            return dispatch::OpenResult{};
        dispatch::ToimintoKaynnissa = false;
        if (IkkunatJaivatAuki()) return dispatch::OpenResult{};
        const bool english = core::englishEdition();
        const bool remote = core::EtaPalvelu && shell::PalveluKayttaja;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QList<CompanyRow> rows;
        try {
            rows = ValitseYhtioLista(
                core::TyoKansio, english, core::IniTiedosto,
                companyAccess(core::TyoKansio, remote, shell::WindowsKayttaja),
                [english](const QString& file) {
                    const QString q =
                        english ? u"Cannot open database %1.\n\nContinue?"_s.arg(file)
                                : u"Tiedostoa ei voi avata: %1.\n\nJatketaanko?"_s.arg(file);
                    return platform::ui::MsgBox(q, style::YesNo | style::Information) ==
                           platform::ui::answer::Yes;
                });
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
        if (rows.isEmpty()) {
            if (core::OhjelmaKoodi == u"BOOKK"_s)
                platform::ui::MsgBox(u"Company data not found. Open a new company from menu "
                                     "'Company administration'."_s,
                                     style::Exclamation);
            else if (core::OhjelmaKoodi == u"KIRJA"_s)
                platform::ui::MsgBox(
                    remote ? u"Yhtiötietoja ei löydy tai käyttäjälle ei ole määritelty oikeuksia "
                             "yhtiöihin."_s
                           : u"Yhtiötietoja ei löydy. Avaa uudet yhtiöt kohdasta "
                             "'Yhtiötietojen ylläpito'."_s,
                    style::Exclamation);
            return dispatch::OpenResult{};
        }
        KPitoYhtiot window(english, shell::MDIForm1::instance());
        window.setRows(rows, core::TietokantaPolku);
        window.exec();
        dispatch::OpenResult out;
        for (const CompanyRow& row : rows)
            if (row.file == window.chosenFile() && valitseYhtio(row, core::TyoKansio,
                                                                core::IniTiedosto)) {
                if (shell::MDIForm1* main = shell::MDIForm1::instance())
                    core::PaivitaTilarivi(main);
                core::TarkistaTietokantaversio();
                out.accepted = true;
            }
        return out;
    };
    opener.unload = chart.unload;
    dispatch::registerOpener(u"YhtionValinta"_s, opener);
}

}  // namespace kx::bookkeeping
