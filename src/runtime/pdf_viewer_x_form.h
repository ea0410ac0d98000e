#pragma once

#include <QPdfSelection>
#include <QString>
#include <QWidget>
#include <optional>

class QAction;
class QLineEdit;
class QPdfDocument;
class QPdfView;
class QPrinter;
class QToolBar;

namespace kx::runtime {

class PdfSelectionOverlay;

// The PDF viewer: a PDF file with page buttons, text search, copying of the
// selected text and printing. Callers open a file with showPdf; the window
// is one shared instance, and a second call replaces the document in it.
//
// Keys of the whole window: Enter or F3 finds the next occurrence of the
// search box's text, Shift+Enter or Shift+F3 the previous one (F3 with Ctrl
// or Alt does nothing); Ctrl+C puts the selected text on the clipboard. In
// text selection mode, dragging over the page selects text; a found
// occurrence is selected too.
class PDFViewerXForm : public QWidget {
    Q_OBJECT
  public:
    // Opens the file in the shared window, captions it with the title and
    // shows it without making it modal. A file that cannot be opened throws
    // kx::platform::Error (53 when it does not exist), leaving the window as
    // it was.
    static PDFViewerXForm* showPdf(const QString& fileName, const QString& title);
    // The shared window, nullptr while none is open.
    static PDFViewerXForm* sharedInstance();

    explicit PDFViewerXForm(QWidget* parent = nullptr);
    ~PDFViewerXForm() override;

    // Opens a file in this window; throws as showPdf does.
    void open(const QString& fileName);

    // The toolbar's buttons by their captions: "Etusivulle", "Seuraava sivu",
    // "Edellinen sivu", "Tekstin valinta", "Panoroi", "Tulosta".
    void pressButton(const QString& caption);

    // Pointer mode: 1 normal, 12 text selection. "Tekstin valinta" switches
    // between the two and leaves any other mode alone.
    int pointerMode() const { return pointerMode_; }
    void setPointerMode(int mode);

    // Finds the search box's text from the current occurrence on (backward:
    // before it), wrapping around the document. False when there is none.
    bool search(bool backward);
    QString selectedText() const;
    int currentPage() const;  // 0-based
    int pageCount() const;

    // Points of the current page (in PDF points from its top left corner)
    // and of the viewer's viewport, one into the other.
    QPointF pagePoint(const QPointF& viewportPoint) const;
    QPointF viewportPoint(const QPointF& pagePoint) const;

    // Prints the whole document (or the printer's page range) on printer.
    void printTo(QPrinter& printer);

    QToolBar* Toolbar1 = nullptr;
    QLineEdit* txtSearch = nullptr;
    QLineEdit* txtPage = nullptr;  // "current/count", "0/0" without a document
    QPdfView* VSPDFViewer1 = nullptr;
    QPdfDocument* document = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    friend class PdfSelectionOverlay;
    bool handleKey(QKeyEvent* key);
    void goToPage(int page);
    void showPageNumber();
    void printWithDialog();
    // Page and viewport coordinates of the current page.
    double pageScale() const;
    QPointF pageOrigin() const;
    void select(std::optional<QPdfSelection> selection, int page);

    int pointerMode_ = 1;
    std::optional<QPdfSelection> selection_;
    int selectionPage_ = -1;
    int hitPage_ = -1;
    int hitIndex_ = -1;
    QPointF dragStart_;
    bool dragging_ = false;
    PdfSelectionOverlay* overlay_ = nullptr;
};

}  // namespace kx::runtime
