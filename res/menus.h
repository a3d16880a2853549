#pragma once
// This program's menu bars: 128 (no document open) and 129 (a spectrum).

#include "framework/base/menu_resource.h"

// Menu bar `id` (128 or 129), or null.
const MenuResource* FindMenuResource(unsigned id);
