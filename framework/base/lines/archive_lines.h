#pragma once
// ArchiveLines: the bulk reading of a loading archive, for rules that look
// at most lines only in passing (which lines are data lines, which are
// kept). It holds nothing of its own: any number of them may read one
// archive in turn, and ReadString reads on where they stop.
//
// The rule lives in ForEachLinePiece alone: it hands a line over in pieces,
// one per buffer fill the line spans, so that a reader that need not hold a
// whole line never does. ForEachLine and ReadString join the pieces.
// SkipLines and PassLines count lines many at a time only in stretches of
// bytes without any CR, where every LF ends a line, and leave every other
// line to ForEachLinePiece.

#include "archive.h"
#include "framework/base/counted_units.h"
#include "lf_line_scan.h"
#include "line_end_scan.h"

#include <cstddef>
#include <utility>
#include <string_view>

namespace spectrel {

class ArchiveLines {
public:
    // `ar` must be a loading archive and outlive this.
    explicit ArchiveLines(CArchive& ar) : m_ar(ar) {}

    // Calls `visit(std::string_view line)` for each further line until it
    // answers false or no line is left; answers whether input remains.
    // Same rule as ReadString, for callers that only look at most lines.
    template <class Visit>
    bool ForEachLine(Visit&& visit);

    // Calls `visit(std::string_view piece, bool first, bool last)` with the
    // further lines, each as one or more pieces in order: `first` marks the
    // piece a line starts with, `last` the one it ends with (a line inside
    // one buffer fill is one piece with both; a last piece may be empty).
    // No piece is longer than the buffer, and the archive keeps nothing
    // of a line. Stops when `visit` answers false for a last piece (its answer
    // for other pieces is not looked at) or no line is left; answers
    // whether input remains. Pieces are valid only during the call. Same
    // rule as ReadString.
    template <class Visit>
    bool ForEachLinePiece(Visit&& visit);

    // Joins the pieces of one line, as ForEachLinePiece hands them over:
    // answers true at the last piece, `line` being then the whole line,
    // valid until the next piece is joined or the next line read. A line in
    // one piece is not copied. Lines spanning buffer fills are held here
    // and nowhere else.
    bool JoinPiece(std::string_view piece, bool first, bool last, std::string_view& line)
    {
        if (first && last) [[likely]] {
            line = piece;
            return true;
        }
        if (first)
            m_ar.m_carry.clear();
        m_ar.GrowCarry(piece);
        if (!last)
            return false;
        line = m_ar.m_carry;
        return true;
    }

    // Passes over up to `count` further lines without delivering them, and
    // stops early before a line that begins with the byte `stop` (not CR or
    // LF), which the next read then delivers. Answers how many lines it
    // passed over. Same rule as ReadString, only faster: most lines are
    // counted many at a time rather than found one by one.
    LineCount SkipLines(LineCount count, char stop);

    // Passes over lines as SkipLines does while `skip` counts down; with a
    // taker, every time skip is 0 the next line goes to the taker instead
    // and skip starts again at its interval - 1. Answers why it stopped:
    // skip reached 0 without a taker (done), before a line that begins
    // with `stop` (stop), before a line that only ReadString can take
    // (line), or at the end of the input (end). Lines handed over are
    // valid only during the call.
    enum class Pass { done, stop, line, end };
    // Every `every`-th line, as take(const ScannedLine* lines, std::size_t
    // count): the lines in file order, a batch at a time.
    template <class Take>
    struct LineTaker {
        // A constructor rather than an aggregate, so that the callable's
        // type is deduced by every compiler the project builds with.
        LineTaker(LineCount interval, Take taken) : every(interval), take(std::move(taken)) {}
        LineCount every;
        Take take;
    };
    template <class Take>
    Pass PassLines(LineCount& skip, char stop, const LineTaker<Take>& taker)
    {
        return PassWith(skip, stop, &taker);
    }
    Pass PassLines(LineCount& skip, char stop)
    {
        return PassWith(skip, stop, static_cast<const LineTaker<NoTake>*>(nullptr));
    }

private:
    struct NoTake {
        void operator()(const ScannedLine*, std::size_t) const {}
    };
    // PassLines, with no taker when `taker` is null.
    template <class Take>
    Pass PassWith(LineCount& skip, char stop, const LineTaker<Take>* taker);

    CArchive& m_ar;
};

template <class Take>
ArchiveLines::Pass ArchiveLines::PassWith(LineCount& skip, char stop, const LineTaker<Take>* taker)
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
                taker->take(&empty, 1);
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
            taker->take(taken, scan.takenCount);
        if (next == ar.m_pos)
            return Pass::line;
        ar.m_pos = next;
    }
    return Pass::done;
}

template <class Visit>
bool ArchiveLines::ForEachLine(Visit&& visit)
{
    return ForEachLinePiece([this, &visit](std::string_view piece, bool first, bool last) {
        std::string_view line;
        return !JoinPiece(piece, first, last, line) || visit(line);
    });
}

template <class Visit>
bool ArchiveLines::ForEachLinePiece(Visit&& visit)
{
    CArchive& ar = m_ar;
    ar.CheckMode(CArchive::load);
    for (;;) {
        switch (ar.Advance()) {
        case CArchive::Step::ready: break;
        case CArchive::Step::again: continue;
        // Empty pieces point into the buffer too: a null view is no range
        // for memcpy.
        case CArchive::Step::emptyLine:
            if (!visit(std::string_view(ar.m_pos, 0), true, true))
                return true;
            continue;
        case CArchive::Step::lastLine: visit(std::string_view(ar.m_pos, 0), false, true); return false;
        case CArchive::Step::end: return false;
        }
        const char* lineEnd = FindLineEnd(ar.m_pos, ar.m_end);
        const std::string_view piece(ar.m_pos, static_cast<std::size_t>(lineEnd - ar.m_pos));
        const bool first = !ar.m_inLine;
        if (lineEnd == ar.m_end) {
            // The line goes on in the next fill.
            ar.m_pos = ar.m_end;
            ar.m_inLine = true;
            visit(piece, first, false);
            continue;
        }
        ar.m_pos = lineEnd + 1;
        if (*lineEnd == '\r') {
            if (ar.m_pos == ar.m_end) {
                // Whether an LF or the end follows is known after the next fill.
                const bool emptyLine = first && piece.empty();
                ar.m_after = emptyLine ? CArchive::After::emptyCr : CArchive::After::cr;
                if (emptyLine)
                    continue;
            } else if (*ar.m_pos == '\n') {
                ++ar.m_pos;
            }
        }
        ar.m_inLine = false;
        if (!visit(piece, first, true))
            return true;
    }
}

}  // namespace spectrel
