/*
 * Runs one request from the command line to the exit status. The arguments become a Request, and
 * that together with the desktop entry becomes a Registration; a failure in either ends the run
 * before any program is started or contacted. A request without a file name just launches the
 * program. One with a file is offered to the running instances first, and only when none answers
 * is the program started and the offer repeated until it is taken, refused or out of time.
 */
#include "shell_main.h"

#include "launch.h"
#include "shell_client.h"
#include "shell_request.h"

#include "framework/base/desktop/conversation_frame.h"
#include "framework/base/desktop/conversation_folder.h"

#include <chrono>
#include <ostream>
#include <thread>

namespace spectrel::shell {

namespace {

constexpr int kUsageStatus = 1;
constexpr int kNotTakenStatus = 2;
// How long a started program may take to answer.
constexpr auto kStartTimeout = std::chrono::seconds(30);
// The pause between offers; each offer lists the sockets anew, so one created in the meantime is
// found.
constexpr auto kStartPoll = std::chrono::milliseconds(50);

void ShowUsage(std::ostream& out)
{
    out << "Usage: spectrel-shell [--entry FILE] open [FILE]\n"
           "       spectrel-shell [--entry FILE] print FILE\n"
           "       spectrel-shell [--entry FILE] printto FILE PRINTER DRIVER PORT\n"
           "Hands a file to the running Spectrel to open or print, starting Spectrel\n"
           "when none runs; open without a file starts Spectrel. The desktop entry\n"
           "spectrel-document.desktop, which registers the .asc type, runs it.\n"
           "  --entry FILE  the desktop entry holding the registered commands (default:\n"
           "                spectrel-document.desktop in $XDG_DATA_HOME/applications,\n"
           "                else in the applications folder of $XDG_DATA_DIRS)\n"
           "  --help        show this help\n"
           "  --version     show the version\n"
           "Exit status: 0 Spectrel took the request (or was started), 1 wrong command line\n"
           "or registration, 2 no Spectrel took it (none answered, it refused the request,\n"
           "or the request is 520 characters or longer).\n";
}

// Launch returns once the program has been set going, not when it listens, so the offer is
// repeated while nobody answers. NotAccepted ends the loop as well as Done, since an instance did
// answer. The deadline is looked at after an offer, so at least one is made however slow the
// start.
Outcome OfferAfterStart(const std::string& folder, const Registration& registration)
{
    if (!LaunchForConversation(registration.programPath))
        return Outcome::NoAnswer;
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    for (;;) {
        const Outcome outcome = OfferToRunningInstances(folder, registration.application, registration.commandText);
        if (outcome != Outcome::NoAnswer || std::chrono::steady_clock::now() > deadline)
            return outcome;
        std::this_thread::sleep_for(kStartPoll);
    }
}

}  // namespace

int ShellMain(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    // Help and version count only as the sole argument; next to others they go to ParseRequest
    // like any other word.
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        ShowUsage(out);
        return 0;
    }
    if (arguments.size() == 1 && arguments[0] == "--version") {
        out << "spectrel-shell " << SPECTREL_VERSION << "\n";
        return 0;
    }
    std::string error;
    const std::optional<Request> request = ParseRequest(arguments, error);
    // The entry is read only for a request that parsed, so `error` holds the message of the one
    // step that failed.
    const std::optional<Registration> registration = request ? LoadRegistration(*request, error) : std::nullopt;
    if (!registration) {
        err << "spectrel-shell: " << error << "\n";
        // The usage helps with a wrong command line only; for a bad registration the message
        // stands alone.
        if (!request)
            ShowUsage(err);
        return kUsageStatus;
    }
    // Without a file there is nothing to say in a conversation, so the program is started without
    // "/dde" and the command text goes unused.
    if (request->fileName.empty()) {
        if (Launch(registration->programPath, {}))
            return 0;
        err << "spectrel-shell: " << registration->programPath << " cannot be started\n";
        return kNotTakenStatus;
    }
    // Spectrel drops such a request without a word: it is not offered, and
    // no Spectrel is started for it.
    if (registration->commandText.size() >= conversation::kMaxCommandChars) {
        // The limit itself is refused too: with kMaxCommandChars at 520, a text of 519 characters
        // passes and one of 520 does not.
        err << "spectrel-shell: the request is " << registration->commandText.size()
            << " characters long; Spectrel refuses requests of " << conversation::kMaxCommandChars
            << " characters or more (give the file a shorter path)\n";
        return kNotTakenStatus;
    }
    // Where no instance can listen, none started could answer.
    const conversation::FolderChoice choice = conversation::ChooseFolder();
    if (choice.folder.empty()) {
        err << "spectrel-shell: Spectrel cannot be reached: " << conversation::Refusals(choice) << "\n";
        return kNotTakenStatus;
    }
    // Running instances come first, so that a second program is not started while one can take the
    // file.
    Outcome outcome = OfferToRunningInstances(choice.folder, registration->application, registration->commandText);
    if (outcome == Outcome::NoAnswer)
        outcome = OfferAfterStart(choice.folder, *registration);
    switch (outcome) {
    case Outcome::Done: return 0;
    case Outcome::NotAccepted: err << "spectrel-shell: Spectrel did not accept the request\n"; break;
    case Outcome::NoAnswer: err << "spectrel-shell: no Spectrel answered\n"; break;
    }
    return kNotTakenStatus;
}

}  // namespace spectrel::shell
