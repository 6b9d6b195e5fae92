/*
 * Defines the built-in shaders and finds them by name. The ShaderLibrary constructor describes
 * each one by its properties with their defaults, a queue and a blend mode, and the Shader
 * constructor then numbers the properties through PropertyToId. Shader::Find asks the engine's
 * library and logs a warning for an unknown name, whereas the library's own Find just returns
 * null, so callers of either must expect null.
 */
#include "render/Shader.h"

#include <map>

#include "core/Log.h"

namespace eng {

Shader::Shader(std::string name, std::vector<ShaderProperty> properties, int renderQueue, BlendMode blend)
    : name_(std::move(name)), properties_(std::move(properties)), renderQueue_(renderQueue), blend_(blend) {
    // The helpers that build the properties leave id at 0, so FindProperty depends on this step.
    for (ShaderProperty& p : properties_) p.id = PropertyToId(p.name);
}

const Shader* Shader::Find(std::string_view name) {
    const Shader* shader = Engine::Current().GetSystem<ShaderLibrary>().Find(name);
    if (!shader) Log::Warning("Shader '" + std::string(name) + "' was not found.");
    return shader;
}

int Shader::PropertyToId(std::string_view name) {
    // One table serves all shaders, so _Color has the same id in each. The std::less<> comparator
    // lets a string_view be looked up without building a string.
    static std::map<std::string, int, std::less<>> ids;
    auto it = ids.find(name);
    if (it != ids.end()) return it->second;
    // Ids start at 1, which keeps 0 for a property not yet numbered. They follow the order in
    // which names are first seen, so they hold for one run only and must not be saved.
    const int id = static_cast<int>(ids.size()) + 1;
    ids.emplace(std::string(name), id);
    return id;
}

const ShaderProperty* Shader::FindProperty(int id) const {
    for (const ShaderProperty& p : properties_)
        if (p.id == id) return &p;
    return nullptr;
}

namespace {

ShaderProperty Color(std::string name, Vec4 value) { return {std::move(name), 0, ShaderPropertyType::Color, value}; }
ShaderProperty Float(std::string name, float value) { return {std::move(name), 0, ShaderPropertyType::Float, Vec4(value, 0, 0, 0)}; }
ShaderProperty Vector(std::string name, Vec4 value) { return {std::move(name), 0, ShaderPropertyType::Vector, value}; }
ShaderProperty Texture(std::string name) { return {std::move(name), 0, ShaderPropertyType::Texture, Vec4(0.0f)}; }

const Vec4 White(1.0f);

}  // namespace

ShaderLibrary::ShaderLibrary() {
    auto add = [this](std::string name, std::vector<ShaderProperty> properties, int queue, BlendMode blend) {
        shaders_.push_back(std::make_unique<Shader>(std::move(name), std::move(properties), queue, blend));
    };
    add("Standard",
        {Color("_Color", White), Texture("_MainTex"), Float("_Smoothness", 0.5f), Color("_EmissionColor", {0, 0, 0, 1})},
        RenderQueues::Geometry, BlendMode::Opaque);
    add("Unlit", {Color("_Color", White), Texture("_MainTex")}, RenderQueues::Geometry, BlendMode::Opaque);
    add("Transparent", {Color("_Color", White), Texture("_MainTex")}, RenderQueues::Transparent, BlendMode::Alpha);
    // The mask marks the object's own pixels; the sixteen offset outline passes draw around them.
    add("Outline Mask", {}, RenderQueues::Geometry + 10, BlendMode::Opaque);
    // The higher queue makes BuildDrawList place these draws after the mask, whatever the order of
    // the materials.
    add("Outline",
        {Color("_OutlineColor", {1.0f, 0.55f, 0.08f, 1.0f}), Float("_OutlineWidth", 0.008f),
         Vector("_OutlineDirection", Vec4(0.0f))},
        RenderQueues::Geometry + 20, BlendMode::Alpha);
    // 0 = intact, 1 = gone; the edge glows with the emission colour times the strength.
    add("Dissolve",
        {Color("_Color", White), Texture("_MainTex"), Float("_DissolveAmount", 0.0f), Float("_EmissionStrength", 0.0f),
         Color("_EmissionColor", {1.0f, 0.45f, 0.1f, 1.0f})},
        RenderQueues::AlphaTest, BlendMode::Opaque);
    add("Particles", {Color("_Color", White), Texture("_MainTex")}, RenderQueues::Transparent, BlendMode::Additive);
}

const Shader* ShaderLibrary::Find(std::string_view name) const {
    // Names must match exactly, and the first match wins.
    for (const auto& s : shaders_)
        if (s->GetName() == name) return s.get();
    return nullptr;
}

}  // namespace eng
