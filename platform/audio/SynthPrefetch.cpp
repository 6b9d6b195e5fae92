/*
 * Queues the shared sample objects of the given sounds and has each one rendered by calling Get.
 * In Worker mode, where threads exist, a thread started by the constructor walks the whole queue;
 * otherwise the owner calls RenderNext, which advances next_. The destructor raises stop_, which
 * the thread reads between clips.
 */
#include "audio/SynthPrefetch.h"

#include <algorithm>

#include "audio/ClipSamples.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace eng {

#ifndef __EMSCRIPTEN__
namespace {
// The frame loop comes first: rendering ahead is only worth the cores it leaves idle.
void LowerThisThreadsPriority() {
#if defined(__linux__)
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
}
}  // namespace
#endif

SynthPrefetch::SynthPrefetch(std::span<const SynthSound> order, Mode mode) {
    // The queue is filled before the thread starts, because the worker walks it without a lock.
    for (SynthSound sound : order) queue_.push_back(SynthSamples(sound));
    if (mode != Mode::Worker) return;
#ifndef __EMSCRIPTEN__
    worker_ = std::thread([this] {
        LowerThisThreadsPriority();
        for (const auto& samples : queue_) {
            if (stop_.load()) return;
            samples->Get();
        }
    });
#endif
}

bool SynthPrefetch::RenderNext() {
    while (next_ < queue_.size() && queue_[next_]->IsReady()) ++next_;
    if (next_ == queue_.size()) return false;
    queue_[next_++]->Get();
    return true;
}

SynthPrefetch::~SynthPrefetch() {
    stop_.store(true);
#ifndef __EMSCRIPTEN__
    // Destroying a std::thread that is still joinable ends the program; in ByFrames mode there is
    // none to join.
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
