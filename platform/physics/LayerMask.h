#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

// A set of the 32 physics layers, one bit per layer. A default mask holds every layer.
// Layer names live in the current engine's physics settings: "Default" (0), "UI" (1) and
// "Non-Interactive" (2) to start with; any may be renamed.
struct LayerMask {
    static constexpr int LayerCount = 32;

    std::uint32_t value = 0xFFFFFFFFu;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(std::uint32_t bits) : value(bits) {}
    static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
    static constexpr LayerMask Nothing() { return LayerMask(0u); }

    bool Contains(int layer) const { return IsLayer(layer) && (value >> layer & 1u) != 0; }
    LayerMask With(int layer) const { return IsLayer(layer) ? LayerMask(value | 1u << layer) : *this; }
    LayerMask Without(int layer) const { return IsLayer(layer) ? LayerMask(value & ~(1u << layer)) : *this; }
    bool operator==(const LayerMask&) const = default;

    // The layer with exactly this name, or -1.
    static int NameToLayer(std::string_view name);
    // The layer's name; empty for an unnamed layer or a number outside 0..31.
    static const std::string& LayerToName(int layer);
    static void SetLayerName(int layer, std::string name);
    // The mask of the named layers; names that no layer has are skipped.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);

    static bool IsLayer(int layer) { return layer >= 0 && layer < LayerCount; }
};

}  // namespace eng
