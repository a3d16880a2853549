#pragma once
// CPrintInfo: the record of one print or preview run, made when the run
// starts and dropped when it ends. The view reads and fills it in the
// printing steps (OnPreparePrinting .. OnEndPrinting).
//
// Page numbers are 32-bit here: the start values are the usual 16-bit ones
// (1 to 65535, 65535 meaning "length not known yet"), but a view may set a
// maximum page past 65535 and every page of it is printed. Whether the
// length is known is kept apart from the number, so a document of exactly
// 65535 pages is not taken for one of unknown length.

#include "framework/ui/models/geometry.h"

#include "framework/base/cstring.h"

#include <cstdint>
#include <memory>

class QPrinter;

namespace spectrel {
class PrintDevice;
}

struct CPrintInfo {
    static constexpr std::uint32_t kUnknownMaxPage = 0xFFFF;

    CPrintInfo();
    ~CPrintInfo();
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    std::uint32_t GetMinPage() const { return m_nMinPage; }
    std::uint32_t GetMaxPage() const { return m_nMaxPage; }
    // The page count, once the view knows it.
    void SetMaxPage(std::uint32_t page);
    std::uint32_t GetFromPage() const { return m_nFromPage; }
    std::uint32_t GetToPage() const { return m_nToPage; }
    void SetFromPage(std::uint32_t page) { m_nFromPage = page; }
    void SetToPage(std::uint32_t page) { m_nToPage = page; }

    // Whether printing goes on with the current page: not when the length
    // is still unknown and the current page is past the first.
    void UpdateContinuePrinting();

    bool m_bPreview = false;
    bool m_bDirect = false;
    bool m_bContinuePrinting = true;
    std::uint32_t m_nCurPage = 1;
    unsigned m_nNumPreviewPages = 0;
    // "Page %u\nPages %u-%u\n": the preview's status text for one page and
    // for two.
    CString m_strPageDesc;
    // The area to draw the current page in, device pixels.
    CRect64 m_rectDraw;

    // The printer printed or previewed on: the application's selection, or
    // one made for this run (m_ownPrinter) for a printer asked for by name.
    QPrinter* m_pPrinter = nullptr;
    std::unique_ptr<QPrinter> m_ownPrinter;
    CString m_strPrinterName;  // its queue
    // The output file of a print to a file (empty: the printer).
    CString m_strOutputFile;
    // The job's name, the document's title: the Print dialog proposes a
    // print file named after it.
    CString m_strDocName;

private:
    std::uint32_t m_nMinPage = 1;
    std::uint32_t m_nMaxPage = kUnknownMaxPage;
    std::uint32_t m_nFromPage = 1;
    std::uint32_t m_nToPage = kUnknownMaxPage;
    bool m_bMaxPageKnown = false;
};
