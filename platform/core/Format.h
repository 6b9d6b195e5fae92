#pragma once
// "{0}"-style formatting for log lines and texts (std::format is missing from the web toolchain).
#include <string>
#include <string_view>
#include <type_traits>

namespace eng {

std::string ToText(int value);
std::string ToText(long value);
std::string ToText(long long value);
std::string ToText(unsigned value);
std::string ToText(unsigned long value);
std::string ToText(double value);  // shortest form that reads back the same, "1.5", "0.25"
std::string ToText(float value);   // shortest form that reads back as the same float
inline std::string ToText(bool value) { return value ? "true" : "false"; }
inline std::string ToText(std::string_view value) { return std::string(value); }
inline std::string ToText(const std::string& value) { return value; }
inline std::string ToText(const char* value) { return value ? value : ""; }

// Replaces each "{N}" in `pattern` by the text of argument N; other characters stay as they are.
std::string FormatTexts(std::string_view pattern, const std::string* args, int count);

template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    const std::string texts[] = {ToText(args)..., std::string()};
    return FormatTexts(pattern, texts, static_cast<int>(sizeof...(Args)));
}

}  // namespace eng
