#include "admin/structure/compact_form.h"

#include "admin/structure/frm_asiakk_poisto.h"
#include "admin/structure/invoice_check.h"
#include "admin/structure/invoice_deletion.h"
#include "core/context.h"
#include "core/database.h"
#include "core/database_checks.h"
#include "core/files.h"
#include "core/translation.h"
#include "dispatch/command_call.h"
#include "dispatch/command_table.h"
#include "dispatch/permissions.h"
#include "platform/db/compact.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "runtime/window_translation.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin {

namespace style = platform::ui::style;
namespace answer = platform::ui::answer;

bool TiedostoAvattavissa(const QString& fileName) {
    if (fileName.isEmpty()) return false;
    const QFileInfo info(fileName);
    if (!info.exists() || !info.isFile()) return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const qint64 size = file.size();
    file.close();
    if (size == 0) {
        QFile::remove(fileName);
        return false;
    }
    return true;
}

namespace {

bool english() { return core::KieliKoodi == u"UK"; }

const QString kTitle = u"Tietokannan huolto"_s;

QRadioButton* option(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QRadioButton(text, parent);
    b->setObjectName(name);
    return b;
}

QLineEdit* field(QWidget* parent, int n) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(u"Text"_s + QString::number(n));
    e->setMaximumWidth(90);
    return e;
}

// A pair of range fields side by side: first - last.
QHBoxLayout* pair(QLineEdit* first, QLineEdit* last) {
    auto* row = new QHBoxLayout;
    row->addWidget(first);
    row->addWidget(new QLabel(u"-"_s));
    row->addWidget(last);
    row->addStretch(1);
    return row;
}

}  // namespace

CompactForm::CompactForm(QWidget* parent) : QDialog(parent) {
    setObjectName(u"CompactForm"_s);
    setWindowTitle(kTitle);
    Option1[0] = option(this, u"Option1_0"_s, u"&Tietokannan huolto/korjaus ja tiivistys"_s);
    Option1[1] =
        option(this, u"Option1_1"_s, u"&Laskutustietojen, laskujen ja laskuerittelyjen tarkistus"_s);
    Option3[0] =
        option(this, u"Option3_0"_s, u"&Maksettujen laskujen poisto ajalta (vvvvkk - vvvvkk):"_s);
    Option3[1] = option(this, u"Option3_1"_s, u"&Kaikkien laskujen poisto ajalta (vvvvkk - vvvvkk):"_s);
    Option5[0] = option(this, u"Option5_0"_s, u"&Maksettujen laskujen poisto, laskunumerot"_s);
    Option5[1] = option(this, u"Option5_1"_s, u"&Kaikkien laskujen poisto, laskunumerot:"_s);
    options_ = new QButtonGroup(this);
    for (QRadioButton* b : {Option1[0], Option1[1], Option3[0], Option3[1], Option5[0], Option5[1]}) {
        options_->addButton(b);
        b->hide();
        connect(b, &QRadioButton::clicked, this, [this, b] { optionClicked(b); });
    }
    for (int i = 1; i <= 8; ++i) {
        Text[i] = field(this, i);
        Text[i]->installEventFilter(this);
    }

    Frame2 = new QGroupBox(u"Poisto laskun päiväyksen mukaan"_s, this);
    Frame2->setObjectName(u"Frame2"_s);
    auto* dates = new QGridLayout(Frame2);
    dates->addWidget(Option3[0], 0, 0);
    dates->addLayout(pair(Text[1], Text[2]), 0, 1);
    dates->addWidget(Option3[1], 1, 0);
    dates->addLayout(pair(Text[3], Text[4]), 1, 1);
    Frame3 = new QGroupBox(u"Poisto laskunumerolla"_s, this);
    Frame3->setObjectName(u"Frame3"_s);
    auto* numbers = new QGridLayout(Frame3);
    numbers->addWidget(Option5[0], 0, 0);
    numbers->addLayout(pair(Text[5], Text[6]), 0, 1);
    numbers->addWidget(Option5[1], 1, 0);
    numbers->addLayout(pair(Text[7], Text[8]), 1, 1);
    Frame2->hide();
    Frame3->hide();

    Frame1 = new QFrame(this);
    Frame1->setObjectName(u"Frame1"_s);
    Frame1->setFrameShape(QFrame::Box);
    auto* busy = new QHBoxLayout(Frame1);
    auto* picture = new QLabel(Frame1);
    picture->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(32, 32));
    busy->addWidget(picture);
    Label1 = new QLabel(u"Tietokannan tarkistus käynnissä.  Odota..."_s, Frame1);
    Label1->setObjectName(u"Label1"_s);
    Label1->setWordWrap(true);
    busy->addWidget(Label1, 1);
    Frame1->hide();
    Label2 = new QLabel(this);
    Label2->setObjectName(u"Label2"_s);

    cmdOk = new QPushButton(u"&Ok"_s, this);
    cmdOk->setObjectName(u"cmdOk"_s);
    cmdCancel = new QPushButton(u"&Sulje"_s, this);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    cmdAsiakkPoisto = new QPushButton(u"&Asiakastietojen poisto"_s, this);
    cmdAsiakkPoisto->setObjectName(u"cmdAsiakkPoisto"_s);
    cmdAsiakkPoisto->setToolTip(u"Poistetaan asiakkaat, joilla ei ole laskuja"_s);
    cmdAsiakkPoisto->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Option1[0]);
    layout->addWidget(Option1[1]);
    layout->addWidget(Frame2);
    layout->addWidget(Frame3);
    layout->addWidget(Frame1);
    layout->addWidget(Label2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdAsiakkPoisto);
    buttons->addStretch(1);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    connect(cmdOk, &QPushButton::clicked, this, &CompactForm::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &CompactForm::cmdCancel_Click);
    connect(cmdAsiakkPoisto, &QPushButton::clicked, this, &CompactForm::cmdAsiakkPoisto_Click);

    // The load handler: the edition's texts, and the invoicing kinds' options.
    runtime::TranslForm(this);
    if (invoicingKind(core::OhjelmaKoodi)) {
        for (QAbstractButton* b : options_->buttons()) b->show();
        Frame2->show();
        Frame3->show();
        cmdAsiakkPoisto->show();
    }
}

