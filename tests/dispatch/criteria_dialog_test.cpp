// The criteria dialog as the user works it: Cancel closes it without a
// destination, and a to box clicked after the from box was left takes what
// is typed in place of the copied value. With KX_SCREENSHOT_DIR set, the
// dialog's picture is saved there as RptRajaus.png.

#include "common/test_support.h"
#include "core/context.h"
#include "dispatch/RptRajaus.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

using kx::dispatch::RowKind;
using kx::dispatch::RptRajaus;

namespace {

class CriteriaDialog : public ::testing::Test {
  protected:
    void SetUp() override { kx::core::IkkunaTiedosto = folder_.file("kx4700.wnd"); }
    void TearDown() override {
        RptRajaus::unload();
        kx::core::resetContext();
    }
    static void type(QWidget* box, const QString& text) {
        for (const QChar c : text) {
            QKeyEvent down(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &down);
        }
    }
    // A click as Qt delivers it: the focus moves to the box, then the box
    // takes the press (which places the cursor) and the release.
    static void click(QWidget* box) {
        box->setFocus(Qt::MouseFocusReason);
        const QPointF at = QRectF(box->rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, box->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(box, &release);
        QApplication::processEvents();
    }
    kx::test::TempFolder folder_;
};

}  // namespace

TEST_F(CriteriaDialog, CancelClosesWithoutADestination) {
    RptRajaus& d = RptRajaus::load();
    d.setRow(0, QStringLiteral("Laskunumero"), RowKind::Number, QStringLiteral("Laskut.Laskunro"));
    d.setDestination(QStringLiteral("Window"));  // left from an earlier showing
    d.show();
    ASSERT_TRUE(d.cmdCancel);
    EXPECT_TRUE(d.cmdCancel->isVisible());
    EXPECT_EQ(d.cmdCancel->text(), QStringLiteral("Peruuta"));
    // Below the output buttons, inside the dialog.
    EXPECT_GT(d.cmdCancel->y(), d.CmdToFile->y());
    EXPECT_TRUE(d.rect().contains(d.cmdCancel->geometry()));
    d.cmdCancel->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.destination().isEmpty());
    EXPECT_EQ(d.result(), QDialog::Rejected);
}

TEST_F(CriteriaDialog, TheToBoxTakesWhatIsTypedAfterAClick) {
    RptRajaus& d = RptRajaus::load();
    d.setRow(0, QStringLiteral("Laskunumero"), RowKind::Number, QStringLiteral("Laskut.Laskunro"));
    d.show();
    d.activateWindow();
    QApplication::setActiveWindow(&d);
    click(d.Text1[0]);
    ASSERT_TRUE(d.Text1[0]->hasFocus());
    type(d.Text1[0], QStringLiteral("5"));
    click(d.Text2[0]);
    ASSERT_TRUE(d.Text2[0]->hasFocus());
    // Leaving the from box copied its value into the empty to box.
    EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("5"));
    type(d.Text2[0], QStringLiteral("9"));
    EXPECT_EQ(d.Text2[0]->text(), QStringLiteral("9"));
    // With KX_SCREENSHOT_DIR set, the dialog's picture is kept for a look.
    const QByteArray pictures = qgetenv("KX_SCREENSHOT_DIR");
    if (!pictures.isEmpty()) {
        d.setRow(1, QStringLiteral("Päiväys"), RowKind::Date, QStringLiteral("Laskut.Paivays"));
        d.setWindowTitle(QStringLiteral("Laskuluettelo"));
        QApplication::processEvents();
        EXPECT_TRUE(
            d.grab().save(QString::fromLocal8Bit(pictures) + QStringLiteral("/RptRajaus.png")));
    }
    d.CmdToWindow_Click();
    EXPECT_EQ(d.results().all.formula(),
              QStringLiteral("{Laskut.Laskunro} >= 5 And {Laskut.Laskunro} <= 9"));
}

// A row that held one value kept it in its to box when a new from value was
// typed over it, so the row became a reversed range that selected nothing.
// A one-value row follows the value typed; a range keeps its end. The text
// rows share the step.
TEST_F(CriteriaDialog, AOneValueRowFollowsTheFromValueTypedOverIt) {
    const struct {
        RowKind kind;
        const char *field, *from, *to, *typed, *boxes;
    } cases[] = {
        {RowKind::Number, "Laskut.Laskunro", "1001", "1001", "1003", "1003-1003"},
        {RowKind::Number, "Laskut.Laskunro", "1001", "1004", "1003", "1003-1004"},
        {RowKind::Number, "Laskut.Laskunro", "", "", "1003", "1003-1003"},
        {RowKind::Text, "Asiakk.Nimi", "Aalto", "Aalto", "Berg", "Berg-Berg"},
        {RowKind::Text, "Asiakk.Nimi", "Aalto", "Ö", "Berg", "Berg-Ö"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.boxes);
        RptRajaus& d = RptRajaus::load();
        d.setRow(0, QStringLiteral("Rajaus"), c.kind, QString::fromLatin1(c.field));
        // What the criteria of the last run left in the boxes.
        d.Text1[0]->setText(QString::fromLatin1(c.from));
        d.Text2[0]->setText(QString::fromLatin1(c.to));
        d.show();
        d.activateWindow();
        QApplication::setActiveWindow(&d);
        click(d.Text1[0]);
        ASSERT_TRUE(d.Text1[0]->hasFocus());
        d.Text1[0]->selectAll();
        type(d.Text1[0], QString::fromLatin1(c.typed));
        // The from box left for the to box.
        click(d.Text2[0]);
        EXPECT_EQ(d.Text1[0]->text() + QLatin1Char('-') + d.Text2[0]->text(),
                  QString::fromLatin1(c.boxes));
        d.cmdCancel->click();
        RptRajaus::unload();
    }
}
