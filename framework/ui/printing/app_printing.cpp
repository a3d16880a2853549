/*
 * Keeps the application's chosen printer between print commands and lends it to the dialogs.
 * PrinterForDialog hands out the selection itself, or a new printer owned by the DialogPrinter.
 * KeepChoice, called after OK, moves such a new printer into the selection. ScopedPrintServices
 * swaps the services pointer that PrinterForDialog asks for the default queue.
 */
#include "app_printing.h"

#include "framework/ui/drawing/text_codec.h"

#include <QPrinter>

namespace spectrel {

AppPrinting::AppPrinting() : m_default(std::make_unique<QtPrintServices>()), m_pServices(m_default.get()) {}

AppPrinting::~AppPrinting() = default;

std::unique_ptr<QPrinter> AppPrinting::MakePrinter(const CString& name) const
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!name.IsEmpty())
        printer->setPrinterName(DecodeText(name));
    return printer;
}

void AppPrinting::SetSelection(std::unique_ptr<QPrinter> printer, const CString& name)
{
    m_selection = std::move(printer);
    m_strSelectionName = name;
}

void AppPrinting::DropSelection()
{
    m_selection.reset();
    m_strSelectionName = CString();
}

DialogPrinter AppPrinting::PrinterForDialog() const
{
    DialogPrinter choice;
    choice.printer = m_selection.get();
    choice.name = m_strSelectionName;
    if (!choice.printer) {
        choice.name = m_pServices->DefaultPrinterName();
        choice.fresh = MakePrinter(choice.name);
        choice.printer = choice.fresh.get();
    }
    return choice;
}

void AppPrinting::KeepChoice(DialogPrinter& choice)
{
    // Without a fresh printer the dialog ran over the selection itself. The move passes on
    // ownership only, so `choice.printer` stays valid.
    if (choice.fresh)
        m_selection = std::move(choice.fresh);
    m_strSelectionName = choice.name;
}

ScopedPrintServices::ScopedPrintServices(AppPrinting& printing, PrintServices& services)
    : m_printing(printing), m_pPrevious(printing.m_pServices)
{
    printing.m_pServices = &services;
}

ScopedPrintServices::~ScopedPrintServices()
{
    // Nested scopes must end in reverse order, or a stale pointer is put back.
    m_printing.m_pServices = m_pPrevious;
}

}  // namespace spectrel
