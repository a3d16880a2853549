#include "store_rule.h"

#include "data_lines.h"

#include "framework/base/exceptions.h"

namespace {

// The step between stored lines; the refusal of an interval below 1.
spectrel::LineCount StoreInterval(int keepEvery)
{
    if (keepEvery < 1)
        throw CInvalidArgException();
    return spectrel::LineCount(keepEvery);
}

}  // namespace

void StoreEveryNthLine(CArchive& out, const CStringArray& lines, int keepEvery)
{
    if (lines.IsEmpty())
        return;
    lines.ForEachNth(CStringArray::Index(0), StoreInterval(keepEvery),
                     [&out](std::string_view line) { out.WriteLine(line); });
}

void StoreEveryNthDataLine(CArchive& in, CArchive& out, int keepEvery)
{
    DataLineState state;
    StoreEveryNthDataLine(in, out, keepEvery, state);
}

void StoreEveryNthDataLine(CArchive& in, CArchive& out, int keepEvery, DataLineState& state)
{
    if (keepEvery < 1) {
        // Refused at the first data line, as the document refuses it.
        ForEachNthDataPiece(
            in, spectrel::LineCount(1), [keepEvery](std::string_view, bool, bool) { StoreInterval(keepEvery); }, state);
        return;
    }
    // Kept lines stream through piece by piece: a line of any length costs
    // no more memory than the archives' buffers.
    ForEachNthDataPiece(
        in, spectrel::LineCount(keepEvery),
        [&out](std::string_view piece, bool, bool last) {
            if (last)
                out.WriteLine(piece);
            else
                out.WriteString(piece);
        },
        state);
}
