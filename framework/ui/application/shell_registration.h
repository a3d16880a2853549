#pragma once
// Writing the document type's registration with the desktop, per user:
//   $XDG_DATA_HOME/mime/packages/<name>.xml             the MIME type
//   $XDG_DATA_HOME/icons/hicolor/48x48/mimetypes/<icon>.png  the document icon,
//       named for the type as the icon theme looks it up
//   $XDG_DATA_HOME/applications/<name>.desktop          the verbs
//   $XDG_CONFIG_HOME/mimeapps.list                      the type's default
// ($HOME/.local/share and $HOME/.config when the variables are not set).
// Each file is written, in this order, only when its text differs from
// what is there; the first failed write skips the rest. Then
// update-mime-database and update-desktop-database run, silently and only
// when present, for the parts that changed.

#include "framework/ui/models/shell_registration_files.h"

#include <QString>

class QIcon;

namespace spectrel {

struct RegistrationFolders {
    QString dataHome;
    QString configHome;
};

// The user's folders from the environment.
RegistrationFolders UserRegistrationFolders();

// The paths of the registration's files.
QString MimePackagePath(const RegistrationFolders& folders, const ShellRegistrationNames& names);
QString DesktopEntryPath(const RegistrationFolders& folders, const ShellRegistrationNames& names);
QString DocumentIconPath(const RegistrationFolders& folders, const ShellRegistrationNames& names);
QString MimeAppsPath(const RegistrationFolders& folders);

struct RegistrationResult {
    bool complete = false;  // every file is as it should be
    bool changed = false;   // something was written
};

// Writes the registration as above; `names.entryPath` is filled in from the
// folders.
RegistrationResult WriteShellRegistration(ShellRegistrationNames names, const QIcon& documentIcon,
                                          const RegistrationFolders& folders);

}  // namespace spectrel
