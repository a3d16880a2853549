/*
 * Turns an accelerator resource into one QShortcut per entry, each passing its command number to
 * the handler. The window is the parent of the shortcuts and deletes them; the table just keeps
 * pointers.
 */
#include "accelerator_table.h"

#include "framework/ui/resources/resource_loading.h"

#include "framework/base/accelerator_resource.h"

#include <QShortcut>
#include <QWidget>

namespace spectrel {

bool AcceleratorTable::Load(unsigned nIDResource, QWidget* window, std::function<void(unsigned nID)> onCommand)
{
    const auto entries = GetResources().FindAccelerators(nIDResource);
    if (entries.empty())
        return false;
    for (const AcceleratorResource& entry : entries) {
        auto* shortcut = new QShortcut(AcceleratorKey(entry), window);
        shortcut->setContext(Qt::WindowShortcut);
        shortcut->setAutoRepeat(true);
        // Copied because the lambda outlives the loop's entry.
        const unsigned nID = entry.cmd;
        QObject::connect(shortcut, &QShortcut::activated, window, [onCommand, nID] { onCommand(nID); });
        m_shortcuts.push_back(shortcut);
    }
    return true;
}

}  // namespace spectrel
