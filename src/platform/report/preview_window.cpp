#include "platform/report/preview_window.h"

#include "platform/report/report_errors.h"
#include "platform/ui/printer.h"
#include "platform/ui/prompt.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace kx::platform::report {

namespace {

// The open previews, oldest first. A window leaves the list when it closes,
// before Qt deletes it, so a closing window never counts as open.
std::vector<PreviewWindow*>& openPreviews() {
    static std::vector<PreviewWindow*> windows;
    return windows;
}

void forget(PreviewWindow* window) {
    auto& all = openPreviews();
    all.erase(std::remove(all.begin(), all.end(), window), all.end());
}

constexpr double kZooms[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0};

// One page on white paper, drawn at the window's zoom.
class PageView : public QWidget {
  public:
    PageView(const Document& document, QWidget* parent) : QWidget(parent), document_(document) {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
    void show(int page, double zoom) {
        page_ = page;
        zoom_ = zoom;
        const QSizeF mm = document_.pageSizeMm();
        setFixedSize(int(mm.width() * pixelsPerMm()), int(mm.height() * pixelsPerMm()));
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.fillRect(rect(), Qt::white);
        painter.scale(pixelsPerMm(), pixelsPerMm());
        document_.paintPage(page_, painter);
    }

  private:
    double pixelsPerMm() const { return zoom_ * logicalDpiX() / 25.4; }
    const Document& document_;
    int page_ = 0;
    double zoom_ = 1.0;
};

QString printFailedText() {
    return say("Virhetilanne 20545: Tulostustoiminta keskeytyi. Tarkista onko tulostuslaite "
               "käytettävissä ja/tai onko tulostuksen asetukset määritelty oikein.",
               "Printing was interrupted. Check that the printer is available and that its "
               "settings are right.");
}

}  // namespace

PreviewWindow::PreviewWindow(std::shared_ptr<const Document> document, const QString& caption,
                             const PreviewOptions& options)
    : QWidget(nullptr, Qt::Window), document_(std::move(document)), options_(options) {
    makeRoomForPreview();
    openPreviews().push_back(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::NonModal);
    setWindowTitle(caption.isEmpty() ? document_->title() : caption);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("previewTools"));
    if (options_.choosePrinter) {
        QAction* a = tools->addAction(say("Tulosta", "Print"), this, [this] { print(); });
        a->setObjectName(QStringLiteral("print"));
        a->setShortcut(QKeySequence::Print);
    }
    if (options_.allowSave) {
        QAction* a =
            tools->addAction(say("Tallenna PDF-tiedostoksi", "Save as PDF"), this,
                             [this] { chooseAndSave(); });
        a->setObjectName(QStringLiteral("savePdf"));
    }
    tools->addSeparator();
    first_ = tools->addAction(QStringLiteral("|<"), this, [this] { showPage(0); });
    previous_ = tools->addAction(QStringLiteral("<"), this, [this] { showPage(page_ - 1); });
    pageLabel_ = new QLabel(tools);
    pageLabel_->setObjectName(QStringLiteral("pageLabel"));
    tools->addWidget(pageLabel_);
    next_ = tools->addAction(QStringLiteral(">"), this, [this] { showPage(page_ + 1); });
    last_ = tools->addAction(QStringLiteral(">|"), this,
                             [this] { showPage(document_->pageCount() - 1); });
    first_->setToolTip(say("Ensimmäinen sivu", "First page"));
    previous_->setToolTip(say("Edellinen sivu", "Previous page"));
    next_->setToolTip(say("Seuraava sivu", "Next page"));
    last_->setToolTip(say("Viimeinen sivu", "Last page"));
    tools->addSeparator();
    zoomBox_ = new QComboBox(tools);
    zoomBox_->setObjectName(QStringLiteral("zoom"));
    for (double z : kZooms) zoomBox_->addItem(QString::number(int(z * 100)) + u'%', z);
    zoomBox_->setCurrentIndex(2);
    connect(zoomBox_, &QComboBox::activated, this,
            [this](int i) { setZoom(zoomBox_->itemData(i).toDouble()); });
    tools->addWidget(zoomBox_);

