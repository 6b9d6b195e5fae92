#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "core/Object.h"
#include "render/Shader.h"

namespace eng {

// A property value held by a material. Colours, floats (in x) and vectors share `value`.
struct MaterialProperty {
    int id = 0;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vec4 value{0.0f};
    TextureHandle texture;
};

// A shader with property values. Materials are assets: renderers refer to them, and a copy is a
// new instance with the same shader and values.
class Material final : public Object {
public:
    // Starts from the shader's defaults. A null shader makes a material without properties.
    Material(const Shader* shader, std::string name);
    // A new instance named "<name> (Instance)".
    Material(const Material& other);
    // A run-time material owned by the current engine (freed by Destroy).
    static Material* Create(const Shader* shader, std::string name);
    static Material* CreateCopy(const Material& original);

    const std::string& GetName() const override { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const Shader* GetShader() const { return shader_; }

    // Whether the shader declares the property.
    bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToId(name)); }
    bool HasProperty(int id) const { return shader_ && shader_->HasProperty(id); }

    // Values of properties that were never set (nor declared) read as zero.
    void SetColor(std::string_view name, Vec4 color) { SetColor(Shader::PropertyToId(name), color); }
    void SetColor(int id, Vec4 color) { Set(id, ShaderPropertyType::Color, color); }
    Vec4 GetColor(std::string_view name) const { return GetColor(Shader::PropertyToId(name)); }
    Vec4 GetColor(int id) const { return Get(id); }

    void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToId(name), value); }
    void SetFloat(int id, float value) { Set(id, ShaderPropertyType::Float, Vec4(value, 0.0f, 0.0f, 0.0f)); }
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToId(name)); }
    float GetFloat(int id) const { return Get(id).x; }

    void SetVector(std::string_view name, Vec4 value) { SetVector(Shader::PropertyToId(name), value); }
    void SetVector(int id, Vec4 value) { Set(id, ShaderPropertyType::Vector, value); }
    Vec4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToId(name)); }
    Vec4 GetVector(int id) const { return Get(id); }

    void SetTexture(std::string_view name, TextureHandle texture);
    TextureHandle GetTexture(std::string_view name) const;

    // The shader's queue unless overridden; a negative value restores the shader's.
    int RenderQueue() const;
    void SetRenderQueue(int queue) { renderQueue_ = queue; }

    const std::vector<MaterialProperty>& Properties() const { return properties_; }

private:
    MaterialProperty& Slot(int id, ShaderPropertyType type);
    void Set(int id, ShaderPropertyType type, Vec4 value) { Slot(id, type).value = value; }
    Vec4 Get(int id) const;

    const Shader* shader_;
    std::string name_;
    std::vector<MaterialProperty> properties_;
    int renderQueue_ = -1;
};

}  // namespace eng
