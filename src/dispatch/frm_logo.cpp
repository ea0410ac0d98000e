#include "dispatch/frm_logo.h"

#include "core/context.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/ini_settings.h"
#include "core/settings_texts.h"
#include "core/translation.h"
#include "dispatch/logo_files.h"
#include "platform/error.h"
#include "platform/ui/asking_window.h"
#include "platform/ui/prompt.h"
#include "runtime/file_choice.h"
#include "shell/menu_text.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace ui = platform::ui;

namespace {

const QString kTitle = u"Logon liittäminen"_s;
const QString kSeparator = QString(QChar(1));

// The Finnish forms: name, tabs, report file; a name alone has none.
const QString kFinnishForms =
    u"Lomake1/Viivakoodit\t\tLaskvk1.RPT\r\n"
    "Lomake1\t\t\tLaskvk1.RPT\r\n"
    "Lomake2\t\t\tLasklom2.RPT\r\n"
    "Lomake3\t\t\tLaskvk3.RPT\r\n"
    "Lomake4-työnumerot\t\tLaskvk4.RPT\r\n"
    "\x01\r\n"
    "Ruotsinkielinen lasku\tInvoiceForm_sv.rpt\r\n"
    "Englanninkielinen lasku\tInvoiceForm_uk.rpt\r\n"
    "Espanjankielinen lasku\tInvoiceForm_es.rpt\r\n"
    "\x01\r\n"
    "Lähete\t\t\t\tLahete1.RPT\r\n"
    "Lähete-työnumerot\t\tLahete4.RPT\r\n"
    "Englanninkielinen lähete\tShipmentForm_uk.rpt\r\n"_s;

struct EnglishForm {
    const char* name;
    const char* report;
};
constexpr EnglishForm kEnglishForms[] = {{"Invoice form1", "InvoiceForm1.rpt"},
                                         {"Invoice form2", "InvoiceForm2.rpt"},
                                         {"Invoice form3", "InvoiceForm3.rpt"},
                                         {"Delivery form", "ShipmentForm1.rpt"}};

QString finnishFilter() {
    return u"Kaikki (*.*)|*.*|jpg (*.jpg)|*.jpg|bmp (*.bmp)|*.bmp|tiff (*.tiff)|*.tiff|png "
           "(*.png)|*.png"_s;
}
QString englishFilter() {
    return u"All (*.*)|*.*|jpg (*.jpg)|*.jpg|bmp (*.bmp)|*.bmp|png (*.png)|*.png"_s;
}

QString openPictureDialog(const QString& start, const QStringList& filters,
                          const QString& selected) {
    QFileDialog dialog(platform::ui::askingWindow());
    dialog.setObjectName(u"CMDialog1"_s);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!start.isEmpty()) dialog.setDirectory(start);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(selected);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    core::PalaaOhjelmakansioon();
    return accepted ? dialog.selectedFiles().value(0) : QString();
}

frmLogo::PicturePicker& picturePicker() {
    static frmLogo::PicturePicker picker = openPictureDialog;
    return picker;
}

}  // namespace

QStringList logoDialogFilters() {
    QStringList filters =
        runtime::fileDialogFilters(core::englishEdition() ? englishFilter() : finnishFilter());
    // Picture names match in any letter case, as on the workstations the
    // pictures come from: each pattern also in capitals.
    for (QString& f : filters) {
        const qsizetype open = f.lastIndexOf(u'(');
        const qsizetype close = f.lastIndexOf(u')');
        if (open < 0 || close < open) continue;
        const QString patterns = f.mid(open + 1, close - open - 1);
        if (patterns == u"*"_s || patterns == u"*.*"_s) continue;
        f = f.left(open + 1) + patterns + u' ' + patterns.toUpper() + f.mid(close);
    }
    return filters;
}

QString logoDialogSelectedFilter() { return logoDialogFilters().value(1); }

void frmLogo::setPicturePicker(PicturePicker picker) {
    picturePicker() = picker ? std::move(picker) : PicturePicker(openPictureDialog);
}

