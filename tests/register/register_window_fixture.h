#pragma once

// The register window's tests: the shell's temporary world, the LASKU menus,
// a company on one engine made current, and the window opener installed.

#include "register_company.h"
#include "dispatch/dispatch_fixture.h"

#include "core/files.h"
#include "dispatch/dispatcher.h"
#include "dispatch/handover.h"
#include "dispatch/openers.h"
#include "platform/db/database_file.h"
#include "platform/datacontrol/data_control.h"
#include "platform/grid/spread_grid.h"
#include "register/avaa_lomake.h"
#include "register/find_condition.h"
#include "register/register_window.h"
#include "runtime/controls.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

namespace kx::test {

class RegisterWindowTest : public DispatchTest {
  protected:
    void SetUp() override {
        DispatchTest::SetUp();
        core::IkkunaTiedosto = folder + QStringLiteral("kx4700.wnd");
        core::IniTiedosto = folder + QStringLiteral("kx4700.ini");
        shell::ValikkoTeksti = core::decodeTextBytes(
            readFileBytes(QStringLiteral(KX_SOURCE_DATA_DIR "/menus/LASKU/Menu1.txt")));
        reg::installRegisterWindows();
        reg::storedFindCondition().reset();
    }
    void TearDown() override {
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("kx::reg::RegisterWindow")) windows << w;
        for (const auto& w : windows) delete w.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        company.reset();
        DispatchTest::TearDown();
    }

    // The company on the engine, current; false when the engine is missing.
    bool useCompany(Engine engine, bool withRows = true) {
        company = Company::make(engine, withRows);
        if (!company) return false;
        company->makeCurrent();
        return true;
    }

    // The purchase ledger's company made from its template in the folder,
    // current, with the purchase ledger's menus; its path, empty on failure.
    QString usePurchaseCompany(TempFolder& dbFolder) {
        shell::ValikkoTeksti = core::decodeTextBytes(
            readFileBytes(QStringLiteral(KX_SOURCE_DATA_DIR "/menus/OSTOT/Menu1.txt")));
        const QString path = dbFolder.file("Ostot001" + platform::db::databaseExtension());
        if (!QFile::copy(dataPath("templates/OSTOT" + platform::db::databaseExtension()), path))
            return {};
        QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        core::TietokantaTyyppi = 0;
        core::TietokantaPolku = path;
        core::OhjelmaKoodi = QStringLiteral("OSTOT");
        return path;
    }

