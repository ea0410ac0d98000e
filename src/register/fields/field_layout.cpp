#include "register/fields/field_layout.h"

#include "register/definitions/reader_parts.h"

#include <algorithm>

namespace kx::reg {

namespace {

bool inRange(QChar c, char from, char to) { return c >= QChar(from) && c <= QChar(to); }

bool isTextCode(const QString& code) {
    static const QStringList single{"K", "J", "I", "P", "M", "X", "V", "T", "H"};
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
}

FieldDef& FieldLayout::newField(FieldKind kind, const ColumnLine& line) {
    FieldDef field;
    field.kind = kind;
    field.element = counters_[static_cast<int>(kind)]++;
    field.column = line.column;
    field.typeCode = line.typeCode;
    field.caption = line.caption;
    field.maxLength = line.maxLength;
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
        field.label = {columnLeft_, field.box.top + 30, captionWidth, design::CaptionHeight};
        rowTop_ = field.box.top;
    }
    lastLeft_ = field.box.left;
}

void FieldLayout::finishPlacement(const FieldDef& field, int captionWidth) {
    lastWidth_ = field.box.width;
    rightEdge_ = std::max(rightEdge_, columnLeft_ + captionWidth + field.box.width);
    lowest_ = std::max(lowest_, field.box.top);
}

void FieldLayout::add(const ColumnLine& line) {
    const QChar page = line.page;
    if (inRange(page, '1', '4')) {
        const int digit = page.unicode() - u'1';
        if (!pageStarted_[digit]) {
            pageStarted_[digit] = true;
            columnLeft_ = page == u'1' ? rightEdge_ : rightEdge_ + 90;
            rowTop_ = design::TextTop - design::TextHeight - 15;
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
    field.box.width = line.width * design::TwipsPerCharacter;
    field.box.height = design::TextHeight;
    field.label.height = design::Label1Height;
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
    placeRow(field, sameRow ? Place::SameRow : Place::Row, design::CaptionWidth);
    if (!sameRow) field.label.height = design::Label1Height;
    if (isKey1 && r1.inUse) placeButtons(0, field.box);
    if (isKey2 && r2.inUse) placeButtons(1, field.box);
    if (line.typeCode == u"M" || line.typeCode.startsWith(u'X')) field.locked = true;
    const QString two = line.typeCode.left(2);
    field.rightAligned = two.size() == 2 && ((two[0] == u'N' && inRange(two[1], '0', '6')) ||
                                             (two[0] == u'X' && inRange(two[1], '1', '4')));
    finishPlacement(field, design::CaptionWidth);
}

void FieldLayout::addRelationDisplay(const ColumnLine& line, bool sameRow) {
    FieldDef& field = newField(FieldKind::RelationDisplay, line);
    field.column = line.column.toUpper();
    field.box.width = line.width * design::TwipsPerCharacter;
    field.box.height = design::TextHeight;
    field.locked = true;
    if (line.typeCode[2] == u'1') {
        field.background = design::LightGrey;
        field.tabStop = field.element == 0;
    } else {
        field.background = design::Silver;
        field.tabStop = false;
    }
    placeRow(field, sameRow ? Place::SameRow : Place::Row, design::CaptionWidth);
    finishPlacement(field, design::CaptionWidth);
}

void FieldLayout::addCodeCombo(const ColumnLine& line) {
    FieldDef& field = newField(FieldKind::CodeCombo, line);
    model_.fieldList << line.column;
    field.box.width = std::max(800, line.width * design::TwipsPerCharacter);
    field.box.height = design::TextHeight;
    field.labelTag = QString::number(line.maxLength);
    field.visible = false;  // shown by the finishing pass
    placeRow(field, Place::Row, design::CaptionWidth);
    if (line.typeCode.size() > 6) {
        if (context_.readCodeList) {
            if (const auto lines = context_.readCodeList(line.typeCode.mid(2)))
                field.listItems = *lines;
        }
        model_.comboToolTip = detail::translated(QStringLiteral("Edit selection list"), context_) +
                              QStringLiteral(" (Control-Enter)");
    }
    finishPlacement(field, design::CaptionWidth);
}

void FieldLayout::addRelationCombo(const ColumnLine& line) {
    FieldDef& field = newField(FieldKind::RelationCombo, line);
    field.column.clear();
    field.box.width = std::max(800, line.width * design::TwipsPerCharacter);
    field.box.height = design::TextHeight;
    field.labelTag = QString::number(line.width);
    model_.crLabelField = line.typeCode.split(u' ').value(3).toUpper();
    placeRow(field, Place::Row, design::CaptionWidth);
    finishPlacement(field, design::CaptionWidth);
}

void FieldLayout::addCheck(const ColumnLine& line) {
    FieldDef& field = newField(FieldKind::Check, line);
    model_.fieldList << line.column;
    field.box = {columnLeft_ + 1620 - design::CheckSize, rowTop_ + design::TextHeight + 75,
                 design::CheckSize, design::CheckSize};
    field.label = {field.box.left - 1440, field.box.top - 30, design::CaptionWidth,
                   design::CaptionHeight};
    rowTop_ = field.box.top - 60;
    lastWidth_ = 400;
    lowest_ = std::max(lowest_, field.box.top);
    model_.lastCheckIndex = field.element;
}

void FieldLayout::addMemo(const ColumnLine& line, int rows) {
    FieldDef& field = newField(FieldKind::Memo, line);
    model_.fieldList << line.column;
    field.box.width = line.width * design::TwipsPerCharacter;
    field.box.height = rows * design::TextHeight;
    field.box.top = rowTop_ + design::TextHeight + 15;
    field.box.left = columnLeft_ + design::MemoCaptionWidth + 30;
    field.label = {columnLeft_, field.box.top + 30, design::MemoCaptionWidth,
                   design::CaptionHeight};
    rowTop_ = field.box.top + field.box.height - design::TextHeight;
    lastLeft_ = field.box.left;
    if (line.typeCode[0] == u'Z') {
        field.background = design::LightGrey;
        field.locked = true;
        field.tabStop = false;
    }
    finishPlacement(field, design::MemoCaptionWidth);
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
