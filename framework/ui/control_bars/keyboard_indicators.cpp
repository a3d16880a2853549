/*
 * Reads whether a lock key is on from the X keyboard indicator of that name. An unknown pane id or
 * a missing indicator counts as off.
 */
#include "keyboard_indicators.h"

#include "framework/base/standard_ids.h"

#include <QGuiApplication>

#include <QtGui/qguiapplication_platform.h>

// X11 last: its macros clash with Qt's names.
#include <X11/XKBlib.h>

namespace {

const char* IndicatorName(unsigned nIndicatorID)
{
    switch (nIndicatorID) {
    case ID_INDICATOR_CAPS: return "Caps Lock";
    case ID_INDICATOR_NUM: return "Num Lock";
    case ID_INDICATOR_SCRL: return "Scroll Lock";
    default: return nullptr;
    }
}

Display* X11Display()
{
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

}  // namespace

bool IsKeyIndicatorOn(unsigned nIndicatorID)
{
    const char* name = IndicatorName(nIndicatorID);
    Display* display = X11Display();
    if (!name || !display)
        return false;
    int state = 0;
    // True asks only for an atom that already exists, so a name the X server does not know gives 0
    // and is not created by the question.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == 0 || !XkbGetNamedIndicator(display, atom, nullptr, &state, nullptr, nullptr))
        return false;
    return state != 0;
}
