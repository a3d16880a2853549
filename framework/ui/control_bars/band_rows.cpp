/*
 * Moves toolbars between the rows of the main window's top area. The event filter takes a press on
 * a gripper and keeps the drag to itself; the release goes to DropBand, which finds the target row
 * from the bars' geometry, reorders the kept list and lets Apply rebuild the area from it. The
 * searches in DropBand need m_bands sorted by row, then left to right.
 */
#include "band_rows.h"

#include <QMainWindow>
#include <QMouseEvent>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <climits>

BandRows::BandRows(QMainWindow* mainWindow) : QObject(mainWindow), m_pMainWindow(mainWindow) {}

void BandRows::AddBand(QToolBar* band)
{
    m_bands.push_back({band, 0});
    band->installEventFilter(this);
}

std::vector<std::vector<QToolBar*>> BandRows::Rows() const
{
    std::vector<std::vector<QToolBar*>> rows;
    for (const Band& band : m_bands) {
        // The QPointer turns null when its toolbar is destroyed, while the entry stays in the
        // list.
        if (!band.bar)
            continue;
        // The index in the result is the row number, so a first band in row 2 makes three vectors,
        // two of them empty.
        if (rows.size() <= static_cast<std::size_t>(band.row))
            rows.resize(static_cast<std::size_t>(band.row) + 1);
        rows[static_cast<std::size_t>(band.row)].push_back(band.bar);
    }
    return rows;
}

bool BandRows::OnGripper(QToolBar* band, QPoint local) const
{
    const int extent = band->style()->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, band);
    const int margin = band->style()->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, band) +
                       band->style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, band);
    // Only x counts: with an extent of 10 and a margin of 3, a press at x 12 is on the gripper and
    // one at 13 is not.
    return band->isMovable() && local.x() < extent + margin;
}

bool BandRows::eventFilter(QObject* watched, QEvent* event)
{
    auto* band = qobject_cast<QToolBar*>(watched);
    if (!band)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() != Qt::LeftButton || !OnGripper(band, press->position().toPoint()))
            return false;
        m_pDragged = band;
        band->setCursor(Qt::SizeAllCursor);
        // Taking the press keeps the toolbar's own dragging from starting.
        return true;
    }
    case QEvent::MouseMove: return m_pDragged == band;
    case QEvent::MouseButtonRelease: {
        if (m_pDragged != band)
            return false;
        // Cleared before the drop, so events raised while the area is rebuilt no longer count as
        // part of the drag.
        m_pDragged = nullptr;
        band->unsetCursor();
        DropBand(band, static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
    }
    default: return false;
    }
}

// Returns the row at height y, or -1 with insertRow set to where a new row belongs. With rows at 0
// to 29 and 32 to 61, y 10 gives row 0, y 30 gives insertRow 1 and y 80 gives insertRow 2.
int BandRows::RowAt(int y, int& insertRow) const
{
    // The rows' extents in main window coordinates, from their shown bands.
    const auto rows = Rows();
    insertRow = -1;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // A row with no shown bar keeps top above bottom and is skipped below.
        int top = INT_MAX;
        int bottom = INT_MIN;
        for (QToolBar* bar : rows[row])
            if (!bar->isHidden()) {
                top = std::min(top, bar->geometry().top());
                bottom = std::max(bottom, bar->geometry().bottom());
            }
        if (top > bottom)
            continue;
        if (y < top) {
            insertRow = static_cast<int>(row);
            return -1;
        }
        if (y <= bottom)
            return static_cast<int>(row);
    }
    insertRow = static_cast<int>(rows.size());
    return -1;
}

void BandRows::DropBand(QToolBar* band, QPoint global)
{
    const auto dragged = std::find_if(m_bands.begin(), m_bands.end(), [band](const Band& b) { return b.bar == band; });
    if (dragged == m_bands.end())
        return;
    const QPoint point = m_pMainWindow->mapFromGlobal(global);
    int insertRow = -1;
    const int row = RowAt(point.y(), insertRow);
    const Band moved = *dragged;
    std::vector<Band> bands(m_bands.begin(), dragged);
    bands.insert(bands.end(), dragged + 1, m_bands.end());
    if (row < 0) {
        // A row of its own: the rows from there down move one down.
        for (Band& other : bands)
            if (other.row >= insertRow)
                ++other.row;
        // After the shift no band holds insertRow, so the first greater row marks the place: rows
        // 0, 0, 1 with insertRow 1 become 0, 0, 2, and the band goes in before the 2.
        auto at = std::find_if(bands.begin(), bands.end(), [insertRow](const Band& b) { return b.row > insertRow; });
        bands.insert(at, {moved.bar, insertRow});
    } else {
        // In the row, before the first band whose middle is right of the point.
        auto at = std::find_if(bands.begin(), bands.end(), [&](const Band& b) {
            // The start of the next row also ends the search, which puts the band last in its row.
            return b.row > row || (b.row == row && b.bar && b.bar->geometry().center().x() > point.x());
        });
        bands.insert(at, {moved.bar, row});
    }
    // Rows left empty close up.
    int next = 0;
    int previous = -1;
    // Numbers the rows without gaps, so 0, 2, 2, 3 becomes 0, 1, 1, 2.
    for (Band& b : bands) {
        if (b.row != previous) {
            previous = b.row;
            ++next;
        }
        b.row = next - 1;
    }
    m_bands = std::move(bands);
    Apply();
}

void BandRows::Apply()
{
    // The area is rebuilt in the kept order; each band keeps whether its
    // bar is shown.
    std::vector<bool> shown;
    // Read before the removal, because removeToolBar hides the bar. Destroyed bars get an entry
    // too, so that the index matches m_bands.
    for (const Band& band : m_bands)
        shown.push_back(band.bar && !band.bar->isHidden());
    for (const Band& band : m_bands)
        if (band.bar) {
            m_pMainWindow->removeToolBarBreak(band.bar);
            m_pMainWindow->removeToolBar(band.bar);
        }
    int row = 0;
    for (std::size_t i = 0; i < m_bands.size(); ++i) {
        const Band& band = m_bands[i];
        if (!band.bar)
            continue;
        // One break per change of row, however many row numbers were passed over.
        if (band.row != row) {
            m_pMainWindow->addToolBarBreak(Qt::TopToolBarArea);
            row = band.row;
        }
        m_pMainWindow->addToolBar(Qt::TopToolBarArea, band.bar);
        band.bar->setVisible(shown[i]);
    }
}
