/*
 * Turns messages into length-prefixed frames and back. FrameReader collects stream bytes in one
 * buffer, and Next cuts a frame off its front, so callers repeat Next until it stops returning
 * Ready.
 */
#include "conversation_frame.h"

namespace spectrel::conversation {

namespace {

constexpr std::size_t kLengthBytes = 4;

bool IsKnownKind(char kind)
{
    for (const Kind known : {Kind::Initiate, Kind::Ack, Kind::Execute, Kind::Terminate})
        if (static_cast<char>(known) == kind)
            return true;
    return false;
}

}  // namespace

std::string EncodeFrame(Kind kind, const std::string& body)
{
    // The length counts the kind byte: an empty body gives 0 0 0 1 and the kind, "abc" gives 0 0 0
    // 4.
    const auto length = static_cast<std::uint32_t>(body.size() + 1);
    std::string frame;
    for (int shift = 24; shift >= 0; shift -= 8)
        frame += static_cast<char>((length >> shift) & 0xFFu);
    frame += static_cast<char>(kind);
    frame += body;
    return frame;
}

std::string InitiateBody(const std::string& application, const std::string& topic)
{
    return application + '\0' + topic;
}

bool SplitInitiateBody(const std::string& body, std::string& application, std::string& topic)
{
    // The first NUL separates; later ones stay in the topic.
    const std::size_t separator = body.find('\0');
    if (separator == std::string::npos)
        return false;
    application = body.substr(0, separator);
    topic = body.substr(separator + 1);
    return true;
}

FrameReader::Status FrameReader::Next(Message& message)
{
    if (m_buffer.size() < kLengthBytes)
        return Status::Incomplete;
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < kLengthBytes; ++i)
        length = (length << 8) | static_cast<unsigned char>(m_buffer[i]);
    // Judged from the header alone, so an oversized body is never waited for. Nothing is erased on
    // an error, so the same status returns on the next call.
    if (length > kMaxFrameBytes)
        return Status::Oversized;
    if (length == 0 || (m_buffer.size() > kLengthBytes && !IsKnownKind(m_buffer[kLengthBytes])))
        return Status::Malformed;
    if (m_buffer.size() < kLengthBytes + length)
        return Status::Incomplete;
    message.kind = static_cast<Kind>(m_buffer[kLengthBytes]);
    message.body = m_buffer.substr(kLengthBytes + 1, length - 1);
    // Bytes of a following frame stay for the next call.
    m_buffer.erase(0, kLengthBytes + length);
    return Status::Ready;
}

}  // namespace spectrel::conversation
