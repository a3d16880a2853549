#pragma once
// A CUPS daemon of the test program's own: its configuration, spool, state,
// logs and socket in a temporary folder, reached through CUPS_SERVER, with
// two queues whose jobs land as PDF in files of that folder, and one that
// takes no job:
//   "spectrel-test"       the default printer,
//   "spectrel-duplex"     one that offers two-sided printing,
//   "spectrel-rejecting"  one that rejects every job ("Accepting No").
// Nothing of the machine's printing is read or changed: the client side's
// own files (CUPS_SERVERROOT) point into the folder too, and LPDEST and
// PRINTER are cleared. The daemon is this process's child, stopped by its
// process id when the server object goes, and sent SIGTERM by the kernel
// should this process die first.
//
// Tests that print use the program's one server (Shared); every other test
// of a widget program sees no printer at all (UseNoPrintServer), so that no
// test ever prints on a queue of the machine.

#include <QString>

#include <sys/types.h>

#include <memory>
#include <optional>

class QTemporaryDir;

class PrivatePrintServer {
public:
    static inline const QString kQueue = QStringLiteral("spectrel-test");
    static inline const QString kDuplexQueue = QStringLiteral("spectrel-duplex");
    static inline const QString kRejectingQueue = QStringLiteral("spectrel-rejecting");

    // Starts the daemon and waits until it answers; on failure `Error()`
    // says why (with the daemon's log) and the environment is left alone.
    PrivatePrintServer();
    ~PrivatePrintServer();
    PrivatePrintServer(const PrivatePrintServer&) = delete;
    PrivatePrintServer& operator=(const PrivatePrintServer&) = delete;

    // The program's one server, started on first use. It must be asked for
    // before anything in the process has talked to CUPS: the client library
    // keeps the server it first reached.
    static PrivatePrintServer& Shared();

    bool Running() const { return m_pid > 0 && m_error.isEmpty(); }
    const QString& Error() const { return m_error; }
    // Where the jobs of each queue land.
    QString QueueOutput() const;
    QString DuplexOutput() const;
    QString Socket() const;

private:
    QString Path(const char* name) const;
    QString WriteConfiguration();
    QString Start();
    QString WaitUntilAnswering();
    QString LogTail() const;
    // The daemon's wait status once it has ended (and is reaped).
    std::optional<int> EndStatus();
    void Stop();

    std::unique_ptr<QTemporaryDir> m_folder;
    pid_t m_pid = -1;
    QString m_error;
};

// Points the CUPS client at a socket where no daemon listens, unless the
// program's private server already runs: a test that shows the Print dialog
// then lists no printer, whatever the machine has.
void UseNoPrintServer();
