#pragma once

#include <QDialog>
#include <QString>
#include <functional>

class QAction;
class QMenuBar;
class QPrinter;
class QTextBrowser;
class QUrl;

namespace kx::runtime {

// The dispatcher's ValitseTulostin as the web page window calls it: shows
// the printer dialog with one copy preset, true when the user confirms, with
// the chosen printer and number of copies left in printer. The dispatcher
// may install its own; until then a plain QPrintDialog serves.
using ValitseTulostinFn = std::function<bool(QPrinter& printer)>;
void setValitseTulostin(ValitseTulostinFn choose);

// Pages outside the program (http and https addresses) open in the user's
// own browser, never inside the program: the program neither keeps nor
// types anybody's password into a web page. False when the address is not
// such a page or the desktop would not open it. The relay service's
// e-filing pages open the same way; the user logs in there.
bool openInDesktopBrowser(const QString& address);

// The web page window: shows a local HTML or text document (an e-invoice the
// caller has turned into HTML, say) and prints it. The caller creates it,
// navigates WebBrowser1 (navigate() or WebBrowser1's own setHtml/setSource),
// shows it modally and deletes it.
class webBrowser2 : public QDialog {
    Q_OBJECT
  public:
    explicit webBrowser2(QWidget* parent = nullptr);
    ~webBrowser2() override;

    // A local file (path or file: address) is shown here; an outside page
    // goes to the user's browser (openInDesktopBrowser) and false is
    // returned, as it is for a file that does not exist.
    bool navigate(const QString& addressOrFile);

    // "Tulosta": the printer dialog, then the page printed once per copy.
    // The number of print runs made, 0 when the user cancelled.
    int mPrint_Click();
    // How many times a chosen number of copies prints: 1 to 10 as chosen,
    // anything else once.
    static int printRuns(int chosenCopies);
    // Prints the page runs times on printer, each without a dialog; the
    // number of runs it made.
    int printCopies(QPrinter& printer, int chosenCopies);

    QTextBrowser* WebBrowser1 = nullptr;
    QMenuBar* menuBar = nullptr;
    QAction* mPrint = nullptr;  // "Tulosta"
};

}  // namespace kx::runtime
