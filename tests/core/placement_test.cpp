#include "core/placement.h"

#include "common/test_support.h"
#include "core/context.h"
#include "core/ini_settings.h"
#include "core/locale_settings.h"
#include "core/window_fit.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QApplication>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

using namespace kx::core;
using kx::test::fixturePath;
using kx::test::readFileBytes;
using kx::test::TempFolder;
using kx::test::writeFileBytes;

namespace {

class Placement : public ::testing::Test {
  protected:
    void SetUp() override {
        TyoKansio = dir_.path();
        IkkunaTiedosto = dir_.file("kx4700_testi.wnd");
    }
    void TearDown() override {
        resetContext();
        setUserLocale(std::nullopt);
        QLocale::setDefault(QLocale::c());
    }
    void windowFile(const QByteArray& bytes) { writeFileBytes(IkkunaTiedosto, bytes); }
    QString read(const QString& section, const QString& key) {
        QString path = IkkunaTiedosto;
        QString name = section;
        return LueAsetus(path, name, key);
    }
    // Twips per pixel of the screen the tests run on.
    double tpp(const QWidget& w) { return 1440.0 / w.screen()->logicalDotsPerInchX(); }
    long twips(int pixels, const QWidget& w) { return std::lround(pixels * tpp(w)); }
    int pixels(long twips, const QWidget& w) {
        return static_cast<int>(std::lround(twips / tpp(w)));
    }
    long screenWidthTwips(const QWidget& w) { return twips(w.screen()->geometry().width(), w); }
    // The room of a window on the screen: the free area less its frame.
    static QMargins frame(const QWidget& w) {
        return w.windowHandle() ? w.windowHandle()->frameMargins() : QMargins();
    }
    static QSize room(const QWidget& w) {
        const QMargins f = frame(w);
        return w.screen()->availableGeometry().size() -
               QSize(f.left() + f.right(), f.top() + f.bottom());
    }
    // The place of a window whose section gives nothing usable.
    // A window with a place in the file (even an unreadable one) goes to the
    // default place; one never placed stays where it is (at).
    void expectDefaults(const QWidget& w, std::optional<QPoint> at = std::nullopt) {
        EXPECT_EQ(w.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), Qt::WindowNoState);
        EXPECT_EQ(w.width(), std::min(pixels(12000L, w), room(w).width()));
        EXPECT_EQ(w.height(), pixels(8000, w));
        if (at)
            EXPECT_EQ(w.geometry().topLeft(), *at);
        else
            EXPECT_EQ(w.pos(), QPoint(0, 0));
    }

    TempFolder dir_;
};

// A window with a grid of columns 1..n, as the register window has it.
struct GridWindow {
    QWidget window;
    QTableWidget* grid;
    QLabel* changed;
    QLabel* setup;
    GridWindow(const QString& name, const QString& gridName, int columns) {
        window.setObjectName(name);
        grid = new QTableWidget(2, columns, &window);
        grid->setObjectName(gridName);
        changed = new QLabel(&window);
        changed->setObjectName(QStringLiteral("lblGridColWidthChanged"));
        setup = new QLabel(&window);
        setup->setObjectName(QStringLiteral("lblDBSetup"));
    }
    std::unique_ptr<ColumnWidths> columns() { return gridColumns(&window, grid->objectName()); }
};

}  // namespace

// A window of its own never placed before was moved to the screen's
// top-left corner, over the main window's menus; it now keeps its place, and
// the screen fitting puts it over the middle of the main window as it shows.
TEST_F(Placement, AWindowWithoutASectionOpensAtTheDefaults) {
    QWidget w;
    w.resize(300, 200);
    const QPoint before = w.geometry().topLeft();
    LueIkkunanSijainti(QStringLiteral("[FindForm]"), &w);
    expectDefaults(w, before);
}

// A number no window could have ("1e300", a size beyond 64 bits) was cast to
// an integer unchecked, which is undefined; the window then kept whatever
// size it had. Such a value gives the key's default.
TEST_F(Placement, NumbersNoWindowCouldHaveGiveTheDefaults) {
    windowFile(
        "[FindForm]\r\nWindowState=1e300\r\nWindowWidth=1e300\r\nWindowHeight=-9e18\r\n"
        "WindowLeft=1e999\r\nWindowTop=99999999999999999999\r\n");
    QWidget w;
    w.resize(300, 200);
    LueIkkunanSijainti(QStringLiteral("[FindForm]"), &w);
    expectDefaults(w);
}

