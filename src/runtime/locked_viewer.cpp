#include "runtime/locked_viewer.h"

#include "runtime/frm_editor.h"
#include "runtime/handover.h"

#include <QPlainTextEdit>

namespace kx::runtime {

void showLockedText(QWidget* parent, const QString& text, const QString& caption) {
    EditoriTiedosto.clear();
    auto* viewer = new frmEditor(parent);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->txtEdit2->setPlainText(text);
    viewer->resetChanged(viewer->txtEdit2);
    viewer->setWindowTitle(caption);
    viewer->txtEdit2->setReadOnly(true);
    viewer->setMaxLength(0);
    viewer->show();
}

}  // namespace kx::runtime
