#pragma once
// CSpectrelView: the data lines of a CSpectrelDoc as plain text, one line
// per row. The layout comes from the text metrics of the sample "i222" in
// the device's default font: rows are its height apart with one empty row
// at the top, and every row starts its width from the left edge. The view
// is read-only and has no keyboard handling.

#include "framework/ui/frames/scroll_view.h"

class CSpectrelDoc;

class CSpectrelView : public CScrollView {
    DECLARE_DYNCREATE(CSpectrelView)
protected:
    CSpectrelView();

public:
    ~CSpectrelView() override;

    CSpectrelDoc* GetDocument() const;

    // The creation hook where the view's style is chosen: the base's,
    // parameters unchanged.
    bool PreCreateWindow(CREATESTRUCT& cs) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

    // The print commands; runs the framework's standard print command.
    virtual void OnFilePrint();

    // Printing (page_layout.h): the standard preparation; the page count
    // measured on the printer; each page's lines drawn one "2222" pitch
    // apart below a one-line top margin, "2222" wide from the left.
    bool OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    // The text whose extent gives the row pitch and the left margin.
    static constexpr const char* kSample = "i222";
    // The same for the printed page.
    static constexpr const char* kPrintSample = "2222";

private:
    // Extent (m_nWidth, m_nLineCount x pitch) measured on the screen.
    void UpdateScrollSizes();

    DECLARE_MESSAGE_MAP()
};
