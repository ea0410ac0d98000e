#include "admin/users/frmUserControl.h"

#include "core/context.h"
#include "core/files.h"
#include "dispatch/handover.h"
#include "dispatch/single_window_opener.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "shell/company_list.h"
#include "shell/shell_context.h"
#include "shell/user_rights.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::users {

namespace style = platform::ui::style;

frmUserControl::frmUserControl(QWidget* parent) : QWidget(parent) {
    setObjectName(u"frmUserControl"_s);
    setWindowTitle(u"Käyttöoikeudet"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(
        u"Rasti käyttäjän rivillä avaa yhtiön tietokannan käyttäjälle. Kirjanpidon rasti "
        "avaa yhtiön kaikki tilikaudet."_s,
        this));
    vaSpread1 = new QTableWidget(this);
    vaSpread1->setSelectionMode(QAbstractItemView::SingleSelection);
    vaSpread1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vaSpread1->horizontalHeader()->setDefaultSectionSize(140);
    layout->addWidget(vaSpread1, 1);
    auto* add = new QHBoxLayout;
    add->addWidget(new QLabel(u"Käyttäjätunnus"_s, this));
    txtKayttaja = new QLineEdit(this);
    add->addWidget(txtKayttaja, 1);
    cmdLisaa = new QPushButton(u"&Lisää käyttäjä"_s, this);
    add->addWidget(cmdLisaa);
    layout->addLayout(add);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdTallenna = new QPushButton(u"&Tallenna"_s, this);
    cmdSulje = new QPushButton(u"&Sulje"_s, this);
    buttons->addWidget(cmdTallenna);
    buttons->addWidget(cmdSulje);
    layout->addLayout(buttons);
    connect(cmdLisaa, &QPushButton::clicked, this, &frmUserControl::cmdLisaa_Click);
    connect(txtKayttaja, &QLineEdit::returnPressed, this, &frmUserControl::cmdLisaa_Click);
    connect(cmdTallenna, &QPushButton::clicked, this, &frmUserControl::cmdTallenna_Click);
    connect(cmdSulje, &QPushButton::clicked, this, &QWidget::close);
    resize(900, 480);
}

void frmUserControl::Form_Load() {
    // Only the service's main user keeps the rights.
    if (!core::EtaPalvelu || shell::PalveluKayttaja) {
        dispatch::LatausKeskeytetty = true;
        return;
    }
    databases_ = shell::companyDatabases(core::TyoKansio);
    vaSpread1->clear();
    vaSpread1->setRowCount(0);
    vaSpread1->setColumnCount(int(databases_.size()));
    QStringList headers;
    for (const QString& file : databases_) {
        const QString company = shell::companyNameOf(core::TyoPolku(file));
        headers << (company == file ? file : company + u'\n' + file);
    }
    vaSpread1->setHorizontalHeaderLabels(headers);
    for (const QString& user : shell::rightsUsers()) addUserRow(user, shell::userAccessText(user));
    if (databases_.isEmpty())
        platform::ui::MsgBox(u"Kansiossa "_s + core::TyoKansio +
                                 u" ei ole yhtiöiden tietokantoja, joihin oikeuksia voisi antaa."_s,
                             style::Information, windowTitle());
}

void frmUserControl::addUserRow(const QString& user, const QString& access) {
    const int row = vaSpread1->rowCount();
    vaSpread1->insertRow(row);
    vaSpread1->setVerticalHeaderItem(row, new QTableWidgetItem(user.toLower()));
    for (int c = 0; c < databases_.size(); ++c) {
        auto* cell = new QTableWidgetItem;
        cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        cell->setCheckState(shell::databaseOpenToUser(databases_[c], access) ? Qt::Checked
                                                                             : Qt::Unchecked);
        vaSpread1->setItem(row, c, cell);
    }
}

void frmUserControl::cmdLisaa_Click() {
    const QString user = txtKayttaja->text().trimmed().toLower();
    // The name is the key of its line: "=", "[" or a line break would make
    // another line of it.
    if (user.isEmpty() || user.contains(u'=') || user.contains(u'[') || user.contains(u'\n') ||
        user.contains(u'\r') || user.contains(u';')) {
        platform::ui::MsgBox(u"Kirjoita käyttäjätunnus (ilman merkkejä = [ ;)."_s,
                             style::Exclamation, windowTitle());
        txtKayttaja->setFocus();
        return;
    }
    for (int r = 0; r < vaSpread1->rowCount(); ++r)
        if (vaSpread1->verticalHeaderItem(r)->text() == user) {
            vaSpread1->setCurrentCell(r, 0);
            txtKayttaja->clear();
            return;
        }
    addUserRow(user, {});
    vaSpread1->setCurrentCell(vaSpread1->rowCount() - 1, 0);
    txtKayttaja->clear();
}

void frmUserControl::cmdTallenna_Click() {
    try {
        for (int r = 0; r < vaSpread1->rowCount(); ++r) {
            QStringList open;
            for (int c = 0; c < databases_.size(); ++c)
                if (vaSpread1->item(r, c)->checkState() == Qt::Checked) open << databases_[c];
            shell::setUserAccessText(vaSpread1->verticalHeaderItem(r)->text(),
                                     shell::accessTextFor(open));
        }
    } catch (const platform::Error& e) {
        platform::ui::MsgBox(u"Käyttöoikeuksia ei voitu tallentaa: "_s + e.text(),
                             style::Critical, windowTitle());
        return;
    }
    platform::ui::MsgBox(u"Käyttöoikeudet tallennettu."_s, style::Information, windowTitle());
}

void registerUserControlWindow() {
    static QPointer<frmUserControl> window;
    dispatch::registerOpener(u"frmUserControl"_s, dispatch::singleWindowOpener(window));
}

}  // namespace kx::admin::users
