#include "printer_dc.h"

#include "framework/ui/drawing/visible_text.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <cmath>

namespace {

// The application font at the printer's resolution, with its size given
// in printer pixels so that it keeps that size on any painter.
QFont PrinterFont(const QPrinter& printer)
{
    QFont font = QApplication::font();
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * printer.resolution() / 72.0))));
    return font;
}

}  // namespace

CPrinterDC::CPrinterDC(QPrinter* printer) : m_pPrinter(printer), m_font(PrinterFont(*printer)) {}

void CPrinterDC::AttachPainter(QPainter* painter)
{
    if (painter)
        painter->setFont(m_font);
    SetPainter(painter);
}

CSize CPrinterDC::GetTextExtent(std::string_view text) const
{
    const QFontMetrics metrics(m_font);
    return {metrics.horizontalAdvance(ShownText(text)), metrics.height()};
}

int CPrinterDC::GetDeviceCaps(int index) const
{
    return index == HORZRES ? m_pPrinter->width() : index == VERTRES ? m_pPrinter->height() : 0;
}
