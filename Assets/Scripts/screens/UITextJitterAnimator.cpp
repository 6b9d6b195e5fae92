/*
 * Shakes a text by rewriting its laid-out vertices and colours from an untouched copy. LateUpdate
 * drives it: at each refresh DrawPoses picks random values per character and ApplyPoses writes
 * them to the mesh, and between refreshes the last poses stay. The text's geometry version ties
 * the steps together: it is recorded after each copy or write, so a different value means that the
 * text was laid out anew and the copy must be taken again before use.
 */
#include "screens/UITextJitterAnimator.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "ui/Text.h"

void UITextJitterAnimator::Awake() {
    if (!text) text = GetComponent<eng::Text>();
}

void UITextJitterAnimator::OnEnable() {
    if (eng::Text* label = text.Get()) {
        // Brings the mesh up to date first, so that the copy describes the current text.
        label->ForceMeshUpdate();
        CacheGeometry();
    }
    if (playOnEnable) Play();
}

void UITextJitterAnimator::Play() {
    if (eng::Text* label = text.Get()) {
        label->ForceMeshUpdate();
        CacheGeometry();
    }
    isPlaying = true;
    // Makes the next LateUpdate refresh at once instead of waiting out an old interval.
    nextRefreshTime = 0.0;
}

void UITextJitterAnimator::Stop() {
    isPlaying = false;
    RestoreGeometry();
}

void UITextJitterAnimator::CacheGeometry() {
    const eng::TextGeometry& geometry = text->TextInfo();
    cachedMeshInfo.resize(geometry.meshes.size());
    for (std::size_t i = 0; i < geometry.meshes.size(); ++i) {
        cachedMeshInfo[i].vertices = geometry.meshes[i].vertices;
        cachedMeshInfo[i].colors = geometry.meshes[i].colors;
    }
    writtenGeometryVersion = text->GeometryVersion();
}

// True when the text was laid out again since this animator last wrote its geometry: what is
// drawn now is untouched and the copy may describe another text.
bool UITextJitterAnimator::LayoutChangedSinceWrite() {
    // Runs any pending layout first; the version comparison then also catches layouts that
    // happened elsewhere since the last write.
    const bool relaidOut = text->EnsureLayout();
    return relaidOut || text->GeometryVersion() != writtenGeometryVersion;
}

void UITextJitterAnimator::LateUpdate() {
    eng::Text* label = text.Get();
    if (!isPlaying || !label) return;
    // A new layout has wiped the jitter, so the current poses are put back in the same frame;
    // otherwise the text would sit still until the next refresh.
    if (LayoutChangedSinceWrite()) {
        CacheGeometry();
        ApplyPoses();
    }
    const double now = useUnscaledTime ? eng::Time::RealNow() : eng::Time::Now();
    if (now < nextRefreshTime) return;
    // At 18 poses per second the next one is due about 0.056 seconds from now. Counting from now
    // rather than from the missed due time avoids a burst of refreshes after a long frame.
    nextRefreshTime = now + 1.0 / static_cast<double>(refreshRate);
    Refresh();
}

void UITextJitterAnimator::Refresh() {
    const bool relaidOut = LayoutChangedSinceWrite();
    text->ForceMeshUpdate();
    // A different mesh count also means that the copy no longer lines up with the text.
    if (relaidOut || cachedMeshInfo.size() != text->TextInfo().meshes.size()) CacheGeometry();
    DrawPoses();
    ApplyPoses();
}

// Random values in the order x, y, rotation, scale, chance of distortion, chance of dimming.
void UITextJitterAnimator::DrawPoses() {
    const eng::TextGeometry& geometry = text->TextInfo();
    poses.assign(geometry.characters.size(), CharacterPose{});
    for (std::size_t c = 0; c < geometry.characters.size(); ++c) {
        // Invisible characters keep the neutral pose and use up no random values.
        if (!geometry.characters[c].isVisible) continue;
        CharacterPose& pose = poses[c];
        pose.shift.x = random.Range(-positionJitter, positionJitter);
        pose.shift.y = random.Range(-positionJitter, positionJitter);
        pose.degrees = random.Range(-rotationJitter, rotationJitter);
        // A scaleJitter of 0.03 gives factors from 0.97 to 1.03.
        pose.scale = 1.0f + random.Range(-scaleJitter, scaleJitter);
        // The shift, tilt and scale above are drawn even when this turns out false; ApplyPoses
        // then ignores them.
        pose.distorted = random.Value() <= characterChance;
        pose.dimmed = flickerAlpha && random.Value() <= flickerChance;
    }
}

