#pragma once
// This program's string table: its title and document type; the
// framework's standard prompts are the framework's own.

// The text of string `id`, or null when the table has no such string.
const char* FindResourceString(unsigned id);
