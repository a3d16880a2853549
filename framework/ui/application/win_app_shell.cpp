// CWinApp: the command line, its shell requests, the first showing of the
// main window, the document type's registration with the desktop and the
// conversation server on the main window.

#include "win_app.h"

#include "doc_template.h"
#include "profile.h"
#include "shell_conversation_server.h"
#include "shell_registration.h"
#include "framework/ui/dialogs/message_box.h"
#include "framework/ui/frames/frame_wnd.h"
#include "framework/ui/models/command_line_info.h"
#include "framework/ui/printing/app_printing.h"
#include "framework/ui/resources/resource_loading.h"

#include "framework/base/desktop/conversation_folder.h"
#include "framework/base/standard_ids.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QThread>

#include <cstdio>
#include <optional>

#include <unistd.h>

namespace {

constexpr const char* kUnregisterDone =
    "System registry entries have been removed and the INI file (if any) was deleted.";
constexpr const char* kUnregisterFailed = "Not all of the system registry entries (or INI file) were removed.";
// On standard error when no conversation server can be made: the
// program's name, then why.
constexpr const char* kNoConversation = "%s: the desktop's open and print requests cannot reach this Spectrel: %s\n";

// Removes the profile file and then its company folder when that is left
// empty. True when no profile file is left.
bool RemoveProfile(const CString& company, const CString& application)
{
    const QString path = spectrel::IniPath(company, application);
    const QFileInfo file(path);
    if (file.exists() || file.isSymLink())
        QFile::remove(path);
    QDir().rmdir(file.path());  // only when empty
    return !QFileInfo(path).exists() && !QFileInfo(path).isSymLink();
}

// The desktop's texts of the document type, as the installed files hold
// them; a program without them is named by its title and the type's name.
spectrel::ShellRegistrationTexts RegistrationTexts(unsigned typeResourceId, const CString& appName,
                                                   const CString& typeName)
{
    if (const spectrel::DesktopTexts* texts = spectrel::GetResources().FindDesktopTexts(typeResourceId))
        return {texts->name, texts->genericName, texts->comment, texts->keywords, texts->typeComment};
    return {appName.Str(), "", typeName.Str(), "", typeName.Str()};
}

}  // namespace

void CWinApp::ResetShellState()
{
    m_nCmdShow = SW_SHOWDEFAULT;
    m_bUserControl = true;
    m_bCmdShowKept = false;
    m_bSkipProfileSave = false;
    m_pCmdInfo = nullptr;
    m_nEarlyExitStatus = 1;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    ParseCommandLineArguments(m_commandLine, info);
    if (!info.m_bUserControl)
        m_bUserControl = false;
}

bool CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    m_nEarlyExitStatus = 1;
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew: return true;
    case CCommandLineInfo::FileOpen: return OpenDocumentFile(info.m_strFileName.GetString()) != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        m_nCmdShow = SW_HIDE;
        if (OpenDocumentFile(info.m_strFileName.GetString()) && PrintActiveDocumentDirect(info))
            m_nEarlyExitStatus = 0;
        return false;
    case CCommandLineInfo::FileDDE:
        m_nKeptCmdShow = m_nCmdShow;
        m_bCmdShowKept = true;
        m_nCmdShow = SW_HIDE;
        return true;
    case CCommandLineInfo::AppRegister:
        m_bSkipProfileSave = true;
        m_nEarlyExitStatus = 0;
        return false;
    case CCommandLineInfo::AppUnregister: {
        m_bSkipProfileSave = true;
        const bool removed = RemoveProfile(m_pszRegistryKey, m_pszAppName);
        if (!info.m_bRunEmbedded)
            AfxMessageBox(removed ? kUnregisterDone : kUnregisterFailed);
        m_nEarlyExitStatus = removed ? 0 : 1;
        return false;
    }
    }
    return true;
}

