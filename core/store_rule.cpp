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
    const CStringArray::Index end = CStringArray::Index::End(lines.GetSize());
    if (lines.IsEmpty())
        return;
    const spectrel::LineCount step = StoreInterval(keepEvery);
    for (CStringArray::Index i(0); i < end; i += step)
        out.WriteLine(lines.ViewAt(i));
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
