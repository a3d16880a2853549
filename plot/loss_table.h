#pragma once
// The table --error prints for one spectrum: per interval N the points
// kept, the largest and the root-mean-square difference between the whole
// spectrum and the straight line through the kept points, each in the
// ordinate's units and as a share of the ordinate's range, and the
// wavenumber where the largest falls.

#include "spectrum_reading.h"

#include <string>

// `name` heads the table; `yLabel` names the ordinate's units.
std::string LossTable(const SpectrumReading& reading, const std::string& name, const std::string& yLabel);
