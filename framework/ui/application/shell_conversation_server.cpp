#include "shell_conversation_server.h"

#include "framework/base/desktop/conversation_folder.h"
#include "framework/base/desktop/conversation_frame.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <strings.h>

#include <memory>
#include <optional>
#include <utility>

namespace spectrel {

namespace conv = conversation;

namespace {

void Send(QLocalSocket* socket, conv::Kind kind, const std::string& body)
{
    const std::string frame = conv::EncodeFrame(kind, body);
    socket->write(frame.data(), static_cast<qint64>(frame.size()));
    socket->flush();
}

void Close(QLocalSocket* socket)
{
    socket->disconnectFromServer();
    socket->deleteLater();
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace

// The state of one connection.
struct ShellConversationServer::Conversation {
    conv::FrameReader reader;
    bool initiated = false;
    // One of this connection's commands is being carried out; what comes in
    // meanwhile is read by a nested OnReadyRead.
    bool busy = false;
    // A message read while busy that waits for the command's end.
    std::optional<conv::Message> held;
};

ShellConversationServer::ShellConversationServer(QObject* parent, const CString& application, CommandHandler onCommand,
                                                 Permission mayExecute)
    : QObject(parent), m_application(application), m_onCommand(std::move(onCommand)),
      m_mayExecute(std::move(mayExecute))
{
}

ShellConversationServer::~ShellConversationServer() = default;

bool ShellConversationServer::Listen(const std::string& folder, const std::string& socketPath, std::string& error)
{
    if (!conv::EnsurePrivateFolder(folder, error))
        return false;
    auto server = std::make_unique<QLocalServer>(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    conv::RemoveStaleSockets(folder);
    const QString path = QString::fromStdString(socketPath);
    QLocalServer::removeServer(path);
    if (!server->listen(path)) {
        error = socketPath + ": " + server->errorString().toStdString();
        return false;
    }
    m_server = server.release();
    connect(m_server, &QLocalServer::newConnection, this, [this] { OnNewConnection(); });
    return true;
}

QString ShellConversationServer::SocketPath() const
{
    return m_server ? m_server->fullServerName() : QString();
}

void ShellConversationServer::OnNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!conv::PeerIsSameUser(static_cast<int>(socket->socketDescriptor()))) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_conversations[socket] = std::make_unique<Conversation>();
        connect(socket, &QObject::destroyed, this, [this, socket] { m_conversations.erase(socket); });
        // Queued, so that a command's nested event loop (its message box)
        // still hears what comes in on this connection: a socket does not
        // raise readyRead again while its own readyRead is being handled.
        connect(
            socket, &QLocalSocket::readyRead, socket, [this, socket] { OnReadyRead(socket); }, Qt::QueuedConnection);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void ShellConversationServer::OnReadyRead(QLocalSocket* socket)
{
    QPointer<QLocalSocket> alive(socket);
    QPointer<ShellConversationServer> self(this);
    const auto found = m_conversations.find(socket);
    if (found == m_conversations.end())
        return;
    Conversation* state = found->second.get();
    conv::Message message;
    for (;;) {
        if (state->held) {
            if (state->busy)
                return;
            message = std::move(*state->held);
            state->held.reset();
        } else {
            conv::FrameReader::Status status = state->reader.Next(message);
            // What the socket holds is read once the frames read so far are
            // used up.
            if (status == conv::FrameReader::Status::Incomplete && socket->bytesAvailable() > 0) {
                const QByteArray bytes = socket->readAll();
                state->reader.Append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
                status = state->reader.Next(message);
            }
            if (status == conv::FrameReader::Status::Incomplete)
                return;
            if (status != conv::FrameReader::Status::Ready) {
                socket->abort();
                socket->deleteLater();
                return;
            }
        }
        // While a command of this connection runs, only an execute that
        // comes under a modal window is answered (and ignored) at once;
        // the rest, the terminate among them, waits for the command's end,
        // whose completion the terminate's answer tells.
        if (state->busy && (message.kind != conv::Kind::Execute || m_mayExecute())) {
            state->held = std::move(message);
            return;
        }
        switch (message.kind) {
        case conv::Kind::Initiate: {
            std::string application;
            std::string topic;
            if (!conv::SplitInitiateBody(message.body, application, topic) || application.empty() || topic.empty() ||
                !SameIgnoringCase(application, m_application.Str()) || !SameIgnoringCase(topic, conv::kTopic)) {
                Close(socket);
                return;
            }
            state->initiated = true;
            Send(socket, conv::Kind::Ack, message.body);
            break;
        }
        case conv::Kind::Execute:
            if (!state->initiated) {
                Close(socket);
                return;
            }
            if (message.body.size() >= conv::kMaxCommandChars)
                break;
            Send(socket, conv::Kind::Ack, "");
            if (!m_mayExecute())
                break;
            state->busy = true;
            m_onCommand(CString(message.body.data(), message.body.size()));
            // The command may have run nested event loops that closed this
            // connection or ended the program's main window.
            if (!alive || !self)
                return;
            state->busy = false;
            break;
        case conv::Kind::Terminate:
            Send(socket, conv::Kind::Terminate, "");
            Close(socket);
            return;
        case conv::Kind::Ack: break;
        }
    }
}

}  // namespace spectrel
