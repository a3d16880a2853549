#pragma once
// The command texts of the shell's open and print conversation, exactly as
// the registration gives them with the names filled in:
//   [open("FILE")]   [print("FILE")]   [printto("FILE","PRINTER","DRIVER","PORT")]
// Letter case counts and no blank may stand outside the names. A name runs
// to the next double quote, so it cannot hold one. What follows the file
// name of open and print, and what follows the port, is not examined.

#include "framework/base/cstring.h"

#include <optional>

struct DdeCommand {
    enum Verb { Open, Print, PrintTo };
    Verb verb = Open;
    CString fileName;
    CString printerName;
    CString driverName;
    CString portName;
};

// The command in `text`, or nothing when it is not recognised or malformed.
std::optional<DdeCommand> ParseDdeCommand(const CString& text);
