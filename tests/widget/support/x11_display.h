#pragma once
// The X server under the running program, for the tests that need a real
// one (the *_x11_test programs, which link libX11). Include it after every
// Qt header: Xlib defines macros (None, Status, ...) that clash with Qt's names.

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

// The program's connection to the X server; null off X11.
inline Display* XDisplay()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->display() : nullptr;
}

// True when a window manager runs on the display: it announces itself on
// the root window, as under scripts/x11-session.
inline bool WindowManagerRuns()
{
    Display* display = XDisplay();
    const Atom check = display ? XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True) : None;
    if (check == None)
        return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &items, &after, &data) == Success &&
                       items == 1;
    if (data)
        XFree(data);
    return found;
}
