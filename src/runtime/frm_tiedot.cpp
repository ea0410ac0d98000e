/*
 * Builds a fixed-size dialog whose single read-only text box fills it edge to edge; lines are
 * never wrapped, so long ones are reached by scrolling.
 */
#include "runtime/frm_tiedot.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kx::runtime {

frmTiedot::frmTiedot(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTiedot"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Text1);
    // At 15 twips a pixel, 10950 / 15 = 730 and 7245 / 15 = 483.
    setFixedSize(730, 483);  // 10950 x 7245 twips
}

}  // namespace kx::runtime