bool CompactForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // The month fields take keys only while their option is chosen.
        if ((watched == Text[1] || watched == Text[2]) && !Option3[0]->isChecked()) return true;
        if ((watched == Text[3] || watched == Text[4]) && !Option3[1]->isChecked()) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CompactForm::optionClicked(QRadioButton* chosen) {
    for (int i = 1; i <= 8; ++i) Text[i]->clear();
    const auto enable = [this](int first, bool on) {
        Text[first]->setEnabled(on);
        Text[first + 1]->setEnabled(on);
    };
    enable(1, chosen == Option3[0]);
    enable(3, chosen == Option3[1]);
    enable(5, chosen == Option5[0]);
    enable(7, chosen == Option5[1]);
}

void CompactForm::CompactStart() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.width() / 2 - width() / 2, area.height() / 2 - height() / 2);
    }
    TietokantaTiedosto = core::TietokantaPolku;
    if (!TietokantaTiedosto.contains(u'.')) TietokantaTiedosto += u".MDB"_s;
    TilapaisTiedosto = u"S2DB.TMP"_s;
    int pressed = 0;
    if (english())
        pressed = core::TranslMsgBox(u"Repairing and Compacting database. The application saves "
                                     "the database to a temporary file during the process."_s,
                                     style::OkCancel + style::Exclamation, u"Database service"_s);
    else
        pressed = platform::ui::MsgBox(
            u"Tietokannan '"_s + TietokantaTiedosto +
                u"' huolto ja/tai tietojen poisto.  Ohjelma käyttää tilapäistiedostoa '"_s +
                TilapaisTiedosto + u"'."_s + u"\n\n"_s +
                u"Huom! Ota varmistuskopio tietokannasta ennen tämän ohjelman suoritusta."_s,
            style::OkCancel + style::Exclamation, kTitle);
    if (pressed != answer::Ok) {
        hide();
        return;
    }
    // What an interrupted compaction of an earlier run left goes first.
    if (TiedostoAvattavissa(TilapaisTiedosto)) QFile::remove(TilapaisTiedosto);
    platform::db::removeCompactLeftovers(QFileInfo(TietokantaTiedosto).absolutePath());

    const bool englishKind = core::OhjelmaKoodi == u"INVOI" || core::OhjelmaKoodi == u"BOOKK";
    if (english() && englishKind) {
        setWindowTitle(u"Database repair and compact"_s);
        cmdCancel->setText(u"Close"_s);
        Label1->setText(u"Database maintenance."_s);
        Frame1->hide();
        cmdOk->hide();
        cmdCancel->hide();
        runtime::TranslForm(this);
        TiivistaTietokanta();
        return;
    }
    if (!english() && !invoicingKind(core::OhjelmaKoodi)) {
        Frame1->hide();
        cmdOk->hide();
        cmdCancel->hide();
        TiivistaTietokanta();
        return;
    }
    exec();
}

