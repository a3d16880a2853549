#pragma once
// The Window menu's "More Windows..." dialog: a list of every document
// window's caption with the active one selected. OK, Enter or a double
// click chooses the selected window; Cancel, Esc or the close box choose
// none.

#include "framework/base/cstring.h"

#include <cstddef>
#include <optional>
#include <vector>

class QWidget;

// Runs the dialog modally over `parent` and answers the index into
// `captions` of the window chosen, or nothing.
std::optional<std::size_t> RunSelectWindowDialog(const std::vector<CString>& captions, std::size_t selected,
                                                 QWidget* parent);
