#pragma once
// The store rule, shared by the document and the batch converter: data
// lines 0, N, 2N, ... are written, each followed by LF (N = `keepEvery`).
// An interval below 1 would never end or would step backwards: it is
// refused with CInvalidArgException at the first line there is to store,
// before anything is written; with no data lines nothing is written and
// the interval is never looked at.

#include "data_lines.h"

#include "framework/base/lines/archive.h"
#include "framework/base/cstringarray.h"

// Writes the lines of `lines` that the rule keeps to the storing archive.
void StoreEveryNthLine(CArchive& out, const CStringArray& lines, int keepEvery);

// Writes the data lines of the loading archive `in` that the rule keeps to
// the storing archive `out`, in one pass and without holding the lines: the
// bytes StoreEveryNthLine writes for the lines `in` loads as data lines.
// File failures are thrown as CFileException.
void StoreEveryNthDataLine(CArchive& in, CArchive& out, int keepEvery);

// The same for a part of a file: `state` says whether the part starts
// after the first marker line and how many data lines come before the
// next one kept (ForEachNthDataPiece); it is left as the part ends.
void StoreEveryNthDataLine(CArchive& in, CArchive& out, int keepEvery, DataLineState& state);
