#pragma once
// What widget tests put in place of the user: hooks that record message
// boxes, answer file dialogs and note delivered commands. Each one installs
// itself on the application it is given when made and puts back the hooks it replaced
// when it goes (so they nest, and a failing assertion leaves nothing
// installed); what it does not take over it hands to the hooks below it.
// Each must go before the application does.

#include "framework/ui/application/ui_hooks.h"
#include "framework/ui/application/win_app.h"
#include "framework/ui/dialogs/file_dialog.h"

#include <deque>
#include <optional>
#include <vector>

namespace spectrel {

class ForwardingUiHooks : public UiHooks {
public:
    explicit ForwardingUiHooks(CWinApp& app) : m_app(app), m_next(app.SetUiHooks(*this)) {}
    ~ForwardingUiHooks() override { m_app.SetUiHooks(m_next); }

    int ShowMessage(const CString& caption, const CString& text) override { return m_next.ShowMessage(caption, text); }
    bool PromptFileName(CString& fileName, const CFileDialogRequest& request, QWidget* parent) override
    {
        return m_next.PromptFileName(fileName, request, parent);
    }
    void CommandDelivered(unsigned nID, bool ran) override { m_next.CommandDelivered(nID, ran); }

private:
    CWinApp& m_app;
    UiHooks& m_next;
};

struct ShownMessage {
    CString caption;
    CString text;
    // A cursor such as the wait cursor was still in force over the box.
    bool overrideCursor = false;
    friend bool operator==(const ShownMessage&, const ShownMessage&) = default;
};

// Boxes are recorded instead of shown, and answered with IDOK.
class MessageBoxRecorder : public ForwardingUiHooks {
public:
    using ForwardingUiHooks::ForwardingUiHooks;
    int ShowMessage(const CString& caption, const CString& text) override;

    const std::vector<ShownMessage>& Messages() const { return m_messages; }
    void Clear() { m_messages.clear(); }

private:
    std::vector<ShownMessage> m_messages;
};

// No dialog is shown: each request is recorded and answered with the next
// queued answer (a path, or Cancel when none is left).
class FileDialogAnswerer : public ForwardingUiHooks {
public:
    using ForwardingUiHooks::ForwardingUiHooks;
    bool PromptFileName(CString& fileName, const CFileDialogRequest& request, QWidget* parent) override;

    // The user chooses `path` in the next dialog.
    void ChooseFile(const CString& path) { m_answers.emplace_back(path); }
    // The user cancels the next dialog.
    void Cancel() { m_answers.emplace_back(std::nullopt); }

    const std::vector<CFileDialogRequest>& Requests() const { return m_requests; }

private:
    std::deque<std::optional<CString>> m_answers;
    std::vector<CFileDialogRequest> m_requests;
};

struct DeliveredCommand {
    unsigned nID;
    bool ran;
    friend bool operator==(const DeliveredCommand&, const DeliveredCommand&) = default;
};

// Every command a frame takes in is noted with whether it ran.
class CommandRecorder : public ForwardingUiHooks {
public:
    using ForwardingUiHooks::ForwardingUiHooks;
    void CommandDelivered(unsigned nID, bool ran) override;

    const std::vector<DeliveredCommand>& Commands() const { return m_commands; }
    void Clear() { m_commands.clear(); }

private:
    std::vector<DeliveredCommand> m_commands;
};

}  // namespace spectrel