TEST_F(Placement, SavedStatesAreRestoredAndOddOnesGiveNormal) {
    struct Case {
        const char* state;
        Qt::WindowState expected;
    };
    const Case cases[] = {{"1", Qt::WindowMinimized}, {"2", Qt::WindowMaximized},
                          {"0", Qt::WindowNoState},   {"7", Qt::WindowNoState},
                          {"-1", Qt::WindowNoState},  {"x", Qt::WindowNoState}};
    for (const Case& c : cases) {
        windowFile(QByteArray("[Login]\r\nWindowState=") + c.state + "\r\n");
        QWidget w;
        LueIkkunanSijainti(QStringLiteral("[Login]"), &w);
        EXPECT_EQ(w.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized), c.expected)
            << c.state;
    }
}

TEST_F(Placement, SizeAndPositionAreKeptOnTheScreen) {
    QWidget w;
    w.resize(200, 100);
    const long screen = screenWidthTwips(w);
    windowFile("[KPHaku]\r\nWindowWidth=30000\r\nWindowHeight=3000\r\nWindowLeft=" +
               QByteArray::number(static_cast<qlonglong>(screen)) + "\r\nWindowTop=-500\r\n");
    LueIkkunanSijainti(QStringLiteral("KPHaku"), &w);
    EXPECT_EQ(w.width(), room(w).width());
    // The left edge is reduced so that the window as restored fits: reduced
    // by the window's width before the restore only, it would lie partly
    // outside the screen.
    EXPECT_EQ(w.x(), 0);
    EXPECT_EQ(w.y(), 0);

    // A narrower window keeps the place the rule gives it: the left edge
    // reduced by its width before the restore, inside the screen.
    QWidget narrow;
    narrow.resize(200, 100);
    windowFile("[KPHaku]\r\nWindowWidth=1500\r\nWindowHeight=1500\r\nWindowLeft=" +
               QByteArray::number(static_cast<qlonglong>(screen)) + "\r\nWindowTop=0\r\n");
    LueIkkunanSijainti(QStringLiteral("KPHaku"), &narrow);
    EXPECT_EQ(narrow.x(), pixels(twips(room(narrow).width(), narrow) - twips(200, narrow), narrow));
    EXPECT_TRUE(narrow.screen()->geometry().contains(narrow.geometry()));
}

// Regression: a window opened for the first time was made 12,000 by 8,000
// twips whatever it was made for, so a larger window's fields were squeezed
// below their text, and a window could reach outside the screen. The window
// now keeps its own larger size, never gets smaller than its layout needs,
// and stays inside the screen's free area.
TEST_F(Placement, AWindowKeepsTheSizeItsFieldsNeedAndStaysOnTheScreen) {
    QWidget big;
    big.resize(700, 560);
    LueIkkunanSijainti(QStringLiteral("[Iso]"), &big);
    EXPECT_EQ(big.size(), QSize(std::max(700, pixels(12000, big)), std::max(560, pixels(8000, big)))
                              .boundedTo(room(big)));

    QWidget laid;
    auto* row = new QHBoxLayout(&laid);
    for (int i = 0; i < 4; ++i) {
        auto* box = new QLineEdit(&laid);
        box->setMinimumWidth(150);
        row->addWidget(box);
    }
    windowFile("[Rivi]\r\nWindowWidth=3000\r\nWindowHeight=1500\r\n");
    LueIkkunanSijainti(QStringLiteral("[Rivi]"), &laid);
    EXPECT_GE(laid.width(), laid.minimumSizeHint().width());
    EXPECT_TRUE(laid.screen()->availableGeometry().contains(laid.geometry()));
}

