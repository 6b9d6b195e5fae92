#pragma once
// An authored ease curve: keys with in and out tangents, evaluated as a cubic Hermite spline.
#include <vector>

namespace eng {

struct EaseKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving it
};

class EaseCurve {
public:
    // The usual ease-in-out: (0, 0) to (1, 1) with flat tangents, that is 3t² − 2t³.
    EaseCurve();
    // Keys in any order; keys with a value that is not a finite number are dropped with a warning.
    explicit EaseCurve(std::vector<EaseKey> keys);
    // A curve without keys stands for an absent curve, which eases linearly.
    static EaseCurve Empty();

    // Before the first key and after the last the curve holds their values.
    float Evaluate(float t) const;

    bool IsEmpty() const { return keys_.empty(); }
    const std::vector<EaseKey>& Keys() const { return keys_; }

private:
    std::vector<EaseKey> keys_;  // by time
};

}  // namespace eng
