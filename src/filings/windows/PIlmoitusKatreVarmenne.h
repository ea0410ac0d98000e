#pragma once

// "Varmenteen hakeminen tulorekisterin teknisen rajapinnan käyttämiseksi":
// the sender's business id and name, the transfer key and password of the
// income register's e-service, and the relay's answers in the box "Viestit".

#include "filings/transport/certificate.h"

#include <QWidget>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kx::filings {

class PIlmoitusKatreVarmenne : public QWidget {
    Q_OBJECT
  public:
    explicit PIlmoitusKatreVarmenne(QWidget* parent = nullptr);

    // The company's name and business id into the boxes.
    void Form_Load();
    // Runs the job with the boxes' values; true when the relay answered "OK".
    bool runJob(const QString& jobType);
    void cmdOhje_Click();

    static QString guidanceText();

    QLineEdit* Text1 = nullptr;  // "Yhtiön nimi"
    QLineEdit* Text2 = nullptr;  // "Y-tunnus"
    QLineEdit* Text3 = nullptr;  // "Siirtotunnus"
    QLineEdit* Text4 = nullptr;  // "Salasana", masked
    QPlainTextEdit* Text5 = nullptr;  // "Viestit"
    QPushButton* Command1 = nullptr;
    QPushButton* cmdOhje = nullptr;

    // The wait while the relay still confirms; false when the user cancels.
    // Tests put their own in.
    std::function<bool(int)> wait;

    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

  private:
    QString tag_;
};

// The current company's name and business id (HaeYhtionNimiJaY); false
// when the database cannot be opened or holds no company row.
bool haeYhtionNimiJaY(QString& name, QString& businessId);

// The wait shown to the user: a progress box counting down the seconds with
// a Cancel button.
bool waitWithCancel(QWidget* parent, int seconds);

}  // namespace kx::filings
