#pragma once
// Whole-file reading and writing that says why it failed.
#include <string>
#include <string_view>

namespace eng {

class Files {
public:
    Files() = delete;

    // The whole file into `text`; false with `error` set to the reason ("Is a directory", ...).
    static bool TryRead(const std::string& path, std::string& text, std::string& error);
    // Replaces the file with `bytes`; every write and the close are checked. False with `error`
    // set to the reason.
    static bool TryWrite(const std::string& path, std::string_view bytes, std::string& error);
};

}  // namespace eng
