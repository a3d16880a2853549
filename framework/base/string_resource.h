#pragma once
// String tables as data: numbered texts. A command's string holds its
// prompt, a line feed, and its short name (the toolbar tooltip).

#include <algorithm>
#include <span>

struct StringEntry {
    unsigned id;
    const char* text;
};

// The text of string `id` in `table`, or null when the table has none.
inline const char* FindStringEntry(std::span<const StringEntry> table, unsigned id)
{
    const auto entry = std::find_if(table.begin(), table.end(), [id](const StringEntry& e) { return e.id == id; });
    return entry == table.end() ? nullptr : entry->text;
}
