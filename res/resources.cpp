/*
 * Gathers the lookup functions of the program's resources into one set, built once on first use.
 */
#include "resources.h"

#include "accelerators.h"
#include "desktop_texts.h"
#include "dialogs.h"
#include "icons.h"
#include "menus.h"
#include "string_table.h"
#include "toolbar.h"

const spectrel::ResourceSet& SpectrelResources()
{
    // Filled by position, so the order must match the members of ResourceSet.
    static const spectrel::ResourceSet resources {FindResourceString,      FindMenuResource, FindAcceleratorResource,
                                                  FindToolBarResource,     FindIconResource, FindDialogResource,
                                                  FindDesktopTextsResource};
    return resources;
}
