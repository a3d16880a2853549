/*
 * Maps the id of the main frame to a constant table of key chords and commands, viewed in place
 * through a span.
 */
#include "accelerators.h"

#include "resource_ids.h"

namespace {

// FVIRTKEY makes the key a virtual-key code, which for letters is the capital's ASCII value, so
// write 'N', not 'n'.
constexpr std::uint8_t kCtrl = FVIRTKEY | FCONTROL;
constexpr std::uint8_t kShift = FVIRTKEY | FSHIFT;
constexpr std::uint8_t kAlt = FVIRTKEY | FALT;

constexpr AcceleratorResource kMainFrame[] = {
    {kCtrl, 'N', ID_FILE_NEW},        {kCtrl, 'O', ID_FILE_OPEN},       {kCtrl, 'S', ID_FILE_SAVE},
    {kCtrl, 'P', ID_FILE_PRINT},      {kCtrl, 'Z', ID_EDIT_UNDO},       {kCtrl, 'X', ID_EDIT_CUT},
    {kCtrl, 'C', ID_EDIT_COPY},       {kCtrl, 'V', ID_EDIT_PASTE},      {kAlt, VK_BACK, ID_EDIT_UNDO},
    {kShift, VK_DELETE, ID_EDIT_CUT}, {kCtrl, VK_INSERT, ID_EDIT_COPY}, {kShift, VK_INSERT, ID_EDIT_PASTE},
    {FVIRTKEY, VK_F6, ID_NEXT_PANE},  {kShift, VK_F6, ID_PREV_PANE},
};

}  // namespace

std::span<const AcceleratorResource> FindAcceleratorResource(unsigned id)
{
    if (id == IDR_MAINFRAME)
        return kMainFrame;
    return {};
}
