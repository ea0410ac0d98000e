#include "runtime/pdf_viewer_x_form.h"

#include "core/context.h"
#include "core/error_handler.h"
#include "core/placement.h"
#include "platform/error.h"
#include "runtime/select_on_entry.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace kx::runtime {

namespace {

const QString kSection = QStringLiteral("[PDFViewer]");
QPointer<PDFViewerXForm> g_shared;

QString englishOr(const char* finnish, const char* english) {
    return kx::platform::englishTexts() ? QString::fromUtf8(english) : QString::fromUtf8(finnish);
}

}  // namespace

// Paints the selection (a dragged one, or the occurrence found) over the page.
class PdfSelectionOverlay : public QWidget {
  public:
    explicit PdfSelectionOverlay(PDFViewerXForm* viewer, QWidget* parent)
        : QWidget(parent), viewer_(viewer) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        if (!viewer_->selection_ || !viewer_->selection_->isValid() ||
            viewer_->selectionPage_ != viewer_->currentPage())
            return;
        QPainter painter(this);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 90, 200, 80));
        const double scale = viewer_->pageScale();
        const QPointF origin = viewer_->pageOrigin();
        for (const QPolygonF& bounds : viewer_->selection_->bounds()) {
            QPolygonF shown;
            for (const QPointF& p : bounds) shown << origin + p * scale;
            painter.drawPolygon(shown);
        }
    }

  private:
    PDFViewerXForm* viewer_;
};

PDFViewerXForm* PDFViewerXForm::sharedInstance() { return g_shared.data(); }

PDFViewerXForm* PDFViewerXForm::showPdf(const QString& fileName, const QString& title) {
    const bool fresh = g_shared.isNull();
    if (fresh) {
        g_shared = new PDFViewerXForm;
        g_shared->setAttribute(Qt::WA_DeleteOnClose);
    }
    try {
        g_shared->open(fileName);
    } catch (...) {
        if (fresh) delete g_shared.data();
        throw;
    }
    g_shared->setWindowTitle(title);
    g_shared->show();
    g_shared->raise();
    return g_shared.data();
}

PDFViewerXForm::PDFViewerXForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("PDFViewerXForm"));
    setWindowTitle(QStringLiteral("PDFViewerX"));
    document = new QPdfDocument(this);

    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The buttons are known by their Finnish names; the English edition
    // shows them in English.
    const bool english = kx::core::englishEdition();
    const QList<std::pair<QString, QString>> captions = {
        {QStringLiteral("Etusivulle"), QStringLiteral("First page")},
        {QStringLiteral("Seuraava sivu"), QStringLiteral("Next page")},
        {QStringLiteral("Edellinen sivu"), QStringLiteral("Previous page")},
        {QStringLiteral("Tekstin valinta"), QStringLiteral("Select text")},
        {QStringLiteral("Panoroi"), QStringLiteral("Pan")},
        {QStringLiteral("Tulosta"), QStringLiteral("Print")}};
    for (const auto& names : captions) {
        const QString caption = names.first;
        QAction* button = Toolbar1->addAction(english ? names.second : caption);
        button->setObjectName(caption);
        connect(button, &QAction::triggered, this, [this, caption] { pressButton(caption); });
    }
    Toolbar1->actions().at(3)->setToolTip(
        english ? QStringLiteral("Select text - Copy the selected text=Control-C ")
                : QStringLiteral("Tekstin valinta - Kopioi valittu teksti=Control-C "));
    txtSearch = new QLineEdit(Toolbar1);
    selectsOnEntry(txtSearch);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setToolTip(
        english
            ? QStringLiteral("Find: Enter or F3=Next  -  Shift-Enter or Shift-F3=Previous")
            : QStringLiteral("Etsi: Enter tai F3=Seuraava  -  Shift-Enter tai Shift-F3=Edellinen"));
    txtSearch->setMaximumWidth(200);
    Toolbar1->addWidget(txtSearch);
    txtPage = new QLineEdit(QStringLiteral("0/0"), Toolbar1);
    txtPage->setObjectName(QStringLiteral("txtPage"));
    txtPage->setReadOnly(true);
    txtPage->setAlignment(Qt::AlignCenter);
    txtPage->setToolTip(english ? QStringLiteral("Page number") : QStringLiteral("Sivunumero"));
    txtPage->setMaximumWidth(80);
    Toolbar1->addWidget(txtPage);

    VSPDFViewer1 = new QPdfView(this);
    VSPDFViewer1->setObjectName(QStringLiteral("VSPDFViewer1"));
    VSPDFViewer1->setDocument(document);
    VSPDFViewer1->setPageMode(QPdfView::PageMode::SinglePage);
    VSPDFViewer1->setZoomMode(QPdfView::ZoomMode::Custom);
    overlay_ = new PdfSelectionOverlay(this, VSPDFViewer1->viewport());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Toolbar1);
    layout->addWidget(VSPDFViewer1, 1);
    resize(800, 900);

    connect(VSPDFViewer1->pageNavigator(), &QPdfPageNavigator::currentPageChanged, this,
            [this] { showPageNumber(); });
    connect(document, &QPdfDocument::pageCountChanged, this, [this] { showPageNumber(); });
    for (QScrollBar* bar : {VSPDFViewer1->horizontalScrollBar(), VSPDFViewer1->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, overlay_, qOverload<>(&QWidget::update));

    // The window sees the keys of every control first.
    installEventFilter(this);
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);

    kx::core::LueIkkunanSijainti(kSection, this);
}

