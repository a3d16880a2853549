#pragma once
// AfxMessageBox: the one way the framework tells the user of a failure, a
// modal warning box with a single OK button, captioned with the
// application's title.
//
// Tests install a CMessageBoxRecorder: while one exists, boxes are recorded
// instead of shown.

#include "framework/base/cstring.h"

#include <vector>

// The caption of every message box. Set once by the application from its
// title; until then the Qt application name is used.
void AfxSetMessageBoxCaption(const CString& caption);
CString AfxGetMessageBoxCaption();

// Shows `text` and answers IDOK when the box is closed.
int AfxMessageBox(const CString& text);

struct CShownMessage {
    CString caption;
    CString text;
    // A cursor such as the wait cursor was still in force over the box.
    bool overrideCursor = false;
    friend bool operator==(const CShownMessage&, const CShownMessage&) = default;
};

class CMessageBoxRecorder {
public:
    CMessageBoxRecorder();
    ~CMessageBoxRecorder();
    CMessageBoxRecorder(const CMessageBoxRecorder&) = delete;
    CMessageBoxRecorder& operator=(const CMessageBoxRecorder&) = delete;

    const std::vector<CShownMessage>& Messages() const { return m_messages; }
    void Clear() { m_messages.clear(); }

private:
    friend int AfxMessageBox(const CString& text);
    std::vector<CShownMessage> m_messages;
    CMessageBoxRecorder* m_previous;
};
