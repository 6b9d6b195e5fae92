#pragma once
// Shared by the enemy animation and hit effect tests: a stand-in for the game flow that awaits a
// routine, and a sound manager with clips of exact lengths whose playing sounds can be listed.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "EngineTest.h"
#include "sound/GameSoundContent.h"
#include "sound/SoundEffectManager.h"
#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/GameObject.h"

// Awaits a routine inside a routine of its own, as the game flow does.
struct FlowStandIn : eng::ComponentBase<FlowStandIn> {
    bool finished = false;
    double finishedAtRealTime = -1.0;

    eng::Routine Await(eng::Routine routine) {
        co_await std::move(routine);
        finished = true;
        finishedAtRealTime = eng::Time::RealNow();
    }
};

class EnemyFxTest : public EngineTest {
protected:
    struct PlayingSound {
        std::string clip;
        eng::Vec3 position;
        float spatialBlend;
    };

    // Starts `routine` on a flow stand-in.
    FlowStandIn* Await(eng::Routine routine) {
        auto* flow = eng::CreateGameObject("Flow")->AddComponent<FlowStandIn>();
        flow->StartRoutine(flow->Await(std::move(routine)));
        return flow;
    }

    // One sound per id, its clip named after the id and lasting the given seconds; or the game's
    // own sound library.
    SoundEffectManager* CreateSoundManager(const std::vector<std::pair<std::string, float>>& sounds,
                                           bool gameSounds = false) {
        eng::GameObject* go = eng::CreateGameObject("SoundEffectManager");
        go->SetActive(false);
        auto* manager = go->AddComponent<SoundEffectManager>();
        if (gameSounds) GameSoundContent::ConfigureSoundEffects(*manager);
        for (const auto& [id, seconds] : sounds) {
            std::vector<float> samples(static_cast<std::size_t>(seconds * 1000.0f + 0.5f), 0.5f);
            SoundEffectManager::SoundEffect sound;
            sound.id = id;
            sound.clips.emplace_back(eng::Engine::Current().Adopt(eng::AudioClip::Create(id, 1, 1000, std::move(samples))));
            manager->sounds.push_back(sound);
        }
        go->SetActive(true);
        return manager;
    }

    // The sounds the manager is playing now, in pool order.
    static std::vector<PlayingSound> Playing(const SoundEffectManager& manager) {
        std::vector<PlayingSound> playing;
        for (eng::Transform* child : manager.GetTransform().Children()) {
            auto* source = child->GetGameObject().GetComponent<eng::AudioSource>();
            if (source && source->IsPlaying() && source->clip)
                playing.push_back({source->clip->GetName(), child->Position(), source->spatialBlend});
        }
        return playing;
    }
    static std::vector<std::string> PlayingClips(const SoundEffectManager& manager) {
        std::vector<std::string> names;
        for (const PlayingSound& sound : Playing(manager)) names.push_back(sound.clip);
        return names;
    }
};
