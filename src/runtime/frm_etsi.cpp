/*
 * Asks for a search text and where the search starts, and reports the choice through the window's
 * tag. The constructor builds the controls and leaves texts and starting values to load(), which
 * unload() runs again after a cancel or close. One object can thus be shown many times: after "Ok"
 * it keeps its contents, after a cancel it starts afresh.
 */
#include "runtime/frm_etsi.h"

#include "runtime/select_on_entry.h"

#include "core/context.h"
#include "runtime/controls.h"
#include "runtime/window_translation.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kx::runtime {

frmEtsi::frmEtsi(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmEtsi"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    selectsOnEntry(Text1);  // typing replaces the last search
    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Option1_0 = new QRadioButton(Frame1);
    setControlIndex(Option1_0, QStringLiteral("Option1"), 0);
    Option1_1 = new QRadioButton(Frame1);
    setControlIndex(Option1_1, QStringLiteral("Option1"), 1);
    auto* options = new QVBoxLayout(Frame1);
    options->addWidget(Option1_0);
    options->addWidget(Option1_1);
    OKButton = new QPushButton(this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // Keeps Cancel from becoming the default button when it has the focus, so Enter still means
    // find.
    CancelButton->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch();
    auto* fields = new QVBoxLayout;
    fields->addWidget(Label1);
    fields->addWidget(Text1);
    fields->addWidget(Frame1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, [this] {
        // hide() sets no dialog result, so the tag, not the value of exec(), tells find from
        // cancel.
        setTag(this, QStringLiteral("Ok"));
        hide();
    });
    connect(CancelButton, &QPushButton::clicked, this, &frmEtsi::reject);
    load();
}

QString frmEtsi::tag() const { return tagOf(this); }

void frmEtsi::load() {
    setWindowTitle(QStringLiteral("Etsi"));
    Frame1->setTitle(QStringLiteral("Etsi"));
    Option1_0->setText(QStringLiteral("Tekstin alusta"));
    Option1_1->setText(QStringLiteral("Tekstistä"));
    // Both options share the frame as parent, so checking this one also clears Option1_0.
    Option1_1->setChecked(true);
    OKButton->setText(QStringLiteral("Etsi seuraava"));
    CancelButton->setText(QStringLiteral("Peruuta"));
    Label1->clear();
    // A cancel therefore also loses the caller's kept criterion and caption; the caption must be
    // set again before the next showing.
    setTag(Label1, QString());
    Text1->clear();
    setTag(this, QString());
    if (kx::core::englishEdition()) {
        setWindowTitle(QStringLiteral("Find"));
        Frame1->setTitle(QStringLiteral("Find"));
        Option1_0->setText(QStringLiteral("Find from beginning of the text"));
        Option1_1->setText(QStringLiteral("Find in text"));
        OKButton->setText(QStringLiteral("Find next"));
        CancelButton->setText(QStringLiteral("Cancel"));
        TranslForm(this);
    }
}

void frmEtsi::unload() {
    // Hidden first, so the user does not see the fields being reset.
    hide();
    load();
}

void frmEtsi::reject() {
    unload();
    setResult(QDialog::Rejected);
}

void frmEtsi::closeEvent(QCloseEvent* event) {
    // The event is refused because unload() has already hidden the window, and the object must
    // live on for its holder.
    event->ignore();
    unload();
}

}  // namespace kx::runtime
