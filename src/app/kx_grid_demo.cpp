// A developer's tool, not part of the program: one spread grid with every
// cell type, a locked block and a formula column, to look at and try.
//   kx_grid_demo                 shows the window
//   kx_grid_demo --grab out.png  saves a picture of it and ends

#include "platform/grid/spread_grid.h"
#include "platform/money.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

using kx::platform::Money;
using kx::platform::grid::CharSet;
using kx::platform::grid::SpreadGrid;

namespace {

void fill(SpreadGrid& grid) {
    grid.setObjectName(QStringLiteral("Grid1"));
    grid.setColumnCount(8);
    grid.setRowCount(12);
    const QStringList headings{"Tili",    "Selite",   "Pvm",   "Määrä",
                               "A-hinta", "Yhteensä", "Maksu", "Kuitattu"};
    for (int c = 1; c <= 8; ++c) grid.setText(c, 0, headings[c - 1]);
    grid.setTextCell(1, -1, 8, CharSet::LettersAndDigits);
    grid.setTextCell(2, -1, 70);
    grid.setDigitsCell(3, -1);
    grid.setNumberCell(4, -1, 0, Money(), Money::fromUnits(9999));
    grid.setNumberCell(5, -1, 2, Money::fromUnits(-99999999), Money::fromUnits(99999999), true);
    grid.setNumberCell(6, -1, 2, Money::fromUnits(-99999999), Money::fromUnits(99999999), true);
    grid.setFormula(6, QStringLiteral("ROUND(D#*E#,2)"));
    grid.setComboCell(7, -1, QStringLiteral("Käteinen\tLasku\tKortti"), false);
    grid.setCheckCell(8, -1);
    grid.setColumnWidthChars(2, 20);
    grid.setColumnWidthChars(5, 11);
    grid.setColumnWidthChars(6, 11);

    const char* rows[][7] = {
        {"3000", "Myynti, tuote A", "2.1.2025", "3", "1250,5", "Lasku", "1"},
        {"3000", "Myynti, tuote B", "3.1.2025", "12", "19,9", "Kortti", "0"},
        {"4000", "Ostot", "7.1.2025", "1", "-480", "Käteinen", "1"},
        {"1910", "Pankkitili", "8.1.2025", "2", "0,125", "Lasku", "0"},
    };
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 5; ++c) grid.setText(c + 1, r + 1, QString::fromUtf8(rows[r][c]));
        grid.setText(7, r + 1, QString::fromUtf8(rows[r][5]));
        grid.setText(8, r + 1, QString::fromUtf8(rows[r][6]));
    }
    // A row of buttons, a locked block of totals and a highlighted cell.
    grid.setButtonCell(2, 6);
    grid.setText(2, 6, QStringLiteral("Hae tili..."));
    grid.setText(1, 8, QStringLiteral("Lukittu"));
    grid.setText(2, 8, QStringLiteral("Edellisen kauden saldot"));
    grid.setText(5, 8, QStringLiteral("10000"));
    grid.setBlockLocked({1, 8, 8, 9}, true);
    grid.setLockColors(QColor(255, 255, 232));
    grid.setBold(2, 8, true);
    grid.setForeColor(5, 3, QColor(Qt::red));
    grid.setHighlighted(2, 2, true);
    grid.setActiveCell(2, 5);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland));
    QWidget window;
    window.setWindowTitle(QStringLiteral("KX4700 grid demo"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral(
        "Tekstit, päivämäärät, luvut, kaava (Yhteensä = ROUND(D#*E#,2)), lista, valintaruutu, "
        "painike; rivit 8-9 lukittu")));
    auto* grid = new SpreadGrid(&window);
    grid->setNumberCharacters(u',', QChar(0x00A0));
    fill(*grid);
    layout->addWidget(grid);
    window.resize(1000, 420);
    window.show();

    const QStringList args = app.arguments();
    const qsizetype grab = args.indexOf(QStringLiteral("--grab"));
    if (grab >= 0 && grab + 1 < args.size()) {
        QTimer::singleShot(300, &window, [&] {
            window.grab().save(args[grab + 1]);
            app.quit();
        });
    }
    return app.exec();
}
