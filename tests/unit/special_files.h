#pragma once
// The other ends of files that are not plain files on a disk, for tests of
// reading and writing them: FIFO peers, and a /proc file of known bytes.

#include "file_events.h"

#include <string>
#include <sys/types.h>
#include <thread>

// Reads a FIFO from before the tested open to the tested close; Join
// answers all it got.
class FifoReader {
public:
    explicit FifoReader(const std::string& path);
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;
    ~FifoReader();
    const std::string& Join();

private:
    void Run();

    int m_fd;
    std::string m_bytes;
    std::thread m_thread;
};

// A writer that is there before the tested open: it sends half of `bytes`,
// the rest once the reader has taken that half, and closes.
class FifoWriter {
public:
    FifoWriter(const std::string& path, const std::string& bytes);
    FifoWriter(const FifoWriter&) = delete;
    FifoWriter& operator=(const FifoWriter&) = delete;
    ~FifoWriter();

private:
    void Run(const std::string& bytes);

    int m_keep;  // a reader of our own, so that the writer's open returns at once
    int m_fd;
    FileEvents m_reads;
    std::thread m_thread;
};

// A process of our own whose environment is the one `variable`: its
// /proc/PID/environ is a /proc file of size 0 whose bytes are the variable
// and a NUL, once this is made. Ended when this goes.
class ProcessWithEnvironment {
public:
    explicit ProcessWithEnvironment(const std::string& variable);
    ProcessWithEnvironment(const ProcessWithEnvironment&) = delete;
    ProcessWithEnvironment& operator=(const ProcessWithEnvironment&) = delete;
    ~ProcessWithEnvironment();
    std::string EnvironPath() const;

private:
    pid_t m_pid = -1;
    int m_input = -1;  // its standard input, kept open so that it stays
};
