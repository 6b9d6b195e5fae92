/*
 * Builds the renderer's GL programs from a fixed table of recipes and finds the right one for a
 * material's shader. Build() must succeed before the accessors are used, since they dereference
 * pointers it sets. It also records where each shader property lives in the program, and Apply()
 * later walks that record to send a material's values. Lookups by shader are remembered, so the
 * search by name happens once per shader.
 */
#include "backend/ProgramLibrary.h"

#include "backend/Renderer.h"
#include "backend/TextureCache.h"
#include "core/Log.h"

namespace eng {

namespace {
// The parentheses mark internal passes: For() does not hand these programs to a scene shader of
// the same name.
constexpr std::string_view ShadowPass = "(shadow)";
constexpr std::string_view UiPass = "(ui)";
}  // namespace

const std::vector<ProgramRecipe>& ProgramLibrary::Recipes() {
    static const std::vector<ProgramRecipe> recipes{
        {"Standard", PassKind::Lit, {"lit.vert", "lit.frag", "", "frame.glsl"}},
        {"Transparent", PassKind::Lit, {"lit.vert", "lit.frag", "#define TRANSPARENT\n", "frame.glsl"}},
        {"Dissolve", PassKind::Lit, {"lit.vert", "lit.frag", "#define DISSOLVE\n", "frame.glsl noise.glsl"}},
        {"Unlit", PassKind::Unlit, {"lit.vert", "unlit.frag", "", "frame.glsl"}},
        {"Outline Mask", PassKind::Mask, {"position.vert", "mask.frag", "", "frame.glsl"}},
        {"Outline", PassKind::Outline, {"outline.vert", "outline.frag", "", "frame.glsl"}},
        {"Particles", PassKind::Particles, {"particles.vert", "particles.frag", "", "frame.glsl"}},
        {ShadowPass, PassKind::Mask, {"shadow.vert", "shadow.frag", "", "noise.glsl"}},
        {UiPass, PassKind::Unlit, {"ui.vert", "ui.frag", "", ""}},
    };
    return recipes;
}

// Works in two loops over the same table, so pending[i] always belongs to recipe i. The first
// failure ends the build with `error` filled in by Start or Finish.
bool ProgramLibrary::Build(const ShaderLibrary& shaders, std::string_view qualityDefines, std::string& error) {
    // Every program is started before any is waited for (see ShaderProgram::Start).
    std::vector<ShaderProgram::Pending> pending(Recipes().size());
    // Goes over the whole list, so Abandon also meets entries that were not started yet or are
    // already finished.
    auto fail = [&pending] {
        for (ShaderProgram::Pending& p : pending) ShaderProgram::Abandon(p);
        return false;
    };
    for (std::size_t i = 0; i < Recipes().size(); ++i) {
        const ProgramRecipe& recipe = Recipes()[i];
        // Quality defines come first: "Dissolve" at low quality gets QUALITY_LOW, then DISSOLVE.
        const std::string defines = std::string(qualityDefines) + std::string(recipe.description.defines);
        ShaderProgram::Description description = recipe.description;
        description.defines = defines;
        if (!ShaderProgram::Start(description, pending[i], error)) return fail();
    }
    for (std::size_t i = 0; i < Recipes().size(); ++i) {
        const ProgramRecipe& recipe = Recipes()[i];
        auto entry = std::make_unique<MaterialProgram>();
        entry->shaderName = std::string(recipe.name);
        entry->kind = recipe.kind;
        entry->program = ShaderProgram::Finish(pending[i], error);
        if (!entry->program) return fail();
        const ShaderProgram& p = *entry->program;
        entry->model = p.Uniform("uModel");
        entry->normalMatrix = p.Uniform("uNormalMatrix");
        // glUniform1i writes to the program in use. Sampler units are fixed here once, so Apply()
        // only has to bind textures to those units.
        glUseProgram(p.Id());
        if (const GLint shadowMap = p.Uniform("uShadowMap"); shadowMap >= 0) glUniform1i(shadowMap, Renderer::ShadowTextureUnit);
        if (const GLint texture = p.Uniform("uTexture"); texture >= 0) glUniform1i(texture, 0);
        // The shadow pass names its dissolve uniform like the scene's shader does.
        const Shader* shader = shaders.Find(recipe.name == ShadowPass ? "Dissolve" : recipe.name);
        // Only samplers advance the unit: a shader with a colour and two textures uses the first
        // material unit and the one after it.
        GLint nextUnit = Renderer::FirstMaterialTextureUnit;
        if (shader)
            for (const ShaderProperty& property : shader->Properties())
                if (const GLint location = p.Uniform(property.name.c_str()); location >= 0) {
                    const bool sampler = property.type == ShaderPropertyType::Texture;
                    entry->bindings.push_back({property.id, location, property.type, property.defaultValue, sampler ? nextUnit : 0});
                    if (sampler) glUniform1i(location, nextUnit++);
                }
        programs_.push_back(std::move(entry));
    }
    glUseProgram(0);
    // These pointers survive growth of programs_, because the vector holds owning pointers and the
    // programs themselves do not move.
    standard_ = Named("Standard");
    particles_ = Named("Particles");
    shadow_ = Named(ShadowPass);
    shadowLight_ = shadow_->program->Uniform("uLightViewProjection");
    ui_ = Named(UiPass)->program.get();
    return true;
}

MaterialProgram* ProgramLibrary::Named(std::string_view name) {
    for (auto& p : programs_)
        if (p->shaderName == name) return p.get();
    return nullptr;
}

// The shader's address is the key, and null is a valid key for materials without a shader.
const MaterialProgram& ProgramLibrary::For(const Shader* shader) {
    for (const auto& [known, program] : resolved_)
        if (known == shader) return *program;
    const MaterialProgram* program = shader ? Named(shader->GetName()) : nullptr;
    if (!program || program->shaderName.front() == '(') {
        Log::Warning("Renderer has no program for shader '" + (shader ? shader->GetName() : std::string("(none)")) +
                     "'; drawing it as Standard.");
        program = standard_;
    }
    // Fallbacks are remembered too, which is what limits the warning to one per shader.
    resolved_.emplace_back(shader, program);
    return *program;
}

// The program must already be in use, because the glUniform calls write to the current one. Each
// binding starts from the shader's default and is overridden by a material property with the same
// id; if an id occurs twice, the last one wins.
void MaterialProgram::Apply(const Material& material, TextureCache* textures) const {
    const auto& values = material.Properties();
    for (const Binding& b : bindings) {
        Vec4 v = b.defaultValue;
        TextureHandle texture;
        for (const MaterialProperty& p : values)
            if (p.id == b.propertyId) {
                v = p.value;
                texture = p.texture;
            }
        switch (b.type) {
            case ShaderPropertyType::Float: glUniform1f(b.location, v.x); break;
            case ShaderPropertyType::Color:
            case ShaderPropertyType::Vector: glUniform4f(b.location, v.x, v.y, v.z, v.w); break;
            case ShaderPropertyType::Texture:
                // Without a cache the texture units stay as they are and only the numeric values
                // are sent.
                if (!textures) break;
                glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + b.textureUnit));
                glBindTexture(GL_TEXTURE_2D, textures->Get(texture));
                // Unit 0 is made active again so that later plain glBindTexture calls do not
                // replace a material's texture.
                glActiveTexture(GL_TEXTURE0);
                break;
        }
    }
}

}  // namespace eng
