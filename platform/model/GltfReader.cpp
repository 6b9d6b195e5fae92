/*
 * Turns a .gltf or .glb file into a Model's textures, meshes with materials, node tree and
 * animation clips, in the engine's mirrored axes. Read first asks the process-wide KeptFiles for a
 * decoded copy, which Prefetch may have begun on a worker thread; if no clean copy can be had, it
 * parses the file itself and passes on the loader's error. Either way the same steps follow in
 * order: images, then meshes, whose materials look up the images, then nodes, then animations,
 * which need the node names.
 */
#include "model/GltfReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "core/Log.h"
#include "model/Model.h"
#include "render/Shader.h"

// The library's implementation is compiled here, once, for the desktop and the web build alike.
// Pictures are decoded by stb_image; nothing is ever written back.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_INCLUDE_STB_IMAGE
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>
#include <tiny_gltf.h>

namespace eng {

namespace {

// glTF is right-handed with the model's right at -x; the engine is left-handed with it at +x.
Vec3 MirrorX(Vec3 v) { return {-v.x, v.y, v.z}; }
// Mirroring x keeps turns about the x axis and reverses those about y and z, so y and z change
// sign while w and x stay. Quat takes w first.
Quat MirrorX(Quat q) { return Quat(q.w, q.x, -q.y, -q.z); }

// glTF colours are linear; our materials hold display colours.
Vec4 ToDisplay(const std::vector<double>& c) {
    // Components the file leaves out stay 1, so a three-number emissive colour comes back with
    // alpha 1.
    Vec4 colour(1.0f);
    for (std::size_t i = 0; i < 4 && i < c.size(); ++i) colour[static_cast<int>(i)] = static_cast<float>(c[i]);
    // Negative values are raised to 0 first, as pow of a negative base with this exponent is not a
    // number. Alpha is not a colour and stays linear. A linear 0.5 becomes about 0.73.
    for (int i = 0; i < 3; ++i) colour[i] = std::pow(std::max(colour[i], 0.0f), 1.0f / 2.2f);
    return colour;
}

// The values of an accessor as floats, `components` per element (normalized integers scaled to 0..1).
bool ReadFloats(const tinygltf::Model& file, int accessorIndex, int components, std::vector<float>& out) {
    // A missing attribute arrives here as -1 and is refused like any bad index, so callers need no
    // check of their own.
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(file.accessors.size())) return false;
    const tinygltf::Accessor& accessor = file.accessors[static_cast<std::size_t>(accessorIndex)];
    const int stored = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    // Sparse accessors and those without a buffer view keep their values elsewhere or imply zeros;
    // neither is read here.
    if (accessor.bufferView < 0 || stored < 1 || accessor.sparse.isSparse) return false;
    const tinygltf::BufferView& view = file.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    const tinygltf::Buffer& buffer = file.buffers[static_cast<std::size_t>(view.buffer)];
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    if (size <= 0) return false;
    // A byteStride of 0 means the elements are packed: three floats give 12 bytes.
    const std::size_t stride = view.byteStride > 0 ? view.byteStride : static_cast<std::size_t>(size * stored);
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    // The last element needs only its own bytes, not a full stride: 10 elements of 12 bytes at
    // stride 16 need 16 * 9 + 12 = 156 bytes after the start. With a count of 0 the subtraction
    // would wrap, so that case is passed over.
    if (accessor.count > 0 && start + stride * (accessor.count - 1) + static_cast<std::size_t>(size * stored) > buffer.data.size())
        return false;
    // Components the file does not store keep this fill. With four asked for it is 1, so an RGB
    // colour becomes opaque.
    out.assign(accessor.count * static_cast<std::size_t>(components), components == 4 ? 1.0f : 0.0f);
    for (std::size_t i = 0; i < accessor.count; ++i) {
        const unsigned char* element = buffer.data.data() + start + stride * i;
        // Surplus stored components are skipped; the stride still steps over them.
        for (int c = 0; c < std::min(stored, components); ++c) {
            const unsigned char* p = element + c * size;
            float value = 0.0f;
            switch (accessor.componentType) {
                // Copied rather than cast, because the offset into the byte buffer need not suit a
                // float's alignment.
                case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&value, p, 4); break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: value = *p / 255.0f; break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t v = 0;
                    std::memcpy(&v, p, 2);
                    value = v / 65535.0f;
                    break;
                }
                // Other component types make the whole read fail. The output is already sized by
                // then, so callers must go by the result and not by its length.
                default: return false;
            }
            out[i * static_cast<std::size_t>(components) + static_cast<std::size_t>(c)] = value;
        }
    }
    return true;
}

