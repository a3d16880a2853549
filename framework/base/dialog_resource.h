#pragma once
// Dialog templates as data. Positions and sizes are in dialog units; the
// style bits keep the values of the classic dialog-template format.

#include "window_styles.h"

#include <span>

constexpr unsigned DS_MODALFRAME = 0x0080u;
// Control styles
constexpr unsigned BS_DEFPUSHBUTTON = 0x0001u;
constexpr unsigned ES_AUTOHSCROLL = 0x0080u;
constexpr unsigned SS_LEFTNOWORDWRAP = 0x000Cu;  // a static text that never wraps

constexpr int IDC_STATIC = -1;  // a control without an id

enum class DialogControlKind { pushButton, staticText, editText, icon };

struct DialogControlResource {
    DialogControlKind kind;
    int id;
    const char* text;  // for an icon: unused
    unsigned iconId;   // for an icon: the icon resource
    int x, y, cx, cy;
    unsigned style;
};

struct DialogResource {
    unsigned id;
    const char* caption;  // null for a child template
    const char* fontName;
    int pointSize;
    int cx, cy;
    unsigned style;
    std::span<const DialogControlResource> controls;  // template order = tab order
};
