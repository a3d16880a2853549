/*
 * Finds a string by id in a small constant table.
 */
#include "string_table.h"

#include "resource_ids.h"

#include "framework/base/string_resource.h"

namespace {

// Newlines separate the parts of an entry: the last one holds the status bar prompt, then the
// tooltip.
constexpr StringEntry kStrings[] = {
    {IDR_MAINFRAME, "Spectrel"},
    {IDR_SPECTRTYPE, "\nSpectrel\nSpectrel\nSpectrel Files (*.asc)\n.asc\nSpectrel.Document\nSpectrel.Document"},
    {AFX_IDS_APP_TITLE, "Spectrel"},
    {ID_WINDOW_NEW_PLOT, "Open a plot window for the active document\nNew Plot Window"},
};

}  // namespace

const char* FindResourceString(unsigned id)
{
    return FindStringEntry(kStrings, id);
}
