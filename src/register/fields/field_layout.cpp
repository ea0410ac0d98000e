#include "register/fields/field_layout.h"

#include "register/definitions/reader_parts.h"

#include <algorithm>

namespace kx::reg {

namespace {

bool inRange(QChar c, char from, char to) { return c >= QChar(from) && c <= QChar(to); }

bool isTextCode(const QString& code) {
    static const QStringList single{"K", "J", "I", "P", "M", "X", "V", "T", "H", "Y"};
    if (single.contains(code)) return true;
    if (code.size() < 2) return false;
    const QString two = code.left(2);
    if (two[0] == u'N' && inRange(two[1], '0', '6')) return true;
    if (two[0] == u'X' && inRange(two[1], '0', '4')) return true;
    return two == u"VT";
}

bool isMemoCode(const QString& code) {
    return code.size() >= 2 && (code[0] == u'M' || code[0] == u'Z') && inRange(code[1], '2', '9');
}

}  // namespace

FieldLayout::FieldLayout(const DefinitionContext& context, DefinitionModel& model)
    : context_(context), model_(model) {
    relation2Shown_ = model.relations[1].inUse ||
                      (model.relations[1].source.isEmpty() && context.deliverySetting != 0);
    if (context.measures) rowHeight_ = std::max<int>(design::TextHeight, context.measures->rowHeight);
    model.rowHeight = rowHeight_;
}

void FieldLayout::measureCaptions(const QVector<ColumnLine>& lines) {
    const bool measured = context_.measures && context_.measures->textWidth;
    bool started[4] = {false, false, false, false};
    int page = 0;
    for (const ColumnLine& line : lines) {
        if (inRange(line.page, '1', '4')) {
            const int digit = line.page.unicode() - u'1';
            if (!started[digit]) started[digit] = true, page = digit;
        } else {
            continue;  // a field on the same row shows no caption
        }
        if (line.typeCode != u"M") widestBoxes_[page] = std::max(widestBoxes_[page], line.width);
        if (!measured || line.caption.isEmpty()) continue;
        captionWidths_[page] =
            std::max(captionWidths_[page], context_.measures->textWidth(line.caption));
    }
}

int FieldLayout::captionWidth() const {
    return std::max(design::CaptionWidth, captionWidths_[page_]);
}

int FieldLayout::memoCaptionWidth() const {
    return captionWidths_[page_] > 0 ? captionWidth() : design::MemoCaptionWidth;
}

int FieldLayout::boxWidth(int characters) const {
    if (!context_.measures) return characters * design::TwipsPerCharacter;
    const int character = std::max(design::TwipsPerCharacter, context_.measures->character);
    return characters * character + context_.measures->boxMargin;
}

int FieldLayout::captionHeight(int designHeight) const {
    return context_.measures ? std::max(designHeight, context_.measures->captionHeight)
                             : designHeight;
}

// A caption at the left of its box, its line centred on the box's row.
Rect FieldLayout::captionBeside(const Rect& box, int left, int width, int designHeight) const {
    const int height = captionHeight(designHeight);
    const int top = context_.measures ? box.top + (rowHeight_ - height) / 2 : box.top + 30;
    return {left, top, width, height};
}

FieldDef& FieldLayout::newField(FieldKind kind, const ColumnLine& line) {
    FieldDef field;
    field.kind = kind;
    field.element = counters_[static_cast<int>(kind)]++;
    field.column = line.column;
    field.typeCode = line.typeCode;
    field.caption = line.caption;
    field.maxLength = line.maxLength;
    field.widthChars = line.width;
    field.tabIndex = tab_++;
    model_.fields.push_back(field);
    return model_.fields.back();
}

void FieldLayout::placeRow(FieldDef& field, Place place, int captionWidth) {
    if (place == Place::SameRow) {
        field.box.top = rowTop_;
        field.box.left = lastLeft_ + lastWidth_;
        field.captionVisible = false;
    } else {
        field.box.top = rowTop_ + field.box.height + 15;
        field.box.left = columnLeft_ + captionWidth + 30;
        field.label = captionBeside(field.box, columnLeft_, captionWidth, design::CaptionHeight);
        rowTop_ = field.box.top;
    }
    lastLeft_ = field.box.left;
}

void FieldLayout::finishPlacement(const FieldDef& field, int captionWidth) {
    lastWidth_ = field.box.width;
    // A field on the row of the one before ends right of both of them.
    rightEdge_ = std::max({rightEdge_, columnLeft_ + captionWidth + field.box.width,
                           field.box.left + field.box.width - 30});
    // The lowest row is where a box of one row would end as low as this one.
    lowest_ = std::max(lowest_, field.box.top + std::max(0, field.box.height - rowHeight_));
}

void FieldLayout::add(const ColumnLine& line) {
    const QChar page = line.page;
    if (inRange(page, '1', '4')) {
        const int digit = page.unicode() - u'1';
        if (!pageStarted_[digit]) {
            pageStarted_[digit] = true;
            page_ = digit;
            columnLeft_ = page == u'1' ? rightEdge_ : rightEdge_ + 90;
            rowTop_ = design::TextTop - rowHeight_ - 15;
        }
    } else if (page != u'0') {
        return;
    }
    const bool sameRow = page == u'0';
    const QString& code = line.typeCode;
    const QString two = code.left(2);
    if (isMemoCode(code))
        addMemo(line, code[1].unicode() - u'0');
    else if (isTextCode(code))
        addText(line, sameRow);
    else if (two == u"R " && code.size() >= 3 && (code[2] == u'1' || code[2] == u'2')) {
        if (code[2] == u'2' && !relation2Shown_) return;
        addRelationDisplay(line, sameRow);
    } else if (two == u"YN" || two == u"KE" || two == u"10")
        addCheck(line);
    else if (two == u"C ")
        addCodeCombo(line);
    else if (two == u"CR")
        addRelationCombo(line);
}

void FieldLayout::placeButtons(int relation, const Rect& box) {
    ButtonDef& pick = model_.buttons[relation * 2];
    ButtonDef& add = model_.buttons[relation * 2 + 1];
    pick.top = add.top = box.top;
    pick.left = box.left + box.width + 60;
    add.left = pick.left + design::ButtonWidth + 30;
    pick.placed = add.placed = true;
    // A later column starts right of the buttons, never under them.
    rightEdge_ = std::max(rightEdge_, add.left + design::ButtonWidth);
}

void FieldLayout::addText(const ColumnLine& line, bool sameRow) {
    const QString upper = line.column.toUpper();
    RelationDef& r1 = model_.relations[0];
    RelationDef& r2 = model_.relations[1];
    const bool isKey2 = !r2.keyColumn.isEmpty() && upper == r2.keyColumn;
    if (!relation2Shown_ && isKey2 && counters_[0] > 0) return;
    FieldDef& field = newField(FieldKind::Text, line);
    const int element = field.element;
    model_.fieldList << line.column;
    field.box.width = boxWidth(line.width);
    // A memo shown in a one-line box (an invoice text, a reminder) holds
    // sentences: its box is as wide as the widest box of its column.
    if (line.typeCode == u"M") {
        const int column = inRange(line.page, '1', '4') ? line.page.unicode() - u'1' : page_;
        field.box.width = std::max(field.box.width, boxWidth(widestBoxes_[column]));
    }
    field.box.height = rowHeight_;
    field.label.height = captionHeight(design::Label1Height);
    const bool isKey1 = !r1.keyColumn.isEmpty() && upper == r1.keyColumn;
    if (isKey1) {
        field.labelTag = r1.keyTag();
        r1.keyFieldIndex = element;
    }
    if (isKey2 && relation2Shown_) {
        field.labelTag = r2.keyTag();
        r2.keyFieldIndex = element;
    }
    if (element + 1 == model_.keyField) {
        field.typeCode += QStringLiteral(" KeyField");
        field.locked = true;
        field.tabStop = false;
    } else if (element + 1 == model_.updatableKeyField) {
        field.typeCode += QStringLiteral(" UpdatableKeyField");
    }
    placeRow(field, sameRow ? Place::SameRow : Place::Row, captionWidth());
    if (!sameRow)
        field.label = captionBeside(field.box, field.label.left, field.label.width, design::Label1Height);
    finishPlacement(field, captionWidth());
    if (isKey1 && r1.inUse) placeButtons(0, field.box);
    if (isKey2 && r2.inUse) placeButtons(1, field.box);
    if (line.typeCode == u"M" || line.typeCode.startsWith(u'X')) field.locked = true;
    const QString two = line.typeCode.left(2);
    field.rightAligned = two.size() == 2 && ((two[0] == u'N' && inRange(two[1], '0', '6')) ||
                                             (two[0] == u'X' && inRange(two[1], '1', '4')));
}

void FieldLayout::addRelationDisplay(const ColumnLine& line, bool sameRow) {
    FieldDef& field = newField(FieldKind::RelationDisplay, line);
    field.column = line.column.toUpper();
    field.box.width = boxWidth(line.width);
    field.box.height = rowHeight_;
    field.locked = true;
    if (line.typeCode[2] == u'1') {
        field.background = design::LightGrey;
        field.tabStop = field.element == 0;
    } else {
        field.background = design::Silver;
        field.tabStop = false;
    }
    placeRow(field, sameRow ? Place::SameRow : Place::Row, captionWidth());
    finishPlacement(field, captionWidth());
}

void FieldLayout::addCodeCombo(const ColumnLine& line) {
    FieldDef& field = newField(FieldKind::CodeCombo, line);
    model_.fieldList << line.column;
    field.box.width = std::max(800, boxWidth(line.width));
    field.box.height = rowHeight_;
    field.labelTag = QString::number(line.maxLength);
    field.visible = false;  // shown by the finishing pass
    placeRow(field, Place::Row, captionWidth());
    if (line.typeCode.size() > 6) {
        if (context_.readCodeList) {
            if (const auto lines = context_.readCodeList(line.typeCode.mid(2)))
                field.listItems = *lines;
        }
        model_.comboToolTip = detail::translated(QStringLiteral("Edit selection list"), context_) +
                              QStringLiteral(" (Control-Enter)");
    }
    finishPlacement(field, captionWidth());
}

void FieldLayout::addRelationCombo(const ColumnLine& line) {
    FieldDef& field = newField(FieldKind::RelationCombo, line);
    field.column.clear();
    field.box.width = std::max(800, boxWidth(line.width));
    field.box.height = rowHeight_;
    field.labelTag = QString::number(line.width);
    model_.crLabelField = line.typeCode.split(u' ').value(3).toUpper();
    placeRow(field, Place::Row, captionWidth());
    finishPlacement(field, captionWidth());
}

void FieldLayout::addCheck(const ColumnLine& line) {
    FieldDef& field = newField(FieldKind::Check, line);
    model_.fieldList << line.column;
    const int width = captionWidth();
    field.box = {columnLeft_ + width + 30, rowTop_ + rowHeight_ + 75, design::CheckSize,
                 design::CheckSize};
    const int height = captionHeight(design::CaptionHeight);
    const int labelTop = context_.measures ? field.box.top + (design::CheckSize - height) / 2
                                           : field.box.top - 30;
    field.label = {field.box.left - width - 45, labelTop, width, height};
    rowTop_ = field.box.top - 60;
    lastWidth_ = 400;
    rightEdge_ = std::max(rightEdge_, field.box.left + field.box.width);
    lowest_ = std::max(lowest_, field.box.top);
    model_.lastCheckIndex = field.element;
}

void FieldLayout::addMemo(const ColumnLine& line, int rows) {
    FieldDef& field = newField(FieldKind::Memo, line);
    model_.fieldList << line.column;
    const int captionWidth = memoCaptionWidth();
    field.box.width = boxWidth(line.width);
    field.box.height = rows * rowHeight_;
    field.box.top = rowTop_ + rowHeight_ + 15;
    field.box.left = columnLeft_ + captionWidth + 30;
    field.label = captionBeside(field.box, columnLeft_, captionWidth, design::CaptionHeight);
    rowTop_ = field.box.top + field.box.height - rowHeight_;
    lastLeft_ = field.box.left;
    if (line.typeCode[0] == u'Z') {
        field.background = design::LightGrey;
        field.locked = true;
        field.tabStop = false;
    }
    finishPlacement(field, captionWidth);
}

void finishTextFields(DefinitionModel& model) {
    for (FieldDef& field : model.fields) {
        if (field.kind == FieldKind::CodeCombo) field.visible = true;
        if (field.kind != FieldKind::Text) continue;
        const QString two = field.typeCode.left(2);
        if (two.size() == 2 && two[0] == u'N' && inRange(two[1], '0', '6')) {
            field.maxLength = 12;
        } else if (two == u"I " || two == u"J ") {
            if (!field.typeCode.toUpper().contains(u"UPDATABLE"))
                field.background = design::LightGrey;
            field.tabStop = false;
            field.maxLength = 10;
        } else if (two == u"X" || two == u"X " ||
                   (two.size() == 2 && two[0] == u'X' && inRange(two[1], '0', '4')) ||
                   two == u"KV" || two == u"VK") {
            field.background = design::LightGrey;
            field.tabStop = false;
        } else if (two == u"P " || two == u"P1" || two == u"P2") {
            field.maxLength = 10;
        }
        field.visible = !field.column.isEmpty();
    }
}

}  // namespace kx::reg