PDFViewerXForm::~PDFViewerXForm() {
    // The document and the view are destroyed after this part of the window;
    // what they signal on the way must not reach it.
    disconnect(document, nullptr, this, nullptr);
    disconnect(VSPDFViewer1->pageNavigator(), nullptr, this, nullptr);
}

void PDFViewerXForm::open(const QString& fileName) {
    if (!QFileInfo(fileName).isFile())
        throw kx::platform::Error(kx::platform::errc::FileNotFound,
                                  englishOr("Tiedostoa ei löydy: ", "File not found: ") + fileName);
    {
        // Tried apart first, so that a file that cannot be opened leaves the
        // document on the screen as it was.
        QPdfDocument trial;
        if (trial.load(fileName) != QPdfDocument::Error::None)
            throw kx::platform::Error(
                75,
                englishOr("PDF-tiedostoa ei voi avata: ", "Cannot open the PDF file: ") + fileName);
    }
    document->close();
    if (document->load(fileName) != QPdfDocument::Error::None)
        throw kx::platform::Error(
            75, englishOr("PDF-tiedostoa ei voi avata: ", "Cannot open the PDF file: ") + fileName);
    selection_.reset();
    selectionPage_ = hitPage_ = hitIndex_ = -1;
    goToPage(0);
    showPageNumber();
}

int PDFViewerXForm::pageCount() const {
    return document->status() == QPdfDocument::Status::Ready ? document->pageCount() : 0;
}

int PDFViewerXForm::currentPage() const { return VSPDFViewer1->pageNavigator()->currentPage(); }

void PDFViewerXForm::goToPage(int page) {
    if (page < 0 || page >= pageCount()) return;
    VSPDFViewer1->pageNavigator()->jump(page, {}, VSPDFViewer1->zoomFactor());
    overlay_->update();
}

void PDFViewerXForm::showPageNumber() {
    const int count = pageCount();
    txtPage->setText(count > 0 ? QStringLiteral("%1/%2").arg(currentPage() + 1).arg(count)
                               : QStringLiteral("0/0"));
}

void PDFViewerXForm::setPointerMode(int mode) {
    pointerMode_ = mode;
    VSPDFViewer1->viewport()->setCursor(mode == 12 ? Qt::IBeamCursor : Qt::ArrowCursor);
}

void PDFViewerXForm::pressButton(const QString& caption) {
    if (caption == u"Etusivulle") {
        goToPage(0);
    } else if (caption == u"Seuraava sivu") {
        goToPage(currentPage() + 1);
    } else if (caption == u"Edellinen sivu") {
        goToPage(currentPage() - 1);
    } else if (caption == u"Tekstin valinta") {
        if (pointerMode_ == 1)
            setPointerMode(12);
        else if (pointerMode_ == 12)
            setPointerMode(1);
    } else if (caption == u"Tulosta") {
        printWithDialog();
    }
}

void PDFViewerXForm::select(std::optional<QPdfSelection> selection, int page) {
    selection_ = std::move(selection);
    selectionPage_ = page;
    overlay_->update();
}

bool PDFViewerXForm::search(bool backward) {
    const QString needle = txtSearch->text();
    const int pages = pageCount();
    if (needle.isEmpty() || pages == 0) return false;
    int page = hitPage_ == currentPage() ? hitPage_ : currentPage();
    int from = hitPage_ == page ? hitIndex_ : -1;
    // One round over every page, back to the start page's other side.
    for (int step = 0; step <= pages; ++step) {
        const QString text = document->getAllText(page).text();
        qsizetype at = -1;
        if (backward) {
            const qsizetype before = from < 0 ? text.size() : from - 1;
            if (before >= 0) at = text.lastIndexOf(needle, before, Qt::CaseInsensitive);
        } else {
            at = text.indexOf(needle, from < 0 ? 0 : from + 1, Qt::CaseInsensitive);
        }
        if (at >= 0) {
            hitPage_ = page;
            hitIndex_ = static_cast<int>(at);
            goToPage(page);
            select(document->getSelectionAtIndex(page, hitIndex_, static_cast<int>(needle.size())),
                   page);
            return true;
        }
        page = backward ? (page + pages - 1) % pages : (page + 1) % pages;
        from = -1;
    }
    return false;
}

