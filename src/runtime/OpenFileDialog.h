#pragma once

#include "runtime/drive_list.h"

#include <QDialog>
#include <QString>
#include <vector>

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace kx::runtime {

// The small "Avaa" dialog in which the user picks a drive, a folder, a file
// name and the output format (PDF or Excel) of a file to be written, and
// confirms with "&Vie tiedostoon". It remembers the last drive and folder in
// the settings text "OpenFileDialog.txt" of the working folder and warns of
// unsuitable drives: under remote desktop anything but the user's own
// drives, and CD or DVD drives always.
//
// An opener shows it modally and, after it has been hidden, reads Command1's
// tag ("Ok" when confirmed), the folder, the file name and the format
// position, then deletes it; the drive and folder are written when it is
// deleted. Controls (by objectName): Drive1, Dir1, txtFilename, Combo1,
// Command1, and the hidden lblLaitteenTyyppi (the chosen drive's type number)
// and lblFileName (the settings text's name).
class OpenFileDialog : public QDialog {
    Q_OBJECT
  public:
    // The drives this computer offers (availableDrives()).
    explicit OpenFileDialog(QWidget* parent = nullptr);
    // The given drives instead.
    explicit OpenFileDialog(std::vector<DriveInfo> drives, QWidget* parent = nullptr);
    ~OpenFileDialog() override;

    QString commandTag() const;
    // The folder of Dir1, ending with "/".
    QString folderPath() const;
    QString fileName() const;
    int formatPosition() const;
    // The drive the drive box shows (its name), empty when it has none.
    QString driveName() const;

  private:
    void build();
    void loadWindow();
    int driveIndex(const QString& name) const;
    void driveChanged(int index);
    void setFolderPath(const QString& path);
    void applyFormat();
    void saveSettings();
    void showDriveMessage(const QString& finnish, const QString& english);

    std::vector<DriveInfo> drives_;
    QLabel* Label1 = nullptr;
    QComboBox* Drive1 = nullptr;
    QTreeView* Dir1 = nullptr;
    QFileSystemModel* dirModel_ = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtFilename = nullptr;
    QLabel* Label2 = nullptr;
    QComboBox* Combo1 = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* lblLaitteenTyyppi = nullptr;
    QLabel* lblFileName = nullptr;

    QString folder_;
    QString previousDrive_;
    int driveDepth_ = 0;
};

}  // namespace kx::runtime
