#pragma once
// DesktopTexts: what the desktop shows for a program and its document type,
// as a resource: the desktop entry's Name, GenericName, Comment and Keywords
// (";"-separated, ending in ";") and the MIME type's comment. The per-user
// registration writes them; the installed files hold the same.

namespace spectrel {

struct DesktopTexts {
    const char* name;
    const char* genericName;
    const char* comment;
    const char* keywords;
    const char* typeComment;
};

}  // namespace spectrel
