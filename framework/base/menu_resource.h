#pragma once
// Menu bars as data: popups in order, each with its items in order.

#include <span>

constexpr unsigned MF_GRAYED = 0x0001;
constexpr unsigned MF_SEPARATOR = 0x0800;

struct MenuItemResource {
    const char* text;  // "\t" separates the key shown at the right
    unsigned id;       // 0 for a separator
    unsigned flags;
};

struct PopupResource {
    const char* title;
    std::span<const MenuItemResource> items;
};

struct MenuResource {
    unsigned id;
    std::span<const PopupResource> popups;
};
