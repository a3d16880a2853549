#pragma once
// An accelerator table in force on a window and all its children: each
// key sends its command to a handler (which asks the command's update rule
// first). The keys are those of the resource, matched by key.

#include <functional>
#include <vector>

class QShortcut;
class QWidget;

namespace spectrel {

class AcceleratorTable {
public:
    bool Load(unsigned nIDResource, QWidget* window, std::function<void(unsigned nID)> onCommand);

private:
    std::vector<QShortcut*> m_shortcuts;
};

}  // namespace spectrel
