#pragma once

// The pieces both transfer windows show alike: the progress step, the log
// line, and the lock of the controls a run must not be started from.

#include <QString>
#include <initializer_list>

class QPlainTextEdit;
class QProgressBar;
class QWidget;

namespace kx::admin::webtransfer {

// One step of the bar: up by one, or back to 1 at its maximum.
void stepProgress(QProgressBar* bar);
// The time, " - ", the message and CR LF at the end of the log, kept in view.
void appendLog(QPlainTextEdit* log, const QString& message);
// Locking shows the hourglass and disables the controls; unlocking gives
// the normal pointer back and enables them.
void lockControls(std::initializer_list<QWidget*> controls, bool lock);

}  // namespace kx::admin::webtransfer

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::admin::webtransfer {

// The working folder (the current folder before start-up has set it), with
// its final "/"; and the user whose settings file the windows keep.
QString transferWorkFolder();
QString transferUser();

// "Kirjautuminen": user id, password (masked, "Näytä salasana" shows it),
// "Tallenna salasana" and the company number, in one frame.
struct LoginFrame {
    QGroupBox* frame = nullptr;
    QLineEdit* user = nullptr;
    QLineEdit* password = nullptr;
    QLabel* passwordLabel = nullptr;
    QCheckBox* showPassword = nullptr;
    QCheckBox* savePassword = nullptr;
    QLabel* companyLabel = nullptr;
    QLineEdit* companyId = nullptr;
};
LoginFrame makeLoginFrame(QWidget* parent);

// "&Lähetä", "&Tarkista", "&Keskeytä" and "Tallenna SQL" with their tips.
struct TransferButtons {
    QPushButton* send = nullptr;
    QPushButton* check = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* saveSql = nullptr;
};
TransferButtons makeTransferButtons(QWidget* parent);

struct GridColumn {
    QString header;
    double width;  // in the grid's characters
};
void setGridColumns(platform::grid::SpreadGrid* grid, const QList<GridColumn>& columns);

}  // namespace kx::admin::webtransfer
