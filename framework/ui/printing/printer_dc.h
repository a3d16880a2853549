#pragma once
// CPrinterDC: a device context with a printer's metrics. Text is measured
// in the printer's default font (the application font at the printer's
// resolution) and the device caps are the printer's printable area in its
// pixels, whether the context draws on the printer itself (a job) or on a
// screen painter scaled to show the page (the preview). It measures before
// it has a painter.

#include "framework/ui/drawing/cdc.h"

#include <QFont>

class QPainter;
class QPrinter;

class CPrinterDC : public CDC {
public:
    explicit CPrinterDC(QPrinter* printer);

    // Draws on `painter` from now on: the printer's own painter, or one
    // whose transform maps the page onto the screen (its font is set to
    // the printer font's size in page pixels).
    void AttachPainter(QPainter* painter);

    CSize GetTextExtent(std::string_view text) const override;
    int GetDeviceCaps(int index) const override;
    bool IsPrinting() const override { return true; }

private:
    QPrinter* m_pPrinter;
    QFont m_font;  // the printer's default font, sized in its pixels
};
