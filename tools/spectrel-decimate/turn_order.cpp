/*
 * Admits threads in number order by a counter of ended turns, each waiting on the condition of its
 * number modulo the slot count.
 */
#include "turn_order.h"

#include <algorithm>

TurnOrder::TurnOrder(std::size_t threads) : m_slots(std::max<std::size_t>(threads, 1)), m_monitor(m_slots) {}

void TurnOrder::Await(std::size_t k)
{
    const spectrel::Monitor::Lock lock(m_monitor);
    while (m_turn != k)
        m_monitor.Wait(k % m_slots);
}

void TurnOrder::End()
{
    std::size_t next;
    {
        const spectrel::Monitor::Lock lock(m_monitor);
        next = ++m_turn;
    }
    m_monitor.Wake(next % m_slots);
}
