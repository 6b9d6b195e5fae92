#include "core/Format.h"

#include <cstdio>
#include <cstdlib>

namespace eng {

std::string ToText(int v) { return std::to_string(v); }
std::string ToText(long v) { return std::to_string(v); }
std::string ToText(long long v) { return std::to_string(v); }
std::string ToText(unsigned v) { return std::to_string(v); }
std::string ToText(unsigned long v) { return std::to_string(v); }

std::string ToText(double v) {
    char buffer[32];
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, v);
        if (std::strtod(buffer, nullptr) == v) break;
    }
    return buffer;
}

std::string ToText(float v) {
    char buffer[32];
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(v));
        if (std::strtof(buffer, nullptr) == v) break;
    }
    return buffer;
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
                if (digits && index < count) {
                    out += args[index];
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
