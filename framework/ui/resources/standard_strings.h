#pragma once
// The framework's own standard texts: command prompts and short names, the
// idle prompt, the indicators, the system-menu prompts and the failure
// messages. A program's string table may replace any of them.

// The standard text of string `id`, or null when there is none.
const char* FindStandardString(unsigned id);
