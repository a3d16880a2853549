/*
 * Keeps a constant table of texts, each beside its command or string number, and answers lookups
 * by number. FindStandardString passes the table to FindStringEntry for the search. AfxLoadString
 * comes here only after the program's own resources gave no string, so an entry here acts as a
 * default.
 */
#include "standard_strings.h"

#include "framework/base/standard_ids.h"
#include "framework/base/string_resource.h"

namespace {

// The system-menu prompts are numbered 0xEF00 + (command - 0xF000) / 16.
constexpr unsigned SystemMenuPrompt(unsigned offset)
{
    // The offset is the command's distance from 0xF000 in steps of 16. The restore command 0xF120
    // gives (0xF120 - 0xF000) / 16 = 0x12, which is the entry "Restore the window to normal size".
    // The table has no entries for offsets 0x07 to 0x11.
    return AFX_IDS_SCFIRST + offset;
}

// An entry covers a single number, so the sixteen recent-file commands need an entry each although
// they share one text. In a command's text the line feed parts the prompt from the short name;
// without one, as in "Open this document", the short name comes out empty. The preview description
// uses line feeds too: field 0 is the form for one page, field 1 the form for a range. Each %u is
// filled in by the code that formats the text, so number and order must match its arguments. The
// filter text pairs a description with a pattern, parted by bars and closed by two.
constexpr StringEntry kStrings[] = {
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_CLOSE, "Close the active document\nClose"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
    {ID_FILE_PRINT, "Print the active document\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
    {ID_FILE_MRU_FILE1 + 0, "Open this document"},
    {ID_FILE_MRU_FILE1 + 1, "Open this document"},
    {ID_FILE_MRU_FILE1 + 2, "Open this document"},
    {ID_FILE_MRU_FILE1 + 3, "Open this document"},
    {ID_FILE_MRU_FILE1 + 4, "Open this document"},
    {ID_FILE_MRU_FILE1 + 5, "Open this document"},
    {ID_FILE_MRU_FILE1 + 6, "Open this document"},
    {ID_FILE_MRU_FILE1 + 7, "Open this document"},
    {ID_FILE_MRU_FILE1 + 8, "Open this document"},
    {ID_FILE_MRU_FILE1 + 9, "Open this document"},
    {ID_FILE_MRU_FILE1 + 10, "Open this document"},
    {ID_FILE_MRU_FILE1 + 11, "Open this document"},
    {ID_FILE_MRU_FILE1 + 12, "Open this document"},
    {ID_FILE_MRU_FILE1 + 13, "Open this document"},
    {ID_FILE_MRU_FILE1 + 14, "Open this document"},
    {ID_FILE_MRU_FILE1 + 15, "Open this document"},
    {ID_WINDOW_NEW, "Open another window for the active document\nNew Window"},
    {ID_WINDOW_ARRANGE, "Arrange icons at the bottom of the window\nArrange Icons"},
    {ID_WINDOW_CASCADE, "Arrange windows so they overlap\nCascade Windows"},
    {ID_WINDOW_TILE_HORZ, "Arrange windows as non-overlapping tiles\nTile Windows"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_INDICATOR_CAPS, "CAP"},
    {ID_INDICATOR_NUM, "NUM"},
    {ID_INDICATOR_SCRL, "SCRL"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
    {SystemMenuPrompt(0x00), "Change the window size"},
    {SystemMenuPrompt(0x01), "Change the window position"},
    {SystemMenuPrompt(0x02), "Reduce the window to an icon"},
    {SystemMenuPrompt(0x03), "Enlarge the window to full size"},
    {SystemMenuPrompt(0x04), "Switch to the next document window"},
    {SystemMenuPrompt(0x05), "Switch to the previous document window"},
    {SystemMenuPrompt(0x06), "Close the active window and prompts to save the documents"},
    {SystemMenuPrompt(0x12), "Restore the window to normal size"},
    {SystemMenuPrompt(0x13), "Activate Task List"},
    {AFX_IDS_PREVIEW_CLOSE, "Close print preview mode"},
    {AFX_IDS_MDICHILD, "Activate this window"},
    {AFX_IDS_MORE_WINDOWS, "&More Windows..."},
    {AFX_IDS_SELECT_WINDOW, "Select Window"},
    {AFX_IDS_SELECT_WINDOW_LABEL, "&Select Window:"},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    {AFX_IDP_FAILED_TO_START_PRINT, "Could not start print job."},
    {AFX_IDP_COMMAND_FAILURE, "Command failed."},
    {AFX_IDS_PRINTTOFILE_CAPTION, "Print to File"},
    {AFX_IDS_PRINTDEFAULTEXT, "prn"},
    {AFX_IDS_PRINTDEFAULT, "Output.prn"},
    {AFX_IDS_PRINTFILTER, "Printer Files (*.prn)|*.prn|All Files (*.*)|*.*||"},
    {AFX_IDS_PRINTPAGENUM, "Page %u"},
    {AFX_IDS_PREVIEWPAGEDESC, "Page %u\nPages %u-%u\n"},
    {AFX_IDS_PRINTSETUP_CAPTION, "Print Setup"},
    {AFX_IDS_PRINTSTATUS_FIRST + 0, "Printing"},
    {AFX_IDS_PRINTSTATUS_FIRST + 1, "Document :"},
    {AFX_IDS_PRINTSTATUS_FIRST + 2, "Page :"},
    {AFX_IDS_PRINTSTATUS_FIRST + 3, "Printer :"},
    {AFX_IDS_PRINTSTATUS_FIRST + 4, "Port :"},
    {AFX_IDS_PRINTSTATUS_FIRST + 5, "Cancel"},
    {AFX_IDS_PREVIEW_FIRST + 0, "&Print..."},
    {AFX_IDS_PREVIEW_FIRST + 1, "&Next Page"},
    {AFX_IDS_PREVIEW_FIRST + 2, "Pre&v Page"},
    {AFX_IDS_PREVIEW_FIRST + 3, "&Two Page"},
    {AFX_IDS_PREVIEW_FIRST + 4, "&One Page"},
    {AFX_IDS_PREVIEW_FIRST + 5, "Zoom &In"},
    {AFX_IDS_PREVIEW_FIRST + 6, "Zoom &Out"},
    {AFX_IDS_PREVIEW_FIRST + 7, "&Close"},
};

}  // namespace

// Callers must be ready for null: AfxLoadString turns it into an empty text and the answer false.
const char* FindStandardString(unsigned id)
{
    return FindStringEntry(kStrings, id);
}
