/*
 * Describes one toolbar as a strip of button pictures in XPM text and a list of command ids, tied
 * together in a single constant record that the lookup returns by address. Pictures and commands
 * match by position alone, so reordering one means reordering the other.
 */
#include "toolbar.h"

#include "resource_ids.h"

namespace {

// Open, Save As, Print, New Plot Window, About; 16 x 15 pixels each.
const char* const kToolBarBitmap128[] = {
    "80 15 11 1",
    ". c None",
    "b c #2060C0",
    "d c #103070",
    "e c #E0E0E0",
    "g c #808080",
    "k c #000000",
    "l c #C0C0C0",
    "o c #B08020",
    "r c #C02020",
    "w c #FFFFFF",
    "y c #F0C040",
    "....................................kkkkkkkk....................................",
    ".........kkkk....dddddddddddddd.....kwwwwwwk.....k...................dddddd.....",
    ".............kk..dbdwwwwwwwwdbd.....kwggggwk.....k..........b......ddbwwwwbdd...",
    ".oooooo......kkk.dbdwggggggwdbd.....kwwwwwwk.....k.........b.b.....dbwwbbwwbd...",
    ".oooooooooooo....dbdwwwwwwwwdbd.....kwggggwk.....k....o....b.b....dbbbbbbbwwbd..",
    ".oyyyyyyyyyyo....dbdwgggggwwdbd.....kwwwwwwk.....k...b.b..o...b...dbbbbbbwwbbd..",
    ".oyyyyyyyyyyo....dbddddddddddbdr.kkkkkkkkkkkkkk..k..b...b.b...b..dbbbbbbwwbbbbd.",
    ".oyyoooooooooooo.dbbbbbbbbbbbbrr.kllllllllllllk..k.b.....b.....o.dbbbbbwwbbbbbd.",
    ".oyyoeeeeeeeeeo..dbbbbbbbbbbbrr..kllllllllllrlk..ko......o.....b.dbbbbbwwbbbbbd.",
    ".oyoeeeeeeeeeeo..dbbllllllllrrd..klgggggggllllk..kb...............dbbbbbbbbbbd..",
    ".ooeeeeeeeeeeeo..dbblllllddrrbd..kllllllllllllk..k................dbbbbwwbbbbd..",
    ".ooeeeeeeeeeeo...dbbllllldrrbbd..kkkkkkkkkkkkkk..k.................dbbbwwbbbd...",
    ".ooeeeeeeeeeo....dbblllllrrlbbd....kwwwwwwwwk....kkkkkkkkkkkkkkk...ddbbbbbbdd...",
    ".oooooooooooo....dbbllllkkdlbbd....kwwwwwwwwk........................dddddd.....",
    ".................dddllllllllddd....kkkkkkkkkk...................................",
};

// A separator takes no picture: six entries share five, since the strip is 80 / 16 = 5 pictures
// wide. ID_FILE_PRINT, the fourth entry, thus shows the third picture, columns 32 to 47 counted
// from 0.
constexpr unsigned kButtons128[] = {
    ID_FILE_OPEN, ID_FILE_SAVE_AS, ID_SEPARATOR, ID_FILE_PRINT, ID_WINDOW_NEW_PLOT, ID_APP_ABOUT,
};

// The 16 and 15 have to agree with the strip's header: a width of five times 16 and a height of
// 15.
const ToolBarResource kToolBar128 = {IDR_MAINFRAME, 16, 15, kButtons128, kToolBarBitmap128};

}  // namespace

const ToolBarResource* FindToolBarResource(unsigned id)
{
    return id == IDR_MAINFRAME ? &kToolBar128 : nullptr;
}
