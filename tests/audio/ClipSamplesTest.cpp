// Deferred clip samples: made once, on demand or by the background worker, always the same.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "audio/AudioClip.h"
#include "audio/ClipSamples.h"
#include "audio/SynthPrefetch.h"
#include "audio/SynthSounds.h"
#include <chrono>

using namespace eng;

TEST(ClipSamplesTest, RendersOnceWhoeverAsksAndKeepsTheAnnouncedLength) {
    // The counter is atomic because the render callback may run on whichever asking thread gets
    // there first.
    std::atomic<int> renders{0};
    ClipSamples samples(4, 1, [&] {
        ++renders;
        return std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f};
    });
    EXPECT_FALSE(samples.IsReady());
    std::vector<std::thread> askers;
    // Four threads ask at once for samples nobody has made yet. Each must come back with all 4
    // values, including those that arrive while another thread is still rendering.
    for (int i = 0; i < 4; ++i) askers.emplace_back([&] { EXPECT_EQ(samples.Get().size(), 4u); });
    for (auto& t : askers) t.join();
    EXPECT_TRUE(samples.IsReady());
    EXPECT_EQ(renders.load(), 1);

    // 3 frames of 2 channels announce 6 samples, but the callback returns 2. The result still has
    // 6, with silence at the last index, so a reader may rely on the announced size.
    ClipSamples wrong(3, 2, [] { return std::vector<float>{1.0f, 1.0f}; });
    const std::vector<float>& padded = wrong.Get();
    ASSERT_EQ(padded.size(), 6u);
    EXPECT_EQ(padded[5], 0.0f);
}

TEST(ClipSamplesTest, ASynthesizedClipKnowsItsLengthBeforeAnySampleIsMade) {
    const auto clip = Synthesize(SynthSound::MusicLoop);
    EXPECT_FALSE(clip->SamplesReady());
    EXPECT_EQ(clip->SampleCount(), SynthFrames(SynthSound::MusicLoop));
    EXPECT_FLOAT_EQ(clip->Length(), 16.0f);
    EXPECT_FALSE(clip->SamplesReady());  // asking the length rendered nothing
    EXPECT_EQ(clip->Samples().size(), static_cast<std::size_t>(clip->SampleCount()));
    EXPECT_TRUE(clip->SamplesReady());
}

TEST(ClipSamplesTest, TheWorkerRendersEverySoundExactlyAsTheCallingThreadWould) {
    {
        // The inner scope ends the prefetcher and lets go of `last` before the comparisons below
        // begin.
        SynthPrefetch prefetch(SynthPrefetch::GameOrder());
        const auto last = SynthSamples(SynthPrefetch::GameOrder().back());
        // Waits at most 3000 * 10 ms = 30 s, and stops as soon as the last sound is ready. It
        // polls IsReady() rather than calling Get(), which would render the sound here and hide a
        // worker that never ran.
        for (int i = 0; i < 3000 && !last->IsReady(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(last->IsReady());  // the worker got through the whole list on its own
    }
    for (SynthSound sound : {SynthSound::UiHover, SynthSound::UiClick, SynthSound::Shot, SynthSound::Knock}) {
        SCOPED_TRACE(ToString(sound));
        const auto clip = Synthesize(sound);
        // Exact equality of the float vectors, with no tolerance.
        EXPECT_EQ(clip->Samples(), RenderSynthSound(sound));
        EXPECT_EQ(clip->SampleCount(), SynthFrames(sound));
    }
    const std::vector<SynthSound> order = SynthPrefetch::GameOrder();
    EXPECT_EQ(order.size(), std::size(AllSynthSounds));
    EXPECT_EQ(order.front(), SynthSound::UiHover);
}

TEST(ClipSamplesTest, RenderingByFramesMakesOneClipAPassInTheGivenOrder) {
    const std::vector<SynthSound> order = {SynthSound::UiClick, SynthSound::Knock, SynthSound::Shot};
    SynthPrefetch prefetch(order, SynthPrefetch::Mode::ByFrames);
    std::vector<std::shared_ptr<ClipSamples>> samples;
    // These pointers refer to the same sample objects the prefetcher fills, so its progress can be
    // watched from here.
    for (SynthSound sound : order) samples.push_back(SynthSamples(sound));
    for (const auto& clip : samples) ASSERT_FALSE(clip->IsReady());  // no worker ran ahead

    samples[1]->Get();  // a clip played before its turn is skipped, not made twice
    // The first pass makes index 0. The second passes over index 1, already made, and makes index
    // 2. The third finds nothing left and returns false.
    ASSERT_TRUE(prefetch.RenderNext());
    EXPECT_TRUE(samples[0]->IsReady());
    EXPECT_FALSE(samples[2]->IsReady());
    ASSERT_TRUE(prefetch.RenderNext());
    EXPECT_TRUE(samples[2]->IsReady());
    EXPECT_FALSE(prefetch.RenderNext());
    EXPECT_EQ(samples[2]->Get(), RenderSynthSound(SynthSound::Shot));
}
