#include "dispatch/report_selections.h"

#include "core/context.h"
#include "core/ini_settings.h"
#include "dispatch/RptRajaus.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace kx::dispatch {

namespace {

const QString kSection = u"[RptSelection]"_s;

QString keyOf(const RptRajaus& dialog, int box, int row) {
    return dialog.windowTitle() + QString::number(box) + QString::number(row);
}

}  // namespace

void LueRaporttirajaus(RptRajaus& dialog, int n) {
    for (int i = 0; i <= n && i < 5; ++i) {
        QString file = core::IkkunaTiedosto;
        QString section = kSection;
        if (!dialog.rowField(i).isEmpty())
            dialog.Text1[i]->setText(core::LueAsetus(file, section, keyOf(dialog, 1, i)));
        if (!dialog.Label2[i]->text().isEmpty())
            dialog.Text2[i]->setText(core::LueAsetus(file, section, keyOf(dialog, 2, i)));
    }
}

void TallennaRaporttirajaus(RptRajaus& dialog, int n) {
    for (int i = 0; i <= n && i < 5; ++i) {
        core::TallennaAsetus(core::IkkunaTiedosto, kSection, keyOf(dialog, 1, i),
                             dialog.Text1[i]->text());
        core::TallennaAsetus(core::IkkunaTiedosto, kSection, keyOf(dialog, 2, i),
                             dialog.Text2[i]->text());
    }
}

}  // namespace kx::dispatch