bool CompactForm::TiivistaTietokanta() {
    if (!TiedostoAvattavissa(TietokantaTiedosto)) {
        if (english())
            core::TranslMsgBox(u"File not found or file open error."_s, style::Question,
                               u"Database service"_s);
        else
            platform::ui::MsgBox(u"Tiedostoa '"_s + TietokantaTiedosto +
                                     u"' ei löydy tai ei voi avata.  Keskeytys."_s,
                                 style::Question, kTitle);
        return false;
    }
    dispatch::showWaitPointer();
    Label1->setText(english() ? u"Database service running."_s
                              : u"Ohjelma 'CompactDatabase' käynnissä."_s + u"\r\r"_s +
                                    u"Odota hetkinen..."_s);
    QCoreApplication::processEvents();
    try {
        // A checked copy takes the file's place in one rename: the file is
        // never missing, whatever stops the compaction.
        platform::db::compactDatabase(TietokantaTiedosto);
    } catch (const platform::Error& e) {
        dispatch::restoreDefaultPointer();
        if (english())
            core::TranslMsgBox(u"Error "_s + QString::number(e.number()) + u". "_s + e.text(),
                               style::Information);
        else if (e.number() == 3041)
            platform::ui::MsgBox(u"Virhetilanne: "_s + QString::number(e.number()) +
                                     u" - Väärä tai yhteensopimaton tietokantaversio."_s +
                                     u"\n\n"_s + u"Tietokanta: "_s + TietokantaTiedosto +
                                     u"\n\n"_s + u"Keskeytys."_s,
                                 style::Exclamation, u"Tietokannan tiivistys"_s);
        else
            platform::ui::MsgBox(u"Virhetilanne: "_s + QString::number(e.number()) + u" - "_s +
                                     e.text() + u"\n\n"_s + u"  Tietokanta: "_s +
                                     TietokantaTiedosto + u".  Tilapäistiedosto: "_s +
                                     TilapaisTiedosto + u".  Keskeytys."_s,
                                 style::Exclamation, u"Tietokannan tiivistys"_s);
        return false;
    }
    dispatch::restoreDefaultPointer();
    if (english()) {
        Label1->setText(u"Database service running."_s);
        core::TranslMsgBox(u"The database service completed."_s, style::Information,
                           u"Database service"_s);
        return true;
    }
    Label1->clear();
    Frame1->hide();
    // A success is told as news, not as a warning.
    platform::ui::MsgBox(u"Tietokannan '"_s + TietokantaTiedosto + u"' huoltoajo suoritettu."_s,
                         style::Information, kTitle);
    return true;
}

void CompactForm::runBusy(const std::function<void()>& work) {
    Frame1->show();
    QCoreApplication::processEvents();
    dispatch::showWaitPointer();
    work();
    dispatch::restoreDefaultPointer();
    Frame1->hide();
}

