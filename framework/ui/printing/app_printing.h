#pragma once
// spectrel::AppPrinting: the application's printing state, owned by
// CWinApp: the printer selection (printer, its settings, kept until exit
// and never stored), the printer named by the current shell request, and
// the print services in use (QtPrintServices unless a test installs its
// own with ScopedPrintServices).

#include "print_services.h"

#include "framework/base/cstring.h"

#include <memory>
#include <optional>

class QPrinter;

namespace spectrel {

// A printer asked for by name (a print-to request): queue, driver, port.
struct NamedPrinter {
    CString printer;
    CString driver;
    CString port;
};

// The printer a Print or Print Setup dialog runs over: the selection, or a
// new one on the default queue that becomes the selection only on OK.
struct DialogPrinter {
    QPrinter* printer = nullptr;
    CString name;
    std::unique_ptr<QPrinter> fresh;
};

class AppPrinting {
public:
    AppPrinting();
    ~AppPrinting();
    AppPrinting(const AppPrinting&) = delete;
    AppPrinting& operator=(const AppPrinting&) = delete;

    PrintServices& Services() { return *m_pServices; }

    // The selection, or null when none was made yet, and its queue's name.
    QPrinter* GetSelection() const { return m_selection.get(); }
    const CString& GetSelectionName() const { return m_strSelectionName; }
    // A printer on queue `name` (the default queue when empty), not yet the
    // selection (HighResolution, as every printer here).
    std::unique_ptr<QPrinter> MakePrinter(const CString& name) const;
    // `printer` on queue `name` becomes the selection.
    void SetSelection(std::unique_ptr<QPrinter> printer, const CString& name);
    void DropSelection();

    DialogPrinter PrinterForDialog() const;
    // After OK: the dialog's printer and the queue it chose become the selection.
    void KeepChoice(DialogPrinter& choice);

    // The printer of the current shell request (print to), set while one
    // runs; empty otherwise.
    std::optional<NamedPrinter> m_shellPrinter;
    // Whether the last print run's job reached its printer or print file:
    // false after a cancelled dialog, a printer that is not there, a job
    // that could not start, and one abandoned or refused as it was handed
    // over. Every print run sets it; a shell print's exit status reads it.
    bool m_bJobHandedOver = false;

private:
    friend class ScopedPrintServices;
    std::unique_ptr<PrintServices> m_default;
    PrintServices* m_pServices;
    std::unique_ptr<QPrinter> m_selection;
    CString m_strSelectionName;
};

// Puts `services` in place for the scope's life, then the previous ones back.
// It must end before `printing` does (the application's ExitInstance ends it).
class ScopedPrintServices {
public:
    ScopedPrintServices(AppPrinting& printing, PrintServices& services);
    ~ScopedPrintServices();
    ScopedPrintServices(const ScopedPrintServices&) = delete;
    ScopedPrintServices& operator=(const ScopedPrintServices&) = delete;

private:
    AppPrinting& m_printing;
    PrintServices* m_pPrevious;
};

}  // namespace spectrel
