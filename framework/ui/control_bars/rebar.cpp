/*
 * Places control bars as draggable bands in the main window's top toolbar area. Create has to come
 * first, since AddBar needs the frame and the BandRows it sets up. A toolbar serves as its own
 * band, while another kind of bar is wrapped in a new QToolBar.
 */
#include "rebar.h"

#include "band_rows.h"
#include "framework/ui/frames/frame_wnd.h"
#include "tool_bar.h"

#include <QAction>
#include <QMainWindow>
#include <QToolBar>

IMPLEMENT_DYNAMIC(CReBar, CControlBar)

bool CReBar::Create(CWnd* parent, unsigned, unsigned style, unsigned nID)
{
    auto* mainWindow = parent ? qobject_cast<QMainWindow*>(parent->GetWidget()) : nullptr;
    if (!mainWindow)
        return false;
    // The band area is the main window's top toolbar area; this widget only
    // stands for it.
    auto* area = new QWidget(mainWindow);
    area->hide();
    m_pRows = new BandRows(mainWindow);
    JoinFrame(parent, area, style, nID);
    return true;
}

bool CReBar::AddBar(CControlBar* bar, const char*, unsigned)
{
    auto* mainWindow = m_pFrame ? qobject_cast<QMainWindow*>(m_pFrame->GetWidget()) : nullptr;
    if (!bar || !bar->GetWidget() || !mainWindow || !m_pRows)
        return false;
    QToolBar* band = nullptr;
    if (auto* toolBar = dynamic_cast<CToolBar*>(bar)) {
        band = toolBar->GetToolBarWidget();
        // Measured once, here, so buttons loaded later would not raise the minimum.
        band->setMinimumWidth(band->sizeHint().width());
    } else {
        band = new QToolBar(mainWindow);
        band->setObjectName(QStringLiteral("band%1").arg(bar->GetDlgCtrlID()));
        band->setMovable(true);
        band->setFloatable(false);
        band->setAllowedAreas(Qt::TopToolBarArea);
        band->toggleViewAction()->setVisible(false);
        band->addWidget(bar->GetWidget());
    }
    // For a toolbar already in the window this only moves it to the end of the area.
    mainWindow->addToolBar(Qt::TopToolBarArea, band);
    m_pRows->AddBand(band);
    return true;
}