bool ReadIndices(const tinygltf::Model& file, int accessorIndex, std::vector<std::uint32_t>& out) {
    const tinygltf::Accessor& accessor = file.accessors[static_cast<std::size_t>(accessorIndex)];
    // Unlike ReadFloats this takes the accessor index as given; the caller has ruled out the
    // negative one that means no indices.
    if (accessor.bufferView < 0) return false;
    const tinygltf::BufferView& view = file.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    const tinygltf::Buffer& buffer = file.buffers[static_cast<std::size_t>(view.buffer)];
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    if (size != 1 && size != 2 && size != 4) return false;
    const std::size_t stride = view.byteStride > 0 ? view.byteStride : static_cast<std::size_t>(size);
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    if (accessor.count > 0 && start + stride * (accessor.count - 1) + static_cast<std::size_t>(size) > buffer.data.size())
        return false;
    out.resize(accessor.count);
    for (std::size_t i = 0; i < accessor.count; ++i) {
        std::uint32_t v = 0;
        // Only the low bytes are written into a zeroed value, which widens 1- and 2-byte indices:
        // the bytes 2, 1 read as 2 + 256 = 258.
        std::memcpy(&v, buffer.data.data() + start + stride * i, static_cast<std::size_t>(size));  // little-endian
        out[i] = v;
    }
    return true;
}

int Attribute(const tinygltf::Primitive& primitive, const char* name) {
    const auto it = primitive.attributes.find(name);
    return it == primitive.attributes.end() ? -1 : it->second;
}

// One triangle-list primitive in engine axes; false when it cannot be drawn.
bool ReadPrimitive(const tinygltf::Model& file, const tinygltf::Primitive& primitive, MeshData& out) {
    // A mode of -1 is one that was not set, and glTF's default is triangles.
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) return false;
    std::vector<float> positions, normals, uvs, colours;
    // Positions are the one attribute a primitive must have, and they fix the vertex count for the
    // rest.
    if (!ReadFloats(file, Attribute(primitive, "POSITION"), 3, positions)) return false;
    const std::size_t count = positions.size() / 3;
    // Normals, uvs and colours are optional. One that cannot be read, or whose count differs from
    // the positions, is left out, and the vertices keep their default for it.
    const bool hasNormals = ReadFloats(file, Attribute(primitive, "NORMAL"), 3, normals) && normals.size() == count * 3;
    const bool hasUvs = ReadFloats(file, Attribute(primitive, "TEXCOORD_0"), 2, uvs) && uvs.size() == count * 2;
    const bool hasColours = ReadFloats(file, Attribute(primitive, "COLOR_0"), 4, colours) && colours.size() == count * 4;
    out.vertices.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        MeshVertex& v = out.vertices[i];
        v.position = MirrorX(Vec3(positions[i * 3], positions[i * 3 + 1], positions[i * 3 + 2]));
        if (hasNormals) v.normal = MirrorX(Vec3(normals[i * 3], normals[i * 3 + 1], normals[i * 3 + 2]));
        // glTF's v runs down the picture; ours runs up.
        if (hasUvs) v.uv = Vec2(uvs[i * 2], 1.0f - uvs[i * 2 + 1]);
        // Linear in the file, display values in our vertices (the lit shader linearises them).
        if (hasColours)
            v.color = Vec4(std::pow(colours[i * 4], 1.0f / 2.2f), std::pow(colours[i * 4 + 1], 1.0f / 2.2f),
                           std::pow(colours[i * 4 + 2], 1.0f / 2.2f), colours[i * 4 + 3]);
    }
    if (primitive.indices >= 0) {
        if (!ReadIndices(file, primitive.indices, out.indices)) return false;
    } else {
        // Without indices the vertices are used in file order, three to a triangle.
        out.indices.resize(count);
        for (std::size_t i = 0; i < count; ++i) out.indices[i] = static_cast<std::uint32_t>(i);
    }
    // Drops an unfinished triangle at the end: 8 indices become 6.
    out.indices.resize(out.indices.size() / 3 * 3);
    // Mirrored, a face that wound counter-clockwise seen from outside still does; ours wind clockwise.
    for (std::size_t i = 0; i + 2 < out.indices.size(); i += 3) std::swap(out.indices[i + 1], out.indices[i + 2]);
    // An index past the vertices rejects the whole primitive, so what is passed on refers only to
    // vertices that exist.
    return std::all_of(out.indices.begin(), out.indices.end(), [count](std::uint32_t i) { return i < count; });
}

