/*
 * Carries one command to a running instance over a Unix socket, as a strict exchange: each message
 * is sent only after the one before it was acknowledged. A Connection owns the socket for one
 * conversation and closes it on every way out. The point at which an exchange fails decides the
 * outcome: before the initiate is acknowledged the next instance may be tried, after it the search
 * ends.
 */
#include "shell_client.h"

#include "framework/base/desktop/conversation_folder.h"
#include "framework/base/desktop/conversation_frame.h"

#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace spectrel::shell {

namespace conv = spectrel::conversation;

namespace {

// How long an answer may take: an initiate or execute is acknowledged at
// once.
constexpr int kAnswerSeconds = 5;

class Connection {
public:
    // Any failure leaves m_fd at -1 instead of throwing, so IsOpen() must be asked before Send or
    // Receive.
    explicit Connection(const std::string& path)
    {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        // The path must fit together with its terminating zero, hence >= and the + 1 in the copy.
        if (path.size() >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_fd < 0)
            return;
        // The peer's user is checked before anything is sent, so another user's server never sees
        // the command text.
        if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            !conv::PeerIsSameUser(m_fd)) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~Connection()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool IsOpen() const { return m_fd >= 0; }

    bool Send(conv::Kind kind, const std::string& body)
    {
        const std::string frame = conv::EncodeFrame(kind, body);
        std::size_t sent = 0;
        while (sent < frame.size()) {
            // send may take only part of the frame, so the loop goes on from `sent`. MSG_NOSIGNAL
            // turns a closed peer into an error return instead of a SIGPIPE that would end the
            // process.
            const ssize_t n = ::send(m_fd, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    // The next message, within `seconds`.
    bool Receive(conv::Message& message, int seconds)
    {
        timeval timeout {};
        timeout.tv_sec = seconds;
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        for (;;) {
            // The reader is asked before the socket, because an earlier recv may have brought in
            // more than one message. Incomplete only leaves the switch and goes on to read more.
            switch (m_reader.Next(message)) {
            case conv::FrameReader::Status::Ready: return true;
            case conv::FrameReader::Status::Incomplete: break;
            case conv::FrameReader::Status::Oversized:
            case conv::FrameReader::Status::Malformed: return false;
            }
            char buffer[512];
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR)
                continue;
            // Zero means the peer has closed; a negative count includes the receive timeout
            // running out.
            if (n <= 0)
                return false;
            m_reader.Append(buffer, static_cast<std::size_t>(n));
        }
    }

private:
    int m_fd = -1;
    conv::FrameReader m_reader;
};

}  // namespace

Outcome Converse(const std::string& socketPath, const std::string& application, const std::string& commandText)
{
    Connection connection(socketPath);
    if (!connection.IsOpen())
        return Outcome::NoAnswer;
    conv::Message answer;
    if (!connection.Send(conv::Kind::Initiate, conv::InitiateBody(application, conv::kTopic)) ||
        !connection.Receive(answer, kAnswerSeconds) || answer.kind != conv::Kind::Ack)
        return Outcome::NoAnswer;
    // From here on a failure is NotAccepted, not NoAnswer: the instance may already have the
    // command, and offering it to another could carry it out twice.
    if (!connection.Send(conv::Kind::Execute, commandText) || !connection.Receive(answer, kAnswerSeconds) ||
        answer.kind != conv::Kind::Ack)
        return Outcome::NotAccepted;
    // The acknowledgement is all the instance tells: its answer to the
    // terminate waits until the command has been carried out, message boxes
    // and all, which is the instance's business, not the desktop's.
    connection.Send(conv::Kind::Terminate, "");
    return Outcome::Done;
}

Outcome OfferToRunningInstances(const std::string& folder, const std::string& application,
                                const std::string& commandText)
{
    for (const std::string& socket : conv::ListInstanceSockets(folder)) {
        const Outcome outcome = Converse(socket, application, commandText);
        if (outcome != Outcome::NoAnswer)
            return outcome;
    }
    return Outcome::NoAnswer;
}

}  // namespace spectrel::shell
