#pragma once
#include <cstdint>
#include <unordered_map>

#include "backend/Gl.h"
#include "core/Object.h"
#include "render/Texture2D.h"
#include "text/Font.h"
#include "ui/Sprite.h"

namespace eng {

// GL textures for UI pictures, glyph atlases and material textures, made on first use. A sprite's pixels never
// change; an atlas is uploaded again whenever it is dirty. Textures of destroyed sprites and fonts
// are freed by Sweep.
class TextureCache {
public:
    TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    GLuint White() const { return white_; }
    // What a material without a picture samples: white, sampled the way material pictures are.
    GLuint MaterialWhite() const { return materialWhite_; }
    GLuint Get(const Sprite& sprite);
    GLuint Get(Font& font);
    // Repeats and is mipmapped; the texture behind a handle, or a white one for none.
    GLuint Get(const Texture2D& texture);
    GLuint Get(TextureHandle handle);
    void Sweep();

private:
    struct Entry {
        Ref<Object> owner;
        GLuint texture = 0;
        int width = 0;
        int height = 0;
    };
    Entry& Find(Object& owner, bool& created);

    std::unordered_map<LifeToken*, Entry> entries_;
    GLuint white_ = 0;
    GLuint materialWhite_ = 0;
};

}  // namespace eng