// A mesh's primitives in engine axes: those that can be drawn, and which could.
struct DecodedMesh {
    // Holds the drawable primitives only, closed up: with the middle one of three unreadable,
    // there are two parts while readable is true, false, true.
    std::vector<MeshData> parts;
    std::vector<bool> readable;  // by primitive
};

DecodedMesh Decode(const tinygltf::Model& file, const tinygltf::Mesh& source) {
    DecodedMesh decoded;
    // Each primitive leaves one entry in readable, drawable or not, so Read can match the entries
    // to the file's primitives by index.
    for (const tinygltf::Primitive& primitive : source.primitives) {
        MeshData part;
        const bool readable = ReadPrimitive(file, primitive, part);
        decoded.readable.push_back(readable);
        if (readable) decoded.parts.push_back(std::move(part));
    }
    return decoded;
}

// Pictures shared by several files (one wood for the table, the gun and the box) are decoded and
// uploaded once: a file's external picture that is already live is reused.
std::unordered_map<std::string, Ref<Texture2D>>& SharedPictures() {
    // Keyed by PictureKey and shared by the whole process. An entry counts only while its
    // reference still tests true; otherwise the picture is decoded again and Reading::Images
    // replaces the entry.
    static std::unordered_map<std::string, Ref<Texture2D>> pictures;
    return pictures;
}

// What one load knows about the pictures of its file. It is filled either by LoadPicture while the
// library parses, or by FindReusedPictures for a file already parsed, and then read by
// Reading::Images.
struct PictureLoading {
    // The model file's own directory, which picture names in the file are relative to.
    std::string directory;
    std::vector<std::string> keys;         // per image: where the picture came from, blank if embedded
    std::vector<Ref<Texture2D>> reused;    // per image: the live picture taken instead of decoding
};

std::string PictureKey(const std::string& directory, const std::string& uri) {
    std::error_code ignored;
    // Resolving the path lets two files that reach a picture by different routes, such as
    // gun/../wood.png and wood.png, share one key. If that fails the key is blank, and a blank key
    // is never entered in the shared map.
    return std::filesystem::weakly_canonical(std::filesystem::path(directory) / uri, ignored).string();
}

// Called by the library for each picture during the long way's parse, with our PictureLoading as
// the context. It decodes only when no live texture can stand in.
bool LoadPicture(tinygltf::Image* image, int index, std::string* error, std::string* warning, int width, int height,
                 const unsigned char* bytes, int size, void* context) {
    auto& loading = *static_cast<PictureLoading*>(context);
    const auto slot = static_cast<std::size_t>(index);
    // The number of images is not known in here, so both lists grow together to fit the index.
    if (loading.keys.size() <= slot) {
        loading.keys.resize(slot + 1);
        loading.reused.resize(slot + 1);
    }
    if (!image->uri.empty()) {
        loading.keys[slot] = PictureKey(loading.directory, image->uri);
        const auto found = SharedPictures().find(loading.keys[slot]);
        if (found != SharedPictures().end() && found->second) {
            loading.reused[slot] = found->second;
            // Reports success with no pixels decoded. Images must therefore look at the reused
            // entry before it judges the picture's data.
            return true;
        }
    }
    // The library would take the last argument for its own options, so our context is not passed
    // on. With null it expands pictures to four channels, which Images requires.
    return tinygltf::LoadImageData(image, index, error, warning, width, height, bytes, size, nullptr);
}

// The state of one load: the file being read, the warnings gathered and the materials made so far.
// It keeps references only, so the model, file, options and warning text must outlive it.
class Reading {
public:
    Reading(Model& model, const tinygltf::Model& file, const ModelLoadOptions& options, std::string& warnings)
        : model_(model), file_(file), options_(options), warnings_(warnings) {}

    // Adds exactly one entry per image, null for one that cannot be used, so that a glTF image
    // index is also an index into the textures.
    void Images(std::vector<Ref<Texture2D>>& textures, const PictureLoading& loading) {
        for (std::size_t i = 0; i < file_.images.size(); ++i) {
            const tinygltf::Image& image = file_.images[i];
            if (i < loading.reused.size() && loading.reused[i]) {
                textures.push_back(loading.reused[i]);
                continue;
            }
            const std::string name = image.name.empty() ? image.uri : image.name;
            // 16-bit pictures and ones that were not decoded end up here. The load goes on, and
            // materials using the picture do without it.
            if (image.image.empty() || image.bits != 8 || image.component != 4) {
                Warn("image '" + name + "' is not an 8-bit picture");
                textures.emplace_back(nullptr);
                continue;
            }
            Texture2D* texture = Texture2D::Create(name, image.width, image.height, image.image);
            // Registered under its path so that later files can take it. Embedded pictures have a
            // blank key and stay with their own model.
            if (i < loading.keys.size() && !loading.keys[i].empty()) SharedPictures()[loading.keys[i]] = texture;
            textures.emplace_back(texture);
        }
    }

