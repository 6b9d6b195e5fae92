#pragma once
#include <atomic>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "audio/SynthSounds.h"

namespace eng {

class ClipSamples;

// Renders synthesized sounds ahead of need on a worker thread, in the order given, so that the
// first frame never waits for them; a clip asked for before its turn is rendered by the asker.
// Only made when a sound device is open (the desktop starts it after the first frame): without
// one nothing reads samples. The worker runs at a lower priority than the frames. The samples are the
// same whichever thread renders them. Where there are no threads (the web build) the frame loop
// renders them one at a time with RenderNext, at moments when a long frame is not seen.
class SynthPrefetch {
public:
    enum class Mode { Worker, ByFrames };
#ifdef __EMSCRIPTEN__
    static constexpr Mode DefaultMode = Mode::ByFrames;
#else
    static constexpr Mode DefaultMode = Mode::Worker;
#endif

    explicit SynthPrefetch(std::span<const SynthSound> order, Mode mode = DefaultMode);
    // Waits for the clip being rendered, skipping the rest.
    ~SynthPrefetch();
    SynthPrefetch(const SynthPrefetch&) = delete;
    SynthPrefetch& operator=(const SynthPrefetch&) = delete;

    // Renders the next clip of the order not made yet, on this thread; false once all are made.
    bool RenderNext();

    // The game's order: the start screen's button sounds, then the music, then everything else.
    static std::vector<SynthSound> GameOrder();

private:
    std::vector<std::shared_ptr<ClipSamples>> queue_;
    std::size_t next_ = 0;
    std::atomic<bool> stop_{false};
#ifndef __EMSCRIPTEN__
    std::thread worker_;
#endif
};

}  // namespace eng