QString PDFViewerXForm::selectedText() const {
    return selection_ && selection_->isValid() ? selection_->text() : QString();
}

double PDFViewerXForm::pageScale() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return dpi / 72.0 * VSPDFViewer1->zoomFactor();
}

// Where the current page's top left corner stands in the viewport: centred
// across the wider of the view and the page with its margins, below the top
// margin, less the scrolled distance.
QPointF PDFViewerXForm::pageOrigin() const {
    const int page = currentPage();
    const QMargins margins = VSPDFViewer1->documentMargins();
    const QSize pageSize = (document->pagePointSize(page) * pageScale()).toSize();
    const int total = pageSize.width() + margins.left() + margins.right();
    const int x = (std::max(total, VSPDFViewer1->viewport()->width()) - pageSize.width()) / 2;
    return QPointF(x - VSPDFViewer1->horizontalScrollBar()->value(),
                   margins.top() - VSPDFViewer1->verticalScrollBar()->value());
}

QPointF PDFViewerXForm::pagePoint(const QPointF& viewportPoint) const {
    return (viewportPoint - pageOrigin()) / pageScale();
}

QPointF PDFViewerXForm::viewportPoint(const QPointF& pagePoint) const {
    return pageOrigin() + pagePoint * pageScale();
}

bool PDFViewerXForm::handleKey(QKeyEvent* key) {
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter || key->key() == Qt::Key_F3) {
        if (mods == Qt::NoModifier) {
            search(false);
            return true;
        }
        if (mods == Qt::ShiftModifier) {
            search(true);
            return true;
        }
        return key->key() == Qt::Key_F3;  // with Ctrl or Alt nothing happens
    }
    if (key->key() == Qt::Key_C && mods == Qt::ControlModifier) {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->clear();
        clipboard->setText(selectedText());
        return true;
    }
    return false;
}

bool PDFViewerXForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event))) return true;
    if (watched == VSPDFViewer1->viewport()) {
        if (event->type() == QEvent::Resize)
            overlay_->setGeometry(VSPDFViewer1->viewport()->rect());
        const bool mouse = event->type() == QEvent::MouseButtonPress ||
                           event->type() == QEvent::MouseMove ||
                           event->type() == QEvent::MouseButtonRelease;
        if (mouse && pointerMode_ == 12 && pageCount() > 0) {
            const auto* pointer = static_cast<QMouseEvent*>(event);
            if (event->type() == QEvent::MouseButtonPress && pointer->button() == Qt::LeftButton) {
                dragStart_ = pagePoint(pointer->position());
                dragging_ = true;
                select(std::nullopt, -1);
                return true;
            }
            if (dragging_ && event->type() != QEvent::MouseButtonPress) {
                const int page = currentPage();
                select(document->getSelection(page, dragStart_, pagePoint(pointer->position())),
                       page);
                if (event->type() == QEvent::MouseButtonRelease) dragging_ = false;
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PDFViewerXForm::keyPressEvent(QKeyEvent* event) {
    if (!handleKey(event)) QWidget::keyPressEvent(event);
}

void PDFViewerXForm::printTo(QPrinter& printer) {
    const int pages = pageCount();
    if (pages == 0) return;
    int first = 0;
    int last = pages - 1;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = std::clamp(printer.fromPage() - 1, 0, pages - 1);
        last = std::clamp(printer.toPage() > 0 ? printer.toPage() - 1 : last, first, pages - 1);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw kx::platform::Error(75,
                                  englishOr("Tulostinta ei voi käyttää", "Cannot use the printer"));
    for (int page = first; page <= last; ++page) {
        if (page > first) printer.newPage();
        const QRectF area = printer.pageRect(QPrinter::DevicePixel);
        const QSizeF points = document->pagePointSize(page);
        QSizeF size = points * (printer.resolution() / 72.0);
        size.scale(area.size(), Qt::KeepAspectRatio);
        const QImage image = document->render(page, size.toSize());
        painter.drawImage(QRectF(QPointF(0, 0), size), image);
    }
    painter.end();
}

void PDFViewerXForm::printWithDialog() {
    if (pageCount() == 0) return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, pageCount());
    if (dialog.exec() != QDialog::Accepted) return;
    try {
        printTo(printer);
    } catch (const kx::platform::Error& error) {
        kx::core::KasitteleVirhe(error);
    }
}

void PDFViewerXForm::closeEvent(QCloseEvent* event) {
    try {
        kx::core::TallennaIkkunanSijainti(kSection, this);
    } catch (const kx::platform::Error& error) {
        kx::core::KasitteleVirhe(error);
    }
    QWidget::closeEvent(event);
}

}  // namespace kx::runtime
