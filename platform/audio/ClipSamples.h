#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

// The samples of a clip, made when first needed: the frame count is known up front, the samples
// are rendered once by whichever thread asks first (a worker, or the sound backend) while any
// other asker waits. Shared by every clip made from the same sound.
class ClipSamples {
public:
    using Maker = std::function<std::vector<float>()>;

    ClipSamples(int frames, int channels, Maker make);
    ClipSamples(const ClipSamples&) = delete;
    ClipSamples& operator=(const ClipSamples&) = delete;

    int Frames() const { return frames_; }
    bool IsReady() const { return ready_.load(std::memory_order_acquire); }
    // Renders now on this thread unless done (or waits for the thread doing it).
    const std::vector<float>& Get();

private:
    int frames_;
    int channels_;
    Maker make_;
    std::mutex mutex_;
    std::atomic<bool> ready_{false};
    std::vector<float> samples_;
};

}  // namespace eng
