#pragma once
// One conversation with a running instance over its local socket:
// initiate with the application name and the topic "system", execute the
// command text, terminate. The server must run as this user (SO_PEERCRED)
// and answer within a timeout. The conversation ends as soon as the
// execute is acknowledged: the instance acknowledges before it carries the
// command out, and what it then shows (a message box) is not waited for.

#include <string>

namespace spectrel::shell {

enum class Outcome {
    NoAnswer,     // not connected, another user, or the initiate not acknowledged
    NotAccepted,  // initiated, but the execute was not acknowledged
    Done,         // the execute acknowledged: the instance took the command
};

// Converses with the server at `socketPath`.
Outcome Converse(const std::string& socketPath, const std::string& application, const std::string& commandText);

// Offers the request to every instance in the conversation folder `folder`
// (framework/base/desktop/conversation_folder.h) in turn; the first that answers
// the initiate gets it.
Outcome OfferToRunningInstances(const std::string& folder, const std::string& application,
                                const std::string& commandText);

}  // namespace spectrel::shell
