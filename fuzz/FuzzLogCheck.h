#pragma once
// Shared by the fuzz targets: a log sink that stops the run (as a crash the fuzzer reports) when a
// message is long, holds a control byte, or when one input makes many lines.
#include <cstddef>
#include <cstdlib>
#include <string_view>

#include "core/Log.h"

class FuzzLogCheck : public eng::LogSink {
public:
    static constexpr std::size_t MaxMessageBytes = 2000;
    static constexpr int MaxLinesPerInput = 25;

    void Write(const eng::LogEntry& entry) override {
        Require(entry.message.size() <= MaxMessageBytes);
        RequirePrintable(entry.message);
        Require(++lines <= MaxLinesPerInput);
    }
    static void Require(bool condition) {
        if (!condition) std::abort();
    }
    static void RequirePrintable(std::string_view text) {
        for (const char c : text) Require(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
    }

    int lines = 0;
};
