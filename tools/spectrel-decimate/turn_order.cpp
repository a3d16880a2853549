#include "turn_order.h"

#include "framework/base/lines/chunk_runner.h"

void TurnOrder::Await(std::size_t k)
{
    AwaitWhile([this, k] { return m_turn == k; });
}

void TurnOrder::End()
{
    Announce([this] { ++m_turn; });
}

void TurnOrder::Abort()
{
    Announce([this] { m_aborted = true; });
}

void TurnOrder::ThrowCancelled()
{
    throw spectrel::ChunkCancelled();
}
