#include "register/definitions/form_builder.h"

#include "core/context.h"
#include "core/locale_settings.h"
#include "platform/grid/formula.h"
#include "platform/grid/spread_grid.h"
#include "register/fields/field_layout.h"
#include "runtime/controls.h"
#include "runtime/standard_icons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QWidget>
#include <cmath>
#include <map>

namespace kx::reg {

using platform::grid::SpreadGrid;

double twipsPerPixel(const QWidget* widget) {
    const QScreen* screen = widget->screen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 0.0;
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

DefinitionContext::FontMeasures fontMeasures(const QWidget* widget) {
    const double perPixel = twipsPerPixel(widget);
    const auto twips = [perPixel](int pixels) {
        return static_cast<int>(std::ceil(pixels * perPixel));
    };
    const QFont font = widget->font();
    const QFontMetrics metrics(font);
    QLineEdit box;
    box.setFont(font);
    QLabel caption(QStringLiteral("Åg"));
    caption.setFont(font);
    DefinitionContext::FontMeasures m;
    m.textWidth = [font, twips](const QString& text) {
        QLabel probe(text);
        probe.setFont(font);
        // A pixel each side keeps a caption whole after the twips are
        // rounded back to pixels.
        return twips(probe.sizeHint().width() + 2);
    };
    m.character =
        twips(std::max(metrics.horizontalAdvance(QLatin1Char('0')), metrics.averageCharWidth()));
    // A line edit's hint is 17 characters "x" and its frame and margins.
    m.boxMargin = twips(
        std::max(0, box.sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'))));
    m.rowHeight = twips(box.minimumSizeHint().height());
    m.captionHeight = twips(caption.sizeHint().height());
    return m;
}

namespace {

// A date box says what it takes: a caption such as "Vuokrakausi" alone reads
// as if a month's name would do.
QString dateTip() {
    const QString example =
        QLocale::c().toString(QDate(QDate::currentDate().year(), 2, 1), core::GetShortDateFormat());
    return core::englishEdition() ? QStringLiteral("Date, e.g. %1 (F5 today)").arg(example)
                                  : QStringLiteral("Päivämäärä, esim. %1 (F5 tänään)").arg(example);
}

constexpr const char* DataFieldProperty = "dataField";

template <typename T>
T* element(QWidget* parent, const QString& name, int index) {
    if (auto* existing = qobject_cast<T*>(runtime::controlElement(parent, name, index)))
        return existing;
    auto* made = new T(parent);
    runtime::setControlIndex(made, name, index);
    made->hide();
    return made;
}

template <typename T>
T* single(QWidget* parent, const QString& name) {
    if (auto* existing = parent->findChild<T*>(name)) return existing;
    auto* made = new T(parent);
    made->setObjectName(name);
    made->hide();
    return made;
}

QLabel* hiddenLabel(QWidget* window, const QString& name) {
    auto* label = single<QLabel>(window, name);
    if (label->text().isEmpty()) label->setText(name);  // the designed caption
    label->hide();
    return label;
}

class Builder {
  public:
    Builder(QWidget* window, QWidget* frame)
        : window_(window), frame_(frame), perPixel_(twipsPerPixel(window)) {}

    int px(int twips) const { return static_cast<int>(std::lround(twips / perPixel_)); }
    // Both edges are rounded, so boxes that meet in twips meet in pixels and
    // never overlap by a rounded pixel.
    QRect rect(const Rect& r) const {
        const int left = px(r.left), top = px(r.top);
        return QRect(left, top, px(r.left + r.width) - left, px(r.top + r.height) - top);
    }

    void place(QWidget* w, const Rect& r) { w->setGeometry(rect(r)); }

    void label(const QString& name, const FieldDef& f, bool visible) {
        auto* l = element<QLabel>(frame_, name, f.element);
        l->setText(f.caption);
        runtime::setTag(l, f.labelTag);
        place(l, f.label);
        l->setVisible(visible && f.captionVisible);
    }

    template <typename T>
    void common(T* w, const FieldDef& f) {
        runtime::setTag(w, f.typeCode);
        w->setProperty(DataFieldProperty, f.column);
        place(w, f.box);
        w->setFocusPolicy(f.tabStop ? Qt::StrongFocus : Qt::ClickFocus);
        if (f.background) {
            QPalette p = w->palette();
            p.setColor(QPalette::Base, *f.background);
            w->setPalette(p);
        }
        w->setVisible(f.visible);
        tabOrder_[f.tabIndex] = w;
    }

    void field(const FieldDef& f) {
        switch (f.kind) {
            case FieldKind::Text:
            case FieldKind::RelationDisplay: {
                const bool text = f.kind == FieldKind::Text;
                auto* box = element<QLineEdit>(
                    frame_, text ? QStringLiteral("Text1") : QStringLiteral("Text2"), f.element);
                box->setMaxLength(f.maxLength > 0 ? f.maxLength : 32767);
                box->setReadOnly(f.locked);
                box->setAlignment(f.rightAligned ? Qt::AlignRight : Qt::AlignLeft);
                if (text && f.typeCode.startsWith(u'P')) box->setToolTip(dateTip());
                common(box, f);
                label(text ? QStringLiteral("Label1") : QStringLiteral("Label4"), f, true);
                break;
            }
            case FieldKind::CodeCombo: {
                auto* combo = element<QComboBox>(frame_, QStringLiteral("Combo1"), f.element);
                combo->setEditable(true);
                combo->addItems(f.listItems);
                common(combo, f);
                label(QStringLiteral("Label2"), f, f.visible);
                break;
            }
            case FieldKind::RelationCombo: {
                auto* combo = element<QComboBox>(frame_, QStringLiteral("Combo2"), f.element);
                common(combo, f);
                label(QStringLiteral("Label3"), f, true);
                break;
            }
            case FieldKind::Check: {
                auto* check = element<QCheckBox>(frame_, QStringLiteral("Check1"), f.element);
                check->setText(QString());
                runtime::setTag(check, f.typeCode);
                check->setProperty(DataFieldProperty, f.column);
                place(check, f.box);
                check->show();
                tabOrder_[f.tabIndex] = check;
                auto* value = element<QLineEdit>(frame_, QStringLiteral("Check1Text"), f.element);
                runtime::setTag(value, f.typeCode);
                value->setProperty(DataFieldProperty, f.column);
                value->hide();
                auto* caption = element<QLabel>(frame_, QStringLiteral("lblCheck"), f.element);
                caption->setText(f.caption);
                place(caption, f.label);
                caption->show();
                break;
            }
            case FieldKind::Memo: {
                auto* memo =
                    element<QPlainTextEdit>(frame_, QStringLiteral("TextMemo1"), f.element);
                memo->setReadOnly(f.locked);
                common(memo, f);
                label(QStringLiteral("LabelMemo1"), f, true);
                break;
            }
        }
    }

    void finishTabOrder() {
        QWidget* previous = nullptr;
        for (const auto& [index, w] : tabOrder_) {
            if (previous) QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }

    QWidget* window_;
    QWidget* frame_;
    double perPixel_;
    std::map<int, QWidget*> tabOrder_;
};

void setCellKind(SpreadGrid* grid, int col, const GridColumnDef& c) {
    const platform::Money low = platform::Money::fromUnits(-99999999999LL);
    const platform::Money high = platform::Money::fromUnits(99999999999LL);
    switch (c.kind) {
        case GridCellKind::Digits:
            grid->setDigitsCell(col, -1);
            break;
        case GridCellKind::Whole:
            grid->setNumberCell(col, -1, 0, low, high);
            break;
        case GridCellKind::Decimal:
            grid->setNumberCell(col, -1, c.decimals, low, high);
            break;
        case GridCellKind::Designed:
            break;
    }
}

// A column is at least as wide as its heading needs, so no heading is cut;
// a column the definition hides (width 0) stays hidden.
double headingChars(SpreadGrid* grid, int col, const GridColumnDef& c) {
    if (c.width <= 0 || c.title.isEmpty()) return c.width;
    const int digit = std::max(1, grid->fontMetrics().horizontalAdvance(QLatin1Char('0')));
    const int heading = grid->horizontalHeader()->sectionSizeHint(col - 1);
    return std::max<double>(c.width, std::ceil(double(heading + 2) / digit));
}

void buildGrid(SpreadGrid* grid, const GridDef& def) {
    if (def.columnCount > 0) grid->setColumnCount(def.columnCount);
    QStringList fields;
    for (int n = 1; n <= def.columns.size(); ++n) {
        const GridColumnDef& c = def.columns[n - 1];
        fields << c.field;
        if (!c.set) continue;
        grid->setText(n, 0, c.title);
        grid->setColumnWidthChars(n, headingChars(grid, n, c));
        setCellKind(grid, n, c);
    }
    // The bound field of each column, column 1 first.
    grid->setProperty("columnFields", fields);
}

}  // namespace

void buildDefinitionControls(QWidget* window, QWidget* frame, const DefinitionModel& model) {
    Builder b(window, frame);
    if (model.caption) window->setWindowTitle(*model.caption);

    runtime::setTag(hiddenLabel(window, QStringLiteral("lblGridColWidthChanged")), model.vatMode);
    hiddenLabel(window, QStringLiteral("lblPHPFieldList"))->setText(model.phpFieldList());
    hiddenLabel(window, QStringLiteral("LblPoistoTark"))->setText(model.checkDelete);
    hiddenLabel(window, QStringLiteral("lblReportName"))->setText(model.reportName);
    hiddenLabel(window, QStringLiteral("lblReportSelect"))->setText(model.reportSelect);
    if (!model.comboToolTip.isEmpty())
        hiddenLabel(window, QStringLiteral("lblComboToolTip"))->setText(model.comboToolTip);
    auto* gridSum = hiddenLabel(window, QStringLiteral("LblGridSum"));
    if (model.gridSum) gridSum->setText(*model.gridSum);

    for (const FieldDef& f : model.fields) b.field(f);
    b.finishTabOrder();
    if (model.lastCheckIndex >= 0)
        runtime::setTag(element<QCheckBox>(frame, QStringLiteral("Check1"), 0),
                        QString::number(model.lastCheckIndex));
    if (!model.crLabelField.isEmpty())
        single<QLineEdit>(frame, QStringLiteral("CRLabel"))
            ->setProperty(DataFieldProperty, model.crLabelField);
    auto* fieldList = single<QListWidget>(window, QStringLiteral("fieldList"));
    fieldList->clear();
    fieldList->addItems(model.fieldList);

    for (const ButtonDef& def : model.buttons) {
        if (!def.visible) continue;
        auto* button = single<QToolButton>(window, def.name);
        button->setToolTip(def.toolTip);
        button->setAccessibleName(def.toolTip);
        button->setProperty("picture", def.picture);
        // Picture 5 picks from the related register, 6 adds to it.
        button->setIcon(def.picture == 5
                            ? runtime::standardIcon(QStringLiteral("edit-find"),
                                                    QStyle::SP_FileDialogContentsView, button)
                            : runtime::standardIcon(QStringLiteral("list-add"),
                                                    QStyle::SP_FileDialogNewFolder, button));
        if (def.placed) {
            const QRect at = b.rect({def.left, def.top, design::ButtonWidth, model.rowHeight});
            button->setGeometry(at.translated(0, frame->y()));
        }
        button->show();
    }

    auto* grid1 = single<SpreadGrid>(frame, QStringLiteral("Grid1"));
    if (model.rowGrid.used) {
        grid1->show();
        runtime::setTag(grid1, model.rowGrid.descriptor);
        runtime::setTag(hiddenLabel(window, QStringLiteral("lblGridZeroVisibleCol")),
                        model.rowGrid.zeroVisibleCol);
        if (model.rowGrid.placed) grid1->move(grid1->x(), b.px(model.rowGrid.top));
        buildGrid(grid1, model.rowGrid);
        for (int i = 0; i < 3; ++i)
            runtime::setTag(element<QListWidget>(window, QStringLiteral("List1"), i),
                            model.rowGrid.listTags[i]);
    }
    for (int col = 1; col <= model.rowGrid.formulas.size(); ++col)
        if (!model.rowGrid.formulas[col - 1].isEmpty())
            grid1->setFormula(col, model.rowGrid.formulas[col - 1]);
    // A row amount worked out from one other amount (the net from the total
    // by the row's rate, the VAT from the net) may be typed as well: the
    // amount it is worked out from follows, so a row is typed from either end.
    for (int col = 1; col <= model.rowGrid.formulas.size(); ++col) {
        const QString& formula = model.rowGrid.formulas[col - 1];
        if (formula.isEmpty()) continue;
        const std::vector<int> named = platform::grid::namedColumns(formula);
        if (named.empty() || named.size() > 2) continue;
        const int source = named.front();
        if (source >= 1 && source != col &&
            (source > model.rowGrid.formulas.size() ||
             model.rowGrid.formulas[source - 1].isEmpty()))
            grid1->setFormulaTypedBack(col, true);
    }
    if (model.listGrid.used)
        buildGrid(single<SpreadGrid>(window, QStringLiteral("Grid2")), model.listGrid);

    auto* grid3 = single<SpreadGrid>(frame, QStringLiteral("Grid3"));
    int rows = 0;
    for (const QStringList& column : model.calculatedFields)
        rows = std::max(rows, int(column.size()));
    grid3->setColumnCount(static_cast<int>(model.calculatedFields.size()));
    grid3->setRowCount(std::max(rows, 40));
    for (int n = 1; n <= model.calculatedFields.size(); ++n)
        for (int row = 0; row < model.calculatedFields[n - 1].size(); ++row)
            grid3->setText(n, row, model.calculatedFields[n - 1][row]);
    grid3->hide();
}

}  // namespace kx::reg
