#pragma once
// The running program with print services of the test's own installed on
// the application's printing state, and documents of numbered lines
// "row0", "row1", ...

#include "support/app_fixture.h"

#include "app/spectrel_doc.h"
#include "framework/ui/printing/app_printing.h"

#include <memory>
#include <string>

inline std::string Row(std::int64_t i)
{
    return "row" + std::to_string(i);
}

// Gives `document` the data lines row0 .. row<count - 1>.
inline void FillRows(CSpectrelDoc& document, std::int64_t count)
{
    for (std::int64_t i = 0; i < count; ++i)
        document.m_dataLines.Add(Row(i));
    document.m_nLineCount = static_cast<int>(count + 1);
}

template <class Services>
class PrintFixture : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        Install();
    }
    void TearDown() override
    {
        Uninstall();
        AppTest::TearDown();
    }
    // The printing state goes with ExitInstance: uninstall before, install after.
    void Install() { m_installed = std::make_unique<spectrel::ScopedPrintServices>(theApp.GetPrinting(), m_services); }
    void Uninstall() { m_installed.reset(); }
    // A new document of `count` numbered lines.
    CSpectrelDoc* DocumentWith(std::int64_t count)
    {
        CSpectrelDoc* document = NewDocument();
        EXPECT_NE(document, nullptr);
        if (document)
            FillRows(*document, count);
        return document;
    }

    Services m_services;
    std::unique_ptr<spectrel::ScopedPrintServices> m_installed;
};
