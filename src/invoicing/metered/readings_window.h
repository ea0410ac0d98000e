#pragma once

// The meter-reading entry window: one grid row per unbilled reading row,
// each finished cell written back to its row at once.

#include "platform/datacontrol/data_control.h"
#include "platform/value.h"

#include <QHash>
#include <QList>
#include <QWidget>

class QLineEdit;

namespace kx::platform::grid {
class SpreadGrid;
}

namespace kx::invoicing::metered {

class MittLukemat : public QWidget {
    Q_OBJECT
  public:
    explicit MittLukemat(QWidget* parent = nullptr);
    ~MittLukemat() override;

    // The opening steps; sets LatausKeskeytetty when there is no row to show.
    void Form_Load();
    // The opening steps for the dispatcher; false when the window is to be unloaded.
    bool open();

    void NaytaLukemat(const QString& query);
    void AvaaLukitse(int row, int col);
    void LaskeKulutusYhteensa();
    // What a finished cell does: recompute the consumption, write the row,
    // lock a start value once typed.
    void cellFinished(int col, int row);
    // The header sorts.
    void headingClicked(int col);

    platform::DataControl Data1;
    platform::grid::SpreadGrid* vaSpread1 = nullptr;
    QLineEdit* Text1 = nullptr;

    static const QString kQuery;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    int decimals() const;
    void placeTotal();
    void recompute(int row);
    void writeRow(int row);
    // The checks of a finished cell; false when it was refused and got its
    // stored value back.
    bool dateAccepted(int col, int row);
    bool readingAccepted(int col, int row);
    // A reading typed where the row has no date is refused and the cell
    // gets its stored reading back; false when so.
    bool readingDated(int row);
    // Whether the row is its meter's only reading row.
    bool firstRowOfMeter(int row);
    // A meter's first reading answered to be its start reading: moved to the
    // row's start and written; true when so.
    bool startReadingTaken(int row);
    platform::Value storedValue(int col, int row);
    // The first row showing a date that is not stored, for want of a
    // reading beside it; 0 when none.
    int rowWithUnsavedDate();
    void putBack(int col, int row, const QString& text);

    QWidget* panel_ = nullptr;
    bool filling_ = false;
    // The date a row held before a new date was typed while it had no
    // reading yet, by LukemaID: a first reading taken as the meter's start
    // moves the typed date to the start and the row gets that date back.
    QHash<qint64, platform::Value> dateBeforeReading_;
    // The reading each row was last asked about as its meter's start, by
    // LukemaID: one question for one reading, not one at each finish of the
    // cell.
    QHash<qint64, qint64> startAnswered_;
    qint64 lukemaId(int row) const;
    struct Key {
        int col;
        bool descending;
    };
    QList<Key> lastKeys_;
};

MittLukemat* mittLukematWindow();

}  // namespace kx::invoicing::metered
