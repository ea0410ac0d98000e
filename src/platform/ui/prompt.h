#pragma once

#include <QString>
#include <deque>
#include <optional>
#include <vector>

namespace kx::platform::ui {

// Message-box styles as the program passes them: buttons, plus an icon,
// plus the default button.
namespace style {
inline constexpr int OkOnly = 0;
inline constexpr int OkCancel = 1;
inline constexpr int AbortRetryIgnore = 2;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int RetryCancel = 5;
inline constexpr int Critical = 16;
inline constexpr int Question = 32;
inline constexpr int Exclamation = 48;
inline constexpr int Information = 64;
inline constexpr int DefaultButton2 = 256;
inline constexpr int DefaultButton3 = 512;
}  // namespace style

// The answers a message box gives.
namespace answer {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Abort = 3;
inline constexpr int Retry = 4;
inline constexpr int Ignore = 5;
inline constexpr int Yes = 6;
inline constexpr int No = 7;
}  // namespace answer

int buttonsOf(int messageStyle);        // style & 7
int iconOf(int messageStyle);           // style & 112
int defaultButtonOf(int messageStyle);  // 1, 2 or 3

// Every question the program asks goes through this service, so procedures
// run the same with a person at the screen and under a test script.
class PromptService {
  public:
    virtual ~PromptService() = default;
    // Returns one of the answers. An empty title shows the application title.
    virtual int messageBox(const QString& prompt, int messageStyle, const QString& title) = 0;
    // nullopt when the user cancels.
    virtual std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                            const QString& defaultText) = 0;
};

// The process-wide service; a Qt one unless a test installed another.
PromptService& prompts();
void setPrompts(PromptService* service);  // nullptr restores the Qt service

// The title shown when a message gives none (the application's title).
void setApplicationTitle(const QString& title);
QString applicationTitle();

int MsgBox(const QString& prompt, int messageStyle = style::OkOnly, const QString& title = {});
std::optional<QString> InputBox(const QString& prompt, const QString& title = {},
                                const QString& defaultText = {});

// Modal Qt message boxes with the buttons, icon and default button of the style.
class QtPromptService : public PromptService {
  public:
    int messageBox(const QString& prompt, int messageStyle, const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;
};

// For tests: answers from a queue and records every message. When the queue
// is empty a message box gets the style's default button and an input box
// its default text, so an unscripted question never blocks.
class ScriptedPrompts : public PromptService {
  public:
    struct Shown {
        QString prompt;
        int style;
        QString title;  // as shown: the application title when none was given
    };

    ScriptedPrompts();            // installs itself as the process-wide service
    ~ScriptedPrompts() override;  // restores the previous service

    void answer(int button) { answers_.push_back(button); }
    void type(std::optional<QString> text) { inputs_.push_back(std::move(text)); }

    const std::vector<Shown>& shown() const { return shown_; }
    const Shown& last() const { return shown_.back(); }
    void clear() { shown_.clear(); }
    // The answers and texts queued and not taken are dropped.
    void dropAnswers() {
        answers_.clear();
        inputs_.clear();
    }

    int messageBox(const QString& prompt, int messageStyle, const QString& title) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;

  private:
    std::deque<int> answers_;
    std::deque<std::optional<QString>> inputs_;
    std::vector<Shown> shown_;
    PromptService* previous_;
};

}  // namespace kx::platform::ui
