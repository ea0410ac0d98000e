#pragma once

#include "register/definitions/definition_model.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace kx::reg {

// Design sizes of the prototype controls, in twips: the layout follows them.
namespace design {
inline constexpr int CaptionWidth = 1395;      // Label1, Label2, Label3, Label4, lblCheck
inline constexpr int MemoCaptionWidth = 1335;  // LabelMemo1
inline constexpr int TextTop = 120;            // Text1(0)
inline constexpr int TextHeight = 315;         // Text1, Text2, Combo1, Combo2, TextMemo1
inline constexpr int Label1Height = 195;
inline constexpr int CaptionHeight = 225;
inline constexpr int Label1Left = 30;
inline constexpr int CheckSize = 195;
inline constexpr int CheckTextLeft = 8190;
inline constexpr int CheckTextWidth = 795;
inline constexpr int ButtonWidth = 315;  // Command1, Command2, Command5, Command6
inline constexpr int TwipsPerCharacter = 120;
inline const QColor LightGrey{240, 240, 240};
inline const QColor Silver{192, 192, 192};
}  // namespace design

// A field shown grey is read-only by its type (a computed or display field):
// the window's lock never opens it.
inline bool greyField(const QWidget* w) {
    return w->palette().color(QPalette::Base) == design::LightGrey;
}

// One column line of the main table, as the reader took it apart.
struct ColumnLine {
    QString column;   // the bound name
    QString caption;  // translated
    int width = 0;    // characters
    int maxLength = 0;
    QString typeCode;  // cleaned
    QChar page;        // the first character of the fifth part
};

// Turns the column lines into fields laid out in columns: one counter per
// field kind, the tab order in line order, the relation keys and buttons.
class FieldLayout {
  public:
    FieldLayout(const DefinitionContext& context, DefinitionModel& model);
    // With the font's measures, each column's captions get the width of its
    // widest caption; called with every line before the first add().
    void measureCaptions(const QVector<ColumnLine>& lines);
    void add(const ColumnLine& line);
    int lowestRow() const { return lowest_; }
    int lastTextIndex() const { return counters_[0] - 1; }

  private:
    enum class Place { Row, SameRow };
    void placeRow(FieldDef& field, Place place, int captionWidth);
    void finishPlacement(const FieldDef& field, int captionWidth);
    void addText(const ColumnLine& line, bool sameRow);
    void addRelationDisplay(const ColumnLine& line, bool sameRow);
    void addCodeCombo(const ColumnLine& line);
    void addRelationCombo(const ColumnLine& line);
    void addCheck(const ColumnLine& line);
    void addMemo(const ColumnLine& line, int rows);
    FieldDef& newField(FieldKind kind, const ColumnLine& line);
    void placeButtons(int relation, const Rect& box);
    int captionWidth() const;
    int memoCaptionWidth() const;
    int boxWidth(int characters) const;
    int rowHeight() const { return rowHeight_; }
    int captionHeight(int designHeight) const;
    Rect captionBeside(const Rect& box, int left, int width, int designHeight) const;

    const DefinitionContext& context_;
    DefinitionModel& model_;
    int counters_[6] = {0, 0, 0, 0, 0, 0};
    int columnLeft_ = 0, rowTop_ = 0, lastLeft_ = 0, lastWidth_ = 0;
    int rightEdge_ = design::Label1Left, lowest_ = 0, tab_ = 0;
    bool pageStarted_[4] = {false, false, false, false};
    int page_ = 0;                           // the column being laid out, 0 to 3
    int captionWidths_[4] = {0, 0, 0, 0};    // measured, per column; 0: the design width
    int rowHeight_ = design::TextHeight;
    bool relation2Shown_ = false;
};

// The pass at the end of the reading over the text fields: limits, colours
// and tab stops by type code, boxes without a column hidden, code combos shown.
void finishTextFields(DefinitionModel& model);

}  // namespace kx::reg
