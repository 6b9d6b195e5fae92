#pragma once
// A fixture for the sound components: clips of exact lengths, components configured before they
// wake (as a scene authors them), and what the audio backend was asked to play.
#include <algorithm>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "sound/SoundEffectManager.h"
#include "audio/AudioMixer.h"
#include "audio/HeadlessAudioBackend.h"

class SoundTest : public EngineTest {
protected:
    struct Voice {
        std::string clip;
        float gain;
        float pitch;
        float spatialBlend;
        eng::Vec3 position;
    };

    // A clip of `seconds` at 1 kHz, so lengths are exact.
    eng::AudioClip* MakeClip(float seconds, const std::string& name = "Clip") {
        std::vector<float> samples(static_cast<std::size_t>(seconds * 1000.0f + 0.5f), 0.5f);
        return engine.Adopt(eng::AudioClip::Create(name, 1, 1000, std::move(samples)));
    }

    static SoundEffectManager::SoundEffect Sound(const std::string& id, std::vector<eng::AudioClip*> clips) {
        SoundEffectManager::SoundEffect sound;
        sound.id = id;
        for (eng::AudioClip* clip : clips) sound.clips.emplace_back(clip);
        return sound;
    }

    template <class Configure>
    SoundEffectManager* CreateManager(Configure configure, const std::string& name = "SoundEffectManager") {
        eng::GameObject* go = eng::CreateGameObject(name);
        go->SetActive(false);
        auto* manager = go->AddComponent<SoundEffectManager>();
        configure(*manager);
        go->SetActive(true);
        return manager;
    }
    SoundEffectManager* CreateManager() {
        return CreateManager([](SoundEffectManager&) {});
    }

    // The pooled sources of a manager: its children, in order.
    static std::vector<eng::AudioSource*> Pool(const SoundEffectManager& manager) {
        std::vector<eng::AudioSource*> sources;
        for (eng::Transform* child : manager.GetTransform().Children())
            if (auto* source = child->GetGameObject().GetComponent<eng::AudioSource>()) sources.push_back(source);
        return sources;
    }
    static int ActiveCount(const SoundEffectManager& manager) {
        const std::vector<eng::AudioSource*> pool = Pool(manager);
        return static_cast<int>(std::count_if(pool.begin(), pool.end(), [](eng::AudioSource* s) {
            return s->GetGameObject().ActiveSelf();
        }));
    }

    static eng::HeadlessAudioBackend& Backend() {
        return static_cast<eng::HeadlessAudioBackend&>(eng::AudioMixer::Get().Backend());
    }
    // Every voice the backend plays, in the order they started.
    std::vector<Voice> Voices() {
        auto& backend = Backend();
        std::vector<std::pair<std::uint32_t, Voice>> byId;
        for (const auto& [id, v] : backend.Voices())
            byId.push_back({id, {v.clip->GetName(), v.params.gain, v.params.pitch, v.params.spatialBlend, v.params.position}});
        std::sort(byId.begin(), byId.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<Voice> voices;
        for (auto& entry : byId) voices.push_back(entry.second);
        return voices;
    }
    std::vector<std::string> VoiceClips() {
        std::vector<std::string> names;
        for (const Voice& v : Voices()) names.push_back(v.clip);
        return names;
    }
};
