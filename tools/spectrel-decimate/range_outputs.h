#pragma once
// Where the ranges of a conversion meet: each range leaves its tally and
// learns the data lines before it (the tallies are summed in file order,
// each once, as they come), then leaves its output, and the outputs are
// written in file order by whichever thread finds the next one due. At
// most `window` ranges are under way at once, which bounds the outputs
// held; each range's thread waits on conditions of its own, so that a
// change wakes only the thread it concerns.

#include "range_lines.h"

#include "framework/base/files/cfile.h"
#include "framework/base/counted_units.h"
#include "framework/base/lines/monitor.h"
#include "framework/base/thread_annotations.h"

#include <cstddef>
#include <string>
#include <vector>

class RangeOutputs {
public:
    RangeOutputs(std::size_t ranges, CFile& output, std::size_t window);

    // Blocks until range k may begin: range k - window is written.
    void Begin(std::size_t k);

    // What the ranges before one hold.
    struct Before {
        spectrel::LineCount dataLines;
        bool marker = false;  // the file's first marker line is among them
    };
    // Leaves range k's tally; blocks until every range before is tallied.
    Before Tally(std::size_t k, const RangeTally& tally);

    // Leaves range k's output to be written in its turn; writes every
    // output due unless another thread is writing. Answers how many ranges
    // are written when this thread wrote some, else 0.
    std::size_t Put(std::size_t k, std::string bytes);

    // For an output too large to hold: blocks until every output before
    // range k is written, and hands range k the output file, to write to
    // until EndTurn(k).
    CFile& AwaitTurn(std::size_t k);
    std::size_t EndTurn(std::size_t k);  // answers as Put does

    // Wakes every waiting thread to give up (spectrel::ChunkCancelled).
    void Abort() { m_monitor.Abort(); }

private:
    struct Slot {
        std::size_t range = SIZE_MAX;  // the range using the slot
        bool tallied = false;
        RangeTally tally;
        bool summed = false;
        Before before;
        bool put = false;
        std::string output;
    };

    // The conditions of a slot: its range's thread waits on the first (the
    // sum, the turn), the next range to take it on the second.
    static std::size_t OwnCondition(std::size_t slot) { return 2 * slot; }
    static std::size_t FreeCondition(std::size_t slot) { return 2 * slot + 1; }
    Slot& SlotOf(std::size_t k) SPECTREL_REQUIRES(m_monitor) { return m_slots[k % m_slots.size()]; }

    void SumTallies() SPECTREL_REQUIRES(m_monitor);
    // Takes the outputs due and put, in order, and the writing with them.
    void TakeDue(std::vector<std::string>& due) SPECTREL_REQUIRES(m_monitor);
    // Writes outputs taken by TakeDue, and then those put meanwhile;
    // answers as Put does.
    std::size_t WriteDue(std::vector<std::string>& due) SPECTREL_EXCLUDES(m_monitor);

    std::size_t m_ranges;
    spectrel::Monitor m_monitor;
    std::vector<Slot> m_slots SPECTREL_GUARDED_BY(m_monitor);
    std::size_t m_summed SPECTREL_GUARDED_BY(m_monitor) = 0;  // ranges summed into m_sum
    Before m_sum SPECTREL_GUARDED_BY(m_monitor);
    std::size_t m_due SPECTREL_GUARDED_BY(m_monitor) = 0;  // the first range whose output is not written
    // A thread writes to m_output outside the lock; m_writing hands it
    // that right, and only the thread that set it writes.
    bool m_writing SPECTREL_GUARDED_BY(m_monitor) = false;
    CFile& m_output;
};