    Material* MaterialAt(int index, const std::vector<Ref<Texture2D>>& images) {
        // Primitives without a material carry -1; they share one default material, as do those
        // with an index out of range.
        if (index < 0 || index >= static_cast<int>(file_.materials.size())) return Default();
        if (materials_.size() < file_.materials.size()) materials_.resize(file_.materials.size());
        Ref<Material>& slot = materials_[static_cast<std::size_t>(index)];
        // Made on first use and kept, so primitives naming the same material share one object and
        // unused materials are never made.
        if (!slot) slot = Make(file_.materials[static_cast<std::size_t>(index)], images);
        return slot.Get();
    }

    void Warn(const std::string& text) { warnings_ += (warnings_.empty() ? "" : "; ") + text; }

private:
    Material* Make(const tinygltf::Material& source, const std::vector<Ref<Texture2D>>& images) {
        const bool blended = source.alphaMode == "BLEND";
        // A BLEND material takes the transparent shader even when the options name an opaque one.
        // Other alpha modes, MASK among them, count as opaque.
        const Shader* shader = blended ? Shader::Find("Transparent") : options_.opaqueShader ? options_.opaqueShader : Shader::Find("Standard");
        Material* material = Material::Create(shader, source.name.empty() ? model_.GetName() : source.name);
        const tinygltf::PbrMetallicRoughness& pbr = source.pbrMetallicRoughness;
        const float metallic = static_cast<float>(pbr.metallicFactor);
        // Our lit model has no metalness: a metal gets a darker body and a sharper highlight.
        Vec4 colour = ToDisplay(pbr.baseColorFactor);
        // A full metal keeps 65% of its colour; alpha is left as it was.
        colour = Vec4(Vec3(colour) * (1.0f - 0.35f * metallic), colour.a);
        material->SetColor("_Color", colour);
        // Smoothness is the reverse of roughness plus the metal's share: roughness 0.9 on a full
        // metal gives 0.1 + 0.15 = 0.25. Roughness 0 on a full metal would give 1.15, hence the
        // clamp.
        material->SetFloat("_Smoothness", std::clamp(1.0f - static_cast<float>(pbr.roughnessFactor) + 0.15f * metallic, 0.0f, 1.0f));
        Vec4 emission = ToDisplay(source.emissiveFactor);
        emission.a = 1.0f;
        if (material->HasProperty("_DissolveAmount")) {
            // The dissolve shader's emission is the burning edge; an own glow is not kept.
        } else {
            material->SetColor("_EmissionColor", emission);
        }
        const int texture = pbr.baseColorTexture.index;
        if (texture >= 0 && texture < static_cast<int>(file_.textures.size())) {
            // A material names a texture, and the texture names an image; only the image index
            // fits our list. If any link is missing or the picture was refused, the material keeps
            // its plain colour.
            const int image = file_.textures[static_cast<std::size_t>(texture)].source;
            if (image >= 0 && image < static_cast<int>(images.size()) && images[static_cast<std::size_t>(image)])
                material->SetTexture("_MainTex", images[static_cast<std::size_t>(image)]->Handle());
        }
        return material;
    }

    Material* Default() {
        if (!default_) default_ = Material::Create(options_.opaqueShader ? options_.opaqueShader : Shader::Find("Standard"), model_.GetName());
        return default_.Get();
    }

    Model& model_;
    const tinygltf::Model& file_;
    const ModelLoadOptions& options_;
    std::string& warnings_;
    // By the file's material index; empty until a primitive asks for it.
    std::vector<Ref<Material>> materials_;
    Ref<Material> default_;
};

Vec3 ToVec3(const std::vector<double>& v, Vec3 fallback) {
    // The library leaves an absent property as an empty list, which takes the fallback.
    return v.size() == 3 ? Vec3(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])) : fallback;
}

