#pragma once
#include <memory>
#include <vector>

#include "audio/AudioClip.h"

namespace eng {

// Every sound the game plays, made from oscillators, noise, envelopes and filters (no recorded
// assets). Each clip is mono, 44.1 kHz, and the same on every run.
enum class SynthSound {
    Shot,           // a live shell fired: crack, blast, boom, room tail
    BlankClick,     // the hammer falling on a blank
    BoltPull,       // the bolt worked back and forward
    ShellLoad,      // a shell pushed into the magazine
    ShellDrop,      // a spent casing bouncing on the table
    AmmoBoxDrop,    // the ammo box landing, shells rattling
    HeartbeatSlow,  // four slow beats
    HeartbeatFast,  // eight fast beats
    PhoneRing,      // one ring of an old bell telephone and its pause; loops
    HangUp,         // the handset put back on its cradle
    DialogueBlip,   // one typed character of a voice
    UiHover,        // the pointer entering a button
    UiClick,        // a button pressed
    Footstep,       // one step on a wooden floor
    Walk,           // four steps
    Knock,          // three knocks on a door
    SitDown,        // a chair dragged, creaking, sat on
    BodyDrag,       // something heavy dragged across the floor
    RewardChime,    // a low, ominous bell chord
    MusicLoop,      // 16 s of dark ambient music that loops without a seam
    CasingTick,     // one spent casing striking the table
};

inline constexpr SynthSound AllSynthSounds[] = {
    SynthSound::Shot,         SynthSound::BlankClick,    SynthSound::BoltPull,      SynthSound::ShellLoad,
    SynthSound::ShellDrop,    SynthSound::AmmoBoxDrop,   SynthSound::HeartbeatSlow, SynthSound::HeartbeatFast,
    SynthSound::PhoneRing,    SynthSound::HangUp,        SynthSound::DialogueBlip,  SynthSound::UiHover,
    SynthSound::UiClick,      SynthSound::Footstep,      SynthSound::Walk,          SynthSound::Knock,
    SynthSound::SitDown,      SynthSound::BodyDrag,      SynthSound::RewardChime,   SynthSound::MusicLoop,
    SynthSound::CasingTick,
};

class ClipSamples;

const char* ToString(SynthSound sound);
// How long the sound lasts, known without rendering it.
float SynthSeconds(SynthSound sound);
int SynthFrames(SynthSound sound);
// A new clip named after the sound. Its samples are rendered when first read (by the sound
// backend, or ahead of time by a SynthPrefetch) and shared by every clip of the sound.
std::unique_ptr<AudioClip> Synthesize(SynthSound sound);
std::shared_ptr<ClipSamples> SynthSamples(SynthSound sound);
// The samples rendered afresh, on the calling thread.
std::vector<float> RenderSynthSound(SynthSound sound);

}  // namespace eng
