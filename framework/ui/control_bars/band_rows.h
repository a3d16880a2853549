#pragma once
// The rows of the band area and the dragging of a band by its gripper. The
// bands are toolbars in the main window's top toolbar area; this object
// keeps which row each band is in and in which order, and rearranges the
// area when the user drops a band: on another band of its row the two
// swap places, below or above the rows it goes to a row of its own, on
// another row it joins that row. The area never squeezes a band while it
// is dragged, because the dragging is done here and not by the area.

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <vector>

class QMainWindow;
class QToolBar;

class BandRows : public QObject {
public:
    // Belongs to `mainWindow`.
    explicit BandRows(QMainWindow* mainWindow);

    // A band at the end of the first row.
    void AddBand(QToolBar* band);
    // Drops `band` where the point `global` (screen coordinates) is.
    void DropBand(QToolBar* band, QPoint global);
    // The bands row by row, left to right.
    std::vector<std::vector<QToolBar*>> Rows() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Band {
        QPointer<QToolBar> bar;
        int row = 0;
    };
    bool OnGripper(QToolBar* band, QPoint local) const;
    int RowAt(int y, int& insertRow) const;
    void Apply();

    QMainWindow* m_pMainWindow;
    std::vector<Band> m_bands;  // in row order, then left to right
    QPointer<QToolBar> m_pDragged;
};
