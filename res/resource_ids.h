#pragma once
// The numbers of the program's resources and commands. Standard commands
// keep the framework's standard values; ID_FILE_PREFERENCES and
// ID_WINDOW_NEW_PLOT are our own.

#include "framework/base/standard_ids.h"

// Resources
constexpr unsigned IDD_ABOUTBOX = 100;
constexpr unsigned IDR_MAINFRAME = 128;   // menu, accelerators, toolbar, icon, banner, title
constexpr unsigned IDR_SPECTRTYPE = 129;  // the document type: menu, icon, template string
constexpr unsigned IDD_PREFERENCES = 130;
constexpr unsigned IDC_KEEP_EVERY = 1000;

// Commands
constexpr unsigned ID_FILE_PREFERENCES = 32771;
constexpr unsigned ID_WINDOW_NEW_PLOT = 32772;  // Window > New Plot Window
