/*
 * Keeps the two value ranges a plot shows and turns moves given as fractions of the plot into new
 * ranges. SetData stores the data's extent and shows all of it; zooms and pans then work on the
 * current ranges, with no clamping to that extent. A zoom or pan of y sets a flag that makes
 * FollowY leave y alone until ShowAll clears it.
 */
#include "plot_navigation.h"

#include <algorithm>
#include <cmath>

namespace {

// The share of the y range left free above and below the data.
constexpr double kMargin = 0.05;
// The narrowest span a zoom reaches, as a share of the value's size.
constexpr double kLeastWidth = 1e-9;

}  // namespace

AxisSpan PlotNavigation::Padded(double low, double high)
{
    double margin = (high - low) * kMargin;
    // Equal ends leave no margin, so the value's size gives one: 40 to 40 becomes 38 to 42, and 0
    // to 0 becomes -1 to 1.
    if (!(margin > 0))
        margin = std::max(std::abs(low) * kMargin, 1.0);
    return {low - margin, high + margin};
}

void PlotNavigation::SetData(double minX, double maxX, double minY, double maxY)
{
    m_minX = minX;
    m_maxX = maxX;
    m_minY = minY;
    m_maxY = maxY;
    ShowAll();
}

void PlotNavigation::ShowAll()
{
    // A single wavenumber still gets a span: half a unit to either side.
    m_x = m_maxX > m_minX ? AxisSpan {m_maxX, m_minX} : AxisSpan {m_maxX + 0.5, m_minX - 0.5};
    m_y = Padded(m_minY, m_maxY);
    m_yZoomed = false;
}

AxisSpan PlotNavigation::Zoomed(const AxisSpan& span, double fraction, double factor) const
{
    const double fixed = span.At(fraction);
    const double least = std::max(std::abs(fixed), 1.0) * kLeastWidth;
    // The width of x is negative: 4000 to 400 at fraction 0.25 and factor 0.5 holds 3100 in place
    // and becomes 3550 to 1750. copysign keeps that direction at the least width.
    double width = span.Width() * factor;
    if (std::abs(width) < least)
        width = std::copysign(least, width);
    const double from = fixed - fraction * width;
    return {from, from + width};
}

void PlotNavigation::ZoomX(double fraction, double factor)
{
    m_x = Zoomed(m_x, fraction, factor);
}

void PlotNavigation::ZoomY(double fraction, double factor)
{
    m_y = Zoomed(m_y, fraction, factor);
    m_yZoomed = true;
}

bool PlotNavigation::ZoomTo(double x0, double y0, double x1, double y1, double least)
{
    if (std::abs(x1 - x0) < least || std::abs(y1 - y0) < least)
        return false;
    const double left = std::min(x0, x1);
    const double bottom = std::min(y0, y1);
    // Both ends are worked out from the old span before it is replaced.
    m_x = {m_x.At(left), m_x.At(std::max(x0, x1))};
    m_y = {m_y.At(bottom), m_y.At(std::max(y0, y1))};
    m_yZoomed = true;
    return true;
}

void PlotNavigation::PanX(double fraction)
{
    const double shift = fraction * m_x.Width();
    m_x = {m_x.from + shift, m_x.to + shift};
}

void PlotNavigation::PanY(double fraction)
{
    const double shift = fraction * m_y.Width();
    m_y = {m_y.from + shift, m_y.to + shift};
    m_yZoomed = true;
}

void PlotNavigation::FollowY(double minY, double maxY)
{
    if (!m_yZoomed && minY <= maxY)
        m_y = Padded(minY, maxY);
}
