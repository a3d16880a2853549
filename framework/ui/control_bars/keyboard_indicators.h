#pragma once
// Whether the toggle key of an indicator pane (ID_INDICATOR_CAPS, _NUM,
// _SCRL) is on: the keyboard's indicator state on X11; off where none can
// be read (no X display, as on the offscreen platform).

bool IsKeyIndicatorOn(unsigned nIndicatorID);
