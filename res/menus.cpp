/*
 * Describes two menu bars as nested constant arrays, from items through popups to bars, and finds
 * a bar by id. The View and Help popups are shared, so an edit to either shows in both bars.
 */
#include "menus.h"

#include "resource_ids.h"

namespace {

// Marked by its flag; the empty text and id 0 stand for no command.
constexpr MenuItemResource kSeparator = {"", 0, MF_SEPARATOR};

// The ampersand marks the mnemonic letter, and the text after the tab only shows the shortcut: the
// key itself comes from the accelerator table.
constexpr MenuItemResource kFile128[] = {
    {"&Open...\tCtrl+O", ID_FILE_OPEN, 0},
    kSeparator,
    {"P&rint Setup...", ID_FILE_PRINT_SETUP, 0},
    kSeparator,
    {"Recent File", ID_FILE_MRU_FILE1, MF_GRAYED},
    kSeparator,
    {"&Close", ID_FILE_CLOSE, 0},
    {"E&xit", ID_APP_EXIT, 0},
};

// Mnemonics should differ within a popup: with Print on P, Print Setup takes R and Print Preview
// V.
constexpr MenuItemResource kFile129[] = {
    {"&Open...\tCtrl+O", ID_FILE_OPEN, 0},
    {"&Close", ID_FILE_CLOSE, 0},
    {"Save &As...", ID_FILE_SAVE_AS, 0},
    {"Preferences", ID_FILE_PREFERENCES, 0},
    kSeparator,
    {"&Print...\tCtrl+P", ID_FILE_PRINT, 0},
    {"Print Pre&view", ID_FILE_PRINT_PREVIEW, 0},
    {"P&rint Setup...", ID_FILE_PRINT_SETUP, 0},
    kSeparator,
    {"Recent File", ID_FILE_MRU_FILE1, MF_GRAYED},
    kSeparator,
    {"E&xit", ID_APP_EXIT, 0},
};

constexpr MenuItemResource kView[] = {
    {"&Toolbar", ID_VIEW_TOOLBAR, 0},
    {"&Status Bar", ID_VIEW_STATUS_BAR, 0},
};

constexpr MenuItemResource kWindow[] = {
    {"&New Window", ID_WINDOW_NEW, 0}, {"New &Plot Window", ID_WINDOW_NEW_PLOT, 0}, {"&Cascade", ID_WINDOW_CASCADE, 0},
    {"&Tile", ID_WINDOW_TILE_HORZ, 0}, {"&Arrange Icons", ID_WINDOW_ARRANGE, 0},
};

constexpr MenuItemResource kHelp[] = {
    {"&About Spectrel...", ID_APP_ABOUT, 0},
};

constexpr PopupResource kBar128[] = {
    {"&File", kFile128},
    {"&View", kView},
    {"&Help", kHelp},
};

constexpr PopupResource kBar129[] = {
    {"&File", kFile129},
    {"&View", kView},
    {"&Window", kWindow},
    {"&Help", kHelp},
};

constexpr MenuResource kMenus[] = {
    {IDR_MAINFRAME, kBar128},
    {IDR_SPECTRTYPE, kBar129},
};

}  // namespace

const MenuResource* FindMenuResource(unsigned id)
{
    for (const MenuResource& menu : kMenus)
        if (menu.id == id)
            return &menu;
    return nullptr;
}
