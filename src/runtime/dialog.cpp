/*
 * Builds a sorted pick list with two buttons and runs it modally. Confirming writes "Ok" into the
 * dialog's tag and hides it, while cancelling hides it with the tag untouched. GetFileName tells
 * the two apart by the tag, not by the result of exec().
 */
#include "runtime/dialog.h"

#include "runtime/controls.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx::runtime {

Dialog::Dialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Dialog"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSortingEnabled(true);
    OKButton = new QPushButton(QStringLiteral("&Ok"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("&Peruuta"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(List1, 1);
    layout->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, &Dialog::confirm);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        List1->setCurrentItem(item);
        confirm();
    });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::hide);
}

QString Dialog::tag() const { return tagOf(this); }

void Dialog::confirm() {
    // The tag is set before hiding, because hiding a modal dialog ends its exec() and GetFileName
    // reads the tag next. The class never clears the tag, so one object serves one question.
    setTag(this, QStringLiteral("Ok"));
    hide();
}

QString Dialog::GetFileName() {
    exec();
    if (tag() != u"Ok") return {};
    const QList<QListWidgetItem*> chosen = List1->selectedItems();
    return chosen.isEmpty() ? QString() : chosen.first()->text();
}

}  // namespace kx::runtime
