#pragma once
// Icons as XPM data: 128 the application, 129 the document type.

// Icon `id` as XPM lines, or null.
const char* const* FindIconResource(unsigned id);
