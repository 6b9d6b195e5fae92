/*
 * Keeps property values in a flat list, seeded from the shader's defaults and searched by id.
 * Setters go through Slot, which adds an entry for an id it does not find; getters leave the list
 * alone and fall back to zero or a default handle.
 */
#include "render/Material.h"

#include <memory>

#include "core/Engine.h"

namespace eng {

Material::Material(const Shader* shader, std::string name) : shader_(shader), name_(std::move(name)) {
    if (!shader_) return;
    for (const ShaderProperty& p : shader_->Properties()) properties_.push_back({p.id, p.type, p.defaultValue, {}});
}

// The suffix accumulates with each generation of copies, and a queue override carries over.
Material::Material(const Material& other)
    : Object(other),
      shader_(other.shader_),
      name_(other.name_ + " (Instance)"),
      properties_(other.properties_),
      renderQueue_(other.renderQueue_) {}

Material* Material::Create(const Shader* shader, std::string name) {
    return Engine::Current().Adopt(std::make_unique<Material>(shader, std::move(name)));
}

Material* Material::CreateCopy(const Material& original) {
    return Engine::Current().Adopt(std::make_unique<Material>(original));
}

// The reference points into the vector, so use it before another slot is added. An existing slot
// keeps its type; the argument matters for new ones.
MaterialProperty& Material::Slot(int id, ShaderPropertyType type) {
    for (MaterialProperty& p : properties_)
        if (p.id == id) return p;
    properties_.push_back({id, type, Vec4(0.0f), {}});
    return properties_.back();
}

Vec4 Material::Get(int id) const {
    for (const MaterialProperty& p : properties_)
        if (p.id == id) return p.value;
    return Vec4(0.0f);
}

void Material::SetTexture(std::string_view name, TextureHandle texture) {
    Slot(Shader::PropertyToId(name), ShaderPropertyType::Texture).texture = texture;
}

TextureHandle Material::GetTexture(std::string_view name) const {
    const int id = Shader::PropertyToId(name);
    for (const MaterialProperty& p : properties_)
        if (p.id == id) return p.texture;
    return {};
}

int Material::RenderQueue() const {
    // Zero counts as an override.
    if (renderQueue_ >= 0) return renderQueue_;
    return shader_ ? shader_->RenderQueue() : RenderQueues::Geometry;
}

}  // namespace eng
