/*
 * Makes the class creatable at run time and forwards window creation.
 */
#include "child_frame.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)

CChildFrame::CChildFrame() = default;
CChildFrame::~CChildFrame() = default;

bool CChildFrame::PreCreateWindow(CREATESTRUCT& cs)
{
    return CMDIChildWnd::PreCreateWindow(cs);
}
