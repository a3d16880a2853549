#pragma once
// The string table: numbered texts. A command's string holds its prompt,
// a line feed, and its short name (the toolbar tooltip).

// The text of string `id`, or null when the table has no such string.
const char* FindResourceString(unsigned id);
