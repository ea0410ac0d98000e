#include "platform/ui/long_message.h"

#include "platform/ui/asking_window.h"
#include "platform/ui/prompt.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace kx::platform::ui {

namespace {

QRect availableArea() {
    QWidget* active = askingWindow();
    QScreen* screen = active && active->screen() ? active->screen() : QApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 720);
}

QStyle::StandardPixmap iconPixmap(int messageStyle, bool& any) {
    any = true;
    switch (iconOf(messageStyle)) {
        case style::Critical:
            return QStyle::SP_MessageBoxCritical;
        case style::Question:
            return QStyle::SP_MessageBoxQuestion;
        case style::Exclamation:
            return QStyle::SP_MessageBoxWarning;
        case style::Information:
            return QStyle::SP_MessageBoxInformation;
        default:
            any = false;
            return QStyle::SP_MessageBoxInformation;
    }
}

}  // namespace

bool messageTooTall(const QString& prompt) {
    const QFontMetrics metrics(QApplication::font());
    const qsizetype lines = prompt.count(u'\n') + 1;
    return lines * metrics.lineSpacing() > availableArea().height() / 2;
}

int showLongMessage(const QString& prompt, int messageStyle, const QString& title) {
    QDialog dialog(askingWindow());
    dialog.setObjectName(QStringLiteral("longMessage"));
    dialog.setWindowTitle(title.isEmpty() ? applicationTitle() : title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* row = new QHBoxLayout;
    bool hasIcon = false;
    const QStyle::StandardPixmap pixmap = iconPixmap(messageStyle, hasIcon);
    if (hasIcon) {
        auto* icon = new QLabel(&dialog);
        const int size = dialog.style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
        icon->setPixmap(dialog.style()->standardIcon(pixmap).pixmap(size, size));
        icon->setAlignment(Qt::AlignTop);
        row->addWidget(icon);
    }
    auto* text = new QPlainTextEdit(&dialog);
    text->setObjectName(QStringLiteral("longMessageText"));
    text->setPlainText(QString(prompt).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    text->setReadOnly(true);
    row->addWidget(text, 1);
    layout->addLayout(row, 1);
    auto* box = new QDialogButtonBox(&dialog);
    const auto buttons = buttonsFor(buttonsOf(messageStyle));
    int answerGiven = -1;
    for (const auto& [kind, value] : buttons) {
        // The two button kinds share their values.
        QPushButton* b = box->addButton(static_cast<QDialogButtonBox::StandardButton>(kind));
        const int given = value;
        QObject::connect(b, &QPushButton::clicked, &dialog, [&dialog, &answerGiven, given] {
            answerGiven = given;
            dialog.accept();
        });
    }
    const size_t def = static_cast<size_t>(defaultButtonOf(messageStyle) - 1);
    if (def < buttons.size())
        if (QPushButton* b =
                box->button(static_cast<QDialogButtonBox::StandardButton>(buttons[def].first))) {
            b->setDefault(true);
            b->setFocus();
        }
    layout->addWidget(box);
    // As large as the text asks, within the screen, so the buttons show.
    const QRect area = availableArea();
    const QFontMetrics metrics(text->font());
    const int wanted = int(prompt.count(u'\n') + 3) * metrics.lineSpacing() + 120;
    dialog.resize(std::min(area.width() * 4 / 5, 720), std::min(area.height() * 4 / 5, wanted));
    dialog.exec();
    if (answerGiven >= 0) return answerGiven;
    // Escape and the close box answer as the message box's escape button
    // does: Cancel, else No, else the only button.
    for (const int escape : {answer::Cancel, answer::No})
        for (const auto& [kind, value] : buttons)
            if (value == escape) return value;
    return buttons.size() == 1 ? buttons.front().second : answer::Cancel;
}

}  // namespace kx::platform::ui