// A window that existed on the screen's side before it first showed was
// moved as a widget: its inside went to the saved place and its title bar
// above it, and the place saved on closing was the title bar's, so each
// opening put the window a title bar higher. Its frame goes to the place.
TEST_F(Placement, AWindowOpensWhereItWasLastEveryTime) {
    windowFile("[Kierros]\r\nWindowState=0\r\nWindowWidth=4500\r\nWindowHeight=3000\r\n"
               "WindowLeft=1500\r\nWindowTop=1500\r\n");
    for (int opening = 0; opening < 3; ++opening) {
        SCOPED_TRACE(opening);
        QWidget w;
        w.setWindowTitle(QStringLiteral("Kierros"));
        w.winId();
        LueIkkunanSijainti(QStringLiteral("Kierros"), &w);
        kx::core::fitIntoScreen(&w, nullptr);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(pixels(1500, w), pixels(1500, w)))
            << "frame " << frame(w).top();
        TallennaIkkunanSijainti(QStringLiteral("Kierros"), &w);
        EXPECT_EQ(read(QStringLiteral("Kierros"), QStringLiteral("WindowTop")),
                  QStringLiteral("1500"));
    }
}

namespace {

// A window whose field stands at its right edge wherever the edge is, as a
// window that lays its fields out by hand on a resize keeps it.
class EdgeFieldWindow : public QWidget {
  public:
    EdgeFieldWindow() : field(new QLineEdit(this)) {}
    QLineEdit* field;

  protected:
    void resizeEvent(QResizeEvent*) override { field->setGeometry(width() - 82, 10, 80, 22); }
};

}  // namespace

// A window left at a size of the user's opened again wider: the fitting to
// its content grew it by the width its grid lacked for all its columns
// (850 wide after 720), and a window whose field follows its right edge by
// the margin beside that field at every opening (4 pixels more each time).
// The content's lack still widens a window that opens for the first time.
TEST_F(Placement, AWindowOpensAtTheSizeItClosedWhateverItsContentLacks) {
    enum class Content { WideGrid, EdgeField };
    for (const Content content : {Content::WideGrid, Content::EdgeField}) {
        SCOPED_TRACE(content == Content::WideGrid ? "a wide grid" : "a field at the edge");
        windowFile(QByteArray());
        const QSize left(420, 300);
        for (int opening = 0; opening < 4; ++opening) {
            SCOPED_TRACE(opening);
            std::unique_ptr<QWidget> w;
            if (content == Content::WideGrid) {
                w = std::make_unique<QWidget>();
                auto* grid = new QTableWidget(3, 10, w.get());
                for (int c = 0; c < 10; ++c) grid->setColumnWidth(c, 60);
                (new QHBoxLayout(w.get()))->addWidget(grid);
            } else {
                w = std::make_unique<EdgeFieldWindow>();
            }
            w->resize(300, 200);
            w->setWindowTitle(QStringLiteral("Koko"));
            LueIkkunanSijainti(QStringLiteral("Koko"), w.get());
            kx::core::fitIntoScreen(w.get(), nullptr);
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
            if (opening == 0) {
                // First opened, the grid's columns are shown whole.
                if (content == Content::WideGrid) EXPECT_GT(w->width(), 600);
                // The user leaves it at a size of his own.
                w->resize(left);
                QApplication::processEvents();
            } else {
                EXPECT_EQ(w->size(), left);
            }
            TallennaIkkunanSijainti(QStringLiteral("Koko"), w.get());
        }
    }
}

TEST_F(Placement, AFixedDialogIsOnlyMoved) {
    windowFile(
        "[FindForm]\r\nWindowWidth=6000\r\nWindowHeight=4500\r\nWindowLeft=1200\r\nWindowTop="
        "900\r\n");
    QDialog dialog;
    dialog.setFixedSize(150, 90);
    LueIkkunanSijainti(QStringLiteral("[FindForm]"), &dialog);
    EXPECT_EQ(dialog.size(), QSize(150, 90));
    EXPECT_EQ(dialog.pos(), QPoint(pixels(1200, dialog), pixels(900, dialog)));

    // A window marked as fixed-size is moved only too, but the main window
    // is sized whatever its border.
    QWidget marked;
    marked.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    marked.resize(150, 90);
    LueIkkunanSijainti(QStringLiteral("[FindForm]"), &marked);
    EXPECT_EQ(marked.size(), QSize(150, 90));
    QWidget main;
    main.setObjectName(QStringLiteral("MDIForm1"));
    main.setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);
    main.resize(150, 90);
    LueIkkunanSijainti(QStringLiteral("[FindForm]"), &main);
    EXPECT_EQ(main.size(), QSize(pixels(6000, main), pixels(4500, main)));
}

