/*
 * Holds the constant templates of three dialogs and finds one by its id. Each template names its
 * control array, and a list of pointers ties the templates to the lookup, so a new dialog needs a
 * control array, a template and an entry in that list. Everything lives in static storage, so a
 * found pointer stays valid and is not for the caller to free.
 */
#include "dialogs.h"

#include "resource_ids.h"

namespace {

using Kind = DialogControlKind;

// One-line text that is clipped rather than wrapped; WS_GROUP starts a new group at each label.
constexpr unsigned kLabel = SS_LEFTNOWORDWRAP | WS_GROUP;

// 100: the About box.
constexpr DialogControlResource kAboutControls[] = {
    {Kind::icon, IDC_STATIC, nullptr, IDR_MAINFRAME, 11, 17, 20, 20, 0},
    {Kind::staticText, IDC_STATIC, "Spectrel Version " SPECTREL_ABOUT_VERSION, 0, 40, 10, 119, 8, kLabel},
    {Kind::staticText, IDC_STATIC, "Copyright (C) 2026", 0, 40, 25, 119, 8, kLabel},
    {Kind::pushButton, 1 /* IDOK */, "OK", 0, 178, 7, 50, 16, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {Kind::staticText, IDC_STATIC, "Written for the FTIR lab", 0, 41, 43, 161, 12, kLabel},
    {Kind::staticText, IDC_STATIC,
     "This program basically drops the resolution of an ascii FTIR file. and saves every 16th data "
     "point. This can be changed in the preferences",
     0, 7, 59, 221, 115, WS_GROUP},
};

// The long text keeps 7 units from the right and bottom edges: it ends at 7 + 221 = 228 of 235 and
// at 59 + 115 = 174 of 181.
constexpr DialogResource kAboutBox = {
    IDD_ABOUTBOX,   "About Spectrel", "MS Shell Dlg", 8, 235, 181, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    kAboutControls,
};

// 128: the banner bar of the main window.
constexpr DialogControlResource kBannerControls[] = {
    {Kind::staticText, IDC_STATIC, "Spectrel - spectrum resolution reducer by the Spectrel authors", 0, 12, 4, 300, 8,
     kLabel},
};

// A child window rather than a popup, hence no caption and a null title.
constexpr DialogResource kBanner = {
    IDR_MAINFRAME, nullptr, "MS Shell Dlg", 8, 330, 16, WS_CHILD, kBannerControls,
};

// 130: the Preferences dialog.
constexpr DialogControlResource kPreferencesControls[] = {
    {Kind::pushButton, 1 /* IDOK */, "OK", 0, 191, 7, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP},
    {Kind::pushButton, 2 /* IDCANCEL */, "Cancel", 0, 191, 24, 50, 14, WS_TABSTOP},
    // Left-aligned static texts (SS_LEFT, the style value 0).
    {Kind::staticText, IDC_STATIC, "Keep every", 0, 20, 24, 44, 10, WS_GROUP},
    {Kind::editText, IDC_KEEP_EVERY, "", 0, 65, 23, 32, 13, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
    {Kind::staticText, IDC_STATIC, "Data point", 0, 108, 24, 48, 10, WS_GROUP},
};

constexpr DialogResource kPreferences = {
    IDD_PREFERENCES,      "Preferences", "MS Shell Dlg", 8, 248, 66, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    kPreferencesControls,
};

constexpr const DialogResource* kDialogs[] = {&kAboutBox, &kBanner, &kPreferences};

}  // namespace

const DialogResource* FindDialogResource(unsigned id)
{
    for (const DialogResource* dialog : kDialogs)
        if (dialog->id == id)
            return dialog;
    return nullptr;
}
