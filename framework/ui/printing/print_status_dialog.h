#pragma once
// The printing status dialog: captioned with the application's title, it
// names the document, the page being printed, the printer and the port,
// and offers Cancel. It is not modal: the printing loop shows it, updates
// the page, processes pending input between pages and asks Cancelled().
// Cancel, Esc and the close box all ask to stop; the dialog stays up until
// the loop closes it.

#include <QDialog>

class QLabel;

namespace spectrel {

class PrintStatusDialog : public QDialog {
    Q_OBJECT
public:
    PrintStatusDialog(const QString& caption, const QString& document, const QString& printer, const QString& port);

    void SetPageText(const QString& text);
    bool Cancelled() const { return m_bCancelled; }
    // Shows the dialog centred over `over` (or the screen).
    void ShowCentred(const QWidget* over);

    void reject() override { m_bCancelled = true; }

private:
    QLabel* m_pPage = nullptr;
    bool m_bCancelled = false;
};

}  // namespace spectrel
