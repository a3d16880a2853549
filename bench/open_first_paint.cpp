// Opening a spectrum in the windowed program until its view is first
// painted, measured whole from outside (bench/run.sh or /usr/bin/time):
// the program starts offscreen, opens FILE through OpenDocumentFile as the
// command line would, and ends right after the first paint of the view.
//
//   spectrel-bench-open FILE
//
// The run uses a profile folder of its own, so the user's recent-file list
// is left alone. The exit status is 0 when the view was painted.

#include "app/spectrel_app.h"
#include "app/spectrel_view.h"
#include "framework/ui/application/doc_template.h"
#include "framework/base/dialog_result.h"
#include "framework/ui/application/ui_hooks.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Ends the loop once a view's viewport has been painted.
class FirstPaintWatcher : public QObject {
public:
    bool Painted() const { return m_painted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_painted && IsViewport(watched)) {
            m_painted = true;
            // Runs after this paint has been handled.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }

private:
    static bool IsViewport(QObject* watched)
    {
        auto* area = qobject_cast<QAbstractScrollArea*>(watched->parent());
        return area && area->viewport() == watched;
    }

    bool m_painted = false;
};

void UseOwnProfileFolder()
{
    char folder[] = "/tmp/spectrel-bench-open-XXXXXX";
    if (!::mkdtemp(folder))
        return;
    ::setenv("HOME", folder, 1);
    ::setenv("XDG_CONFIG_HOME", (std::string(folder) + "/config").c_str(), 1);
}

// A failure must not wait for a click: its message goes to standard error.
class MessagesToStandardError : public spectrel::UiHooks {
public:
    int ShowMessage(const CString&, const CString& text) override
    {
        std::fprintf(stderr, "%s\n", text.GetString());
        return IDOK;
    }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: spectrel-bench-open FILE\n");
        return 2;
    }
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    UseOwnProfileFolder();
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";

    QApplication application(argc, argv);
    FirstPaintWatcher watcher;
    application.installEventFilter(&watcher);
    MessagesToStandardError messages;
    spectrel::UiHooks& previousHooks = theApp.SetUiHooks(messages);

    theApp.SetCommandLine({"spectrel", argv[1]});
    theApp.LoadSysPolicies();
    int status = 1;
    if (theApp.InitInstance()) {
        QApplication::exec();
        status = watcher.Painted() ? 0 : 1;
    }
    theApp.ExitInstance();
    theApp.SetUiHooks(previousHooks);
    if (home.starts_with("/tmp/spectrel-bench-open-"))
        std::filesystem::remove_all(home);
    return status;
}