TEST_F(Placement, RestoreAndSaveRoundTripByteForByte) {
    const QByteArray fixture = readFileBytes(fixturePath(QStringLiteral("settings/window.wnd")));
    windowFile(fixture);
    QWidget w;
    LueIkkunanSijainti(QStringLiteral("[FindForm]"), &w);
    EXPECT_EQ(w.size(), QSize(pixels(6000, w), pixels(4500, w)));
    TallennaIkkunanSijainti(QStringLiteral("[FindForm]"), &w);
    EXPECT_EQ(readFileBytes(IkkunaTiedosto), fixture);
}

TEST_F(Placement, AMaximizedWindowKeepsItsNormalPlace) {
    windowFile(
        "[FindForm]\r\nWindowState=0\r\nWindowWidth=6000\r\nWindowHeight=4500\r\nWindowLeft="
        "1200\r\nWindowTop=900\r\n");
    QWidget w;
    w.setWindowState(Qt::WindowMaximized);
    TallennaIkkunanSijainti(QStringLiteral("FindForm]"), &w);  // "]" alone gets its "["
    EXPECT_EQ(readFileBytes(IkkunaTiedosto),
              QByteArray("[FindForm]\r\nWindowState=2\r\nWindowWidth=6000\r\nWindowHeight="
                         "4500\r\nWindowLeft=1200\r\n"
                         "WindowTop=900\r\n"));
    QWidget again;
    LueIkkunanSijainti(QStringLiteral("[FindForm]"), &again);
    EXPECT_TRUE(again.windowState() & Qt::WindowMaximized);
}

TEST_F(Placement, AnEmptySectionDoesNothing) {
    QWidget w;
    w.resize(123, 45);
    LueIkkunanSijainti(QString(), &w);
    TallennaIkkunanSijainti(QStringLiteral("  "), &w);
    EXPECT_EQ(w.size(), QSize(123, 45));
    EXPECT_FALSE(QFile::exists(IkkunaTiedosto));
}

TEST_F(Placement, GridWidthsFromTheSecondColumnOn) {
    GridWindow g(QStringLiteral("Main_sub"), QStringLiteral("Grid1"), 6);
    g.changed->setProperty("tag", QStringLiteral("2"));
    auto cols = g.columns();
    ASSERT_TRUE(cols);
    for (int c = 1; c <= 6; ++c) cols->setColumnWidth(c, 5);
    windowFile("[Customers]\r\nGrid1ColWidth2=8.43 12 0 75 10 x 3 4\r\n");
    LueIkkunanSijainti(QStringLiteral("[Customers]"), &g.window);
    EXPECT_DOUBLE_EQ(cols->columnWidth(1), 5);  // column 1 keeps the window's width
    EXPECT_DOUBLE_EQ(cols->columnWidth(2), 12);
    EXPECT_DOUBLE_EQ(cols->columnWidth(3), 0);
    EXPECT_DOUBLE_EQ(cols->columnWidth(4), 5);  // 75 is too wide
    EXPECT_DOUBLE_EQ(cols->columnWidth(5), 10);
    EXPECT_DOUBLE_EQ(cols->columnWidth(6), 5);  // "x" is no number: left alone
    EXPECT_EQ(g.grid->columnCount(), 6);        // items beyond the last column are not used
}

TEST_F(Placement, WithoutTheTaggedKeyThePlainKeyServes) {
    GridWindow g(QStringLiteral("Main_sub"), QStringLiteral("Grid1"), 3);
    g.changed->setProperty("tag", QStringLiteral("1"));
    windowFile("[Customers]\r\nGrid1ColWidth=1 7 9\r\n");
    LueIkkunanSijainti(QStringLiteral("[Customers]"), &g.window);
    EXPECT_DOUBLE_EQ(g.columns()->columnWidth(2), 7);
    EXPECT_DOUBLE_EQ(g.columns()->columnWidth(3), 9);
}

