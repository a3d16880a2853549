#pragma once
// CView: a window that shows a document. It lives in one document window
// (which owns and deletes it), is one of its document's views from its
// creation to its deletion, and is the first object on a command's route
// through that window. It decides nothing about closing: the document's
// template does, after the view has gone. Painting goes: a device for the
// window, OnPrepareDC, OnDraw.

#include "wnd.h"

#include "framework/base/document.h"

class CCmdUI;
class CDC;
class CFrameWnd;
class QPaintEvent;
struct CCreateContext;
struct CPrintInfo;

class CView : public CWnd, public spectrel::DocumentObserver {
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    // Leaves the document's list of views.
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    CFrameWnd* GetParentFrame() const { return m_pFrame; }

    // Makes the view's widget inside `parentWidget` and joins the
    // context's document.
    bool Create(QWidget* parentWidget, CFrameWnd* frame, CCreateContext* context);

    // Once, after the document is loaded or made new: the base refreshes
    // the whole view.
    virtual void OnInitialUpdate();
    // A document's update notification: the whole view is repainted.
    void OnUpdate(spectrel::DocumentObserver* sender, long hint, CObject* hintObject) override;

    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    virtual void OnDraw(CDC* pDC) = 0;

    // Printing: the printing framework calls these in this order. The
    // base's OnPrepareDC updates the continue flag of a print run; the
    // base's OnPreparePrinting refuses, OnPrint draws nothing.
    virtual bool OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);

    void Invalidate(bool erase = true);

    // The framework's paint step, called by the widget for every repaint.
    void OnPaint(QPaintEvent* event);

    bool OnCmdMsg(unsigned nID, CmdCode code, CCmdUI* pCmdUI) override;

    // The framework's standard preparation (printing/print_loop.h): the
    // printer of the run, with the Print dialog as the run asks.
    bool DoPreparePrinting(CPrintInfo* pInfo);

protected:
    // The standard print commands (printing/view_printing.cpp): Print and
    // the direct print (told apart by the command being routed), and the
    // print preview.
    void OnFilePrint();
    void OnFilePrintPreview();
    // Pane switching: a view here is never split, so the rule disables it.
    void OnNextPaneCmd(unsigned nID);
    void OnUpdateNextPaneMenu(CCmdUI* pCmdUI);

    virtual QWidget* CreateViewWidget(QWidget* parentWidget) = 0;

    CDocument* m_pDocument = nullptr;
    CFrameWnd* m_pFrame = nullptr;
    // The command being carried out through this view's message map.
    unsigned m_nCurrentCommand = 0;

    DECLARE_MESSAGE_MAP()
};
