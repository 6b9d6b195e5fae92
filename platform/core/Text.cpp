/*
 * Reads and writes UTF-8 one code point at a time. The tests, counts and cuts below walk a text by
 * calling DecodeUtf8 with a running index, which moves forward on each call even over malformed
 * bytes, so their loops end. PrintablePrefix also compares the index before and after a call to
 * find the bytes that were read.
 */
#include "core/Text.h"

namespace eng {

// The index must be below the size of the text, as the first byte is read unchecked. The lead
// byte's high bits give the number of bytes that follow, and its low bits start the code point.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    int extra = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text uses up the rest: with only E2 82 left, the index
    // goes to the end and one U+FFFD comes back.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        i = s.size();
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        // Stop on the byte that does not fit, without consuming it, so that the next call decodes
        // it afresh.
        if ((b & 0xC0) != 0x80) {
            i += static_cast<std::size_t>(k);
            return 0xFFFD;
        }
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Picks the length by the size of the code point and puts the highest bits first: 0x20AC becomes
// E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

bool IsNullOrWhiteSpace(std::string_view text) {
    for (std::size_t i = 0; i < text.size();)
        if (!IsWhiteSpace(DecodeUtf8(text, i))) return false;
    return true;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < text.size();) units += DecodeUtf8(text, i) >= 0x10000 ? 2 : 1;
    return units;
}

std::string_view Utf16Prefix(std::string_view text, std::size_t units) {
    std::size_t used = 0, i = 0;
    while (i < text.size()) {
        std::size_t next = i;
        const std::size_t width = DecodeUtf8(text, next) >= 0x10000 ? 2 : 1;
        // A code point of two units is not split: with 2 units allowed, "a" followed by U+1F600
        // would need 3, so only "a" is kept.
        if (used + width > units) break;
        used += width;
        i = next;
    }
    return text.substr(0, i);
}

namespace {

void AppendEscapedByte(std::string& out, unsigned char byte) {
    static constexpr char Digits[] = "0123456789abcdef";
    switch (byte) {
        case '\n': out += "\\n"; return;
        case '\r': out += "\\r"; return;
        case '\t': out += "\\t"; return;
        case '\\': out += "\\\\"; return;
        default: break;
    }
    out += "\\x";
    out += Digits[byte >> 4];
    out += Digits[byte & 0x0F];
}

}  // namespace

std::string PrintablePrefix(std::string_view text, std::size_t maxCodePoints) {
    std::string out;
    std::size_t shown = 0, i = 0;
    for (; i < text.size() && shown < maxCodePoints; ++shown) {
        const std::size_t start = i;
        const char32_t codePoint = DecodeUtf8(text, i);
        // A U+FFFD properly written in the text decodes to the same value as an error, so the
        // bytes read tell the two apart.
        const bool malformed = codePoint == 0xFFFD && text.substr(start, i - start) != "\xEF\xBF\xBD";
        if (malformed) {
            i = start + 1;  // escape the bad byte alone; what follows may be fine
            AppendEscapedByte(out, static_cast<unsigned char>(text[start]));
        } else if (codePoint < 0x20 || codePoint == 0x7F || codePoint == '\\') {
            AppendEscapedByte(out, static_cast<unsigned char>(codePoint));
        } else {
            out.append(text.substr(start, i - start));
        }
    }
    // The loop stopped at the limit with text left over: "abcdef" with a limit of 3 gives
    // "abc...".
    if (i < text.size()) out += "...";
    return out;
}

}  // namespace eng
