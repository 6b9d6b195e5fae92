#pragma once
#include <string>
#include <string_view>

// Where the game's data files are read from. All file reading goes through here, so that a web
// build can point it at its preloaded files.
class DataFiles {
public:
    DataFiles() = delete;

    // The folder found beside the running executable (FindNear) unless set otherwise; "Assets/Data"
    // in the working folder when there is none.
    static const std::string& Directory();
    static void SetDirectory(std::string directory);
    static std::string PathOf(std::string_view fileName);
    // The folder of the authored art (Models/, Textures/): the Assets folder that holds the data
    // folder found beside the executable, whatever --data says; "Assets" when there is none.
    static const std::string& AssetsDirectory();
    static void SetAssetsDirectory(std::string directory);
    // The whole file; false with `error` (when given) set to the reason when it cannot be read.
    static bool TryRead(std::string_view fileName, std::string& text, std::string* error = nullptr);

    // The data folder of a game whose executable is `executablePath`: the first folder that exists
    // of Assets/Data and share/shellgame/Assets/Data in the executable's folder or the two above
    // it, so that both a build tree and an installed tree (bin/ beside share/) work wherever they
    // are moved. Empty when there is none.
    static std::string FindNear(const std::string& executablePath);
};
