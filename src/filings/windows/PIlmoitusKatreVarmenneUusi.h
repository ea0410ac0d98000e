#pragma once

// "Varmenteen uusiminen - tulorekisteri": the validity check and the renewal
// request of the sender's certificate, the answers in the box "Viestit".

#include <QWidget>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kx::filings {

class PIlmoitusKatreVarmenneUusi : public QWidget {
    Q_OBJECT
  public:
    explicit PIlmoitusKatreVarmenneUusi(QWidget* parent = nullptr);

    // The payer's name and business id, and the sender saved in the
    // company's sending settings.
    void Form_Load();
    void cmdTarkistus_Click();
    void cmdUusiminen_Click();
    void cmdOhje_Click();
    void cmdKopioi_Click();  // the relay's last answer onto the clipboard

    static QString guidanceText();

    QLineEdit* Text0 = nullptr;  // sender's business id
    QLineEdit* Text1 = nullptr;  // payer's name
    QLineEdit* Text2 = nullptr;  // payer's business id
    QPlainTextEdit* Text5 = nullptr;
    QPushButton* cmdUusiminen = nullptr;
    QPushButton* cmdTarkistus = nullptr;
    QPushButton* cmdOhje = nullptr;
    QPushButton* cmdKopioi = nullptr;

    std::function<bool(int)> wait;
    const QString& lastReply() const { return lastReply_; }

    QString tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

  private:
    void appendResult(const QString& text);
    QString tag_;
    QString lastReply_;
};

}  // namespace kx::filings
