#include "admin/webtransfer/transfer_widgets.h"

#include "admin/webtransfer/transfer_run.h"

#include "core/context.h"
#include "platform/grid/spread_grid.h"
#include "shell/shell_context.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::webtransfer {

void stepProgress(QProgressBar* bar) {
    if (bar->value() < bar->maximum())
        bar->setValue(bar->value() + 1);
    else
        bar->setValue(1);
}

void appendLog(QPlainTextEdit* log, const QString& message) {
    log->moveCursor(QTextCursor::End);
    log->insertPlainText(timeStamp() + u" - "_s + message + u"\r\n"_s);
    log->moveCursor(QTextCursor::End);
}

void lockControls(std::initializer_list<QWidget*> controls, bool lock) {
    if (lock)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    for (QWidget* w : controls) w->setEnabled(!lock);
}

QString transferWorkFolder() {
    QString folder = core::TyoKansio.isEmpty() ? QDir::currentPath() : core::TyoKansio;
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

QString transferUser() {
    return shell::WindowsKayttaja.isEmpty() ? qEnvironmentVariable("USER") : shell::WindowsKayttaja;
}

LoginFrame makeLoginFrame(QWidget* parent) {
    LoginFrame l;
    l.frame = new QGroupBox(u"Kirjautuminen"_s, parent);
    auto* grid = new QGridLayout(l.frame);
    l.user = new QLineEdit(l.frame);
    l.user->setToolTip(u"Ilmoita tunnus (=sähköpostiosoite) kx-ohjelmat -nettipalvelussa. Jos "
                       "tunnusta ei vielä ole niin ohjelma luo tunnuksen."_s);
    l.password = new QLineEdit(l.frame);
    l.password->setEchoMode(QLineEdit::Password);
    l.showPassword = new QCheckBox(u"Näytä salasana"_s, l.frame);
    l.savePassword = new QCheckBox(u"Tallenna salasana"_s, l.frame);
    l.companyLabel = new QLabel(u"Yhtiönumero (CompanyID)"_s, l.frame);
    l.companyId = new QLineEdit(l.frame);
    grid->addWidget(new QLabel(u"Tunnus"_s, l.frame), 0, 0);
    grid->addWidget(l.user, 0, 1);
    l.passwordLabel = new QLabel(u"Salasana"_s, l.frame);
    grid->addWidget(l.passwordLabel, 1, 0);
    grid->addWidget(l.password, 1, 1);
    grid->addWidget(l.showPassword, 1, 2);
    grid->addWidget(l.savePassword, 1, 3);
    grid->addWidget(l.companyLabel, 2, 0);
    grid->addWidget(l.companyId, 2, 1);
    QLineEdit* password = l.password;
    QObject::connect(l.showPassword, &QCheckBox::toggled, password, [password](bool on) {
        password->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password);
    });
    return l;
}

TransferButtons makeTransferButtons(QWidget* parent) {
    TransferButtons b;
    b.saveSql = new QPushButton(u"Tallenna SQL"_s, parent);
    b.saveSql->setToolTip(u"Muodostaa ja tallentaa tietokannan luontilauseet tiedostoon."_s);
    b.check = new QPushButton(u"&Tarkista"_s, parent);
    b.check->setToolTip(u"Tarkista, ovatko tiedot (tietokannat) siirtyneet nettiohjelmaan."_s);
    b.cancel = new QPushButton(u"&Keskeytä"_s, parent);
    b.cancel->setToolTip(u"Kun klikkaat 'Keskeytä', niin odota. Voit vahvistaa keskeytyksen "
                         "ennen seuraavan tietokannan siirtoa."_s);
    b.send = new QPushButton(u"&Lähetä"_s, parent);
    b.send->setToolTip(u"Lähetä tietokannat nettipalvelimelle."_s);
    return b;
}

void setGridColumns(platform::grid::SpreadGrid* grid, const QList<GridColumn>& columns) {
    grid->setColumnCount(int(columns.size()));
    for (int c = 1; c <= int(columns.size()); ++c) {
        grid->setText(c, 0, columns[c - 1].header);
        grid->setColumnWidthChars(c, columns[c - 1].width);
    }
}

}  // namespace kx::admin::webtransfer
