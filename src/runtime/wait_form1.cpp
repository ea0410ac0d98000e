#include "runtime/wait_form1.h"

#include "core/context.h"
#include "runtime/controls.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx::runtime {

namespace {
QLabel* makePanel(QWidget* parent, const QString& name) {
    auto* panel = new QLabel(parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return panel;
}
}  // namespace

WaitForm1::WaitForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("WaitForm1"));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Panel3D1 = makePanel(this, QStringLiteral("Panel3D1"));
    Panel3D2 = makePanel(this, QStringLiteral("Panel3D2"));
    Panel3D3 = makePanel(this, QStringLiteral("Panel3D3"));
    Panel3D4 = makePanel(this, QStringLiteral("Panel3D4"));
    // The English edition's progress windows stop on "Cancel", as the rest
    // of its windows do; the tag compares with whichever caption it shows.
    Command1 = new QPushButton(
        core::englishEdition() ? QStringLiteral("&Cancel") : QStringLiteral("&Keskeytys"), this);
    Command1->setObjectName(QStringLiteral("Command1"));

    auto* panels = new QGridLayout;
    panels->addWidget(Panel3D1, 0, 0);
    panels->addWidget(Panel3D2, 0, 1);
    panels->addWidget(Panel3D3, 1, 0);
    panels->addWidget(Panel3D4, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(panels);
    layout->addWidget(Command1, 0, Qt::AlignHCenter);
    resize(335, 129);  // 5025 x 1935 twips

    // Pressing the button only leaves word in the tag; the opener's loop
    // decides how to stop.
    connect(Command1, &QPushButton::clicked, this, [this] { setTag(this, Command1->text()); });
}

QString WaitForm1::tag() const { return tagOf(this); }

bool WaitForm1::abortRequested() const { return tag() == Command1->text(); }

}  // namespace kx::runtime
