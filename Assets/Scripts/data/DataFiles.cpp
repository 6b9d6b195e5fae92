#include "data/DataFiles.h"

#include <fstream>
#include <sstream>

#ifndef SHELLGAME_DATA_DIR
#define SHELLGAME_DATA_DIR "Data"
#endif

namespace {
std::string& DirectoryStorage() {
    static std::string directory = SHELLGAME_DATA_DIR;
    return directory;
}
}  // namespace

const std::string& DataFiles::Directory() { return DirectoryStorage(); }

void DataFiles::SetDirectory(std::string directory) { DirectoryStorage() = std::move(directory); }

std::string DataFiles::PathOf(std::string_view fileName) {
    const std::string& directory = Directory();
    if (directory.empty()) return std::string(fileName);
    return directory + (directory.back() == '/' ? "" : "/") + std::string(fileName);
}

bool DataFiles::TryRead(std::string_view fileName, std::string& text) {
    std::ifstream file(PathOf(fileName), std::ios::binary);
    if (!file) return false;
    std::ostringstream contents;
    contents << file.rdbuf();
    if (file.bad()) return false;
    text = contents.str();
    return true;
}
