/*
 * Renders once under a lock, with a lock-free path for readers once the samples exist.
 */
#include "audio/ClipSamples.h"

#include "core/Log.h"

namespace eng {

ClipSamples::ClipSamples(int frames, int channels, Maker make)
    : frames_(frames > 0 ? frames : 0), channels_(channels > 0 ? channels : 1), make_(std::move(make)) {}

const std::vector<float>& ClipSamples::Get() {
    if (IsReady()) return samples_;
    std::lock_guard lock(mutex_);
    // Checked again because another thread may have finished rendering while this one waited for
    // the lock.
    if (!IsReady()) {
        std::vector<float> made = make_();
        const std::size_t expected = static_cast<std::size_t>(frames_) * static_cast<std::size_t>(channels_);
        if (made.size() != expected) {
            // The announced length is what the game has timed itself by: keep to it.
            Log::Warning("A synthesized clip rendered " + std::to_string(made.size()) + " samples where " +
                         std::to_string(expected) + " were announced; it is cut or padded to fit.");
            made.resize(expected, 0.0f);
        }
        samples_ = std::move(made);
        // Frees whatever the maker captured.
        make_ = nullptr;
        // Set last: a thread that sees true must also see the finished samples.
        ready_.store(true, std::memory_order_release);
    }
    return samples_;
}

}  // namespace eng
