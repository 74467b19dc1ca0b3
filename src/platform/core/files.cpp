#include "platform/core/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/engine_scoped.h"
#include "platform/core/log.h"

namespace fs = std::filesystem;

namespace engine::Files {
namespace {

EngineScoped<int> s_injectedWriteError{0};  // an errno value; 0: none

// Makes the temporary file from its name pattern, or fails as injected: anything but a full disk
// refuses the file itself.
int MakeTemporary(std::string& pattern) {
    if (s_injectedWriteError != 0 && s_injectedWriteError != ENOSPC) {
        errno = s_injectedWriteError;
        return -1;
    }
    return ::mkostemp(pattern.data(), O_CLOEXEC);
}

constexpr std::string_view kTemporaryInfix = ".tmp-";
constexpr std::size_t kTemporaryTail = 6;  // the characters mkostemp fills in

// Makes the temporary file of a write and locks it for the write's life, so that a start
// clearing what killed writes left (RemoveStaleTemporaries) leaves it alone. A clearing that took
// the file between its making and its locking has unlinked it: then it is made anew.
int MakeLockedTemporary(const std::string& path, std::string& temp) {
    for (;;) {
        temp.assign(path).append(kTemporaryInfix).append(kTemporaryTail, 'X');
        const int fd = MakeTemporary(temp);
        if (fd < 0) return fd;
        if (::flock(fd, LOCK_EX) != 0) {
            const int lockErrno = errno;
            ::unlink(temp.c_str());
            ::close(fd);
            errno = lockErrno;
            return -1;
        }
        struct stat made {};
        if (::fstat(fd, &made) != 0 || made.st_nlink > 0) return fd;
        ::close(fd);
    }
}

// Writes some of the bytes, or fails as injected: a full disk takes the file but none of its bytes.
ssize_t WriteSome(int fd, const char* data, std::size_t size) {
    if (s_injectedWriteError == ENOSPC) {
        errno = ENOSPC;
        return -1;
    }
    return ::write(fd, data, size);
}

}  // namespace

void InjectWriteFailure(int errorNumber) { s_injectedWriteError = errorNumber; }

std::string PersistentDataPath() { return Engine::Current().settings().persistentDataPath; }

std::string DefaultPersistentDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return Combine(xdg, "threadworks");
    if (const char* home = std::getenv("HOME"); home && *home) return Combine(home, ".local/share/threadworks");
    return "threadworks-data";
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool DirectoryExists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::optional<std::string> ReadAllText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return s.str();
}

std::optional<std::string> ReplaceFile(const std::string& path, std::string_view text) {
    // Kept from write to write, so that a save makes no allocation for its names.
    thread_local std::string temp;
    const int fd = MakeLockedTemporary(path, temp);
    if (fd < 0) return std::string(std::strerror(errno));
    ::fchmod(fd, 0644);  // mkostemp makes it private to the owner; the file it replaces was not
    const char* data = text.data();
    std::size_t left = text.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = WriteSome(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    int savedErrno = errno;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        if (ok) savedErrno = errno;
        ::unlink(temp.c_str());
        return std::string(std::strerror(savedErrno));
    }
    // Make the rename itself durable: the folder the path names, by the text before its last
    // separator.
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        temp.assign(".");
    else
        temp.assign(path, 0, slash == 0 ? 1 : slash);
    int dfd = ::open(temp.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return std::nullopt;
}

int RemoveStaleTemporaries(const std::string& path) {
    const fs::path file(path);
    const std::string prefix = file.filename().string() + std::string(kTemporaryInfix);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != prefix.size() + kTemporaryTail || !name.starts_with(prefix)) continue;
        if (!entry.is_regular_file(ec)) continue;
        const int fd = ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        // A write under way holds its lock; a killed one's lock went with its process.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(entry.path().c_str()) == 0) ++removed;
        ::close(fd);
    }
    return removed;
}

bool WriteAllText(const std::string& path, std::string_view text) {
    const auto problem = ReplaceFile(path, text);
    if (problem) Log::Error("Could not write " + path + ": " + *problem);
    return !problem;
}

std::optional<std::string> NonFileAt(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
    const mode_t mode = status.st_mode;
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISBLK(mode) || S_ISCHR(mode)) return "a device";
    return std::nullopt;
}

bool CreateDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

bool Delete(const std::string& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

bool Move(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    return !ec;
}

std::string Combine(std::string_view first, std::string_view second) {
    if (!second.empty() && second.front() == '/') return std::string(second);
    if (first.empty()) return std::string(second);
    if (second.empty()) return std::string(first);
    std::string out(first);
    if (out.back() != '/') out += '/';
    out += second;
    return out;
}

}  // namespace engine::Files
