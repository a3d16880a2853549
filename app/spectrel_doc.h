#pragma once
// CSpectrelDoc: one open spectrum file. Loading keeps every line after the
// first marker line (marker lines themselves are dropped); storing writes
// data lines 0, N, 2N, ... each followed by LF, N being m_nKeepEvery.
// The data lines never change after loading, so every save selects from
// the full list again.

#include "framework/base/cstringarray.h"
#include "framework/base/document.h"

class CSpectrelDoc : public CDocument {
    DECLARE_DYNCREATE(CSpectrelDoc)
public:
    CSpectrelDoc() = default;
    ~CSpectrelDoc() override = default;

    void Serialize(CArchive& ar) override;
    // The base's new-document step and its result; a new document stays
    // empty with N = 16.
    bool OnNewDocument() override;

    // File > Preferences: on OK the dialog's value becomes the interval;
    // every view is refreshed whatever the answer; the modified flag is
    // left alone.
    void OnFilePreferences();

    // Read by the view and by printing, never written there.
    int m_nWidth = 1;      // width of the scrollable area in pixels
    int m_nLineCount = 1;  // number of data lines plus 1
    CStringArray m_dataLines;
    int m_nKeepEvery = 16;  // the keep-every interval N

private:
    void Load(CArchive& ar);
    void Store(CArchive& ar);

    DECLARE_MESSAGE_MAP()
};