void ReadNodePlacement(const tinygltf::Node& source, ModelNode& node) {
    if (source.matrix.size() == 16) {
        Mat4 m(1.0f);
        // Both the file and glm store matrices column by column, so i / 4 is the column and i % 4
        // the row: element 13 lands in m[3][1], the y of the translation.
        for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = static_cast<float>(source.matrix[static_cast<std::size_t>(i)]);
        node.position = Vec3(m[3]);
        // The length of each column is the scale along that axis. Dividing it out leaves pure
        // rotation columns, which is what quat_cast expects.
        node.scale = Vec3(glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2])));
        const glm::mat3 turn(Vec3(m[0]) / node.scale.x, Vec3(m[1]) / node.scale.y, Vec3(m[2]) / node.scale.z);
        node.rotation = glm::quat_cast(turn);
    } else {
        node.position = ToVec3(source.translation, Vec3(0.0f));
        node.scale = ToVec3(source.scale, Vec3(1.0f));
        // The file stores x, y, z, w while Quat takes w first. With no rotation given, the node
        // keeps its default.
        if (source.rotation.size() == 4)
            node.rotation = Quat(static_cast<float>(source.rotation[3]), static_cast<float>(source.rotation[0]),
                                 static_cast<float>(source.rotation[1]), static_cast<float>(source.rotation[2]));
    }
    // Mirroring applies to position and rotation alone: a scale along the axes is the same on
    // either side of the mirror.
    node.position = MirrorX(node.position);
    node.rotation = MirrorX(glm::normalize(node.rotation));
}

// Copies each usable channel into the clip as keys named after the target node. Nodes must have
// their names by now, and values are mirrored exactly as in ReadNodePlacement so that animated and
// resting poses agree.
void ReadAnimation(const tinygltf::Model& file, const tinygltf::Animation& source, const std::vector<ModelNode>& nodes,
                   AnimationClip& clip, Reading& reading) {
    for (const tinygltf::AnimationChannel& channel : source.channels) {
        if (channel.target_node < 0 || channel.target_node >= static_cast<int>(nodes.size()) || channel.sampler < 0 ||
            channel.sampler >= static_cast<int>(source.samplers.size()))
            continue;
        const tinygltf::AnimationSampler& sampler = source.samplers[static_cast<std::size_t>(channel.sampler)];
        const bool rotation = channel.target_path == "rotation";
        // Other targets, such as morph weights, have no counterpart in the clip and are passed
        // over without a warning.
        if (!rotation && channel.target_path != "translation" && channel.target_path != "scale") continue;
        const int width = rotation ? 4 : 3;
        std::vector<float> times, values;
        if (!ReadFloats(file, sampler.input, 1, times) || !ReadFloats(file, sampler.output, width, values)) {
            reading.Warn("animation '" + source.name + "' has an unreadable channel");
            continue;
        }
        // Cubic splines store an in-tangent, the value and an out-tangent per key: keep the value.
        const bool cubic = sampler.interpolation == "CUBICSPLINE";
        const std::size_t perKey = cubic ? 3 : 1;
        // Fewer values than the keys need would make the loop below read past the end.
        if (values.size() < times.size() * perKey * static_cast<std::size_t>(width)) continue;
        const std::string& path = nodes[static_cast<std::size_t>(channel.target_node)].name;
        for (std::size_t k = 0; k < times.size(); ++k) {
            // For a spline with three numbers per value, key 2 starts at (2 * 3 + 1) * 3 = 21,
            // just past its in-tangent. Without tangents it starts at 2 * 3 = 6.
            const float* v = &values[(k * perKey + (cubic ? 1 : 0)) * static_cast<std::size_t>(width)];
            if (rotation) {
                clip.AddRotationKey(path, times[k], MirrorX(glm::normalize(Quat(v[3], v[0], v[1], v[2]))));
            } else if (channel.target_path == "translation") {
                clip.AddPositionKey(path, times[k], MirrorX(Vec3(v[0], v[1], v[2])));
            } else {
                clip.AddScaleKey(path, times[k], Vec3(v[0], v[1], v[2]));
            }
        }
    }
}

// Looks through all scenes, not just the one shown, so a root of any scene is never made a child.
bool IsSceneRoot(const tinygltf::Model& file, int node) {
    for (const tinygltf::Scene& scene : file.scenes)
        if (std::find(scene.nodes.begin(), scene.nodes.end(), node) != scene.nodes.end()) return true;
    return false;
}

// A file as the library read it, every picture decoded. Every engine (each headless run makes
// one) loads the same models again, and reading them is most of building the scene; a file is
// read again when its size or time of writing changed, or that of a picture it names.
struct FileStamp {
    std::string path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;

