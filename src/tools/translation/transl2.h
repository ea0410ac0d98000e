#pragma once

#include "tools/translation/terminology.h"

#include <QWidget>

class QTableWidget;
class QLineEdit;
class QCheckBox;
class QPushButton;

namespace kx::tools {

// The terminology editor "Translations": a copy of the built-in translation
// table to edit, save, load and put into the running program for a test.
class Transl2 : public QWidget {
    Q_OBJECT
  public:
    explicit Transl2(QWidget* parent = nullptr);

    // The terminology file; by default the shipped translation table.
    void setTerminologyFile(const QString& path);
    QString terminologyFile() const { return file_; }

    void loadFromProgram();
    void exportTerms();
    void openFile();
    void saveFile();
    void search(bool continued);
    void setColumnShown(int languageBox, bool shown);  // 0 "All", 1..6 GER..SVE

    Terminology rows() const;
    bool changed() const { return changed_; }
    QTableWidget* grid() const { return grid_; }
    QLineEdit* searchBox() const { return search_; }
    QLineEdit* terminologyFileBox() const { return fileBox_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fill(const Terminology& rows);

    QTableWidget* grid_;
    QLineEdit* search_;
    QLineEdit* fileBox_;
    QPushButton* export_;
    std::vector<QCheckBox*> boxes_;
    QString file_;
    QString loadedSource_;  // "0" once the invoicing table is loaded
    bool changed_ = false;
    bool filling_ = false;
};

}  // namespace kx::tools
