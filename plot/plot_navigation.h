#pragma once
// PlotNavigation: the part of a spectrum a plot shows, and how zooming and
// panning move it. x runs from `left` (the larger wavenumber) to `right`;
// y from `bottom` to `top`. Positions on the plot are fractions of its
// width (0 at the left) and height (0 at the bottom). The y range follows
// the data shown (FollowY) until the user zooms y; Show all ends that.

struct AxisSpan {
    double from = 0;  // at the left, or the bottom
    double to = 1;    // at the right, or the top

    double At(double fraction) const { return from + fraction * (to - from); }
    double Width() const { return to - from; }
};

class PlotNavigation {
public:
    // The extent of all the data: Show all shows it.
    void SetData(double minX, double maxX, double minY, double maxY);

    const AxisSpan& X() const { return m_x; }
    const AxisSpan& Y() const { return m_y; }
    bool YZoomed() const { return m_yZoomed; }

    void ShowAll();
    // Zooms by `factor` (below 1: in) keeping the value at `fraction` in place.
    void ZoomX(double fraction, double factor);
    void ZoomY(double fraction, double factor);
    // Shows the rectangle between two positions (a drag); a rectangle of
    // less than `least` of the width or height in either direction is no
    // zoom and answers false.
    bool ZoomTo(double x0, double y0, double x1, double y1, double least);
    // Moves the view by a fraction of its width or height (positive: the
    // content moves left or down, the view towards the right or the top).
    void PanX(double fraction);
    void PanY(double fraction);
    // The y range of the data shown, while y is not zoomed: the range
    // with a margin.
    void FollowY(double minY, double maxY);

private:
    static AxisSpan Padded(double low, double high);
    AxisSpan Zoomed(const AxisSpan& span, double fraction, double factor) const;

    double m_minX = 0;
    double m_maxX = 1;
    double m_minY = 0;
    double m_maxY = 1;
    AxisSpan m_x {1, 0};
    AxisSpan m_y {0, 1};
    bool m_yZoomed = false;
};
