// kx4700: the program. Until the full start-up sequence is in place it opens
// a main window with its MDI area on the company database of the working
// folder (the current folder, or the folder given on the command line).

#include "core/context.h"
#include "core/database.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>

namespace {

// The company database of a folder: the first "*.mdb" whose name contains
// neither "kopio" nor "copy", as the program has always fallen back to.
QString companyDatabaseOf(const QDir& folder) {
    const QStringList files = folder.entryList({QStringLiteral("*.mdb"), QStringLiteral("*.MDB")},
                                               QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& f : files) {
        if (f.contains(QStringLiteral("kopio"), Qt::CaseInsensitive) ||
            f.contains(QStringLiteral("copy"), Qt::CaseInsensitive))
            continue;
        return folder.absoluteFilePath(f);
    }
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kx4700"));

    QDir folder = QDir::current();
    const QStringList args = QApplication::arguments();
    if (args.size() > 1 && QDir(args.at(1)).exists()) folder = QDir(args.at(1));
    kx::core::TyoKansio = folder.absolutePath() + u'/';

    QMainWindow window;
    window.setObjectName(QStringLiteral("MDIForm1"));
    window.setWindowTitle(QStringLiteral("KX4700"));
    auto* mdi = new QMdiArea(&window);
    window.setCentralWidget(mdi);
    auto* status = new QLabel(&window);
    status->setObjectName(QStringLiteral("StatusBar1"));
    window.statusBar()->addWidget(status, 1);

    kx::core::TietokantaTyyppi = 0;
    kx::core::TietokantaPolku = companyDatabaseOf(folder);
    kx::platform::db::Database database;
    if (kx::core::TietokantaPolku.isEmpty()) {
        status->setText(QStringLiteral("Tietokantaa ei löydy: ") + kx::core::TyoKansio);
    } else if (kx::core::AvaaTietokanta(database)) {
        status->setText(QStringLiteral("[") + kx::core::TietokantaPolku + QStringLiteral("]"));
        database.close();
    }

    window.resize(1024, 700);
    window.show();
    return app.exec();
}
