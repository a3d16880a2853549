/*
 * Stands in for the user, the queues and the printer when a test prints. The dialog calls count or
 * record themselves and then hand back the answers the test has set. A device from MakeDevice
 * stores no results of its own: it and its drawing context write into the FakePrintServices that
 * made them, so that object must outlive its devices.
 */
#include "support/fake_print_services.h"

#include "framework/ui/printing/print_device.h"
#include "framework/ui/drawing/cdc.h"
#include "framework/ui/drawing/text_codec.h"

#include <QPrinter>

namespace {

class FakeDC : public CDC {
public:
    explicit FakeDC(FakePrintServices& services) : m_services(services) {}

    // The width counts bytes, not characters: with the default metrics "row10" measures 5 * 7 = 35
    // by 15. Empty text has width 0 but keeps the full height.
    CSize GetTextExtent(std::string_view text) const override
    {
        return {static_cast<int>(text.size()) * m_services.metrics.charWidth, m_services.metrics.pitch};
    }
    void TextOut(std::int64_t x, std::int64_t y, std::string_view text) override
    {
        // Text drawn before the first StartPage has no page to land on and is dropped; back() on
        // an empty vector would be undefined.
        if (!m_services.pages.empty())
            m_services.pages.back().push_back({x, y, std::string(text)});
    }
    int GetDeviceCaps(int index) const override
    {
        return index == HORZRES ? m_services.metrics.width : index == VERTRES ? m_services.metrics.height : 0;
    }
    bool IsPrinting() const override { return true; }

private:
    FakePrintServices& m_services;
};

class FakeDevice : public spectrel::PrintDevice {
public:
    explicit FakeDevice(FakePrintServices& services) : m_services(services), m_dc(services) {}

    CDC& GetDC() override { return m_dc; }
    bool StartDoc(const CString& jobName, const CString& outputFile) override
    {
        // Logged before the result is known, so a refused start shows up too: "start-doc name", or
        // "start-doc name > file" when printing to a file.
        m_services.log.push_back("start-doc " + jobName.Str() + (outputFile.IsEmpty() ? "" : " > " + outputFile.Str()));
        return m_services.startSucceeds;
    }
    bool StartPage() override
    {
        m_services.log.push_back("start-page");
        m_services.pages.emplace_back();
        return true;
    }
    bool EndPage() override
    {
        m_services.log.push_back("end-page");
        // The hook runs after "end-page" is logged, so it can already see that step. An unset hook
        // is skipped, because calling an empty std::function throws.
        if (m_services.afterPage)
            m_services.afterPage();
        return true;
    }
    bool EndDoc(const std::function<bool()>&) override
    {
        m_services.log.push_back("end-doc");
        return m_services.handOverSucceeds;
    }
    void AbortDoc() override { m_services.log.push_back("abort-doc"); }

private:
    FakePrintServices& m_services;
    FakeDC m_dc;
};

}  // namespace

bool FakePrintServices::RunPrintDialog(QPrinter& printer, CString& name, QWidget*)
{
    ++printDialogs;
    return printDialog(printer, name);
}

bool FakePrintServices::RunPrintSetupDialog(QPrinter& printer, CString& name, QWidget*)
{
    ++setupDialogs;
    return setupDialog(printer, name);
}

bool FakePrintServices::PromptPrintFile(CString& path, const CFileDialogRequest& request, QWidget*)
{
    // Recorded before the answer, so a cancelled prompt counts as well; on Cancel `path` stays as
    // it was.
    fileRequests.push_back(request);
    if (!printFile)
        return false;
    path = *printFile;
    return true;
}

std::unique_ptr<spectrel::PrintDevice> FakePrintServices::MakeDevice(QPrinter&, const CString& name)
{
    printerOfDevice.push_back(name);
    return std::make_unique<FakeDevice>(*this);
}
