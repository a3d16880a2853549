#pragma once
// Accelerator tables as data: virtual-key entries, matched by key, not by
// the character typed.

#include <cstdint>
#include <span>

constexpr std::uint8_t FVIRTKEY = 0x01;
constexpr std::uint8_t FSHIFT = 0x04;
constexpr std::uint8_t FCONTROL = 0x08;
constexpr std::uint8_t FALT = 0x10;

// Virtual-key codes of the keys that the tables use; letters are their
// upper-case ASCII codes.
constexpr std::uint16_t VK_BACK = 0x08;
constexpr std::uint16_t VK_INSERT = 0x2D;
constexpr std::uint16_t VK_DELETE = 0x2E;
constexpr std::uint16_t VK_F6 = 0x75;

struct AcceleratorResource {
    std::uint8_t fVirt;
    std::uint16_t key;
    std::uint16_t cmd;
};
