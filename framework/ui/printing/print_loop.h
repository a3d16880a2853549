#pragma once
// The framework's print command and its standard preparation, for a view.
//
// RunPrintCommand: a new CPrintInfo (direct for ID_FILE_PRINT_DIRECT), the
// view's OnPreparePrinting, the "Print to File" dialog when the Print
// dialog chose to print to a file but named none (Qt's names its own),
// OnBeginPrinting on the job's device, then with the
// main window disabled and the status dialog up: the job started, for each
// page of the clamped range OnPrepareDC (the continue flag), StartPage,
// OnPrepareDC, OnPrint, EndPage and the pending input processed; Cancel
// in the status dialog or a page that fails abandons the job. The job is
// then closed with the dialog still up; Cancel during its hand-over, or a
// hand-over that fails, abandons it as well, silently. Last the
// main window is enabled, OnEndPrinting runs and the dialog closes. Only
// a job that cannot start says so ("Could not start print job."). The
// application's printing notes whether the job reached its printer or
// file (AppPrinting::m_bJobHandedOver).
//
// PreparePrinting: the printer of the run. A preview takes the selection,
// else the default printer, else the Print Setup dialog's choice; a direct
// print the printer named by the shell request, the selection or the
// default (a selection that prints to a file gives way to the default: a
// direct print never writes over a print file), with the Print dialog only
// when there is no printer at all; a
// Print shows the Print dialog over the selection (again when the chosen
// printer has gone), and the choice becomes the selection.

class CView;
struct CPrintInfo;

namespace spectrel {

void RunPrintCommand(CView& view, bool direct);
bool PreparePrinting(CPrintInfo& info);

}  // namespace spectrel