// Writes the poses onto the untouched copy. Characters the poses do not know stay untouched.
void UITextJitterAnimator::ApplyPoses() {
    eng::TextGeometry& geometry = text->TextInfo();
    // The default 0.65 gives 165.75, rounded to 166. This replaces a dimmed character's alpha
    // rather than scaling it.
    const auto dimmedAlpha = static_cast<std::uint8_t>(std::nearbyint(std::clamp(minAlpha, 0.0f, 1.0f) * 255.0f));
    // Poses may stem from an earlier layout with more or fewer characters, so only the shared
    // range is written.
    const std::size_t count = std::min(poses.size(), geometry.characters.size());
    for (std::size_t c = 0; c < count; ++c) {
        const eng::TextCharacter& character = geometry.characters[c];
        if (!character.isVisible || character.vertexIndex < 0) continue;
        const auto m = static_cast<std::size_t>(character.materialIndex);
        const auto first = static_cast<std::size_t>(character.vertexIndex);
        if (m >= geometry.meshes.size() || m >= cachedMeshInfo.size()) continue;
        eng::TextMesh& mesh = geometry.meshes[m];
        const MeshCopy& copy = cachedMeshInfo[m];
        // Each character owns four consecutive vertices; one whose four do not fit both the mesh
        // and the copy is skipped.
        if (first + 4 > mesh.vertices.size() || first + 4 > copy.vertices.size() || first + 4 > copy.colors.size()) continue;
        const CharacterPose& pose = poses[c];
        // Opposite corners of the quad average to its centre, about which it is turned and scaled.
        const eng::Vec3 centre = 0.5f * (copy.vertices[first] + copy.vertices[first + 2]);
        const float radians = glm::radians(pose.degrees);
        // For 2 degrees and scale 1.03, a corner 10 units right of the centre lands about 10.29
        // right and 0.36 up, before the shift.
        const float cosine = std::cos(radians) * pose.scale, sine = std::sin(radians) * pose.scale;
        for (std::size_t v = first; v < first + 4; ++v) {
            const eng::Vec3 local = copy.vertices[v] - centre;
            mesh.vertices[v] = pose.distorted ? centre + eng::Vec3(cosine * local.x - sine * local.y + pose.shift.x,
                                                                   sine * local.x + cosine * local.y + pose.shift.y, local.z)
                                              : copy.vertices[v];
        }
        if (!flickerAlpha) continue;
        // All four corners get one alpha, and an undimmed character gets back that of its first
        // copied corner, which ends an earlier dimming.
        const std::uint8_t alpha = pose.dimmed ? dimmedAlpha : copy.colors[first].a;
        for (std::size_t v = first; v < first + 4; ++v) {
            mesh.colors[v] = copy.colors[v];
            mesh.colors[v].a = alpha;
        }
    }
    text->UpdateVertexData();
    // Recorded after the upload, so that this write is not mistaken for a new layout.
    writtenGeometryVersion = text->GeometryVersion();
}

void UITextJitterAnimator::RestoreGeometry() {
    eng::Text* label = text.Get();
    if (!label || cachedMeshInfo.empty()) return;
    if (LayoutChangedSinceWrite()) {
        CacheGeometry();  // freshly laid out: already untouched
        return;
    }
    eng::TextGeometry& geometry = label->TextInfo();
    for (std::size_t m = 0; m < geometry.meshes.size() && m < cachedMeshInfo.size(); ++m) {
        // Vertices and colours are put back only where the sizes still agree, so a mesh never
        // receives arrays of another length.
        if (geometry.meshes[m].vertices.size() == cachedMeshInfo[m].vertices.size()) geometry.meshes[m].vertices = cachedMeshInfo[m].vertices;
        if (geometry.meshes[m].colors.size() == cachedMeshInfo[m].colors.size()) geometry.meshes[m].colors = cachedMeshInfo[m].colors;
    }
    label->UpdateVertexData();
    writtenGeometryVersion = label->GeometryVersion();
}
