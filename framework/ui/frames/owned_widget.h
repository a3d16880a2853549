#pragma once
// A Qt window that belongs to a framework window: a close request (close
// box, system menu, close()) goes to the owner's OnClose, which decides what
// is destroyed; the owner cuts the link before it goes. The request is
// posted: the window that asks is still handling its event.

#include <QCloseEvent>

template <class Widget, class Owner>
class COwnedWidget : public Widget {
public:
    explicit COwnedWidget(Owner* owner) : m_pOwner(owner) {}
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
