#include "runtime/slct_filter.h"

#include "core/error_handler.h"
#include "core/placement.h"
#include "platform/error.h"
#include "runtime/handover.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>

namespace kx::runtime {

namespace {
const QString kSection = QStringLiteral("[SelectForm]");
constexpr int kInset = 4;  // the list is this much narrower and lower than the window
}  // namespace

SlctFilter::SlctFilter(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SlctFilter"));
    setWindowTitle(QStringLiteral("Tietojen rajaus"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    Panel3D1 = new QFrame(this);
    Panel3D1->setObjectName(QStringLiteral("Panel3D1"));
    Panel3D1->setFrameShape(QFrame::Panel);
    Panel3D1->setFrameShadow(QFrame::Raised);
    List1 = new QListWidget(Panel3D1);
    List1->setObjectName(QStringLiteral("List1"));
    List1->installEventFilter(this);
    List1->viewport()->installEventFilter(this);
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { acceptLine(); });
    resize(300, 240);

    ValintaTulos.clear();
    kx::core::LueIkkunanSijainti(kSection, this);
}

SlctFilter::~SlctFilter() { savePlacement(); }

void SlctFilter::savePlacement() {
    try {
        kx::core::TallennaIkkunanSijainti(kSection, this);
    } catch (const kx::platform::Error& error) {
        kx::core::KasitteleVirhe(error);
    }
}

void SlctFilter::acceptLine() {
    const QListWidgetItem* line = List1->currentItem();
    ValintaTulos = line && line->isSelected() ? line->text() : QString();
    hide();
}

void SlctFilter::cancel() {
    ValintaTulos.clear();
    hide();
}

void SlctFilter::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        acceptLine();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool SlctFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == List1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            acceptLine();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            cancel();
            return true;
        }
    }
    // A button released inside the list accepts at once; released on its
    // border or outside it, it does not.
    if (watched == List1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const QPointF at = static_cast<QMouseEvent*>(event)->position();
        const QPointF inList = List1->viewport()->mapTo(List1, at);
        if (inList.x() > 0 && inList.y() > 0 && inList.x() < List1->width() &&
            inList.y() < List1->height()) {
            if (QListWidgetItem* line = List1->itemAt(at.toPoint())) List1->setCurrentItem(line);
            acceptLine();
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SlctFilter::closeEvent(QCloseEvent* event) {
    // Unloading forgets the choice; the caller meets a fresh window.
    event->ignore();
    List1->clear();
    ValintaTulos.clear();
    savePlacement();
    hide();
}

void SlctFilter::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (windowState() != Qt::WindowNoState) return;
    const int w = width() - kInset;
    const int h = height() - kInset;
    if (w <= 0 || h <= 0) return;
    Panel3D1->setGeometry(0, 0, width(), h + kInset);
    List1->setGeometry(kInset / 2, kInset / 2, w, h);
}

}  // namespace kx::runtime