    static std::optional<FileStamp> Of(const std::string& path) {
        // Two error codes, because a success in the second call would clear a failure left by the
        // first.
        std::error_code sizeError, timeError;
        FileStamp stamp{path, std::filesystem::file_size(path, sizeError), std::filesystem::last_write_time(path, timeError)};
        if (sizeError || timeError) return std::nullopt;
        return stamp;
    }
    bool Holds() const {
        // A file that has since vanished gives no stamp and so does not hold.
        const std::optional<FileStamp> now = Of(path);
        return now && now->size == size && now->written == written;
    }
};

// A parsed file shared between loads as const; only the mesh cache changes after it is built.
struct ParsedFile {
    std::vector<FileStamp> stamps;  // the file, then its external pictures
    tinygltf::Model file;
    std::string warning;
    bool Holds() const {
        return std::all_of(stamps.begin(), stamps.end(), [](const FileStamp& stamp) { return stamp.Holds(); });
    }
    // Decoded by the first load that asks, alike for every later one (loads come one at a time,
    // from the thread building the scene; the reading-ahead worker never decodes).
    const DecodedMesh& MeshAt(std::size_t m) const {
        // Sized once for all meshes and not again, so references handed out earlier stay valid
        // while further meshes are decoded.
        if (decoded.size() != file.meshes.size()) decoded.resize(file.meshes.size());
        if (!decoded[m]) decoded[m] = Decode(file, file.meshes[m]);
        return *decoded[m];
    }
    // Mutable because loads hold the file as const, yet the first of them fills this in.
    mutable std::vector<std::optional<DecodedMesh>> decoded;  // by mesh
};

// The library's read of a file, its pictures handed to `decode`.
bool Parse(const std::string& path, bool binary, tinygltf::LoadImageDataFunction decode, void* pictures, tinygltf::Model& file,
           std::string& error, std::string& warning) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(decode, pictures);
    return binary ? loader.LoadBinaryFromFile(&file, &error, &warning, path) : loader.LoadASCIIFromFile(&file, &error, &warning, path);
}

// Reads a file with every picture decoded; null unless it read cleanly.
std::shared_ptr<const ParsedFile> ReadClean(const std::string& path, bool binary) {
    // Taken before the read: if the file is written meanwhile, the stamp is already out of date
    // and the next Find reads it again.
    std::optional<FileStamp> stamp = FileStamp::Of(path);
    if (!stamp) return nullptr;
    auto fresh = std::make_shared<ParsedFile>();
    fresh->stamps.push_back(std::move(*stamp));
    std::string error;
    bool ok = false;
    try {
        // Uses the library's own picture decoder rather than LoadPicture, which touches the shared
        // textures; this may run on the worker thread.
        ok = Parse(path, binary, tinygltf::LoadImageData, nullptr, fresh->file, error, fresh->warning);
    } catch (const std::exception&) {
        ok = false;  // the long way reports it
    }
    // Anything short of a clean read goes the long way, which reports it as it always did.
    if (!ok) return nullptr;
    const std::string directory = std::filesystem::path(path).parent_path().string();
    for (const tinygltf::Image& image : fresh->file.images) {
        // Embedded pictures are part of a file already stamped, so only external ones need a
        // stamp.
        if (image.uri.empty()) continue;
        std::optional<FileStamp> picture = FileStamp::Of((std::filesystem::path(directory) / image.uri).string());
        // Without a stamp a later change to the picture would go unnoticed, so such a file is not
        // kept.
        if (!picture) return nullptr;
        fresh->stamps.push_back(std::move(*picture));
    }
    return fresh;
}

// The length test comes first because the subtraction would wrap for shorter paths. The match is
// case-sensitive: anything not ending in .glb is read as text.
bool IsBinary(const std::string& path) { return path.size() >= 4 && path.compare(path.size() - 4, 4, ".glb") == 0; }

// The files read so far, by path, and those a worker is reading ahead. A load waits for its own
// file only, and never reads a file the worker is still on.
class KeptFiles {
public:
    static KeptFiles& Get() {
        static KeptFiles files;
        return files;
    }

