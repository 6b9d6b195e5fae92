#pragma once
#include <string>
#include <string_view>

// Where the game's data files are read from. All file reading goes through here, so that a web
// build can point it at its preloaded files.
class DataFiles {
public:
    DataFiles() = delete;

    // Assets/Data of the source tree unless set otherwise.
    static const std::string& Directory();
    static void SetDirectory(std::string directory);
    static std::string PathOf(std::string_view fileName);
    // The whole file; false when it cannot be read.
    static bool TryRead(std::string_view fileName, std::string& text);
};
