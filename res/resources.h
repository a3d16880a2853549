#pragma once
// This program's resources as one set, for the framework at start.

#include "framework/base/resource_set.h"

const spectrel::ResourceSet& SpectrelResources();
