#include "dispatch/rptExport.h"

#include "core/context.h"
#include "core/error_handler.h"
#include "core/files.h"
#include "core/placement.h"
#include "core/settings_texts.h"
#include "core/translation.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "runtime/file_choice.h"
#include "runtime/remote_drives.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace style = platform::ui::style;

namespace {

const QString kPlacement = u"[rptExport]"_s;
const QString kPdf = u".pdf"_s;
const QString kXlsx = u".xlsx"_s;

// The remembered type: ".pdf" or ".xlsx"; a type remembered as ".xls" is
// the spreadsheet type of today.
QString rememberedType(const QString& stored) {
    const QString type = stored.toLower();
    if (type.isEmpty()) return kPdf;
    if (type == u".xls") return kXlsx;
    return type;
}

// The window's own text in the edition's language.
QString say(const QString& finnish, const QString& english) {
    return core::englishEdition() ? english : finnish;
}

bool endsWithType(const QString& name) {
    const QString lower = name.toLower();
    return lower.endsWith(kPdf) || lower.endsWith(kXlsx);
}

}  // namespace

rptExport::rptExport(const QString& reportTitle, QWidget* parent) : QDialog(parent) {
    setObjectName(u"rptExport"_s);
    setWindowTitle(say(u"Raportin vienti"_s, u"Export report"_s));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(u"Frame1"_s);
    Label1 = new QLabel(say(u"Kansio- ja tiedostonimi"_s, u"Folder and file name"_s), Frame1);
    Label1->setObjectName(u"Label1"_s);
    txtFileName = new QLineEdit(Frame1);
    txtFileName->setObjectName(u"txtFileName"_s);
    txtFileName->setMinimumWidth(360);
    cmdBrowseFile = new QToolButton(Frame1);
    cmdBrowseFile->setObjectName(u"cmdBrowseFile"_s);
    cmdBrowseFile->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    cmdBrowseFile->setToolTip(say(u"Vaihda kansio"_s, u"Change folder"_s));
    Label2 = new QLabel(say(u"Tiedoston muoto"_s, u"File type"_s), Frame1);
    Label2->setObjectName(u"Label2"_s);
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName(u"Combo1"_s);
    cmdExport = new QPushButton(say(u"&Vie tiedostoon"_s, u"&Export to file"_s), this);
    cmdExport->setObjectName(u"cmdExport"_s);
    cmdExport->setDefault(true);

    auto* grid = new QGridLayout(Frame1);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(txtFileName, 1, 0);
    grid->addWidget(cmdBrowseFile, 1, 1);
    grid->addWidget(Label2, 2, 0, 1, 2);
    grid->addWidget(Combo1, 3, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdExport);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);

    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(cmdBrowseFile, &QToolButton::clicked, this, [this] { cmdBrowseFile_Click(); });
    connect(cmdExport, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
    Form_Load(reportTitle);
}

rptExport::~rptExport() {
    try {
        core::TallennaIkkunanSijainti(kPlacement, this);
    } catch (...) {
        // The placement is a convenience; closing goes on without it.
    }
}

QString rptExport::settingsFile() {
    return core::TyoPolku(core::YhtionTiedosto(u"report_settings.txt"_s));
}

QString rptExport::baseNameOf(const QString& title) {
    QString name = title;
    name.replace(u' ', u'_').replace(u'-', u'_').replace(u'/', u'_');
    name.remove(u'.');
    name.replace(u"__"_s, u"_"_s);
    return name;
}

void rptExport::Form_Load(const QString& reportTitle) {
    // A failing step goes to the error handler; retry repeats it, anything
    // else leaves the fields as far as they were filled.
    const auto step = [](const std::function<void()>& body) {
        for (;;) {
            try {
                body();
                return true;
            } catch (const platform::Error& e) {
                if (core::KasitteleVirhe(e) != 4) return false;
            }
        }
    };
    Combo1->clear();
    Combo1->addItem(say(u"Pdf-tiedosto (.pdf)"_s, u"PDF file (.pdf)"_s));
    Combo1->addItem(say(u"Excel-tiedosto (.xlsx)"_s, u"Excel file (.xlsx)"_s));
    if (!step([this] { core::LueIkkunanSijainti(kPlacement, this); })) return;
    QString folder;
    QString type;
    if (!step([&] {
            const QString file = settingsFile();
            folder = core::LueTiedostoAsetus(file, u"DefaultFolder"_s);
            if (folder.isEmpty()) folder = core::TyoKansio;
            QString letter;
            folder = runtime::OmanKoneenPolku(folder, letter);
            type = rememberedType(core::LueTiedostoAsetus(file, u"DefaultFileType"_s));
        }))
        return;
    Combo1->setCurrentIndex(type == kXlsx ? 1 : 0);
    txtFileName->setText(folder + baseNameOf(reportTitle) + (type == kXlsx ? kXlsx : kPdf));
}

void rptExport::Combo1_Click() {
    const int item = Combo1->currentIndex();
    if (item < 0) return;
    txtFileName->setText(core::TiedostonimiIlmanPaatetta(txtFileName->text()) +
                         (item == 1 ? kXlsx : kPdf));
}

void rptExport::cmdBrowseFile_Click() {
    txtFileName->setText(runtime::ValitseKansioTaiTiedosto(txtFileName->text(),
                                                          runtime::SaveFileChoice, QString()));
}

void rptExport::tell(const QString& finnish, const QString& english, bool translated) {
    if (core::englishEdition() && translated)
        core::TranslMsgBox(english, style::Information);
    else
        platform::ui::MsgBox(core::englishEdition() ? english : finnish, style::Information);
}

void rptExport::cmdExport_Click() {
    if (txtFileName->text().isEmpty()) {
        tell(u"Valitse kansio, mihin tiedosto tallennetaan."_s, u"Path not found."_s);
        return;
    }
    QString letter;
    txtFileName->setText(runtime::OmanKoneenPolku(txtFileName->text(), letter));
    const QString name = txtFileName->text();
    if (!endsWithType(name)) {
        tell(u"Voit tulostaa vain .xlsx tai .pdf -tiedostoihin."_s,
             u"You can print to .xlsx or .pdf files only."_s, false);
        return;
    }
    const QString folder = core::KansioPolusta(name);
    int errorNumber = 0;
    if (folder.isEmpty() || core::TarkistaPolku(folder, errorNumber, true) == 0) {
        tell(u"Kansiota ei löydy."_s, u"Path not found."_s);
        return;
    }
    if (!runtime::TarkistaTulostustiedosto(name)) {
        tell(u"Valittuun kansioon tai tiedostoon ei voi tulostaa. Käyttö estetty."_s,
             u"Cannot print to selected folder or file."_s);
        return;
    }
    const QString chosen = Combo1->currentIndex() == 1 ? kXlsx : kPdf;
    const QString file = settingsFile();
    core::TallennaTiedostoAsetus(file, u"DefaultFileType"_s, chosen);
    core::TallennaTiedostoAsetus(file, u"DefaultFolder"_s, folder);
    tag_ = u"Ok"_s;
    hide();
}

}  // namespace kx::dispatch