TEST_F(Placement, ADecimalCommaFromAnOldFileReadsAsItsWholePart) {
    GridWindow g(QStringLiteral("Main_sub"), QStringLiteral("Grid1"), 2);
    windowFile("[Customers]\r\nGrid1ColWidth=1 8,43\r\n");
    LueIkkunanSijainti(QStringLiteral("[Customers]"), &g.window);
    EXPECT_DOUBLE_EQ(g.columns()->columnWidth(2), 8);
}

TEST_F(Placement, TheStatementWindowHidesColumnsOfWidthZero) {
    GridWindow g(QStringLiteral("Kirjaus_tiliote"), QStringLiteral("Spread1"), 5);
    g.grid->setColumnHidden(3, true);  // column 4 of the grid
    windowFile("[Kirjaus_tiliote]\r\nGrid1ColWidth=8.43 12 0 7 10\r\n");
    LueIkkunanSijainti(QStringLiteral("[Kirjaus_tiliote]"), &g.window);
    EXPECT_TRUE(g.grid->isColumnHidden(2));   // column 3, width 0
    EXPECT_FALSE(g.grid->isColumnHidden(3));  // column 4 shown again
    EXPECT_DOUBLE_EQ(g.columns()->columnWidth(2), 12);

    TallennaIkkunanSijainti(QStringLiteral("[Kirjaus_tiliote]"), &g.window);
    const QStringList saved =
        read(QStringLiteral("[Kirjaus_tiliote]"), QStringLiteral("Grid1ColWidth")).split(u' ');
    ASSERT_EQ(saved.size(), 5);
    EXPECT_EQ(saved[1], QStringLiteral("12"));
    EXPECT_EQ(saved[2], QStringLiteral("0"));
    EXPECT_EQ(saved[4], QStringLiteral("10"));
}

TEST_F(Placement, TheRegisterWindowSavesWidthsOnlyWhenTheyChanged) {
    GridWindow g(QStringLiteral("Main_sub"), QStringLiteral("Grid1"), 3);
    g.changed->setProperty("tag", QStringLiteral("2"));
    g.setup->setText(QStringLiteral("[Invoices]"));
    auto cols = g.columns();
    cols->setColumnWidth(1, 2);
    cols->setColumnWidth(2, 8.43);
    cols->setColumnWidth(3, 12);
    TallennaIkkunanSijainti(QStringLiteral("[GInvoices]"), &g.window);
    EXPECT_EQ(read(QStringLiteral("[Invoices]"), QStringLiteral("Grid1ColWidth2")), QString());
    g.changed->setText(QStringLiteral("True"));
    TallennaIkkunanSijainti(QStringLiteral("[GInvoices]"), &g.window);
    const QString saved = read(QStringLiteral("[Invoices]"), QStringLiteral("Grid1ColWidth2"));
    const QStringList items = saved.split(u' ');
    ASSERT_EQ(items.size(), 3) << saved.toStdString();
    EXPECT_EQ(items[0], QStringLiteral("2"));
    EXPECT_NEAR(items[1].toDouble(), 8.43,
                0.5 / g.grid->fontMetrics().horizontalAdvance(u'0') + 0.005);
    EXPECT_EQ(items[2], QStringLiteral("12"));
    EXPECT_EQ(read(QStringLiteral("[GInvoices]"), QStringLiteral("WindowState")),
              QStringLiteral("0"));
}

// Column widths were written with the locale's decimal separator and read
// back with "." only, so widths saved under a Finnish locale came back
// without their decimals, and a file moved between users read differently.
TEST_F(Placement, ColumnWidthsAreWrittenInOneFormWhateverTheLocale) {
    setUserLocale(QLocale(QLocale::Finnish, QLocale::Finland));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(columnWidthText(8.5), QStringLiteral("8.5"));
    EXPECT_EQ(columnWidthText(8.4285), QStringLiteral("8.43"));
    EXPECT_EQ(columnWidthText(12), QStringLiteral("12"));
    EXPECT_EQ(columnWidthText(1234.5), QStringLiteral("1234.5"));
    EXPECT_EQ(columnWidthText(0), QStringLiteral("0"));

    GridWindow g(QStringLiteral("Kirjaus_tiliote"), QStringLiteral("Spread1"), 2);
    const int unit = g.grid->fontMetrics().horizontalAdvance(u'0');
    g.columns()->setColumnWidth(2, 17.0 / unit * 1.5);  // a width with decimals
    TallennaIkkunanSijainti(QStringLiteral("[Kirjaus_tiliote]"), &g.window);
    const QString saved =
        read(QStringLiteral("[Kirjaus_tiliote]"), QStringLiteral("Grid1ColWidth"));
    EXPECT_FALSE(saved.contains(u',')) << saved.toStdString();

    GridWindow back(QStringLiteral("Kirjaus_tiliote"), QStringLiteral("Spread1"), 2);
    LueIkkunanSijainti(QStringLiteral("[Kirjaus_tiliote]"), &back.window);
    EXPECT_EQ(back.grid->columnWidth(1), g.grid->columnWidth(1));
}

