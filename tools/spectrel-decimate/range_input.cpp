/*
 * Reads ranges by position into a buffer that each caller supplies and that grows to the largest
 * request.
 */
#include "range_input.h"

#include "framework/base/lines/lf_line_scan.h"

#include <algorithm>

char* ReadBuffer::Room(std::size_t count)
{
    if (count > m_size) {
        // The old bytes are freed, not copied, so views into them end here.
        m_bytes.reset(new char[count]);  // left as it is: read over before use
        m_size = count;
    }
    return m_bytes.get();
}

ReadInput::ReadInput(spectrel::ReadAt read, spectrel::ByteCount size, CString name)
    : RangeInput(size, std::move(name)), m_read(std::move(read))
{
}

std::string_view ReadInput::Bytes(spectrel::ByteOffset at, std::size_t count, ReadBuffer& buffer)
{
    // `at` must not lie past the size, or the unsigned result would wrap to a huge count.
    const auto left = static_cast<std::size_t>((spectrel::ByteOffset::End(Size()) - at).Get());
    const std::size_t wanted = std::min(count, left);
    char* bytes = buffer.Room(wanted + kLineScanSlack);
    if (m_read(bytes, wanted, at) != wanted)
        ThrowChanged();  // the file got shorter
    return {bytes, wanted};
}
