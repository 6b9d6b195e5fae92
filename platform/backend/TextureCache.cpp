/*
 * Keeps one GL texture for each sprite, material texture and font that was asked for, keyed by the
 * owner's life token. A Get for an object goes through Find, which says whether the entry is new;
 * the Get then uploads the pixels, and only a font's atlas is uploaded again later. Two white
 * textures live outside the map for things without a picture. Sweep drops entries whose owner is
 * gone and the destructor frees the rest, so the GL context must be current for all of these
 * calls.
 */
#include "backend/TextureCache.h"

#include <algorithm>
#include <vector>

#include "render/MipChain.h"

namespace eng {

namespace {
// Returns with the new texture still bound, which the constructor relies on for its uploads. The
// filter has to be set: GL's default one expects mipmaps, and a texture with level 0 alone would
// be incomplete.
GLuint NewTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}
}  // namespace

namespace {
// Level 0 and, for sides that halve evenly, every smaller level made here (see MipChain); the
// driver makes them for other sizes.
void UploadMipmapped(int width, int height, std::vector<std::uint8_t> pixels) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (!MipChain::CanHalve(width, height)) {
        glGenerateMipmap(GL_TEXTURE_2D);
        return;
    }
    // Runs until both sides are 1, as a mipmapped filter needs the whole chain. From 8x2 it
    // uploads 4x1, 2x1 and 1x1, the short side held at 1.
    for (int level = 1; width > 1 || height > 1; ++level) {
        // Halve needs the size of the level it reads, so width and height shrink only afterwards.
        pixels = MipChain::Halve(pixels.data(), width, height);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
}

// Material pictures repeat and are mipmapped. Software GL compiles a shader variant per sampler
// state, so the white stand-in for "no picture" samples the same way.
void UseMaterialSampling() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}
}  // namespace

TextureCache::TextureCache() {
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    white_ = NewTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // NewTexture binds this texture in place of white_, so the mipmapped, repeating state below
    // leaves white_ clamped.
    materialWhite_ = NewTexture();
    UploadMipmapped(1, 1, std::vector<std::uint8_t>(pixel, pixel + 4));
    UseMaterialSampling();
}

TextureCache::~TextureCache() {
    for (auto& [token, entry] : entries_) glDeleteTextures(1, &entry.texture);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &materialWhite_);
}

// The reference stays good while other entries are added, since unordered_map never moves its
// elements, but not after Sweep erases the entry.
TextureCache::Entry& TextureCache::Find(Object& owner, bool& created) {
    auto it = entries_.find(owner.Token());
    created = it == entries_.end();
    if (!created) return it->second;
    Entry entry;
    // Sweep tells by this reference, not by the key, whether the object still exists.
    entry.owner = &owner;
    entry.texture = NewTexture();
    return entries_.emplace(owner.Token(), std::move(entry)).first->second;
}

GLuint TextureCache::Get(const Sprite& sprite) {
    bool created = false;
    Entry& entry = Find(const_cast<Sprite&>(sprite), created);
    if (created) {
        glBindTexture(GL_TEXTURE_2D, entry.texture);
        // Rows run top to bottom, so texture row 0 is the top of the picture.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite.Width(), sprite.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     sprite.Pixels().data());
    }
    return entry.texture;
}

GLuint TextureCache::Get(const Texture2D& texture) {
    bool created = false;
    Entry& entry = Find(const_cast<Texture2D&>(texture), created);
    if (created) {
        glBindTexture(GL_TEXTURE_2D, entry.texture);
        // Mesh v runs up the picture, so the bottom row goes first.
        const std::size_t row = static_cast<std::size_t>(texture.Width()) * 4;
        std::vector<std::uint8_t> flipped(texture.Pixels().size());
        // At 2x3 pixels a row is 8 bytes: y = 0 copies from byte 16, the last row, and y = 2 from
        // byte 0.
        for (int y = 0; y < texture.Height(); ++y)
            std::copy_n(texture.Pixels().data() + row * static_cast<std::size_t>(texture.Height() - 1 - y), row,
                        flipped.data() + row * static_cast<std::size_t>(y));
        UploadMipmapped(texture.Width(), texture.Height(), std::move(flipped));
        UseMaterialSampling();
    }
    return entry.texture;
}

GLuint TextureCache::Get(TextureHandle handle) {
    const Texture2D* texture = Texture2D::Resolve(handle);
    return texture ? Get(*texture) : materialWhite_;
}

GLuint TextureCache::Get(Font& font) {
    bool created = false;
    Entry& entry = Find(font, created);
    GlyphAtlas& atlas = font.Atlas();
    if (created || atlas.IsDirty()) {
        glBindTexture(GL_TEXTURE_2D, entry.texture);
        // Atlas pixels are one byte each. Under the default alignment of 4, GL would read a row 6
        // pixels wide as 8 bytes and skew the picture.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // A new entry is 0x0, so its first upload allocates storage here. Later a changed atlas
        // size allocates again, and an unchanged one is overwritten in place.
        if (entry.width != atlas.Width() || entry.height != atlas.Height()) {
            entry.width = atlas.Width();
            entry.height = atlas.Height();
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, entry.width, entry.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                         atlas.Pixels().data());
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, entry.width, entry.height, GL_RED, GL_UNSIGNED_BYTE,
                            atlas.Pixels().data());
        }
        atlas.ClearDirty();
    }
    return entry.texture;
}

void TextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner) {
            ++it;
            continue;
        }
        // The entry holds the only copy of the texture's name, so the texture is deleted before
        // the entry is erased.
        glDeleteTextures(1, &it->second.texture);
        it = entries_.erase(it);
    }
}

}  // namespace eng