TEST_F(Placement, AWindowFileThatCannotBeWrittenGoesToTheCaller) {
    IkkunaTiedosto = dir_.file("missing/folder/x.wnd");
    QWidget w;
    EXPECT_ANY_THROW(TallennaIkkunanSijainti(QStringLiteral("[FindForm]"), &w));
    LueIkkunanSijainti(QStringLiteral("[FindForm]"), &w);  // reading never fails
}

namespace {

// The main window opened at 1024x700 on any screen, however large: on its
// first start it fills the screen's free area, and after that it opens as
// large as it was left.
TEST_F(Placement, TheMainWindowFillsTheScreenFirstAndKeepsItsLastSizeAfter) {
    {
        QWidget first;
        first.setObjectName(QStringLiteral("MDIForm1"));
        first.resize(1024, 700);
        LueIkkunanSijainti(QStringLiteral("MDIForm1"), &first);
        EXPECT_EQ(first.size(), room(first));
        first.show();
        EXPECT_TRUE(first.screen()->availableGeometry().contains(first.frameGeometry()));
        first.resize(900, 600);
        TallennaIkkunanSijainti(QStringLiteral("MDIForm1"), &first);
    }
    QWidget next;
    next.setObjectName(QStringLiteral("MDIForm1"));
    next.resize(1024, 700);
    LueIkkunanSijainti(QStringLiteral("MDIForm1"), &next);
    EXPECT_EQ(next.size(), QSize(900, 600));
}

}  // namespace

// A child window of the work area resized, maximised and closed, then opened
// again maximised: its restore button made it a sliver of about 120 x 25
// pixels, the size it had before its saved one was applied, and that size
// was then saved. The normal size is saved with the maximised state, and
// the restore goes back to it.
TEST_F(Placement, AMaximisedChildWindowIsRestoredToItsLastNormalSize) {
    QWidget frame;
    auto* area = new QMdiArea(&frame);
    frame.resize(1000, 700);
    area->resize(1000, 700);
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    const auto openChild = [&] {
        auto* inner = new QWidget;
        inner->setObjectName(QStringLiteral("Laskutusrivit"));
        QMdiSubWindow* sub = area->addSubWindow(inner);
        LueIkkunanSijainti(QStringLiteral("[Laskutusrivit]"), inner);
        sub->show();
        QApplication::processEvents();
        return sub;
    };
    QMdiSubWindow* sub = openChild();
    sub->showNormal();
    sub->resize(700, 413);
    QApplication::processEvents();
    sub->showMaximized();
    QApplication::processEvents();
    TallennaIkkunanSijainti(QStringLiteral("[Laskutusrivit]"), sub->widget());
    EXPECT_EQ(read(QStringLiteral("[Laskutusrivit]"), QStringLiteral("WindowState")), u"2");
    EXPECT_EQ(read(QStringLiteral("[Laskutusrivit]"), QStringLiteral("WindowWidth")),
              QString::number(twips(700, *sub)));
    delete sub;

    QMdiSubWindow* again = openChild();
    EXPECT_TRUE(again->isMaximized());
    again->showNormal();
    QApplication::processEvents();
    EXPECT_EQ(again->size(), QSize(700, 413));
    TallennaIkkunanSijainti(QStringLiteral("[Laskutusrivit]"), again->widget());
    EXPECT_EQ(read(QStringLiteral("[Laskutusrivit]"), QStringLiteral("WindowHeight")),
              QString::number(twips(413, *again)));
    delete again;
}
