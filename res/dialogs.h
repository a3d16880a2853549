#pragma once
// This program's dialog templates: 100 the About box, 128 the banner bar,
// 130 the Preferences dialog.

#include "framework/base/dialog_resource.h"

// Template `id`, or null.
const DialogResource* FindDialogResource(unsigned id);
