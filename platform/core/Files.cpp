/*
 * Reads and writes whole files through C stdio, reporting a failure as false plus a reason taken
 * from errno. Each call clears errno first, so a stale value from earlier code cannot be reported.
 */
#include "core/Files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace eng {

namespace {

std::string Reason(int error) { return error != 0 ? std::strerror(error) : "unknown error"; }

}  // namespace

bool Files::TryRead(const std::string& path, std::string& text, std::string& error) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = Reason(errno);
        return false;
    }
    std::string contents;
    char buffer[65536];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) contents.append(buffer, read);
    // A folder opens like a file on some systems; its first read fails.
    const bool failed = std::ferror(file) != 0;
    // Saved now because fclose may overwrite errno.
    const int readError = errno;
    std::fclose(file);
    if (failed) {
        error = Reason(readError);
        return false;
    }
    // Assigned only after a full read, so a failure leaves the caller's `text` as it was.
    text = std::move(contents);
    return true;
}

bool Files::TryWrite(const std::string& path, std::string_view bytes, std::string& error) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = Reason(errno);
        return false;
    }
    // fwrite may only fill the stdio buffer; the flush makes errors such as a full disk show up
    // here.
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (!closed && writeError == 0) writeError = errno;
    if (written && closed) return true;
    error = Reason(writeError);
    return false;
}

}  // namespace eng
