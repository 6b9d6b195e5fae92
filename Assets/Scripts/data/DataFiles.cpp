/*
 * Finds the folders of the game's data and art and reads text files from the data folder. The
 * search starts at the running executable, happens on first use and is remembered. The data and
 * art folders each start from that one result and can then be replaced separately.
 */
#include "data/DataFiles.h"

#include <filesystem>
#include <system_error>

#include "core/Files.h"
#include "core/Log.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* FallbackDirectory = "Assets/Data";

std::string RunningExecutable() {
    std::error_code error;
    // This link exists on Linux. Where it can't be read the result is empty, and the search falls
    // back without a warning.
    const fs::path path = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : path.string();
}

std::string FindBesideRunningExecutable() {
    const std::string executable = RunningExecutable();
    const std::string found = executable.empty() ? std::string() : DataFiles::FindNear(executable);
    if (found.empty() && !executable.empty())
        eng::Log::Warning("No data folder Assets/Data was found beside '" + executable + "'; the working folder's is used.");
    return found.empty() ? FallbackDirectory : found;
}

// Looked up once: the data and the art are read from the same Assets folder.
const std::string& FoundDataDirectory() {
    static const std::string found = FindBesideRunningExecutable();
    return found;
}

std::string& DirectoryStorage() {
    // A copy, so SetDirectory changes neither the found folder nor the art folder.
    static std::string directory = FoundDataDirectory();
    return directory;
}

std::string& AssetsStorage() {
    // The parent of "Assets/Data" is "Assets".
    static std::string directory = fs::path(FoundDataDirectory()).parent_path().string();
    return directory;
}

}  // namespace

const std::string& DataFiles::Directory() { return DirectoryStorage(); }

void DataFiles::SetDirectory(std::string directory) { DirectoryStorage() = std::move(directory); }

const std::string& DataFiles::AssetsDirectory() { return AssetsStorage(); }

void DataFiles::SetAssetsDirectory(std::string directory) { AssetsStorage() = std::move(directory); }

std::string DataFiles::PathOf(std::string_view fileName) {
    const std::string& directory = Directory();
    // Also guards back() below, which must not be called on an empty string.
    if (directory.empty()) return std::string(fileName);
    return directory + (directory.back() == '/' ? "" : "/") + std::string(fileName);
}

bool DataFiles::TryRead(std::string_view fileName, std::string& text, std::string* error) {
    std::string reason;
    if (eng::Files::TryRead(PathOf(fileName), text, reason)) return true;
    if (error) *error = reason;
    return false;
}

std::string DataFiles::FindNear(const std::string& executablePath) {
    std::error_code error;
    fs::path folder = fs::path(executablePath).parent_path();
    // For /opt/game/bin/app the folders tried are /opt/game/bin, /opt/game and /opt.
    for (int up = 0; up < 3; ++up) {
        for (const char* candidate : {"Assets/Data", "share/shellgame/Assets/Data"}) {
            const fs::path data = folder / candidate;
            // The error_code form reports failure as false instead of throwing, so an unreadable
            // folder is passed over.
            if (fs::is_directory(data, error)) return data.lexically_normal().string();
        }
        // The root is its own parent, so the climb ends there.
        if (!folder.has_parent_path() || folder.parent_path() == folder) break;
        folder = folder.parent_path();
    }
    return {};
}