frmLogo::frmLogo(QWidget* parent) : QWidget(parent) {
    setObjectName(u"frmLogo"_s);
    setWindowTitle(u"Logo laskulomakkeelle"_s);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    // Twips of the design at 15 per pixel.
    resize(7605 / 15, 4170 / 15);

    Frame1 = new QGroupBox(u"Laskulomake"_s, this);
    Frame1->setGeometry(2, 2, 4725 / 15, 1160 / 15);
    for (int i = 0; i < 3; ++i) {
        Combo1[i] = new QComboBox(Frame1);
        Combo1[i]->setObjectName(u"Combo1_%1"_s.arg(i));
        Combo1[i]->setVisible(i == 0);
    }
    Label1[0] = new QLabel(u"Tulostettava lomake"_s, Frame1);
    Text2 = new QLineEdit(Frame1);
    Text2->setObjectName(u"Text2"_s);
    Text2->setReadOnly(true);
    Text2->setEnabled(false);
    Label1[1] = new QLabel(u"Kuvatiedosto"_s, Frame1);
    // The list and the path side by side, each under its caption, in the
    // widths of the design (2355 and 2085 twips).
    auto* grid = new QGridLayout(Frame1);
    grid->setContentsMargins(8, 4, 8, 6);
    grid->setVerticalSpacing(2);
    grid->addWidget(Label1[0], 0, 0);
    grid->addWidget(Combo1[0], 1, 0);
    grid->addWidget(Label1[1], 0, 1);
    grid->addWidget(Text2, 1, 1);
    grid->setColumnStretch(0, 2355);
    grid->setColumnStretch(1, 2085);
    Command1 = new QPushButton(this);
    Command1->setObjectName(u"Command1"_s);
    Command1->setGeometry(5580 / 15, 120 / 15, 1875 / 15, 375 / 15);
    Command2 = new QPushButton(u"Ohje"_s, this);
    Command2->setObjectName(u"Command2"_s);
    Command2->setGeometry(5580 / 15, 600 / 15, 1875 / 15, 375 / 15);
    for (int i = 0; i < 2; ++i) {
        Label2[i] = new QLabel(this);
        Label2[i]->hide();
    }
    Picture1 = new QLabel(this);
    Picture1->setObjectName(u"Picture1"_s);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setGeometry(0, 1260 / 15 + 4, width(), height() - 1260 / 15 - 4);
    Text1 = new QPlainTextEdit(this);
    Text1->hide();
    Text1->setPlainText(kFinnishForms);

    connect(Combo1[0], &QComboBox::activated, this, [this](int i) { Combo1_Click(i); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    Form_Load();
}

void frmLogo::Form_Load() {
    Picture1->setVisible(true);
    if (!core::englishEdition()) {
        for (QString line : kFinnishForms.split(u"\r\n"_s)) {
            if (line.isEmpty()) continue;
            while (line.contains(u"\t\t"_s)) line.replace(u"\t\t"_s, u"\t"_s);
            const QString name = line.section(u'\t', 0, 0);
            const QString report = line.section(u'\t', 1, 1);
            // A separator shows as an entry of its own, with no report.
            Combo1[0]->addItem(name == kSeparator ? u"────────────"_s : name);
            Combo1[2]->addItem(name);
            Combo1[1]->addItem(report);
        }
        Label2[0]->setText(u"Liitä logo"_s);
        Label2[1]->setText(u"Poista logo"_s);
    } else {
        for (const EnglishForm& f : kEnglishForms) {
            Combo1[0]->addItem(core::TranslText(QString::fromUtf8(f.name)));
            Combo1[2]->addItem(QString::fromUtf8(f.name));
            Combo1[1]->addItem(QString::fromUtf8(f.report));
        }
        Label1[0]->setText(core::TranslText(u"Name"_s));
        Label1[1]->setText(core::TranslText(u"File name"_s));
        Label2[0]->setText(core::TranslText(u"Attach a logo"_s));
        Label2[1]->setText(core::TranslText(u"Delete logo"_s));
        Frame1->setTitle(QString());
        Command1->setText(Label2[0]->text());
        Command2->hide();
    }
    Combo1[0]->setCurrentIndex(0);
    Combo1_Click(0);
}

void frmLogo::Combo1_Click(int index) {
    Combo1[1]->setCurrentIndex(index);
    Combo1[2]->setCurrentIndex(index);
    tarkistaLogot();
}

void frmLogo::tarkistaLogot() {
    const QString logo = HaeLogotiedosto(Combo1[1]->currentText());
    Text2->setText(logo);
    Command1->setText(logo.isEmpty() ? Label2[0]->text() : Label2[1]->text());
    showPicture(logo);
}

void frmLogo::showPicture(const QString& path) {
    picturePath_ = path;
    Picture1->clear();
    if (path.isEmpty()) return;
    QPixmap picture;
    // A picture the loader cannot read leaves the box empty; the path and
    // the delete caption still show.
    if (!picture.load(path)) return;
    Picture1->setPixmap(picture);
}

QString frmLogo::menuReportPath() const {
    const QString lines = shell::ValikonOhje(QString(), Combo1[2]->currentText());
    const QString report = core::HaeAsetusArvo(lines, u"ReportFile"_s).toUpper();
    return report.isEmpty() ? QString() : core::TyoPolku(report);
}

QString frmLogo::pickPicture() {
    if (core::EtaPalvelu)
        return runtime::ValitseKansioTaiTiedosto(QString(), runtime::OpenFileChoice, QString());
    const QString pictures = core::GetSpecialFolder(39);
    return picturePicker()(pictures, logoDialogFilters(), logoDialogSelectedFilter());
}

void frmLogo::Command1_Click() {
    QString report;
    try {
        report = menuReportPath();
    } catch (const platform::Error& e) {
        if (core::KasitteleVirhe(e) != ui::answer::Ignore) return;
    }
    const bool english = core::englishEdition();
    if (Command1->text() == Label2[1]->text()) {
        const QString logo = HaeLogotiedosto(report);
        if (logo.isEmpty()) return;
        const int answer =
            english
                ? core::TranslMsgBox(u"Delete?|\n"_s + QFileInfo(logo).fileName().toLower(),
                                     ui::style::YesNo | ui::style::Information, u"Delete logo"_s)
                : ui::MsgBox(u"Poistetaanko logotiedosto '"_s + logo + u"'"_s,
                             ui::style::YesNo | ui::style::Information, kTitle);
        if (answer != ui::answer::Yes) return;
        QFile file(logo);
        if (!file.remove()) {
            core::KasitteleVirhe(platform::errc::PermissionDenied,
                                 file.errorString() + u": "_s + logo);
            return;
        }
        tarkistaLogot();
        return;
    }
    if (report.isEmpty()) {
        // A separator, or a form whose menu item names no report file: there
        // is no name to give the picture.
        ui::MsgBox(english ? core::TranslText(u"The form has no report file."_s)
                           : u"Lomakkeelle ei ole määritelty raporttitiedostoa."_s,
                   ui::style::Information, english ? u"Attach a logo"_s : kTitle);
        return;
    }
    const QString picked = pickPicture();
    if (!core::TiedostoOlemassa(picked)) return;
    const QString name = QFileInfo(picked).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot >= 0 ? name.mid(dot + 1).toLower() : QString();
    if (!logoExtensions().contains(extension)) {
        if (english)
            core::TranslMsgBox(u"Select one of the following file types|: jpg, png, bmp."_s,
                               ui::style::Information, u"Attach a logo"_s);
        else
            ui::MsgBox(
                u"Tiedoston tyypin on oltava jokin tyypeistä: jpg, png, tiff, bmp. "
                "Tiedostoa '"_s +
                    picked + u"' ei voi liittää."_s,
                ui::style::Information, kTitle);
        return;
    }
    const QString stem = logoStem(report);
    const qsizetype slash = stem.lastIndexOf(u'/');
    const QString target = stem.left(slash + 1) + stem.mid(slash + 1).toLower() + extension;
    // A picture copied onto itself is there already.
    if (QFileInfo(picked).canonicalFilePath() != QFileInfo(target).canonicalFilePath()) {
        if (QFileInfo(target).isFile()) QFile::remove(target);
        QFile source(picked);
        if (!source.copy(target)) {
            ui::MsgBox((english ? u"The logo could not be copied: "_s
                                : u"Logotiedoston kopiointi epäonnistui: "_s) +
                           target + u"\n\n"_s + source.errorString(),
                       ui::style::Exclamation, english ? u"Attach a logo"_s : kTitle);
        }
    }
    tarkistaLogot();
}

void frmLogo::Command2_Click() {
    ui::MsgBox(u"Klikkaa painiketta 'Liitä logo' ja poimi kuvatiedosto."_s, ui::style::Information,
               kTitle);
}

void frmLogo::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (!isVisible() || isMinimized() || isMaximized()) return;
    const int h = height() - Picture1->y();
    const int w = width() - Picture1->x();
    if (h > 0) Picture1->resize(Picture1->width(), h);
    if (w > 0) Picture1->resize(w, Picture1->height());
    const int left = width() - Command1->width() - 10;
    if (left > 320) {
        Command1->move(left, Command1->y());
        Command2->move(left, Command2->y());
    }
}

}  // namespace kx::dispatch
