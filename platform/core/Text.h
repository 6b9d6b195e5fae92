#pragma once
// UTF-8 helpers. Texts are stored as UTF-8; lengths that players see are counted in UTF-16 code
// units, as the dialogue and notification texts are.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// Decodes the code point at `index` and moves `index` past it; malformed bytes read as U+FFFD.
char32_t DecodeUtf8(std::string_view text, std::size_t& index);
void AppendUtf8(std::string& out, char32_t codePoint);
// Unicode White_Space.
bool IsWhiteSpace(char32_t codePoint);
// True for an empty text or one made only of white space.
bool IsNullOrWhiteSpace(std::string_view text);
// Length in UTF-16 code units.
std::size_t Utf16Length(std::string_view text);
// The longest prefix that is at most `units` UTF-16 code units long, cut between code points.
std::string_view Utf16Prefix(std::string_view text, std::size_t units);
// `text` made safe for a log line: at most `maxCodePoints` code points, then "..."; control
// characters, backslashes and malformed bytes written as escapes ("\n", "\\", "\x00").
std::string PrintablePrefix(std::string_view text, std::size_t maxCodePoints = 40);

}  // namespace eng
