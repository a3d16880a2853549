#pragma once
// Where the document area puts its windows, free of any window so that it
// can be checked on its own. A cascade steps each window down and right by
// one caption height from the one before; every window of it has the same
// size, chosen so that the last step of the cascade still ends exactly at
// the area's bottom-right corner. The step after the last starts again at
// the top-left corner, so no window and no caption button ever leaves the
// area. The number of steps grows with the area: one step for every three
// caption heights of the area's shorter side. Cascading a known number of
// windows at once takes more steps when they need them, so that every
// caption shows, up to half the shorter side; past that it wraps too.

struct MdiPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const MdiPlacement&, const MdiPlacement&) = default;
};

// The places of a cascade in an area of `areaWidth` × `areaHeight` pixels
// with a step of `step` pixels (a caption height). A step below 1 or an
// area without room for a second place gives one place: the whole area.
// `windows` is the number of windows cascaded at once, 0 when they come
// one by one.
class MdiCascade {
public:
    MdiCascade(int areaWidth, int areaHeight, int step, int windows = 0);

    // How many different places the cascade has before it starts again.
    int Places() const { return m_nStagger + 1; }
    // The place of the window `index` (0 = the first) of a cascade; any
    // index of 0 or more, the cascade wraps.
    MdiPlacement PlaceOf(int index) const;

private:
    int m_nWidth;
    int m_nHeight;
    int m_nStep;
    int m_nStagger = 0;
};
