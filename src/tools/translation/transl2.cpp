#include "tools/translation/transl2.h"

#include "core/context.h"
#include "platform/error.h"
#include "platform/ui/prompt.h"
#include "tools/translation/tool_settings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kx::tools {

namespace ui = kx::platform::ui;
namespace style = kx::platform::ui::style;

namespace {
constexpr int kFileRows = 1000;
}

Transl2::Transl2(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Transl2"));
    setWindowTitle(QStringLiteral("Translations"));
    setAttribute(Qt::WA_DeleteOnClose);
    file_ = terminologyFileSetting();

    auto* strip = new QHBoxLayout;
    auto* sourceBox = new QVBoxLayout;
    sourceBox->addWidget(new QLabel(QStringLiteral("Translation terminology source")));
    auto* source = new QComboBox;
    source->setObjectName(QStringLiteral("ComboTerminologySource"));
    source->addItem(QStringLiteral("Invoicing"));
    sourceBox->addWidget(source);
    strip->addLayout(sourceBox);

    export_ = new QPushButton(QStringLiteral("<-  Export terminology to test translation"));
    export_->setObjectName(QStringLiteral("CommandExportTerms"));
    auto* open = new QPushButton(QStringLiteral("Open / Load from file"));
    open->setObjectName(QStringLiteral("CommandOpen"));
    auto* save = new QPushButton(QStringLiteral("Save / Export to file"));
    save->setObjectName(QStringLiteral("CommandSave"));
    strip->addWidget(export_);
    strip->addWidget(open);
    strip->addWidget(save);

    auto* searchBox = new QVBoxLayout;
    searchBox->addWidget(new QLabel(QStringLiteral("Search (continue search=F3)")));
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("TextSearch"));
    search_->installEventFilter(this);
    searchBox->addWidget(search_);
    strip->addLayout(searchBox);

    auto* frame = new QGroupBox(QStringLiteral("Hide/Show columns"));
    auto* frameLayout = new QHBoxLayout(frame);
    const QStringList names = {"All", "GER", "FIN", "FRA", "ITA", "SPA", "SVE"};
    for (int i = 0; i < names.size(); ++i) {
        auto* box = new QCheckBox(names[i]);
        box->setObjectName(QStringLiteral("CheckVisibleCols%1").arg(i));
        box->setChecked(true);
        connect(box, &QCheckBox::toggled, this, [this, i](bool on) { setColumnShown(i, on); });
        frameLayout->addWidget(box);
        boxes_.push_back(box);
    }
    strip->addWidget(frame);

    grid_ = new QTableWidget(0, kx::core::TranslationTable::kColumns);
    grid_->setObjectName(QStringLiteral("translations"));
    grid_->setHorizontalHeaderLabels(terminologyHeaders());
    grid_->horizontalHeader()->setDefaultSectionSize(160);
    connect(grid_, &QTableWidget::cellChanged, this, [this] {
        if (!filling_) changed_ = true;
    });

    // The terminology file is the user's setting; editing the box changes it.
    fileBox_ = new QLineEdit(file_);
    fileBox_->setObjectName(QStringLiteral("TextTerminologyFile"));
    connect(fileBox_, &QLineEdit::editingFinished, this, [this] {
        if (fileBox_->text() == file_) return;
        file_ = fileBox_->text();
        saveTerminologyFileSetting(file_);
    });
    auto* fileLine = new QHBoxLayout;
    fileLine->addWidget(new QLabel(QStringLiteral("Terminology file")));
    fileLine->addWidget(fileBox_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(strip);
    layout->addLayout(fileLine);
    layout->addWidget(grid_, 1);
    resize(1235, 893);

    connect(export_, &QPushButton::clicked, this, &Transl2::exportTerms);
    connect(open, &QPushButton::clicked, this, &Transl2::openFile);
    connect(save, &QPushButton::clicked, this, &Transl2::saveFile);
    connect(search_, &QLineEdit::textChanged, this, [this] { search(false); });

    loadFromProgram();
    changed_ = false;
}

