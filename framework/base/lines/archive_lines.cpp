#include "archive_lines.h"

namespace spectrel {

LineCount ArchiveLines::SkipLines(LineCount count, char stop)
{
    LineCount skip = count;
    while (PassLines(skip, stop) == Pass::line) {
        // A line the scan leaves to the reader: one holding a CR, or one
        // that goes on past the buffer. Nothing of it is kept.
        bool taken = false;
        ForEachLinePiece([&taken](std::string_view, bool, bool) {
            taken = true;
            return false;
        });
        if (!taken)
            break;
        --skip;
    }
    return count - skip;
}

}  // namespace spectrel