void CompactForm::cmdOk_Click() {
    if (!invoicingKind(core::OhjelmaKoodi)) return;
    for (QPushButton* b : {cmdOk, cmdCancel, cmdAsiakkPoisto}) b->setEnabled(false);
    Label1->clear();
    Label2->clear();
    if (Option1[0]->isChecked()) {
        Label1->setText(u"Tietokannan tarkistus käynnissä.  Odota..."_s);
        runBusy([this] { TiivistaTietokanta(); });
    } else if (Option1[1]->isChecked()) {
        bool done = false;
        runBusy([&] {
            platform::db::Database database;
            if (!core::AvaaTietokanta(database)) return;
            done = TarkistaLaskurivit(database, core::OhjelmaKoodi,
                                      [this](const QString& pass, const QString& number) {
                                          Label1->setText(pass);
                                          Label2->setText(number);
                                          QCoreApplication::processEvents();
                                      });
            database.close();
        });
        platform::ui::MsgBox(done ? u"Laskujen tarkistus suoritettu."_s
                                  : u"Laskujen tarkistus on keskeytynyt."_s,
                             done ? style::Information : style::Exclamation, kTitle);
    } else if (Option3[0]->isChecked() || Option3[1]->isChecked()) {
        deleteByMonths(Option3[0]->isChecked() ? 0 : 1);
    } else if (Option5[0]->isChecked() || Option5[1]->isChecked()) {
        deleteByNumbers(Option5[0]->isChecked() ? 0 : 1);
    }
    for (QPushButton* b : {cmdOk, cmdCancel, cmdAsiakkPoisto}) b->setEnabled(true);
}

bool CompactForm::TarkistaLaskukausi(QLineEdit* f) {
    const QString text = f->text().trimmed();
    f->setText(text);
    if (const std::optional<QString> error = monthFieldError(text)) {
        platform::ui::MsgBox(*error, style::Exclamation, u"Päiväyksen tarkistus"_s);
        return false;
    }
    return true;
}

namespace {

const QString kDeletionTitle = u"Laskujen poisto"_s;
const QString kNoPaymentCheck =
    u"Huom. Tämä ohjelma ei tarkista laskujen maksutilannetta. Kaikki laskut valitulta ajalta "
    "poistetaan."_s;

void reportDeletion(const DeletionResult& result, const QString& noneFound) {
    if (!result.completed) {
        platform::ui::MsgBox(result.failure, style::OkOnly);
        platform::ui::MsgBox(u"Laskujen poisto on keskeytynyt. Poistettu "_s +
                                 QString::number(result.count) + u" laskua."_s,
                             style::Exclamation, kTitle);
    } else if (result.count == 0) {
        platform::ui::MsgBox(noneFound, style::Exclamation, kDeletionTitle);
    } else {
        platform::ui::MsgBox(u"Laskujen poisto suoritettu. Poistettu "_s +
                                 QString::number(result.count) + u" laskua."_s,
                             style::Information, kDeletionTitle);
    }
}

}  // namespace

void CompactForm::runDeletion(
    const QString& question, bool paid,
    const std::function<DeletionResult(platform::db::Database&, const DeletionProgress&)>& deletion,
    const QString& noneFound) {
    if (platform::ui::MsgBox(question, style::OkCancel + style::Exclamation, kDeletionTitle) !=
        answer::Ok)
        return;
    if (dispatch::refuseForCurrentUser(dispatch::Command::Compact)) return;
    DeletionResult result;
    Label1->setText((paid ? u"Maksettujen laskujen poisto käynnissä."_s
                          : u"Laskujen poisto käynnissä."_s) +
                    u"\r\r"_s + u"Odota hetkinen..."_s);
    runBusy([&] {
        platform::db::Database database;
        if (!core::AvaaTietokanta(database)) {
            result.failure = u"Tietokantaa ei voi avata."_s;
            return;
        }
        result = deletion(database, [this](qint64 number) {
            Label2->setText(QString::number(number));
            QCoreApplication::processEvents();
        });
        database.close();
    });
    reportDeletion(result, noneFound);
}

void CompactForm::deleteByMonths(int which) {
    QLineEdit* firstField = Text[which == 0 ? 1 : 3];
    QLineEdit* lastField = Text[which == 0 ? 2 : 4];
    if (!TarkistaLaskukausi(firstField) || !TarkistaLaskukausi(lastField)) return;
    const QString first = firstField->text();
    const QString last = lastField->text();
    if (first > last) {
        platform::ui::MsgBox(u"Laskujen päiväysrajaus "_s + first + u" - "_s + last +
                                 u" virheellinen."_s,
                             style::Exclamation, kDeletionTitle);
        return;
    }
    const QString what = which == 0 ? u"Poistetaanko maksetut laskut"_s : u"Poistetaanko laskut"_s;
    QString question = first != last ? what + u" ajalta: "_s + first + u" - "_s + last
                                     : what + u", poistettava kuukausi: "_s + first;
    if (which == 1) question += u"\n\n"_s + kNoPaymentCheck;
    const std::optional<DateRange> range = monthRange(first, last);
    runDeletion(question, which == 0, [&](platform::db::Database& d, const DeletionProgress& p) {
        return deleteInvoicesByDate(d, core::OhjelmaKoodi, *range,
                                    which == 0 ? DeletionScope::Paid : DeletionScope::All, p);
    }, u"Laskujen poisto suoritettu. Poistettavia laskuja ei löytynyt valitulta ajalta."_s);
}