void Transl2::setTerminologyFile(const QString& path) {
    file_ = path;
    fileBox_->setText(path);
}

void Transl2::fill(const Terminology& rows) {
    filling_ = true;
    grid_->setRowCount(0);
    grid_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < kx::core::TranslationTable::kColumns; ++c)
            grid_->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    filling_ = false;
}

Terminology Transl2::rows() const {
    Terminology out;
    for (int r = 0; r < grid_->rowCount(); ++r) {
        TerminologyRow row;
        for (int c = 0; c < kx::core::TranslationTable::kColumns; ++c)
            if (auto* item = grid_->item(r, c)) row[c] = item->text();
        out.push_back(row);
    }
    return out;
}

void Transl2::loadFromProgram() {
    fill(terminologyOf(kx::core::translations()));
    loadedSource_ = QStringLiteral("0");
}

// A cell being edited is committed when the button takes the focus.
void Transl2::exportTerms() {
    if (changed_) {
        const int answer = ui::MsgBox(QStringLiteral("Do you want to save translation table before testing?"),
                                      style::Information | style::YesNoCancel);
        if (answer == ui::answer::Cancel) return;
        if (answer == ui::answer::Yes) saveFile();
    }
    if (loadedSource_ != u"0") return;
    exportTerminology(rows());
    ui::MsgBox(QStringLiteral("Translations exported to program for test."), style::Information);
}

void Transl2::openFile() {
    if (!QFileInfo::exists(file_)) {
        ui::MsgBox(QStringLiteral("Translation terminology file '%1' not found.").arg(file_),
                   style::Information);
        return;
    }
    const Terminology current = rows();
    const bool hasData = std::any_of(current.begin(), current.end(), [](const TerminologyRow& r) {
        return std::any_of(r.begin(), r.end(), [](const QString& c) { return !c.isEmpty(); });
    });
    if (hasData &&
        ui::MsgBox(QStringLiteral("Do you want to erase current translation table and load "
                                  "translation table from file '%1'")
                       .arg(file_),
                   style::Information | style::YesNo) != ui::answer::Yes)
        return;
    try {
        Terminology loaded = terminologyOf(kx::core::TranslationTable::load(file_));
        while (loaded.size() < kFileRows) loaded.push_back({});
        const bool wasChanged = changed_;
        fill(loaded);
        changed_ = wasChanged;
    } catch (const kx::platform::Error& e) {
        ui::MsgBox(e.text(), style::Exclamation);
    }
}

void Transl2::saveFile() {
    if (QFileInfo::exists(file_) &&
        ui::MsgBox(QStringLiteral("File '%1' exists. Do you want to save translation table to this "
                                  "file and replace the existing file.")
                       .arg(file_),
                   style::Information | style::YesNo) != ui::answer::Yes)
        return;
    try {
        saveTerminology(file_, rows());
        changed_ = false;
        ui::MsgBox(QStringLiteral("Translation terminology saved to file '%1'.").arg(file_),
                   style::Information);
    } catch (const kx::platform::Error& e) {
        ui::MsgBox(e.text(), style::Exclamation);
    }
}

void Transl2::search(bool continued) {
    const int column = std::max(0, grid_->currentColumn()) + 1;
    const int start = std::max(0, grid_->currentRow()) + 1;
    const int found = searchTerminology(rows(), column, start, search_->text(), continued);
    grid_->setCurrentCell(found - 1, column - 1);
}

void Transl2::setColumnShown(int languageBox, bool shown) {
    if (languageBox == 0) {
        for (int i = 1; i < static_cast<int>(boxes_.size()); ++i) boxes_[i]->setChecked(shown);
        return;
    }
    grid_->setColumnHidden(languageBox, !shown);
}

bool Transl2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == search_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        search(true);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void Transl2::closeEvent(QCloseEvent* event) {
    if (changed_ &&
        ui::MsgBox(QStringLiteral("Data changed.\n\nDo you want to exit without saving?"),
                   style::Information | style::YesNo) != ui::answer::Yes) {
        event->ignore();
        return;
    }
    event->accept();
}

}  // namespace kx::tools
