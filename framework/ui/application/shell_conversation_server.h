#pragma once
// The program's end of the shell's open and print conversation: a local
// socket server of its own per running instance, in the user's private
// conversation folder (framework/base/desktop/conversation_folder.h), speaking the
// framed messages of framework/base/desktop/conversation_frame.h.
//
//   initiate   answered with an acknowledgement only when both the
//              application name and the topic are given and equal the
//              server's names ignoring letter case; otherwise the
//              connection is closed unanswered
//   execute    before an answered initiate: the connection is closed; a
//              text of kMaxCommandChars characters or more: dropped, no
//              acknowledgement; otherwise acknowledged at once, then handed
//              to the command handler only while `mayExecute` says so (no
//              modal window is up). This holds also for one that comes on
//              the connection while its previous command still runs (shows
//              a message box): acknowledged and ignored under a modal
//              window; else it, like any other message, waits until that
//              command has ended
//   terminate  answered with a terminate, then the connection is closed
//
// A connection from a process of another user (SO_PEERCRED), a frame above
// the size limit or a malformed frame closes the connection at once.

#include "framework/base/cstring.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace spectrel {

class ShellConversationServer : public QObject {
public:
    using CommandHandler = std::function<void(const CString& command)>;
    using Permission = std::function<bool()>;

    ShellConversationServer(QObject* parent, const CString& application, CommandHandler onCommand,
                            Permission mayExecute);
    ~ShellConversationServer() override;

    // Listens at `socketPath` in `folder` after checking the folder; false
    // (and no server) with the reason in `error` when the folder cannot be
    // trusted or listening fails.
    bool Listen(const std::string& folder, const std::string& socketPath, std::string& error);
    QString SocketPath() const;

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    struct Conversation;

    CString m_application;
    std::map<const QLocalSocket*, std::unique_ptr<Conversation>> m_conversations;
    CommandHandler m_onCommand;
    Permission m_mayExecute;
    QLocalServer* m_server = nullptr;
};

}  // namespace spectrel
