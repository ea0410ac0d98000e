#pragma once

// "Tulorekisteri - Tulolajit": the income register's income types to pick
// from by typing part of a code or a name. The caller may preset the search
// text, shows the window modally and reads the chosen line from the tag of
// "Ok" (empty: no choice).

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kx::payroll {

class frmTulolajit : public QDialog {
    Q_OBJECT
  public:
    explicit frmTulolajit(QWidget* parent = nullptr);
    ~frmTulolajit() override;

    QString tag() const { return tag_; }

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QListWidget* List2 = nullptr;
    QPushButton* Command1 = nullptr;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Text1_Change(const QString& text);
    void Command1_Click();
    QString tag_;
};

}  // namespace kx::payroll