    scroll_ = new QScrollArea(this);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    view_ = new PageView(*document_, scroll_);
    scroll_->setWidget(view_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(scroll_, 1);
    refresh();
    // Wide enough for the whole page at its zoom (a landscape list's amount
    // columns were out of sight at the right); the screen bounds it when it
    // opens.
    const int pageWidth = view_->width() + scroll_->verticalScrollBar()->sizeHint().width() +
                          2 * scroll_->frameWidth() + 24;
    resize(std::max(900, pageWidth), 1000);
}

PreviewWindow::~PreviewWindow() { forget(this); }

void PreviewWindow::closeEvent(QCloseEvent* event) {
    forget(this);
    QWidget::closeEvent(event);
}

void PreviewWindow::showPage(int index) {
    page_ = std::clamp(index, 0, std::max(0, document_->pageCount() - 1));
    refresh();
}

void PreviewWindow::setZoom(double factor) {
    zoom_ = std::clamp(factor, 0.1, 8.0);
    for (int i = 0; i < zoomBox_->count(); ++i)
        if (qFuzzyCompare(zoomBox_->itemData(i).toDouble(), zoom_)) zoomBox_->setCurrentIndex(i);
    refresh();
}

void PreviewWindow::refresh() {
    const int pages = std::max(1, document_->pageCount());
    pageLabel_->setText(QStringLiteral(" %1 / %2 ").arg(page_ + 1).arg(pages));
    first_->setEnabled(page_ > 0);
    previous_->setEnabled(page_ > 0);
    next_->setEnabled(page_ + 1 < pages);
    last_->setEnabled(page_ + 1 < pages);
    static_cast<PageView*>(view_)->show(page_, zoom_);
}

int PreviewWindow::print() {
    if (!options_.choosePrinter) return 0;
    QPrinter& printer = ui::currentPrinter();
    const int copies = options_.choosePrinter(printer);
    for (int i = 0; i < copies; ++i) {
        if (!printCopy(*document_, printer)) {
            ui::MsgBox(printFailedText(), ui::style::Critical);
            return i;
        }
    }
    return std::max(0, copies);
}

QString proposedPdfName(const QString& caption) {
    QString name;
    for (const QChar c : caption) {
        const bool unfit = c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' ||
                           c == u'"' || c == u'<' || c == u'>' || c == u'|' || c.unicode() < 32;
        name += unfit ? QChar(u'-') : c;
    }
    name = name.trimmed();
    while (name.startsWith(u'.')) name.remove(0, 1);
    if (name.isEmpty()) name = say("Raportti", "Report");
    return name + QStringLiteral(".pdf");
}

bool PreviewWindow::saveAsPdf(const QString& file) {
    try {
        writePdf(*document_, file);
        return true;
    } catch (const Error& e) {
        ui::MsgBox(e.text(), ui::style::Critical);
        return false;
    }
}

void PreviewWindow::chooseAndSave() {
    QFileDialog dialog(this, say("Tallenna PDF-tiedostoksi", "Save as PDF"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(say("PDF-tiedostot (*.pdf)", "PDF files (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    dialog.selectFile(proposedPdfName(windowTitle()));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    saveAsPdf(dialog.selectedFiles().constFirst());
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_PageDown: showPage(page_ + 1); return;
        case Qt::Key_PageUp: showPage(page_ - 1); return;
        case Qt::Key_Home: if (event->modifiers() & Qt::ControlModifier) return showPage(0); break;
        case Qt::Key_End:
            if (event->modifiers() & Qt::ControlModifier)
                return showPage(document_->pageCount() - 1);
            break;
        case Qt::Key_Escape: close(); return;
        default: break;
    }
    QWidget::keyPressEvent(event);
}

void makeRoomForPreview() {
    auto& all = openPreviews();
    while (int(all.size()) >= PreviewWindow::kMostOpen) {
        PreviewWindow* oldest = all.front();
        forget(oldest);
        oldest->close();
    }
}

namespace {

// A preview opens inside the screen's work area, however tall its design
// size, centred on it.
void fitOnScreen(QWidget* window) {
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    // The work area without the panels; the frame the window manager adds
    // comes on top of the window's own size.
    const QRect area = screen->availableGeometry();
    const int frame = 40;
    const QSize size(std::min(window->width(), std::max(200, area.width() - frame)),
                     std::min(window->height(), std::max(200, area.height() - frame)));
    window->resize(size);
    window->move(area.left() + (area.width() - size.width()) / 2,
                 area.top() + std::max(0, (area.height() - size.height() - frame) / 2));
}

}  // namespace

PreviewWindow* showPreview(std::shared_ptr<const Document> document, const QString& caption,
                           const PreviewOptions& options) {
    auto* window = new PreviewWindow(std::move(document), caption, options);
    fitOnScreen(window);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace kx::platform::report
