#include "archive_lines.h"

namespace spectrel {

ArchiveLines::Pass ArchiveLines::PassLines(LineCount& skip, char stop, const LineTaker* taker)
{
    CArchive& ar = m_ar;
    ar.CheckMode(CArchive::load);
    const LineCount none(0);
    while (skip > none || taker) {
        switch (ar.Advance()) {
        case CArchive::Step::ready: break;
        case CArchive::Step::again: continue;
        case CArchive::Step::emptyLine:
            if (skip > none) {
                --skip;
            } else {
                const ScannedLine empty {ar.m_pos, 0};
                taker->take(taker->context, &empty, 1);
                skip = taker->every - LineCount(1);
            }
            continue;
        case CArchive::Step::lastLine:  // never between lines: nothing is carried there
        case CArchive::Step::end: return Pass::end;
        }
        // Between lines nothing is carried: the read position starts a line.
        if (*ar.m_pos == stop)
            return Pass::stop;
        ScannedLine taken[LineScan::kRoom];
        // The scanner counts in raw sizes; both counts are never negative.
        LineScan scan {static_cast<std::size_t>(skip.Get()), taker ? static_cast<std::size_t>(taker->every.Get()) : 0,
                       taken, 0};
        const char* next = ScanLfLines(ar.m_pos, ar.m_end, stop, scan);
        skip = LineCount(static_cast<LineCount::Raw>(scan.skip));
        if (scan.takenCount != 0)
            taker->take(taker->context, taken, scan.takenCount);
        if (next == ar.m_pos)
            return Pass::line;
        ar.m_pos = next;
    }
    return Pass::done;
}

LineCount ArchiveLines::SkipLines(LineCount count, char stop)
{
    LineCount skip = count;
    while (PassLines(skip, stop, nullptr) == Pass::line) {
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
