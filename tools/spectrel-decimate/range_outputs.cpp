/*
 * Passes each range through a ring of slots, indexed by range number modulo the window, with one
 * monitor guarding slots and sums. A range calls Begin, then Tally, then either Put or the pair
 * AwaitTurn and EndTurn. Outputs are taken from the slots under the lock and written outside it,
 * while m_writing keeps a single writer.
 */
#include "range_outputs.h"

#include <utility>

RangeOutputs::RangeOutputs(std::size_t ranges, CFile& output, std::size_t window)
    : m_ranges(ranges), m_monitor(2 * window), m_slots(window), m_output(output)
{
}

void RangeOutputs::Begin(std::size_t k)
{
    const spectrel::Monitor::Lock lock(m_monitor);
    // With a window of 4, range 6 waits until m_due reaches 3, because slot 2 belongs to range 2
    // until its output is taken.
    while (k >= m_due + m_slots.size())
        m_monitor.Wait(FreeCondition(k % m_slots.size()));
    Slot& slot = SlotOf(k);
    slot.range = k;
    slot.tallied = slot.summed = slot.put = false;
}

RangeOutputs::Before RangeOutputs::Tally(std::size_t k, const RangeTally& tally)
{
    const spectrel::Monitor::Lock lock(m_monitor);
    Slot& slot = SlotOf(k);
    slot.tally = tally;
    slot.tallied = true;
    SumTallies();
    while (!slot.summed)
        m_monitor.Wait(OwnCondition(k % m_slots.size()));
    return slot.before;
}

void RangeOutputs::SumTallies()
{
    // Each tally is added once, in file order: whoever leaves the one due
    // sums it and those left after it meanwhile.
    for (; m_summed < m_ranges; ++m_summed) {
        Slot& slot = SlotOf(m_summed);
        // The slot may still hold the range one window earlier with its flags set, so its number
        // is checked too.
        if (slot.range != m_summed || !slot.tallied)
            return;
        slot.before = m_sum;
        slot.summed = true;
        // Needs the marker state from before this range: 3 lines before the file's first marker
        // and 5 after it add 5, not 8.
        m_sum.dataLines += slot.tally.DataLines(m_sum.marker);
        m_sum.marker = m_sum.marker || slot.tally.marker;
        m_monitor.Wake(OwnCondition(m_summed % m_slots.size()));
    }
}

std::size_t RangeOutputs::Put(std::size_t k, std::string bytes)
{
    std::vector<std::string> due;
    {
        const spectrel::Monitor::Lock lock(m_monitor);
        Slot& slot = SlotOf(k);
        slot.output = std::move(bytes);
        slot.put = true;
        if (!m_writing)
            TakeDue(due);
    }
    return WriteDue(due);
}

CFile& RangeOutputs::AwaitTurn(std::size_t k)
{
    const spectrel::Monitor::Lock lock(m_monitor);
    // m_due moves on when outputs are taken, before they are written, so m_writing must be clear
    // as well.
    while (m_due != k || m_writing)
        m_monitor.Wait(OwnCondition(k % m_slots.size()));
    m_writing = true;
    return m_output;
}

std::size_t RangeOutputs::EndTurn(std::size_t k)
{
    std::vector<std::string> due;
    {
        const spectrel::Monitor::Lock lock(m_monitor);
        // The slot's own output is empty here, so TakeDue steps past k and WriteDue writes nothing
        // for it.
        SlotOf(k).put = true;
        TakeDue(due);
    }
    return WriteDue(due);
}

void RangeOutputs::TakeDue(std::vector<std::string>& due)
{
    const std::size_t first = m_due;
    while (m_due < m_ranges && SlotOf(m_due).range == m_due && SlotOf(m_due).put) {
        due.push_back(std::move(SlotOf(m_due).output));
        SlotOf(m_due).output = std::string();
        m_monitor.Wake(FreeCondition(m_due % m_slots.size()));
        ++m_due;
    }
    m_writing = !due.empty();
    if (m_due != first && m_due < m_ranges)
        m_monitor.Wake(OwnCondition(m_due % m_slots.size()));  // a range awaiting its turn
}

std::size_t RangeOutputs::WriteDue(std::vector<std::string>& due)
{
    std::size_t written = 0;
    while (!due.empty()) {
        for (const std::string& out : due)
            if (!out.empty())
                m_output.Write(out.data(), out.size());
        due.clear();
        const spectrel::Monitor::Lock lock(m_monitor);
        m_writing = false;
        TakeDue(due);
        // The value returned comes from the last pass, when nothing taken is left unwritten.
        written = m_due;
        if (due.empty() && m_due < m_ranges)
            m_monitor.Wake(OwnCondition(m_due % m_slots.size()));  // the writing is free
    }
    return written;
}
