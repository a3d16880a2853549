#pragma once
// PrivateXServer: an Xvfb of the test's own, on a display number it picks
// itself (-displayfd), reached only through its Unix socket. Tests that end
// the display under a program kill it by its process id; otherwise it is
// ended when the object goes.

#include <QString>

#include <sys/types.h>

class PrivateXServer {
public:
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // False when Xvfb could not be started or never named its display;
    // Error() tells why.
    bool IsRunning() const { return !m_display.isEmpty(); }
    const QString& Error() const { return m_error; }
    // The display's name for DISPLAY, e.g. ":5".
    const QString& Display() const { return m_display; }
    // Ends the server, which breaks its clients' connections, and waits for
    // its end.
    void Kill();

private:
    pid_t m_pid = -1;
    QString m_display;
    QString m_error;
};