    // The toolbar button of the key, clicked as the mouse clicks it.
    static void clickButton(reg::RegisterWindow* w, const char* key) {
        QAction* action = w->button(QString::fromLatin1(key));
        ASSERT_NE(action, nullptr) << key;
        for (QToolBar* bar : w->findChildren<QToolBar*>())
            if (QWidget* b = bar->widgetForAction(action)) {
                QTest::mouseClick(b, Qt::LeftButton);
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no button for " << key;
    }

    // The kind's shipped demo company copied into the test folder and made
    // current, with the kind's own menus (the English editions' built-in
    // ones); its path.
    QString useDemo(const QString& kind) {
        const QString ext = platform::db::databaseExtension();
        const QString path = folder + kind + "001" + ext;
        QFile::remove(path);
        if (!QFile::copy(dataPath("demo/" + kind + "_demo" + ext), path)) return {};
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        const bool english = kind == u"INVOI" || kind == u"BOOKK";
        core::setEdition(english ? QStringLiteral("UK") : QStringLiteral("FI"));
        core::OhjelmaKoodi = kind;
        core::TietokantaTyyppi = 0;
        core::TietokantaPolku = path;
        const QString menu =
            english ? QStringLiteral(KX_SOURCE_DATA_DIR "/builtin/menus/") +
                          QString::fromLatin1(kind == u"INVOI" ? "invoicing" : "bookkeeping") +
                          "/Menu1.txt"
                    : QStringLiteral(KX_SOURCE_DATA_DIR "/menus/") + kind + "/Menu1.txt";
        shell::ValikkoTeksti = core::decodeTextBytes(readFileBytes(menu));
        return path;
    }

    // The English edition's company file in the test folder.
    QString englishCompanyPath() const {
        return folder + QStringLiteral("invoi001") + platform::db::databaseExtension();
    }
    // The English edition with its company made current from the template and
    // filled by the statements (a company row comes first). Callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void useEnglishCompany(const QStringList& statements) {
        core::setEdition(QStringLiteral("UK"));
        core::OhjelmaKoodi = QStringLiteral("INVOI");
        const QString path = englishCompanyPath();
        const QString base = QStringLiteral("templates/INVOI") + platform::db::databaseExtension();
        ASSERT_TRUE(QFile::copy(dataPath(base), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        core::TietokantaTyyppi = 0;
        core::TietokantaPolku = path;
        platform::db::Database db = platform::db::Database::open(path);
        db.execute(QStringLiteral("INSERT INTO company (Name) VALUES ('Test Ltd')"));
        for (const QString& statement : statements) db.execute(statement);
    }

    // Runs the menu command and gives the window it opened.
    reg::RegisterWindow* open(const QString& caption) {
        shell::CommandArguments a;
        a.otsikko = caption;
        a.menuKey = caption;
        dispatch::SuoritaToiminto(a);
        return reg::lastOpenedRegisterWindow();
    }

    static QLineEdit* text(QWidget* w, const char* name, int index) {
        return qobject_cast<QLineEdit*>(runtime::controlElement(w, QString::fromLatin1(name), index));
    }
    static QComboBox* combo(QWidget* w, const char* name, int index) {
        return qobject_cast<QComboBox*>(runtime::controlElement(w, QString::fromLatin1(name), index));
    }
    // The element bound to the column among the window's generated boxes.
    static QLineEdit* field(QWidget* w, const QString& column) {
        for (auto* e : w->findChildren<QLineEdit*>(QStringLiteral("Text1")))
            if (e->property("dataField").toString().compare(column, Qt::CaseInsensitive) == 0) return e;
        return nullptr;
    }
    static QLineEdit* display(QWidget* w, const QString& column, const QString& tag) {
        for (auto* e : w->findChildren<QLineEdit*>(QStringLiteral("Text2")))
            if (e->property("dataField").toString().compare(column, Qt::CaseInsensitive) == 0 &&
                runtime::tagOf(e) == tag)
                return e;
        return nullptr;
    }
    // Types into a field as the user does: the text and its changed mark.
    static void type(QWidget* box, const QString& text) {
        platform::DataControl::setControlText(box, text);
        platform::DataControl::setDataChanged(box, true);
    }
    // The text of a row-grid cell by its column's field name.
    static QString cell(reg::RegisterWindow* w, const QString& column, int row) {
        platform::grid::SpreadGrid* g = w->grid1();
        const QStringList fields = g->property("columnFields").toStringList();
        for (int c = 0; c < fields.size(); ++c)
            if (fields[c].compare(column, Qt::CaseInsensitive) == 0) return g->text(c + 1, row);
        return QStringLiteral("<no column>");
    }
    // The text of the generated field or choice field bound to the column.
    static QString box(reg::RegisterWindow* w, const QString& column) {
        for (const char* name : {"Text1", "Combo1"})
            for (int i = 0;; ++i) {
                QObject* c = runtime::controlElement(w, QString::fromLatin1(name), i);
                if (!c) break;
                if (c->property("dataField").toString().compare(column, Qt::CaseInsensitive) != 0)
                    continue;
                if (auto* e = qobject_cast<QLineEdit*>(c)) return e->text();
                if (auto* b = qobject_cast<QComboBox*>(c)) return b->currentText();
            }
        return QStringLiteral("<no field>");
    }
    qint64 count(const QString& sql) {
        auto rs = company->db().openRecordset(sql, platform::db::RecordsetType::Snapshot);
        return rs.eof() ? 0 : rs.value(0).toInt();
    }
    std::unique_ptr<Company> company;
};

}  // namespace kx::test
