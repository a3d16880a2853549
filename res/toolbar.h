#pragma once
// This program's toolbar 128.

#include "framework/base/toolbar_resource.h"

// Toolbar `id`, or null.
const ToolBarResource* FindToolBarResource(unsigned id);
