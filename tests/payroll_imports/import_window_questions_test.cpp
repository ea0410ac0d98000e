// The questions of the pay-row import window shown as a person sees them:
// the window that asks keeps them in front of itself, and itself in front
// of the main window.

#include "common/typing.h"
#include "core/window_fit.h"
#include "imports_fixture.h"
#include "payroll/imports/pay_import_window.h"
#include "platform/grid/spread_grid.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

using namespace Qt::StringLiterals;
namespace im = kx::payroll::imports;

namespace {

class ImportQuestions : public kx::test::ImportWindowCompany {
  protected:
    void SetUp() override {
        ImportWindowCompany::SetUp();
        main_.setWindowTitle(u"Palkanlaskenta"_s);
        main_.setGeometry(QRect(QPoint(20, 20), QSize(900, 600)));
        main_.show();
        kx::core::fitEveryWindowIntoScreen(&main_);
        QApplication::processEvents();
    }
    QMainWindow main_;
};

// What was on the screen when a message box came up.
struct Asked {
    QString text;
    QWidget* parent = nullptr;
    QWindow* inFrontOf = nullptr;
};

// Answers, as a person does, whatever the program shows modally: the file
// dialog gets the file's name typed and Enter, a message box Enter.
class Person : public QObject {
  public:
    explicit Person(QString fileName) : fileName_(std::move(fileName)) {
        connect(&timer_, &QTimer::timeout, this, [this] { look(); });
        timer_.start(20);
    }
    std::vector<Asked> asked;
    bool choseFile = false;

  private:
    void look() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s);
            if (!name) return;
            name->setFocus();
            QTest::keyClicks(name, fileName_);
            QTest::keyClick(name, Qt::Key_Return);
            choseFile = true;
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QWindow* handle = box->windowHandle();
            asked.push_back(
                {box->text(), box->parentWidget(), handle ? handle->transientParent() : nullptr});
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : box;
            QTest::keyClick(focus, Qt::Key_Return);
        }
    }
    QString fileName_;
    QTimer timer_;
};

}  // namespace

// Regression: "Tuo tiedostosta" with no file named opens the file dialog,
// and the message about the lines left out comes the moment it closes,
// before the desktop has handed the activation back to the import window.
// The message was then made over the main window, which came to the front
// and hid "Palkkojen tuonti 1" while the message was shown. The message
// belongs to the import window, and after the answer that window is the
// active one, still the main window's own so that the desktop keeps it in
// front of the main window. (The stacking itself only a real window manager
// shows; offscreen the owner of each window is what decides it.)
TEST_F(ImportQuestions, AMessageAfterTheFileDialogBelongsToTheImportWindow) {
    const QString csv = folder.file(u"rivit.csv"_s);
    kx::test::writeFileBytes(csv,
                             "31.01.2025;010190-002R;Tekij\xe4 Teppo;1;Tunnit;;;2;10\r\n"
                             "31.02.2025;010190-002R;Tekij\xe4 Teppo;1;Tunnit;;;2;10\r\n");
    im::frmPalkkojenTuonti1 window;
    window.Form_Load();
    ASSERT_TRUE(kx::test::activate(window));
    ASSERT_NE(window.windowHandle(), nullptr);
    ASSERT_TRUE(window.txtFilename->text().isEmpty());

    Person person(csv);
    kx::test::click(window.cmdImport);
    for (int i = 0; i < 10; ++i) QApplication::processEvents();

    EXPECT_TRUE(person.choseFile);
    ASSERT_EQ(person.asked.size(), 1u);
    EXPECT_TRUE(person.asked[0].text.startsWith(u"Tiedostosta luettiin 1 riviä."_s))
        << person.asked[0].text.toStdString();
    EXPECT_EQ(person.asked[0].parent, &window);
    EXPECT_EQ(person.asked[0].inFrontOf, window.windowHandle());
    EXPECT_EQ(QApplication::activeWindow(), &window);
    EXPECT_EQ(window.windowHandle()->transientParent(), main_.windowHandle());
    EXPECT_EQ(window.vaSpread_Input->rowCount(), 1);
    window.close();
}
