#pragma once

// A remote-service session in a temporary folder: the client-drive root with
// one folder per shared drive, a working folder, scripted prompts; and the
// means to drive a modal window that a routine opens itself.

#include "common/test_support.h"
#include "core/context.h"
#include "platform/ui/prompt.h"
#include "runtime/fileListview.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace kx::test {

class OwnDrives : public ::testing::Test {
  protected:
    void SetUp() override {
        savedCurrent_ = QDir::currentPath();
        root_ = temp_.path() + QStringLiteral("drives/");
        QDir().mkpath(root_);
        QDir().mkpath(temp_.path() + QStringLiteral("work"));
        kx::core::TyoKansio = temp_.path() + QStringLiteral("work/");
        kx::core::EtaAsemaPolku = root_;
        kx::core::EtaPalvelu = true;
    }
    void TearDown() override {
        kx::runtime::fileListview::unloadInstance();
        QDir::setCurrent(savedCurrent_);
        kx::core::resetContext();
    }

    // A folder below the client-drive root ("C", "C/Palkat").
    QString mkdir(const QString& relative) {
        QDir().mkpath(root_ + relative);
        return root_ + relative + u'/';
    }
    // A file below the client-drive root with some bytes in it.
    QString touch(const QString& relative, const QByteArray& bytes = "x") {
        const QString path = root_ + relative;
        QDir().mkpath(QFileInfo(path).path());
        writeFileBytes(path, bytes);
        return path;
    }
    QStringList prompts() const {
        QStringList texts;
        for (const auto& shown : prompts_.shown()) texts << shown.prompt;
        return texts;
    }

    TempFolder temp_;
    QString root_;
    QString savedCurrent_;
    kx::platform::ui::ScriptedPrompts prompts_;
};

// Runs the step once a modal window is up (inside its own event loop); a
// window left open by a failed step is closed after a while, so the test
// fails instead of hanging.
inline void whenModal(std::function<void(QWidget*)> step, int giveUpMs = 5000) {
    auto* poll = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto done = std::make_shared<bool>(false);
    auto window = std::make_shared<QPointer<QWidget>>();
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!*done) {
            if (modal && modal->isVisible()) {
                *done = true;
                *window = modal;
                step(modal);
            } else if (clock->elapsed() > giveUpMs) {
                ADD_FAILURE() << "no modal window was shown";
                poll->deleteLater();
            }
            return;
        }
        if (!*window || !(*window)->isVisible()) {
            poll->deleteLater();
            return;
        }
        if (clock->elapsed() > giveUpMs) {
            ADD_FAILURE() << "the modal window stayed open";
            (*window)->close();
            poll->deleteLater();
        }
    });
    poll->start(5);
}

// A mouse click on a row of a tree or list, as a person makes it.
inline void clickItem(QTreeWidget* view, QTreeWidgetItem* item) {
    ASSERT_NE(item, nullptr);
    view->scrollToItem(item);
    const QPoint at = view->visualItemRect(item).center();
    QWidget* viewport = view->viewport();
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

}  // namespace kx::test
