// Fuzz target: the headless game's script parser on any bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzLogCheck.h"
#include "PlayScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto commands = ParsePlayScript(text, "fuzz.txt", error);
    if (!commands) {
        // The error names the line and quotes at most a short, escaped piece of it.
        FuzzLogCheck::Require(!error.empty() && error.size() <= 400);
        FuzzLogCheck::RequirePrintable(error);
        return 0;
    }
    int line = 0;
    for (const PlayCommand& command : *commands) {
        FuzzLogCheck::Require(command.line > line);
        line = command.line;
        // A wait beyond the float range reads as an endless wait (the run then stops at its time bound).
        FuzzLogCheck::Require(!std::isnan(command.seconds) && command.seconds >= 0.0f);
    }
    return 0;
}