void CompactForm::deleteByNumbers(int which) {
    QLineEdit* firstField = Text[which == 0 ? 5 : 7];
    QLineEdit* lastField = Text[which == 0 ? 6 : 8];
    const QString first = firstField->text();
    const QString last = lastField->text();
    const qint64 lower = leadingNumber(first);
    const qint64 upper = leadingNumber(last);
    // A range of one invoice is a range too: first and last the same number.
    if (lower <= 0 || upper <= 0 || upper < lower) {
        platform::ui::MsgBox(u"Tarkista laskunumerorajaus: "_s + first + u" - "_s + last + u"."_s,
                             style::Exclamation, kDeletionTitle);
        return;
    }
    QString question = (which == 0 ? u"Poistetaanko maksetut laskut, laskunumerot: "_s
                                   : u"Poistetaanko laskut, laskunumerot: "_s) +
                       first + u" - "_s + last;
    if (which == 1) question += u"\n\n"_s + kNoPaymentCheck;
    runDeletion(question, which == 0, [&](platform::db::Database& d, const DeletionProgress& p) {
        return deleteInvoicesByNumber(d, core::OhjelmaKoodi, lower, upper,
                                      which == 0 ? DeletionScope::Paid : DeletionScope::All, p);
    }, u"Laskujen poisto suoritettu. Poistettavia laskuja ei löytynyt."_s);
}

void CompactForm::cmdAsiakkPoisto_Click() {
    const QString title = u"Laskuttomien asiakkaiden poisto"_s;
    if (platform::ui::MsgBox(u"Poistetaan asiakkaat, joilla ei ole laskuja. Ohjelma näyttää "
                             "ennen poistoa asiakasluettelon."_s,
                             style::OkCancel + style::Information, title) != answer::Ok)
        return;
    if (dispatch::refuseForCurrentUser(dispatch::Command::Compact)) return;
    frmAsiakkPoisto window(this);
    int listed = 0;
    dispatch::showWaitPointer();
    try {
        listed = window.loadList();
    } catch (const platform::Error& e) {
        dispatch::restoreDefaultPointer();
        platform::ui::MsgBox(u"Asiakasluetteloa ei voi muodostaa."_s + u"\n\n"_s + e.text(),
                             style::Exclamation, title);
        return;
    }
    dispatch::restoreDefaultPointer();
    if (listed <= 0) {
        platform::ui::MsgBox(u"Poistettavia asiakkaita ei löydy."_s, style::Information, title);
        return;
    }
    window.exec();
}

void CompactForm::cmdCancel_Click() {
    dispatch::restoreDefaultPointer();
    hide();
}

namespace {

// The window as the core's compaction shows its progress: it shows and
// hides, and runs nothing of its own.
class WindowProgress : public core::CompactProgress {
  public:
    WindowProgress() {
        window_.Label1->clear();
        window_.cmdOk->hide();
        window_.cmdCancel->hide();
        window_.Frame1->show();
    }
    void setText(const QString& text) override { window_.Label1->setText(text); }
    void show() override {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            window_.move(area.width() / 2 - window_.width() / 2,
                         area.height() / 2 - window_.height() / 2);
        }
        window_.show();
        QCoreApplication::processEvents();
    }
    void hide() override { window_.hide(); }

  private:
    CompactForm window_;
};

}  // namespace

void installCompactProgress() {
    core::setCompactProgressFactory(
        [] { return std::unique_ptr<core::CompactProgress>(new WindowProgress); });
}

}  // namespace kx::admin
