/*
 * Looks up the running program's strings, icons and accelerator keys and gives them as CString,
 * QIcon and QKeySequence values. String and icon lookups go through GetResources, which reads the
 * one pointer SetResources stores, so the answers change with that pointer. The command texts are
 * fields that AfxExtractSubString cuts out of a loaded string.
 */
#include "resource_loading.h"

#include "standard_strings.h"

#include "framework/base/accelerator_resource.h"

namespace {

const spectrel::ResourceSet kNoResources;
const spectrel::ResourceSet* g_resources = nullptr;

// Virtual keys other than letters and digits that the tables use.
struct VirtualKeyName {
    std::uint16_t vk;
    Qt::Key key;
};

constexpr VirtualKeyName kVirtualKeys[] = {
    {VK_BACK, Qt::Key_Backspace},
    {VK_INSERT, Qt::Key_Insert},
    {VK_DELETE, Qt::Key_Delete},
    {VK_F6, Qt::Key_F6},
};

Qt::Key QtKeyOf(std::uint16_t vk)
{
    // Qt's codes for A to Z and 0 to 9 equal the ASCII codes, as the virtual keys do, so a cast is
    // enough: 0x53 is Qt::Key_S.
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return static_cast<Qt::Key>(vk);
    for (const VirtualKeyName& name : kVirtualKeys)
        if (name.vk == vk)
            return name.key;
    return Qt::Key_unknown;
}

}  // namespace

const spectrel::ResourceSet& spectrel::GetResources()
{
    return g_resources ? *g_resources : kNoResources;
}

void spectrel::SetResources(const spectrel::ResourceSet* resources)
{
    g_resources = resources;
}

bool AfxLoadString(unsigned id, CString& text)
{
    // The program's string wins over the standard one, even when it is empty: only a null pointer
    // leads to the fallback.
    const char* own = spectrel::GetResources().FindString(id);
    const char* found = own ? own : FindStandardString(id);
    text = found ? found : "";
    return found != nullptr;
}

CString AfxLoadString(unsigned id)
{
    CString text;
    AfxLoadString(id, text);
    return text;
}

CString AfxExtractSubString(const CString& text, int index)
{
    // Field 1 of "Open an existing document\nOpen": the line feed is at 25, so start becomes 26
    // and the rest, "Open", is the field.
    int start = 0;
    for (int i = 0; i < index; ++i) {
        const int lf = text.Find('\n', start);
        if (lf < 0)
            return CString();
        start = lf + 1;
    }
    const int end = text.Find('\n', start);
    return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

CString spectrel::CommandPrompt(unsigned id)
{
    return AfxExtractSubString(AfxLoadString(id), 0);
}

CString spectrel::CommandShortName(unsigned id)
{
    return AfxExtractSubString(AfxLoadString(id), 1);
}

QPixmap spectrel::LoadPixmap(const char* const* xpm)
{
    return xpm ? QPixmap(xpm) : QPixmap();
}

QIcon spectrel::LoadIcon(unsigned id)
{
    const QPixmap pixmap = LoadPixmap(spectrel::GetResources().FindIcon(id));
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

QKeySequence spectrel::AcceleratorKey(const AcceleratorResource& entry)
{
    Qt::KeyboardModifiers modifiers;
    if (entry.fVirt & FCONTROL)
        modifiers |= Qt::ControlModifier;
    if (entry.fVirt & FSHIFT)
        modifiers |= Qt::ShiftModifier;
    if (entry.fVirt & FALT)
        modifiers |= Qt::AltModifier;
    return QKeySequence(QKeyCombination(modifiers, QtKeyOf(entry.key)));
}
