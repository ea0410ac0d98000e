#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace kx::shell {

// A pop-up menu of the main window whose items form a control array: item 0
// exists from the start with its design caption; a caller loads items 1, 2,
// ..., sets their captions ("-" makes a separator) and enabled states, pops
// the menu up over its own window and removes what it loaded afterwards.
class RowMenu : public QObject {
    Q_OBJECT
  public:
    RowMenu(QWidget* window, const QString& menuName, const QString& itemName,
            const QString& firstCaption);

    QMenu* menu() const { return menu_; }
    // The element, or nullptr when it is not loaded.
    QAction* element(int index) const;
    // Loads the element (item 0 is always there) and gives it its caption;
    // an element loaded already gets the new caption.
    QAction* load(int index, const QString& caption = {}, bool enabled = true);
    void setCaption(int index, const QString& caption);
    // Removes one loaded element; item 0 stays.
    void unload(int index);
    // Removes the elements 1, 2, 3 ... until one is missing; item 0 stays.
    void unloadFromOne();
    // Shows the menu at the position (global) and returns when it has closed
    // and the chosen item's click has been handled: the index of the item
    // chosen, -1 when the menu was dismissed.
    int popUp(const QPoint& globalPosition);

  signals:
    void chosen(int index);

  private:
    QWidget* window_;
    QMenu* menu_;
    QString itemName_;
};

}  // namespace kx::shell
