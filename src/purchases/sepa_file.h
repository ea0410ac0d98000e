#pragma once

// The SEPA credit-transfer file (pain.001) of purchase payments, put
// together from the sections of the template "SEPA_maksu.fld": the header,
// payment blocks of a block header and its transfers, and the footer. Plain
// placeholders are replaced as texts; the name and address placeholders must
// be the whole text of their element. Names, addresses and the payment
// message are reduced to the banks' basic character set; a reference goes
// without blanks as SCOR, an RF reference with the issuer "ISO".

#include "banking/sepa_text.h"
#include "platform/money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace kx::purchases {

using kx::platform::Money;

// The template's file name in the definition folder.
inline const QString kSepaTemplateName = QStringLiteral("SEPA_maksu.fld");
// The template: the one in the definition folder when there is one (a
// company may keep its own), otherwise the shipped one in data/bank.
QString sepaTemplatePath();

// The nine sections of the template.
struct SepaSections {
    QString header;       // [XML_HEADER]
    QString blockBegin;   // [PMT_BEGIN_TAG]
    QString blockHeader;  // [PAYMENT_FROM]
    QString transfer;     // [PAYMENT_TO]
    QString reference;    // [P_REFERENCE]
    QString message;      // [P_MESSAGE]
    QString tax;          // [P_TAX_R_AND_M]
    QString blockEnd;     // [PMT_END_TAG]
    QString footer;       // [XML_FOOTER]
};
SepaSections readSepaSections(const QString& templateText);

using kx::banking::sepaElementText;

// The payer's data of the block headers.
struct SepaPayer {
    QString companyName;
    QString companyStreet;
    std::optional<QString>
        companyPostal;   // postal code, blank, post office; nullopt when either is Null
    QString iban;        // without blanks
    QString bic;         // as entered
    QString businessId;  // as entered
};

// One credit transfer.
struct SepaTransfer {
    QString billerName;
    QString billerStreet;
    QString billerPostal;
    QString billerIban;
    QString billerBic;
    Money amount;
    QDate executionDate;
    // "1" reference, "2" generated message, "5" own message, "3" neither.
    QString messageType;
    QString reference;  // already in its written form
    QString message;
};

class SepaFileWriter {
  public:
    // now fixes the header's identifiers and the block identification; the
    // run stamp goes into every end-to-end identification.
    SepaFileWriter(SepaSections sections, const QDateTime& now, const QString& runStamp,
                   const QString& softwareVersion);

    void prepare(const SepaPayer& payer);
    // Appends a transfer; oneDate keeps every transfer in one block,
    // otherwise a block begins whenever the execution date changes.
    void addTransfer(const SepaTransfer& transfer, bool oneDate, const QDate& today);

    int transferCount() const { return count_; }
    Money total() const { return total_; }
    // The whole text, cleaned of empty elements, with one CR LF at its end.
    QString finish();

  private:
    QString fillBlockHeader(const QString& executionDate);

    SepaSections s_;
    QDateTime now_;
    QString runStamp_;
    QString header_;
    QString blockHeader_;
    QString body_;
    QString lastDate_;
    int count_ = 0;
    int blocks_ = 0;
    Money total_;
};

// "1234.50": two decimals, "." and no grouping.
QString sepaAmount(Money amount);

}  // namespace kx::purchases
