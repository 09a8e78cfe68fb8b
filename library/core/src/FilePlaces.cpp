/*
 * Resolves a path one component at a time, holding the directory reached so far open, until a
 * directory and a last name are left. FindFilePlace starts Walk at the current directory; Walk
 * passes the leading components to Enter, and a link sends control through Follow back into Walk
 * with the link's target. The recursion shares one TFilePlace, which moves along as directories
 * are entered, and one count of links. A failure returns false up the whole chain with errno set.
 */
#include "FilePlaces.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Files {

// AT_FDCWD is negative, so the test that skips an empty descriptor spares it as well.
void TDescriptor::Reset(int handle) {
    if (FHandle >= 0) ::close(FHandle);
    FHandle = handle;
}

namespace {

// As with the kernel, a longer chain of links counts as a loop.
constexpr int MaxLinks = 40;

// Repeated slashes add nothing: "/a//b/" gives "a", "b", ".", and "/" gives just ".". The result
// is never empty, which Walk relies on when it takes the last part.
std::vector<std::string> Components(const std::string& path) {
    std::vector<std::string> parts;
    for (std::size_t start = 0; start < path.size();) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    // A trailing slash asks for a directory.
    if (path.empty() || path.back() == '/') parts.push_back(".");
    return parts;
}

bool MayFollow(int directory, const struct stat& link) {
    struct stat holder {};
    // With AT_EMPTY_PATH this examines the descriptor itself, and for AT_FDCWD the current
    // directory, which fstat would reject.
    if (::fstatat(directory, "", &holder, AT_EMPTY_PATH) != 0) return false;
    // Both bits are needed: mode 1777 is guarded, 1755 and 0777 are not.
    bool guarded = (holder.st_mode & S_ISVTX) && (holder.st_mode & S_IWOTH);
    if (!guarded || link.st_uid == ::geteuid() || link.st_uid == holder.st_uid) return true;
    errno = EACCES;
    return false;
}

// readlinkat cuts a long target without an error, so a completely filled buffer counts as cut. A
// hint of 5 gives 6 bytes: a result of 5 is whole, a result of 6 doubles the buffer to 12 and
// reads again.
bool ReadTarget(int link, off_t sizeHint, std::string& target) {
    std::vector<char> buffer(static_cast<std::size_t>(sizeHint) + 1);
    for (;;) {
        ssize_t n = ::readlinkat(link, "", buffer.data(), buffer.size());
        if (n < 0) return false;
        if (static_cast<std::size_t>(n) < buffer.size()) {
            target.assign(buffer.data(), static_cast<std::size_t>(n));
            return true;
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Reads the target of the link that name is in directory; target stays empty when name is no link or is missing.
// The link is opened itself, so that what is checked is what is read.
bool LinkTarget(int directory, const std::string& name, std::string& target) {
    target.clear();
    TDescriptor entry(::openat(directory, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    // A missing name is a success with an empty target, so that Walk can accept a last name that
    // does not exist yet; in Enter the next open then fails with ENOENT.
    if (!entry.Valid()) return errno == ENOENT;
    struct stat status {};
    if (::fstat(entry.Get(), &status) != 0) return false;
    if (!S_ISLNK(status.st_mode)) return true;
    return MayFollow(directory, status) && ReadTarget(entry.Get(), status.st_size, target);
}

bool Walk(TFilePlace& place, const std::string& path, bool toDirectory, int& links);

// A link's target is read from the directory that holds the link.
bool Follow(TFilePlace& place, const std::string& target, bool toDirectory, int& links) {
    // The count covers all links met on the whole path, nested ones included, and never goes down:
    // the 41st fails.
    if (++links > MaxLinks) {
        errno = ELOOP;
        return false;
    }
    return Walk(place, target, toDirectory, links);
}

bool Enter(TFilePlace& place, const std::string& name, int& links) {
    std::string target;
    if (!LinkTarget(place.Directory.Get(), name, target)) return false;
    if (!target.empty()) return Follow(place, target, true, links);
    // If the name becomes a link after the check above, O_NOFOLLOW makes this open fail instead of
    // following it unchecked.
    TDescriptor next(::openat(place.Directory.Get(), name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next.Valid()) return false;
    // The old directory is closed only now, because the open above was relative to it.
    place.Directory = std::move(next);
    return true;
}

// With toDirectory the last part is entered too; otherwise it becomes place.Name. From the current
// directory, "a/b" enters "a" and leaves "b" as the name.
bool Walk(TFilePlace& place, const std::string& path, bool toDirectory, int& links) {
    if (path.empty()) {
        errno = ENOENT;
        return false;
    }
    // An absolute path, be it the caller's or a link's target, drops the directory reached so far
    // and starts again at the root.
    if (path.front() == '/') {
        place.Directory = TDescriptor(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!place.Directory.Valid()) return false;
    }
    const std::vector<std::string> parts = Components(path);
    for (std::size_t i = 0; i + 1 < parts.size(); ++i)
        if (!Enter(place, parts[i], links)) return false;
    if (toDirectory) return Enter(place, parts.back(), links);
    std::string target;
    if (!LinkTarget(place.Directory.Get(), parts.back(), target)) return false;
    if (!target.empty()) return Follow(place, target, false, links);
    place.Name = parts.back();
    return true;
}

} // namespace

// On failure place may be left at a directory partway along the path.
bool FindFilePlace(const std::string& fileName, TFilePlace& place) {
    place.Directory = TDescriptor(AT_FDCWD);
    int links = 0;
    return Walk(place, fileName, false, links);
}

} // namespace Files
