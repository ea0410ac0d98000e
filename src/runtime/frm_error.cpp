/*
 * Shows an error text in a small fixed window that deletes itself when closed, so the opener must
 * create it on the heap and not use the pointer afterwards.
 */
#include "runtime/frm_error.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx::runtime {

frmError::frmError(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmError"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setAttribute(Qt::WA_DeleteOnClose);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Command1 = new QPushButton(QStringLiteral("Ok"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text1);
    layout->addWidget(Command1, 0, Qt::AlignHCenter);
    // At 15 twips to the pixel, 8055 / 15 = 537 and 2415 / 15 = 161.
    setFixedSize(537, 161);  // 8055 x 2415 twips
    connect(Command1, &QPushButton::clicked, this, &QDialog::close);
}

}  // namespace kx::runtime
