#include "sdl/AssetFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt::sdl {

SDL_RWops* openAssetFile(const std::string& path) {
    // Not blocking on a pipe that takes the file's place between any look and the open; the
    // descriptor's own kind decides.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        SDL_SetError("%s: %s", path.c_str(), std::strerror(errno));
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        SDL_SetError("%s is not a regular file", path.c_str());
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        ::close(fd);
        SDL_SetError("%s: %s", path.c_str(), std::strerror(errno));
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
    if (!stream) {
        std::fclose(file);
    }
    return stream;
}

} // namespace rt::sdl