    // Returns the kept copy if its stamps still hold, else reads the file now. Null means that
    // there was no clean read and the caller has to take the long way.
    std::shared_ptr<const ParsedFile> Find(const std::string& path, bool binary) {
        std::shared_future<void> ahead;
        {
            const std::lock_guard lock(mutex_);
            // The future is copied out so that the wait can happen without the lock.
            if (const auto found = ahead_.find(path); found != ahead_.end()) ahead = found->second;
        }
        // Waiting with the lock held would deadlock, since the worker needs it to store the very
        // result awaited.
        if (ahead.valid()) ahead.wait();
        {
            const std::lock_guard lock(mutex_);
            // A null left by a failed read does not count, so the file is tried again. The
            // returned pointer keeps the parsed file alive even if the entry is replaced later.
            if (const auto found = kept_.find(path); found != kept_.end() && found->second && found->second->Holds()) return found->second;
        }
        // Read without the lock, so a worker can go on storing its files in the meantime.
        std::shared_ptr<const ParsedFile> fresh = ReadClean(path, binary);
        const std::lock_guard lock(mutex_);
        kept_[path] = fresh;
        return fresh;
    }

    // Registers every path and returns; one worker then reads the files one after another.
    void ReadAhead(std::vector<std::string> paths) {
        // Shared because the futures are taken here while the worker fulfils the promises later.
        auto done = std::make_shared<std::vector<std::promise<void>>>(paths.size());
        const std::lock_guard lock(mutex_);
        // All futures are entered before the worker starts, so a Find that comes after this call
        // waits for the worker rather than reading the same file a second time.
        for (std::size_t i = 0; i < paths.size(); ++i) ahead_[paths[i]] = (*done)[i].get_future().share();
        workers_.push_back(std::async(std::launch::async, [this, paths = std::move(paths), done] {
            for (std::size_t i = 0; i < paths.size(); ++i) {
                std::shared_ptr<const ParsedFile> fresh = ReadClean(paths[i], IsBinary(paths[i]));
                {
                    const std::lock_guard lock(mutex_);
                    // The result is stored before the promise is fulfilled, so a load that wakes
                    // up finds it in place. With the ahead entry gone, later loads do not wait at
                    // all.
                    kept_[paths[i]] = std::move(fresh);
                    ahead_.erase(paths[i]);
                }
                (*done)[i].set_value();
            }
        }));
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const ParsedFile>> kept_;
    std::unordered_map<std::string, std::shared_future<void>> ahead_;
    std::vector<std::future<void>> workers_;  // last: waited for at exit before the rest goes
};

// The external pictures of an already read file that are live: taken instead of its own copies.
void FindReusedPictures(const tinygltf::Model& file, PictureLoading& loading) {
    // One blank entry per image, so that embedded pictures, skipped below, still have a slot at
    // their index.
    loading.keys.assign(file.images.size(), std::string());
    loading.reused.assign(file.images.size(), Ref<Texture2D>());
    for (std::size_t i = 0; i < file.images.size(); ++i) {
        if (file.images[i].uri.empty()) continue;
        loading.keys[i] = PictureKey(loading.directory, file.images[i].uri);
        const auto found = SharedPictures().find(loading.keys[i]);
        if (found != SharedPictures().end() && found->second) loading.reused[i] = found->second;
    }
}

// The long way: read afresh, decoding only the pictures that are not live already.
bool ReadFile(const std::string& path, bool binary, PictureLoading& pictures, tinygltf::Model& file, std::string& warning,
              std::string& error) {
    std::string loaderError;
    const bool ok = Parse(path, binary, LoadPicture, &pictures, file, loaderError, warning);
    if (!ok) {
        // Some text is always given on failure; the library's message loses its trailing line
        // breaks and spaces so that it fits into a longer line.
        error = loaderError.empty() ? "not a readable glTF file" : loaderError;
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    }
    return ok;
}

}  // namespace

// A hint only: Read works the same without it, just with the parsing done on the calling thread.
void GltfReader::Prefetch(std::vector<std::string> paths) {
#ifdef __EMSCRIPTEN__
    (void)paths;  // no threads in the browser: each file is read when first loaded
#else
    KeptFiles::Get().ReadAhead(std::move(paths));
#endif
}

