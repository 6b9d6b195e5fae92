/*
 * Turns numbers into text and fills "{N}" patterns. The Format template converts its arguments
 * with ToText and passes the array to FormatTexts. Floating values go through ShortestText, which
 * raises the precision until the given reader gets the same value back.
 */
#include "core/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng {

std::string ToText(int v) { return std::to_string(v); }
std::string ToText(long v) { return std::to_string(v); }
std::string ToText(long long v) { return std::to_string(v); }
std::string ToText(unsigned v) { return std::to_string(v); }
std::string ToText(unsigned long v) { return std::to_string(v); }

namespace {

// Shortest "%g" form that reads back as the same value, with at least the whole part's digits so
// that 200 reads "200", not "2e+02".
template <class Read>
std::string ShortestText(double v, int maxPrecision, Read read) {
    int precision = 1;
    const double magnitude = std::abs(v);
    if (magnitude >= 1.0 && magnitude < 1e17) {
        char whole[32];
        // snprintf returns the digit count: 200.0 gives 3, so the search starts at "%.3g" and
        // prints "200".
        precision = std::min(std::snprintf(whole, sizeof whole, "%.0f", std::floor(magnitude)), maxPrecision);
    }
    char buffer[32];
    // NaN never compares equal, so it runs through every precision and keeps the last text.
    for (; precision <= maxPrecision; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, v);
        if (read(buffer)) break;
    }
    return buffer;
}

}  // namespace

std::string ToText(double v) {
    // 17 significant digits are enough to tell any two doubles apart; 9 do it for floats.
    return ShortestText(v, 17, [v](const char* text) { return std::strtod(text, nullptr) == v; });
}

std::string ToText(float v) {
    // Compared as float, so 0.1f gives "0.1" and not the longer digits of its double value.
    return ShortestText(static_cast<double>(v), 9, [v](const char* text) { return std::strtof(text, nullptr) == v; });
}

std::string FormatTexts(std::string_view pattern, const std::string* args, int count) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            std::size_t close = pattern.find('}', i + 1);
            if (close != std::string_view::npos && close > i + 1) {
                int index = 0;
                bool digits = true;
                for (std::size_t k = i + 1; k < close; ++k) {
                    if (pattern[k] < '0' || pattern[k] > '9') {
                        digits = false;
                        break;
                    }
                    index = index * 10 + (pattern[k] - '0');
                }
                // Anything else stays as written: "{}", "{x}", or "{2}" with two arguments.
                if (digits && index < count) {
                    out += args[index];
                    // Continues after the brace, so braces inside an inserted argument are not
                    // expanded.
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

}  // namespace eng
