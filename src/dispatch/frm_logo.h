#pragma once

// "Logo laskulomakkeelle": pick an invoice or delivery form, see its logo,
// attach a picture to it or delete it.

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kx::dispatch {

class frmLogo : public QWidget {
    Q_OBJECT
  public:
    explicit frmLogo(QWidget* parent = nullptr);

    // The picture the user picks: start folder, dialog filters, the filter
    // chosen first; the empty text when cancelled. The program's own is the
    // file-open dialog; tests put theirs in its place.
    using PicturePicker = std::function<QString(const QString& startFolder,
                                                const QStringList& filters,
                                                const QString& selectedFilter)>;
    static void setPicturePicker(PicturePicker picker);

    void Combo1_Click(int index);
    void Command1_Click();
    void Command2_Click();
    void tarkistaLogot();

    QGroupBox* Frame1 = nullptr;
    std::array<QComboBox*, 3> Combo1{};  // the forms; hidden: report files, menu names
    std::array<QLabel*, 2> Label1{};
    std::array<QLabel*, 2> Label2{};  // hidden: the two captions of Command1
    QLineEdit* Text2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* Picture1 = nullptr;
    QPlainTextEdit* Text1 = nullptr;  // hidden: the Finnish list of forms

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Form_Load();
    QString menuReportPath() const;
    QString pickPicture();
    void showPicture(const QString& path);
    QString picturePath_;
};

// The filters of the picture dialog, as the file dialog takes them, and the
// one chosen first (jpg).
QStringList logoDialogFilters();
QString logoDialogSelectedFilter();

}  // namespace kx::dispatch
