#pragma once
// A Qt window that belongs to a framework window: a close request (close
// box, system menu, close()) goes to the owner's OnClose, which decides what
// is destroyed; the owner cuts the link before it goes. The request is
// posted: the window that asks is still handling its event.

#include <QCloseEvent>

namespace spectrel {

template <class Widget, class Owner>
class OwnedWidget : public Widget {
public:
    explicit OwnedWidget(Owner* owner) : m_pOwner(owner) {}
    Owner* GetOwner() const { return m_pOwner; }
    void Detach() { m_pOwner = nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        if (m_pOwner)
            m_pOwner->PostClose();
    }

private:
    Owner* m_pOwner;
};

}  // namespace spectrel