bool CWinApp::PrintActiveDocumentDirect(CCommandLineInfo& request)
{
    auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
    if (!frame)
        return false;
    spectrel::AppPrinting& printing = GetPrinting();
    // A print-to request names its printer; a plain print uses the
    // selection or the default.
    std::optional<spectrel::NamedPrinter>& shellPrinter = printing.m_shellPrinter;
    if (request.m_nShellCommand == CCommandLineInfo::FilePrintTo)
        shellPrinter =
            spectrel::NamedPrinter {request.m_strPrinterName, request.m_strDriverName, request.m_strPortName};
    m_pCmdInfo = &request;
    // A command that no view takes prints nothing.
    printing.m_bJobHandedOver = false;
    frame->OnCommand(ID_FILE_PRINT_DIRECT);
    m_pCmdInfo = nullptr;
    shellPrinter.reset();
    return printing.m_bJobHandedOver;
}

void CWinApp::ShowMainWindow()
{
    QWidget* widget = m_pMainWnd ? m_pMainWnd->GetWidget() : nullptr;
    if (!widget || m_nCmdShow == SW_HIDE)
        return;
    widget->show();
    widget->repaint();
}

CString CWinApp::GetShellOpenName() const
{
    return CString(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUtf8().constData());
}

bool CWinApp::MayCarryOutShellCommand() const
{
    // Qt's modality leaves the main window enabled: a modal window or a
    // nested event loop (a dialog's) counts as disabled.
    const QWidget* widget = m_pMainWnd ? m_pMainWnd->GetWidget() : nullptr;
    return widget && widget->isEnabled() && !QApplication::activeModalWidget() &&
           QThread::currentThread()->loopLevel() <= 1;
}

void CWinApp::EnableShellOpen()
{
    if (!m_pMainWnd || !m_pMainWnd->GetWidget())
        return;
    // Without a trusted folder the program runs without the server, and
    // says why once.
    const spectrel::conversation::FolderChoice choice = spectrel::conversation::ChooseFolder();
    std::string problem = spectrel::conversation::Refusals(choice);
    if (!choice.folder.empty()) {
        auto server = std::make_unique<spectrel::ShellConversationServer>(
            nullptr, GetShellOpenName(), [this](const CString& command) { OnDDECommand(command); },
            [this] { return MayCarryOutShellCommand(); });
        std::string error;
        if (server->Listen(choice.folder, spectrel::conversation::InstanceSocketPath(choice.folder, ::getpid()),
                           error)) {
            m_pShellServer = std::move(server);
            return;
        }
        problem += (problem.empty() ? "" : "; ") + error;
    }
    std::fprintf(stderr, kNoConversation, GetShellOpenName().Str().c_str(), problem.c_str());
}

bool CWinApp::RegisterShellFileTypes(bool)
{
    if (m_templates.empty())
        return false;
    const CDocTemplate& docTemplate = *m_templates.front();
    CString typeId;
    CString typeName;
    CString extension;
    if (!docTemplate.GetDocString(typeId, CDocTemplate::regFileTypeId) || typeId.IsEmpty())
        return false;
    if (!docTemplate.GetDocString(typeName, CDocTemplate::regFileTypeName) || typeName.IsEmpty())
        typeName = typeId;
    docTemplate.GetDocString(extension, CDocTemplate::filterExt);
    spectrel::ShellRegistrationNames names;
    names.fileTypeId = typeId.Str();
    names.extension = extension.Str();
    names.texts = RegistrationTexts(docTemplate.GetResourceId(), m_pszAppName, typeName);
    names.programPath = QCoreApplication::applicationFilePath().toStdString();
    names.shellToolPath = (QCoreApplication::applicationDirPath() + "/spectrel-shell").toStdString();
    return spectrel::WriteShellRegistration(names, spectrel::LoadIcon(docTemplate.GetResourceId()),
                                            spectrel::UserRegistrationFolders())
        .complete;
}
