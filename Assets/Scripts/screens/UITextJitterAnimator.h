#pragma once
#include <cstdint>
#include <vector>

#include "core/GameObject.h"
#include "core/Random.h"
#include "text/TextGeometry.h"

namespace eng {
class Text;
}

// Gives a UI text a nervous look: several times a second each visible character is shifted,
// tilted and scaled a little, and some dim. Every pose starts from an untouched copy of the
// text's geometry, so nothing accumulates; a new layout (a text change, a grown glyph atlas) is
// copied afresh and the current pose put on it again.
class UITextJitterAnimator : public eng::ComponentBase<UITextJitterAnimator> {
public:
    // Authored settings.
    bool playOnEnable = true;
    bool useUnscaledTime = true;
    float positionJitter = 2.5f;  // text units, in x and in y
    float rotationJitter = 2.0f;  // degrees
    float scaleJitter = 0.03f;
    float refreshRate = 18.0f;  // poses per second
    float characterChance = 0.65f;
    bool flickerAlpha = true;
    float minAlpha = 0.65f;
    float flickerChance = 0.18f;
    eng::Ref<eng::Text> text;  // the one on the same object when empty

    void Play();
    void Stop();
    bool IsPlaying() const { return isPlaying; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override { RestoreGeometry(); }
    void LateUpdate() override;

private:
    struct MeshCopy {
        std::vector<eng::Vec3> vertices;
        std::vector<eng::Rgba8> colors;
    };
    // One character's distortion of the current refresh.
    struct CharacterPose {
        bool distorted = false;
        eng::Vec2 shift{0.0f};
        float degrees = 0.0f;
        float scale = 1.0f;
        bool dimmed = false;
    };

    void CacheGeometry();
    bool LayoutChangedSinceWrite();
    void Refresh();
    void DrawPoses();
    void ApplyPoses();
    void RestoreGeometry();

    std::vector<MeshCopy> cachedMeshInfo;
    std::vector<CharacterPose> poses;  // by character index
    eng::Random random;
    std::uint64_t writtenGeometryVersion = 0;
    double nextRefreshTime = 0.0;
    bool isPlaying = false;
};
