/*
 * Cleans and sorts the keys once in the constructor, so that Evaluate can find the segment around
 * `t` by binary search and blend its two keys. Evaluate relies on that order and on finite keys.
 */
#include "tween/EaseCurve.h"

#include <algorithm>
#include <cmath>

#include "core/Format.h"
#include "core/Log.h"

namespace eng {

namespace {

bool IsFinite(const EaseKey& k) {
    return std::isfinite(k.time) && std::isfinite(k.value) && std::isfinite(k.inTangent) && std::isfinite(k.outTangent);
}

}  // namespace

EaseCurve::EaseCurve() : keys_{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}} {}

EaseCurve::EaseCurve(std::vector<EaseKey> keys) : keys_(std::move(keys)) {
    // Warn before erasing and sorting, so that the reported index is the key's place in the
    // caller's list.
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (!IsFinite(keys_[i]))
            Log::Warning(Format("Ease curve key {0} holds a value that is not a finite number; the key is ignored.", static_cast<int>(i)));
    keys_.erase(std::remove_if(keys_.begin(), keys_.end(), [](const EaseKey& k) { return !IsFinite(k); }), keys_.end());
    // Stable, so keys sharing a time keep their given order and form a step.
    std::stable_sort(keys_.begin(), keys_.end(), [](const EaseKey& a, const EaseKey& b) { return a.time < b.time; });
}

EaseCurve EaseCurve::Empty() { return EaseCurve(std::vector<EaseKey>{}); }

float EaseCurve::Evaluate(float t) const {
    if (keys_.empty()) return t;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    // The first key later than `t`. The returns above leave `t` between the end keys, so `next`
    // has a predecessor, and a.time <= t < b.time keeps the span above zero.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), t, [](float time, const EaseKey& k) { return time < k.time; });
    const EaseKey& a = *(next - 1);
    const EaseKey& b = *next;
    const float span = b.time - a.time;
    const float s = (t - a.time) / span;
    const float s2 = s * s, s3 = s2 * s;
    // Hermite basis; tangents are slopes per unit of time, so they scale with the span.
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * a.value + (s3 - 2.0f * s2 + s) * span * a.outTangent +
           (-2.0f * s3 + 3.0f * s2) * b.value + (s3 - s2) * span * b.inTangent;
}

}  // namespace eng
