#pragma once
// The messages of the shell's open and print conversation between the
// shell's side (tools/spectrel-shell) and a running program, over a local
// stream socket. Every message is one frame: a 4-byte big-endian length,
// then that many bytes: one kind byte and the body.
//
//   Initiate   client -> server  body: application name, NUL, topic
//   Ack        server -> client  answers an initiate (body: the two names)
//                                 or an execute (body: empty, positive)
//   Execute    client -> server  body: the command text
//   Terminate  both ways         body: empty
//
// A frame longer than kMaxFrameBytes is refused: the reader reports it and
// the connection is closed. A command text of kMaxCommandChars characters
// or more is dropped by the server without an acknowledgement.

#include <cstddef>
#include <cstdint>
#include <string>

namespace spectrel::conversation {

constexpr std::size_t kMaxFrameBytes = 4096;
constexpr std::size_t kMaxCommandChars = 520;
constexpr const char* kTopic = "system";

enum class Kind : char { Initiate = 'I', Ack = 'A', Execute = 'E', Terminate = 'T' };

struct Message {
    Kind kind = Kind::Terminate;
    std::string body;
};

// The bytes of one frame.
std::string EncodeFrame(Kind kind, const std::string& body);

// The initiate body and its parts; false when it has no NUL separator.
std::string InitiateBody(const std::string& application, const std::string& topic);
bool SplitInitiateBody(const std::string& body, std::string& application, std::string& topic);

// Gathers bytes as they arrive and hands out whole messages.
class FrameReader {
public:
    enum class Status { Incomplete, Ready, Oversized, Malformed };

    void Append(const char* data, std::size_t size) { m_buffer.append(data, size); }
    // Ready: `message` holds the next message. Oversized or Malformed (an
    // empty frame or an unknown kind): the stream cannot be trusted further.
    Status Next(Message& message);

private:
    std::string m_buffer;
};

}  // namespace spectrel::conversation
