/*
 * Holds two icons as XPM text and picks one by resource id. The lookup hands out the array itself,
 * not a copy, so callers share constant data that lasts for the whole program. No length goes with
 * the pointer; a reader has to work it out from the first string of the array.
 */
#include "icons.h"

#include "resource_ids.h"

namespace {

// 128: a spectrum plot; 129: a page with a spectrum. 32 x 32 pixels.
const char* const kIcon128[] = {
    "32 32 5 1",
    ". c None",
    "d c #103070",
    "k c #000000",
    "r c #C02020",
    "w c #FFFFFF",
    "................................",
    "................................",
    ".dddddddddddddddddddddddddddddd.",
    ".dddddddddddddddddddddddddddddd.",
    ".ddwwwwwwwwwwwwwwwwwwwwwwwwwwdd.",
    ".ddwwwwwwwwwwwwwwwwwwwwwwwwwwdd.",
    ".ddwwkwwwwwwwwwwwwwwwwwwwwwwwdd.",
    ".ddwwkwwwwwwwwwwwwwwwwwwwwwwwdd.",
    ".ddwwkwwwwwwwrrwwwwrwwwwwwwwwdd.",
    ".ddwwkrrrwwwrwrwwwwrrwwwwrrrwdd.",
    ".ddwwkwwwrwwrwwrwwrwrwwwrwwwwdd.",
    ".ddwwkwwwrwwrwwrwrrwwrwwrwwwwdd.",
    ".ddwwkwwwwrwrwwrwrwwwrwwrwwwwdd.",
    ".ddwwkwwwwrrwwwrwrwwwrwwrwwwwdd.",
    ".ddwwkwwwwrrwwwrwrwwwrwrwwwwwdd.",
    ".ddwwkwwwwrrwwwwrrwwwwrrwwwwwdd.",
    ".ddwwkwwwwwrwwwwrwwwwwrrwwwwwdd.",
    ".ddwwkwwwwwwwwwwrwwwwwrwwwwwwdd.",
    ".ddwwkwwwwwwwwwwrwwwwwrwwwwwwdd.",
    ".ddwwkwwwwwwwwwwrwwwwwwwwwwwwdd.",
    ".ddwwkwwwwwwwwwwrwwwwwwwwwwwwdd.",
    ".ddwwkwwwwwwwwwwwwwwwwwwwwwwwdd.",
    ".ddwwkwwwwwwwwwwwwwwwwwwwwwwwdd.",
    ".ddwwkwwwwwwwwwwwwwwwwwwwwwwwdd.",
    ".ddwwkwwwwwwwwwwwwwwwwwwwwwwwdd.",
    ".ddwwkkkkkkkkkkkkkkkkkkkkkkkwdd.",
    ".ddwwwwwkwwwkwwwkwwwkwwwkwwwwdd.",
    ".ddwwwwwwwwwwwwwwwwwwwwwwwwwwdd.",
    ".dddddddddddddddddddddddddddddd.",
    ".dddddddddddddddddddddddddddddd.",
    "................................",
    "................................",
};

// In both icons the first string gives width, height, number of colours and characters per pixel.
// Here "32 32 5 1" announces five colour strings and then 32 rows of 32 characters, 38 strings
// with the header. Header and strings must change together: with a colour count too low a colour
// line is read as pixels, and with one too high the reader runs past the end. The colour None
// leaves a pixel transparent, so the background shows around the page.
const char* const kIcon129[] = {
    "32 32 5 1",
    ". c None",
    "b c #2060C0",
    "g c #808080",
    "k c #000000",
    "w c #FFFFFF",
    "................................",
    ".....kkkkkkkkkkkkkkg............",
    ".....kwwwwwwwwwwwwwgk...........",
    ".....kwwwwwwwwwwwwwgwk..........",
    ".....kwwwwwwwwwwwwwgwwk.........",
    ".....kwwggggggggwwwgwwwk........",
    ".....kwwwwwwwwwwwwwgwwwwk.......",
    ".....kwwwwwwwwwwwwwgwwwwwk......",
    ".....kwwgggggggwwwwgggggggg.....",
    ".....kwwwwwwwwwwwwwwwwwwwwk.....",
    ".....kwwwwwwwwwwwwwwwwwwwwk.....",
    ".....kwwwwwwwwwwwwwwwwwwwwk.....",
    ".....kwwkwwwwwwwwwwwwwwwwwk.....",
    ".....kwwkwwwwwbbwwwwwwwbbwk.....",
    ".....kwwkbbbwwbbwwbbwwbwwwk.....",
    ".....kwwkwwbwbwbwwbbwwbwwwk.....",
    ".....kwwkwwbwbwbwbwwbwbwwwk.....",
    ".....kwwkwwwbwwbwbwwbwbwwwk.....",
    ".....kwwkwwwbwwwbbwwbbwwwwk.....",
    ".....kwwkwwwbwwwbbwwbbwwwwk.....",
    ".....kwwkwwwwwwwbwwwwbwwwwk.....",
    ".....kwwkwwwwwwwbwwwwbwwwwk.....",
    ".....kwwkwwwwwwwbwwwwwwwwwk.....",
    ".....kwwkwwwwwwwbwwwwwwwwwk.....",
    ".....kwwkwwwwwwwwwwwwwwwwwk.....",
    ".....kwwkwwwwwwwwwwwwwwwwwk.....",
    ".....kwwkwwwwwwwwwwwwwwwwwk.....",
    ".....kwwkkkkkkkkkkkkkkkkkwk.....",
    ".....kwwwwwwwwwwwwwwwwwwwwk.....",
    ".....kwwwwwwwwwwwwwwwwwwwwk.....",
    ".....kkkkkkkkkkkkkkkkkkkkkk.....",
    "................................",
};

}  // namespace

const char* const* FindIconResource(unsigned id)
{
    switch (id) {
    case IDR_MAINFRAME: return kIcon128;
    case IDR_SPECTRTYPE: return kIcon129;
    // Ids without an icon, such as 130 for the Preferences dialog, give null.
    default: return nullptr;
    }
}
