#pragma once
// A test seam on the command entry of frames: while a CCommandRecorder
// exists, every command that a menu item or accelerator delivers is noted
// with whether it ran (enabled and handled) or was dropped.

#include <vector>

struct CDeliveredCommand {
    unsigned nID;
    bool ran;
    friend bool operator==(const CDeliveredCommand&, const CDeliveredCommand&) = default;
};

class CCommandRecorder {
public:
    CCommandRecorder();
    ~CCommandRecorder();
    CCommandRecorder(const CCommandRecorder&) = delete;
    CCommandRecorder& operator=(const CCommandRecorder&) = delete;

    const std::vector<CDeliveredCommand>& Commands() const { return m_commands; }
    void Clear() { m_commands.clear(); }

    // Called by the frame for each delivered command.
    static void Note(unsigned nID, bool ran);

private:
    std::vector<CDeliveredCommand> m_commands;
    CCommandRecorder* m_previous;
};
