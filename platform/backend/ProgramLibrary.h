#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "backend/ShaderProgram.h"
#include "render/Material.h"
#include "render/Shader.h"

namespace eng {

// How a program draws: what it writes and which GL state it needs.
enum class PassKind { Lit, Unlit, Mask, Outline, Particles };

// The GL program behind one of the scene's shaders, with the uniform of each shader property
// that the GLSL declares (uniforms carry the property names: "_Color", "_OutlineWidth", ...).
class TextureCache;

struct MaterialProgram {
    std::string shaderName;
    PassKind kind = PassKind::Lit;
    std::unique_ptr<ShaderProgram> program;
    GLint model = -1;
    GLint normalMatrix = -1;

    struct Binding {
        int propertyId = 0;
        GLint location = -1;
        ShaderPropertyType type = ShaderPropertyType::Float;
        Vec4 defaultValue{0.0f};
        GLint textureUnit = 0;
    };
    std::vector<Binding> bindings;

    // Sets the material's values (its shader's defaults where it has none); with a texture cache
    // also binds its textures (white where it has none), each on its own unit.
    void Apply(const Material& material, TextureCache* textures = nullptr) const;
};

// What each program is built from.
struct ProgramRecipe {
    std::string_view name;  // the scene shader's name, or an internal pass
    PassKind kind;
    ShaderProgram::Description description;
};

// Every program the renderer uses, compiled once at start-up.
class ProgramLibrary {
public:
    static const std::vector<ProgramRecipe>& Recipes();

    // False with `error` naming the shader file when one does not build. `qualityDefines` go
    // into every program (see RenderQuality).
    bool Build(const ShaderLibrary& shaders, std::string_view qualityDefines, std::string& error);

    // The program for a material's shader; a shader without one draws as "Standard" (one warning).
    const MaterialProgram& For(const Shader* shader);
    const MaterialProgram& Particles() const { return *particles_; }
    // Depth from the main light for every caster; a material's dissolve amount (0 for those
    // without one) cuts its shadow as it cuts the object.
    const MaterialProgram& ShadowCaster() const { return *shadow_; }
    GLint ShadowLightMatrix() const { return shadowLight_; }
    // The UI's quads; also draws the off-screen 3D view over the window (see UiRenderer::DrawOpaque).
    const ShaderProgram& Ui() const { return *ui_; }

private:
    MaterialProgram* Named(std::string_view name);

    std::vector<std::unique_ptr<MaterialProgram>> programs_;
    std::vector<std::pair<const Shader*, const MaterialProgram*>> resolved_;
    MaterialProgram* standard_ = nullptr;
    MaterialProgram* particles_ = nullptr;
    MaterialProgram* shadow_ = nullptr;
    GLint shadowLight_ = -1;
    const ShaderProgram* ui_ = nullptr;
};

}  // namespace eng