// Fills the model from the file at its path. False comes with a reason in error; parts that cannot
// be used are skipped and named in warnings instead.
bool GltfReader::Read(Model& model, const ModelLoadOptions& options, std::string& error, std::string& warnings) {
    PictureLoading pictures;
    pictures.directory = std::filesystem::path(model.path_).parent_path().string();
    const std::string& path = model.path_;
    const bool binary = IsBinary(path);
    // Declared out here because parsed may point to it until the end of the function. In the other
    // case the kept pointer holds the file alive.
    tinygltf::Model readNow;
    std::string loaderWarning;
    const tinygltf::Model* parsed = nullptr;
    const std::shared_ptr<const ParsedFile> kept = KeptFiles::Get().Find(path, binary);
    if (kept) {
        parsed = &kept->file;
        loaderWarning = kept->warning;
        // The kept file has all its pictures decoded, but a texture that is already live is still
        // preferred to uploading another.
        FindReusedPictures(kept->file, pictures);
    } else {
        if (!ReadFile(path, binary, pictures, readNow, loaderWarning, error)) return false;
        parsed = &readNow;
    }
    const tinygltf::Model& file = *parsed;
    Reading reading(model, file, options, warnings);
    if (!loaderWarning.empty()) reading.Warn(loaderWarning);
    // Must come before the meshes, as materials take their texture handles from this list.
    reading.Images(model.textures_, pictures);

    // Maps the file's mesh indices to the model's, as meshes with nothing to draw are left out:
    // with the second of three dropped, the slots are 0, -1, 1.
    std::vector<int> meshSlot(file.meshes.size(), -1);
    for (std::size_t m = 0; m < file.meshes.size(); ++m) {
        const tinygltf::Mesh& source = file.meshes[m];
        DecodedMesh readNowMesh;
        // A kept file decodes a mesh once for all loads. Otherwise the result goes into the local
        // above, which lives as long as the reference to it.
        const DecodedMesh& decoded = kept ? kept->MeshAt(m) : (readNowMesh = Decode(file, source));
        ModelMesh mesh;
        for (std::size_t p = 0; p < source.primitives.size(); ++p) {
            if (!decoded.readable[p]) {
                reading.Warn("mesh '" + source.name + "' has a primitive that is not a readable triangle list");
                // No material is added either, so materials and decoded parts stay in step, one
                // for one.
                continue;
            }
            mesh.materials.emplace_back(reading.MaterialAt(source.primitives[p].material, model.textures_));
        }
        // The slot stays -1, and nodes that use this mesh are kept without one.
        if (decoded.parts.empty()) continue;
        mesh.mesh = Mesh::Create(source.name.empty() ? model.name_ : source.name, decoded.parts);
        meshSlot[m] = static_cast<int>(model.meshes_.size());
        model.meshes_.push_back(std::move(mesh));
    }

    // Sized before the loop because a node may name children that come later in the file, and
    // their parent is written straight away.
    model.nodes_.resize(file.nodes.size());
    for (std::size_t n = 0; n < file.nodes.size(); ++n) {
        const tinygltf::Node& source = file.nodes[n];
        ModelNode& node = model.nodes_[n];
        // Animation keys find their node by name, so a nameless one gets its index, as in Node3.
        node.name = source.name.empty() ? "Node" + std::to_string(n) : source.name;
        ReadNodePlacement(source, node);
        if (source.mesh >= 0 && source.mesh < static_cast<int>(meshSlot.size())) node.mesh = meshSlot[static_cast<std::size_t>(source.mesh)];
        for (int child : source.children) {
            // A node has one parent, and the scene's roots none: a malformed tree cannot loop.
            if (child < 0 || child >= static_cast<int>(file.nodes.size()) || child == static_cast<int>(n)) continue;
            // The first node to claim a child keeps it; later claims are ignored.
            if (model.nodes_[static_cast<std::size_t>(child)].parent >= 0 || IsSceneRoot(file, child)) continue;
            node.children.push_back(child);
            model.nodes_[static_cast<std::size_t>(child)].parent = static_cast<int>(n);
        }
    }
    // A file that names no default scene shows its first.
    const int sceneIndex = file.defaultScene >= 0 ? file.defaultScene : 0;
    if (sceneIndex < static_cast<int>(file.scenes.size())) {
        model.roots_ = file.scenes[static_cast<std::size_t>(sceneIndex)].nodes;
    } else {
        // With no such scene, every node without a parent becomes a root. This relies on the
        // parents set in the loop above.
        for (std::size_t n = 0; n < model.nodes_.size(); ++n)
            if (model.nodes_[n].parent < 0) model.roots_.push_back(static_cast<int>(n));
    }
    // A scene's list comes straight from the file and may name nodes that do not exist.
    std::erase_if(model.roots_, [&](int n) { return n < 0 || n >= static_cast<int>(model.nodes_.size()); });
    if (model.roots_.empty()) {
        error = "the file has no nodes to show";
        return false;
    }

    // Comes after the nodes, since channels are checked against them and take their names.
    for (const tinygltf::Animation& source : file.animations) {
        AnimationClip* clip = AnimationClip::Create(source.name.empty() ? "Animation" : source.name);
        ReadAnimation(file, source, model.nodes_, *clip, reading);
        model.clips_.emplace_back(clip);
    }
    return true;
}

}  // namespace eng
