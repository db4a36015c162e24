#include "io/RegularFile.h"

#include "core/Messages.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

#include <poll.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qb {

RegularFileOpen OpenRegularFile(const std::string& path) {
    RegularFileOpen result;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        result.error = errno;
        // A socket cannot be opened at all (ENXIO): it is there, but no file.
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) result.notRegular = true;
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        result.notRegular = true;
        return result;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        result.error = errno;
        ::close(fd);
        return result;
    }
    result.file = ::fdopen(fd, "rb");
    if (result.file == nullptr) {
        result.error = errno;
        ::close(fd);
    }
    return result;
}

std::optional<std::string> ReadFileOrPipe(const std::string& path, std::size_t limit, std::string* why,
                                          bool* missing) {
    if (missing != nullptr) *missing = false;
    auto fail = [why](std::string text) -> std::optional<std::string> {
        if (why != nullptr) *why = std::move(text);
        return std::nullopt;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int reason = errno;
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return fail("not a regular file");
        if (missing != nullptr) *missing = true;
        return fail(std::strerror(reason));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode))) {
        ::close(fd);
        return fail("not a regular file");
    }
    const bool pipe = S_ISFIFO(info.st_mode);
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
            if (text.size() > limit) break;
            continue;
        }
        if (got == 0) break;
        if (errno == EINTR) continue;
        if (pipe && errno == EAGAIN) {
            // The writer is there and has not written yet.
            pollfd wait{fd, POLLIN, 0};
            if (::poll(&wait, 1, -1) < 0 && errno != EINTR) break;
            continue;
        }
        const int reason = errno;
        ::close(fd);
        return fail(std::strerror(reason));
    }
    ::close(fd);
    // A pipe read empty at once had no writer: nothing will ever come.
    if (pipe && text.empty()) return fail("a pipe with nobody writing to it");
    return text;
}

std::optional<std::string> ReadSettingsFile(const std::string& path, std::size_t limit, const SettingsFileKind& kind) {
    std::string why;
    bool missing = false;
    std::optional<std::string> text = ReadFileOrPipe(path, limit, &why, &missing);
    if (!text) {
        ShowError(missing ? fmt::format("Cannot open {} file {}", kind.name, path)
                          : fmt::format("Cannot read {} file {} ({})", kind.name, path, why),
                  kind.title);
        return std::nullopt;
    }
    if (text->size() > limit) {
        ShowError(fmt::format("{}: too large for {} (more than {} bytes)", path, kind.withArticle, limit), kind.title);
        return std::nullopt;
    }
    return text;
}

}  // namespace qb
