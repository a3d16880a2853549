#pragma once
// The ways ReadRunByLayout has on x86-64, one for each instruction set it
// is built for, chosen at run time: the same points and the same count.

#include "point_layout.h"

#include <cstddef>
#include <string_view>

// With SSE4.1: each line's two blocks apart.
std::size_t ReadRunByLayoutSse41(const PointLayout& layout, const std::string_view* lines, std::size_t count,
                                 SpectrumPoint* points);
// With AVX2 (only where the processor has it): a line's two blocks in one
// register, both numbers' digits summed up at once, both divided in one
// instruction.
std::size_t ReadRunByLayoutAvx2(const PointLayout& layout, const std::string_view* lines, std::size_t count,
                                SpectrumPoint* points);
// Whether the processor has AVX2.
bool CanReadRunsWithAvx2();
