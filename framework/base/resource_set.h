#pragma once
// ResourceSet: a program's numbered resources as the framework asks for
// them, one lookup per kind. The program hands its set to the framework at
// start (CWinApp); a lookup the program leaves out finds nothing. Every
// lookup answers null (or an empty table) for a number it does not know.

#include "accelerator_resource.h"
#include "framework/base/desktop/desktop_texts.h"
#include "dialog_resource.h"
#include "menu_resource.h"
#include "toolbar_resource.h"

#include <span>

namespace spectrel {

struct ResourceSet {
    const char* (*findString)(unsigned id) = nullptr;
    const MenuResource* (*findMenu)(unsigned id) = nullptr;
    std::span<const AcceleratorResource> (*findAccelerators)(unsigned id) = nullptr;
    const ToolBarResource* (*findToolBar)(unsigned id) = nullptr;
    const char* const* (*findIcon)(unsigned id) = nullptr;  // XPM lines
    const DialogResource* (*findDialog)(unsigned id) = nullptr;
    const DesktopTexts* (*findDesktopTexts)(unsigned id) = nullptr;  // by document type

    const char* FindString(unsigned id) const { return findString ? findString(id) : nullptr; }
    const MenuResource* FindMenu(unsigned id) const { return findMenu ? findMenu(id) : nullptr; }
    std::span<const AcceleratorResource> FindAccelerators(unsigned id) const
    {
        return findAccelerators ? findAccelerators(id) : std::span<const AcceleratorResource>();
    }
    const ToolBarResource* FindToolBar(unsigned id) const { return findToolBar ? findToolBar(id) : nullptr; }
    const char* const* FindIcon(unsigned id) const { return findIcon ? findIcon(id) : nullptr; }
    const DialogResource* FindDialog(unsigned id) const { return findDialog ? findDialog(id) : nullptr; }
    const DesktopTexts* FindDesktopTexts(unsigned id) const
    {
        return findDesktopTexts ? findDesktopTexts(id) : nullptr;
    }
};

}  // namespace spectrel
