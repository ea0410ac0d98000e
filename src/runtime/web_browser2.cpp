#include "runtime/web_browser2.h"

#include "core/error_handler.h"
#include "core/placement.h"
#include "platform/error.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace kx::runtime {

namespace {

const QString kSection = QStringLiteral("[IExplorer]");

ValitseTulostinFn& printerChooser() {
    static ValitseTulostinFn choose;
    return choose;
}

bool plainPrintDialog(QPrinter& printer, QWidget* parent) {
    printer.setCopyCount(1);
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool isOutsidePage(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

}  // namespace

void setValitseTulostin(ValitseTulostinFn choose) { printerChooser() = std::move(choose); }

bool openInDesktopBrowser(const QString& address) {
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || !isOutsidePage(url) || url.host().isEmpty()) return false;
    return QDesktopServices::openUrl(url);
}

webBrowser2::webBrowser2(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("webBrowser2"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    menuBar = new QMenuBar(this);
    mPrint = menuBar->addAction(QStringLiteral("Tulosta"));
    mPrint->setObjectName(QStringLiteral("mPrint"));
    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // Links to outside pages leave the program for the user's browser.
    WebBrowser1->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setMenuBar(menuBar);
    layout->addWidget(WebBrowser1);
    resize(800, 700);
    connect(mPrint, &QAction::triggered, this, &webBrowser2::mPrint_Click);
    kx::core::LueIkkunanSijainti(kSection, this);
}

webBrowser2::~webBrowser2() {
    try {
        kx::core::TallennaIkkunanSijainti(kSection, this);
    } catch (const kx::platform::Error& error) {
        kx::core::KasitteleVirhe(error);
    }
}

bool webBrowser2::navigate(const QString& addressOrFile) {
    const QString target = addressOrFile.trimmed();
    const QUrl asUrl(target);
    if (isOutsidePage(asUrl)) {
        openInDesktopBrowser(target);
        return false;
    }
    const QString path = asUrl.isLocalFile() ? asUrl.toLocalFile() : target;
    if (!QFileInfo(path).isFile()) return false;
    WebBrowser1->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    return true;
}

int webBrowser2::printRuns(int chosenCopies) {
    return chosenCopies >= 1 && chosenCopies <= 10 ? chosenCopies : 1;
}

int webBrowser2::printCopies(QPrinter& printer, int chosenCopies) {
    const int runs = printRuns(chosenCopies);
    // The copies are separate print runs; the printer must not multiply them.
    printer.setCopyCount(1);
    for (int run = 0; run < runs; ++run) WebBrowser1->print(&printer);
    return runs;
}

int webBrowser2::mPrint_Click() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setCopyCount(1);
    const bool chosen =
        printerChooser() ? printerChooser()(printer) : plainPrintDialog(printer, this);
    if (!chosen) return 0;
    return printCopies(printer, printer.copyCount());
}

}  // namespace kx::runtime
