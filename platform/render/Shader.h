#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Engine.h"
#include "core/Math.h"
#include "core/Object.h"

namespace eng {

// Draw order bands: lower queues draw first; transparent ones back to front.
namespace RenderQueues {
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueues

enum class ShaderPropertyType { Color, Float, Vector, Texture };
enum class BlendMode { Opaque, Alpha, Additive };

// An opaque texture reference; the graphics backend resolves it. 0 means none.
struct TextureHandle {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TextureHandle&) const = default;
};

struct ShaderProperty {
    std::string name;
    int id = 0;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vec4 defaultValue{0.0f};
};

// A shader as the scene sees it: a name, the properties its materials may set, and how it
// blends. The graphics backend supplies the program for each name.
class Shader final : public Object {
public:
    Shader(std::string name, std::vector<ShaderProperty> properties, int renderQueue, BlendMode blend);

    // A shader of the current engine by name; null, with a warning, when there is none.
    static const Shader* Find(std::string_view name);
    // A process-wide id for a property name, for setting properties without the string lookup.
    static int PropertyToId(std::string_view name);

    const std::string& GetName() const override { return name_; }
    const std::vector<ShaderProperty>& Properties() const { return properties_; }
    const ShaderProperty* FindProperty(int id) const;
    bool HasProperty(int id) const { return FindProperty(id) != nullptr; }
    int RenderQueue() const { return renderQueue_; }
    BlendMode Blend() const { return blend_; }

private:
    std::string name_;
    std::vector<ShaderProperty> properties_;
    int renderQueue_;
    BlendMode blend_;
};

// The shaders the game's scenes use, by name: "Standard" (lit), "Unlit", "Transparent",
// "Outline", "Outline Mask", "Dissolve" (lit, with dissolve and emission) and "Particles".
class ShaderLibrary : public EngineSystem {
public:
    ShaderLibrary();
    const Shader* Find(std::string_view name) const;

private:
    std::vector<std::unique_ptr<Shader>> shaders_;
};

}  // namespace eng
