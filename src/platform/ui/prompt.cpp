#include "platform/ui/prompt.h"

#include "platform/ui/asking_window.h"
#include "platform/ui/long_message.h"
#include "platform/ui/title_width.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace kx::platform::ui {

namespace {
QtPromptService g_qtPrompts;
PromptService* g_current = nullptr;
QString g_title = QStringLiteral("KX4700");

}  // namespace

// The buttons of a style in their order, with the answer each gives.
std::vector<std::pair<QMessageBox::StandardButton, int>> buttonsFor(int buttons) {
    using B = QMessageBox;
    switch (buttons) {
        case style::OkCancel:
            return {{B::Ok, answer::Ok}, {B::Cancel, answer::Cancel}};
        case style::AbortRetryIgnore:
            return {
                {B::Abort, answer::Abort}, {B::Retry, answer::Retry}, {B::Ignore, answer::Ignore}};
        case style::YesNoCancel:
            return {{B::Yes, answer::Yes}, {B::No, answer::No}, {B::Cancel, answer::Cancel}};
        case style::YesNo:
            return {{B::Yes, answer::Yes}, {B::No, answer::No}};
        case style::RetryCancel:
            return {{B::Retry, answer::Retry}, {B::Cancel, answer::Cancel}};
        default:
            return {{B::Ok, answer::Ok}};
    }
}

int buttonsOf(int messageStyle) { return messageStyle & 7; }
int iconOf(int messageStyle) { return messageStyle & 112; }
int defaultButtonOf(int messageStyle) {
    if (messageStyle & style::DefaultButton3) return 3;
    if (messageStyle & style::DefaultButton2) return 2;
    return 1;
}

PromptService& prompts() { return g_current ? *g_current : g_qtPrompts; }
void setPrompts(PromptService* service) { g_current = service; }

void setApplicationTitle(const QString& title) { g_title = title; }
QString applicationTitle() { return g_title; }

int MsgBox(const QString& prompt, int messageStyle, const QString& title) {
    return prompts().messageBox(prompt, messageStyle, title);
}

std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                const QString& defaultText) {
    return prompts().inputBox(prompt, title, defaultText);
}

int QtPromptService::messageBox(const QString& prompt, int messageStyle, const QString& title) {
    if (messageTooTall(prompt)) return showLongMessage(prompt, messageStyle, title);
    QMessageBox box(askingWindow());
    box.setWindowTitle(title.isEmpty() ? applicationTitle() : title);
    box.setText(prompt);
    switch (iconOf(messageStyle)) {
        case style::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case style::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case style::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case style::Information:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
    }
    auto buttons = buttonsFor(buttonsOf(messageStyle));
    for (auto& [button, value] : buttons) box.addButton(button);
    size_t def = static_cast<size_t>(defaultButtonOf(messageStyle) - 1);
    if (def < buttons.size()) box.setDefaultButton(buttons[def].first);
    // A message box sizes itself by its text; the desktop would elide a
    // longer title.
    widenForTitle(&box);
    box.exec();
    auto clicked = box.standardButton(box.clickedButton());
    for (auto& [button, value] : buttons)
        if (button == clicked) return value;
    // Closed with Escape or the window's close button: the cancelling answer.
    for (auto& [button, value] : buttons)
        if (value == answer::Cancel) return value;
    return buttons.size() == 1 ? buttons.front().second : answer::Cancel;
}

std::optional<QString> QtPromptService::inputBox(const QString& prompt, const QString& title,
                                                 const QString& defaultText) {
    QInputDialog dialog(askingWindow());
    dialog.setWindowTitle(title.isEmpty() ? applicationTitle() : title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.sizeHint();  // makes its layout, which its width is kept in
    widenForTitle(&dialog);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

ScriptedPrompts::ScriptedPrompts() : previous_(g_current) { setPrompts(this); }

ScriptedPrompts::~ScriptedPrompts() { setPrompts(previous_); }

int ScriptedPrompts::messageBox(const QString& prompt, int messageStyle, const QString& title) {
    shown_.push_back({prompt, messageStyle, title.isEmpty() ? applicationTitle() : title});
    if (!answers_.empty()) {
        int a = answers_.front();
        answers_.pop_front();
        return a;
    }
    auto buttons = buttonsFor(buttonsOf(messageStyle));
    size_t def = static_cast<size_t>(defaultButtonOf(messageStyle) - 1);
    return def < buttons.size() ? buttons[def].second : buttons.front().second;
}

std::optional<QString> ScriptedPrompts::inputBox(const QString& prompt, const QString& title,
                                                 const QString& defaultText) {
    shown_.push_back({prompt, -1, title.isEmpty() ? applicationTitle() : title});
    if (!inputs_.empty()) {
        auto t = inputs_.front();
        inputs_.pop_front();
        return t;
    }
    return defaultText;
}

}  // namespace kx::platform::ui
