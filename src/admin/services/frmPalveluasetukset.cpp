#include "admin/services/frmPalveluasetukset.h"

#include "core/hetu_ytunnus.h"
#include "core/ini_settings.h"
#include "dispatch/openers.h"
#include "dispatch/single_window_opener.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "runtime/service_settings.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace kx::admin::services {

namespace {

QString text(const char* finnish, const char* english) {
    return platform::englishTexts() ? QString::fromUtf8(english) : QString::fromUtf8(finnish);
}

}  // namespace

frmPalveluasetukset::frmPalveluasetukset(QWidget* parent) : QWidget(parent) {
    setObjectName(u"frmPalveluasetukset"_s);
    setWindowTitle(text("Verkkopalvelujen asetukset", "Web service settings"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    for (const runtime::ServiceSetting& setting : runtime::serviceSettings()) {
        auto* box = new QLineEdit(this);
        box->setObjectName(setting.section + u'_' + setting.key);
        box->setMinimumWidth(box->fontMetrics().averageCharWidth() * 40);
        form->addRow(setting.caption, box);
        boxes << box;
    }
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdTallenna = new QPushButton(text("Tallenna", "Save"), this);
    cmdPeruuta = new QPushButton(text("Peruuta", "Cancel"), this);
    cmdTallenna->setDefault(true);
    buttons->addWidget(cmdTallenna);
    buttons->addWidget(cmdPeruuta);
    layout->addLayout(buttons);
    connect(cmdTallenna, &QPushButton::clicked, this, &frmPalveluasetukset::cmdTallenna_Click);
    connect(cmdPeruuta, &QPushButton::clicked, this, &QWidget::close);
}

void frmPalveluasetukset::Form_Load() {
    const QList<runtime::ServiceSetting> settings = runtime::serviceSettings();
    for (qsizetype i = 0; i < settings.size() && i < boxes.size(); ++i) {
        QString value = core::ReadUserSettingText(settings[i].section, settings[i].key);
        // The relay host may still stand where the e-invoice settings kept it.
        if (i == 0 && value.isEmpty()) value = runtime::storedRelayHost();
        boxes[i]->setText(value);
    }
}

void frmPalveluasetukset::cmdTallenna_Click() {
    const QList<runtime::ServiceSetting> settings = runtime::serviceSettings();
    // The producer's business ID goes into every e-filing record: a wrong
    // one is refused here, with nothing saved, as every business ID box does.
    for (qsizetype i = 0; i < settings.size() && i < boxes.size(); ++i) {
        const QString id = boxes[i]->text().trimmed();
        if (settings[i].key != u"OhjelmistonTuottaja"_s || id.isEmpty() || core::businessIdValid(id))
            continue;
        platform::ui::MsgBox(text("Ohjelmiston tuottajan y-tunnus ", "The software producer's business ID ") +
                                 id + text(" on virheellinen.", " is not valid."),
                             platform::ui::style::Exclamation);
        boxes[i]->setFocus();
        boxes[i]->selectAll();
        return;
    }
    for (qsizetype i = 0; i < settings.size() && i < boxes.size(); ++i) {
        const int status = core::WriteSetting(u"HKCU"_s, settings[i].section, settings[i].key,
                                              u"S"_s, boxes[i]->text().trimmed());
        if (status != core::SettingDone) {
            platform::ui::MsgBox(text("Asetusta ei voitu tallentaa: ", "The setting was not saved: ") +
                                     settings[i].caption,
                                 platform::ui::style::Critical);
            return;
        }
    }
    runtime::serviceSettingsSaved();
    close();
}

void registerServiceSettingsWindow() {
    static QPointer<frmPalveluasetukset> window;
    dispatch::registerOpener(u"frmPalveluasetukset"_s, dispatch::singleWindowOpener(window));
}

}  // namespace kx::admin::services
