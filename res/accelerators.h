#pragma once
// This program's accelerator table 128.

#include "framework/base/accelerator_resource.h"

#include <span>

// Table `id` in its order; empty when there is none.
std::span<const AcceleratorResource> FindAcceleratorResource(unsigned id);
