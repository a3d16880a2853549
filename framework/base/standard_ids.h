#pragma once
// The framework's standard numbers: its strings, commands, control bar
// windows and menu-tracking ranges, with the framework's standard values.
// A program numbers its own resources and commands outside these.

// Strings
constexpr unsigned AFX_IDS_APP_TITLE = 57344;    // 0xE000
constexpr unsigned AFX_IDS_IDLEMESSAGE = 57345;  // "Ready"
constexpr unsigned AFX_IDS_SCFIRST = 0xEF00;     // system-menu prompts
constexpr unsigned AFX_IDS_PREVIEW_CLOSE = 0xEF15;
constexpr unsigned AFX_IDS_MDICHILD = 0xEF1F;  // "Activate this window"
// The Window menu's entry past the ninth window and the dialog behind it.
constexpr unsigned AFX_IDS_MORE_WINDOWS = 0xEF20;         // "&More Windows..."
constexpr unsigned AFX_IDS_SELECT_WINDOW = 0xEF21;        // the dialog's caption
constexpr unsigned AFX_IDS_SELECT_WINDOW_LABEL = 0xEF22;  // the label of its list
constexpr unsigned AFX_IDP_FAILED_TO_OPEN_DOC = 0xF101;
constexpr unsigned AFX_IDP_FAILED_TO_SAVE_DOC = 0xF102;
constexpr unsigned AFX_IDP_FAILED_TO_CREATE_DOC = 0xF104;

// Printing and print preview strings (numbered by this framework)
constexpr unsigned AFX_IDP_FAILED_TO_START_PRINT = 0xF140;  // "Could not start print job."
constexpr unsigned AFX_IDP_COMMAND_FAILURE = 0xF141;        // "Command failed."
constexpr unsigned AFX_IDS_PRINTTOFILE_CAPTION = 0xF142;
constexpr unsigned AFX_IDS_PRINTDEFAULTEXT = 0xF143;
constexpr unsigned AFX_IDS_PRINTDEFAULT = 0xF144;
constexpr unsigned AFX_IDS_PRINTFILTER = 0xF145;
constexpr unsigned AFX_IDS_PRINTPAGENUM = 0xF146;
constexpr unsigned AFX_IDS_PREVIEWPAGEDESC = 0xF147;
constexpr unsigned AFX_IDS_PRINTSETUP_CAPTION = 0xF148;
constexpr unsigned AFX_IDS_PRINTSTATUS_FIRST = 0xF150;  // the status dialog's six texts
constexpr unsigned AFX_IDS_PREVIEW_FIRST = 0xF160;      // the preview toolbar's eight labels

// Commands
constexpr unsigned ID_SEPARATOR = 0;
constexpr unsigned ID_FILE_NEW = 57600;
constexpr unsigned ID_FILE_OPEN = 57601;
constexpr unsigned ID_FILE_CLOSE = 57602;
constexpr unsigned ID_FILE_SAVE = 57603;
constexpr unsigned ID_FILE_SAVE_AS = 57604;
constexpr unsigned ID_FILE_PRINT_SETUP = 57606;
constexpr unsigned ID_FILE_PRINT = 57607;
constexpr unsigned ID_FILE_PRINT_DIRECT = 57608;
constexpr unsigned ID_FILE_PRINT_PREVIEW = 57609;
constexpr unsigned ID_FILE_MRU_FILE1 = 57616;
constexpr unsigned ID_FILE_MRU_FILE16 = 57631;
constexpr unsigned ID_EDIT_COPY = 57634;
constexpr unsigned ID_EDIT_CUT = 57635;
constexpr unsigned ID_EDIT_PASTE = 57637;
constexpr unsigned ID_EDIT_UNDO = 57643;
constexpr unsigned ID_WINDOW_NEW = 57648;
constexpr unsigned ID_WINDOW_ARRANGE = 57649;
constexpr unsigned ID_WINDOW_CASCADE = 57650;
constexpr unsigned ID_WINDOW_TILE_HORZ = 57651;
constexpr unsigned ID_APP_ABOUT = 57664;
constexpr unsigned ID_APP_EXIT = 57665;
constexpr unsigned ID_NEXT_PANE = 57680;
constexpr unsigned ID_PREV_PANE = 57681;
constexpr unsigned ID_INDICATOR_CAPS = 59137;
constexpr unsigned ID_INDICATOR_NUM = 59138;
constexpr unsigned ID_INDICATOR_SCRL = 59139;
constexpr unsigned ID_VIEW_TOOLBAR = 59392;
constexpr unsigned ID_VIEW_STATUS_BAR = 59393;

// Control bar windows (the View commands share the first two numbers)
constexpr unsigned AFX_IDW_TOOLBAR = 59392;
constexpr unsigned AFX_IDW_STATUS_BAR = 59393;
constexpr unsigned AFX_IDW_REBAR = 59396;
constexpr unsigned AFX_IDW_DIALOGBAR = 59397;

// Menu-tracking ranges
constexpr unsigned AFX_IDM_FIRST_MDICHILD = 0xFF00;  // document-window list entries
constexpr unsigned SC_FIRST = 0xF000;                // system-menu commands ..
constexpr unsigned SC_LAST = 0xF1F0;                 // .. up to, not including
