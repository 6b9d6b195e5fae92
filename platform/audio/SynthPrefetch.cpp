#include "audio/SynthPrefetch.h"

#include <algorithm>

#include "audio/ClipSamples.h"

namespace eng {

SynthPrefetch::SynthPrefetch(std::span<const SynthSound> order) {
    for (SynthSound sound : order) queue_.push_back(SynthSamples(sound));
#ifndef __EMSCRIPTEN__
    worker_ = std::thread([this] {
        for (const auto& samples : queue_) {
            if (stop_.load()) return;
            samples->Get();
        }
    });
#endif
}

SynthPrefetch::~SynthPrefetch() {
    stop_.store(true);
#ifndef __EMSCRIPTEN__
    if (worker_.joinable()) worker_.join();
#endif
}

std::vector<SynthSound> SynthPrefetch::GameOrder() {
    std::vector<SynthSound> order = {SynthSound::UiHover, SynthSound::UiClick, SynthSound::MusicLoop};
    for (SynthSound sound : AllSynthSounds)
        if (std::find(order.begin(), order.end(), sound) == order.end()) order.push_back(sound);
    return order;
}

}  // namespace eng
