#include "toolbar.h"

#include "resource_ids.h"

namespace {

// Open, Save As, Print, About; 16 x 15 pixels each.
const char* const kToolBarBitmap128[] = {
    "64 15 11 1",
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
    "....................................kkkkkkkk....................",
    ".........kkkk....dddddddddddddd.....kwwwwwwk.........dddddd.....",
    ".............kk..dbdwwwwwwwwdbd.....kwggggwk.......ddbwwwwbdd...",
    ".oooooo......kkk.dbdwggggggwdbd.....kwwwwwwk.......dbwwbbwwbd...",
    ".oooooooooooo....dbdwwwwwwwwdbd.....kwggggwk......dbbbbbbbwwbd..",
    ".oyyyyyyyyyyo....dbdwgggggwwdbd.....kwwwwwwk......dbbbbbbwwbbd..",
    ".oyyyyyyyyyyo....dbddddddddddbdr.kkkkkkkkkkkkkk..dbbbbbbwwbbbbd.",
    ".oyyoooooooooooo.dbbbbbbbbbbbbrr.kllllllllllllk..dbbbbbwwbbbbbd.",
    ".oyyoeeeeeeeeeo..dbbbbbbbbbbbrr..kllllllllllrlk..dbbbbbwwbbbbbd.",
    ".oyoeeeeeeeeeeo..dbbllllllllrrd..klgggggggllllk...dbbbbbbbbbbd..",
    ".ooeeeeeeeeeeeo..dbblllllddrrbd..kllllllllllllk...dbbbbwwbbbbd..",
    ".ooeeeeeeeeeeo...dbbllllldrrbbd..kkkkkkkkkkkkkk....dbbbwwbbbd...",
    ".ooeeeeeeeeeo....dbblllllrrlbbd....kwwwwwwwwk......ddbbbbbbdd...",
    ".oooooooooooo....dbbllllkkdlbbd....kwwwwwwwwk........dddddd.....",
    ".................dddllllllllddd....kkkkkkkkkk...................",
};

constexpr unsigned kButtons128[] = {
    ID_FILE_OPEN, ID_FILE_SAVE_AS, ID_SEPARATOR, ID_FILE_PRINT, ID_APP_ABOUT,
};

const ToolBarResource kToolBar128 = {IDR_MAINFRAME, 16, 15, kButtons128, kToolBarBitmap128};

}  // namespace

const ToolBarResource* FindToolBarResource(unsigned id)
{
    return id == IDR_MAINFRAME ? &kToolBar128 : nullptr;
}
