#pragma once
// The kinds of target a save can meet, shared by the tests of the program's
// save and of the converter's -o: each makes its target in a test folder and
// then checks what a save of some bytes made of it.

#include "temp_dir.h"

#include <functional>
#include <string>
#include <vector>

struct SaveTargetKind {
    std::string name;
    // Makes the target in the folder; answers the path to save to.
    std::function<std::string(const TempDir&)> prepare;
    // After a save of `bytes` to that path: what must hold (gtest checks).
    std::function<void(const TempDir&, const std::string& bytes)> check;
    // Making it takes root (a device node, a file of another owner).
    bool needsRoot = false;
};

// Devices, FIFOs with a reader, ".." after a link to a folder, dangling
// links, hard links, owner and setgid bit, ACL, user attribute, names of
// 248 to 255 bytes, a new file. Run by another user than root, the kinds
// that only root can make are left out (CI runs as root).
std::vector<SaveTargetKind> SaveTargetKinds();

// The hidden names (a save's temporary files) anywhere under the folder.
std::vector<std::string> HiddenNames(const TempDir& dir);
