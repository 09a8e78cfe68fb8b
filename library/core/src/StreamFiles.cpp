// Saving a memory stream to a file and loading it back, with the file locks that stand for sharing modes.
#include "paneldesc/core/Stream.h"

#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"
#include "paneldesc/core/SystemError.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Closes a descriptor when it goes out of scope.
class TFileHandle {
public:
    explicit TFileHandle(int handle = -1) : FHandle(handle) {}
    ~TFileHandle() {
        if (FHandle >= 0) ::close(FHandle);
    }
    TFileHandle(const TFileHandle&) = delete;
    TFileHandle& operator=(const TFileHandle&) = delete;
    int Get() const { return FHandle; }
    bool Valid() const { return FHandle >= 0; }
    void Reset(int handle) {
        if (FHandle >= 0) ::close(FHandle);
        FHandle = handle;
    }

private:
    int FHandle;
};

// The file that a write must replace: a symbolic link is followed, so that the link stays a link.
std::string WriteTarget(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved)) return resolved;
    return path;
}

std::string DirectoryOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

int CreateTemporaryBeside(const std::string& target, std::string& tempName) {
    static std::atomic<unsigned> counter{0};
    std::string directory = DirectoryOf(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = directory + "/." + target.substr(target.rfind('/') + 1) + ".tmp-" + std::to_string(::getpid()) +
                   "-" + std::to_string(counter++);
        int handle = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (handle >= 0 || errno != EEXIST) return handle;
    }
    errno = EEXIST;
    return -1;
}

bool WriteAll(int handle, const std::uint8_t* bytes, std::int64_t count) {
    while (count > 0) {
        ssize_t n = ::write(handle, bytes, static_cast<std::size_t>(count));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        count -= n;
    }
    return true;
}

std::string ReadWhole(const std::string& path) {
    std::string content;
    TFileHandle handle(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!handle.Valid()) return content;
    char buffer[65536];
    for (ssize_t n; (n = ::read(handle.Get(), buffer, sizeof buffer)) > 0;) content.append(buffer, n);
    return content;
}

// Replaces the content of the open file; on failure the old content is put back as far as the disk allows.
bool RewriteInPlace(int handle, const std::string& path, const std::uint8_t* bytes, std::int64_t count) {
    const std::string old = ReadWhole(path);
    if (::ftruncate(handle, 0) == 0 && ::lseek(handle, 0, SEEK_SET) == 0 && WriteAll(handle, bytes, count) &&
        ::fsync(handle) == 0)
        return true;
    if (::ftruncate(handle, 0) == 0 && ::lseek(handle, 0, SEEK_SET) == 0 &&
        WriteAll(handle, reinterpret_cast<const std::uint8_t*>(old.data()), static_cast<std::int64_t>(old.size())))
        ::fsync(handle);
    return false;
}

void SyncDirectory(const std::string& directory) {
    TFileHandle handle(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The rename is already visible; syncing the directory only hastens its way to the disk.
    if (handle.Valid()) ::fsync(handle.Get());
}

} // namespace

void TMemoryStream::SaveToFile(const std::string& fileName) const {
    const std::string path = ExpandFileName(fileName);
    auto refuse = [&](int code) -> void {
        throw EFCreateError(Format(Messages::SFCreateErrorEx, {path, SystemErrorText(code)}));
    };
    const std::string target = WriteTarget(path);

    TFileHandle existing;
    struct stat status {};
    bool exists = ::stat(target.c_str(), &status) == 0;
    if (exists) {
        if (S_ISDIR(status.st_mode)) refuse(EISDIR);
        if (!S_ISREG(status.st_mode)) refuse(EINVAL);
        // A file without any write permission is read-only, for every user alike.
        if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) refuse(EACCES);
        existing.Reset(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
        if (!existing.Valid()) refuse(errno);
        // Nobody else may have the file open through its lock while it is replaced.
        if (::flock(existing.Get(), LOCK_EX | LOCK_NB) != 0) refuse(errno);
    }

    std::string tempName;
    TFileHandle temp(CreateTemporaryBeside(target, tempName));
    if (!temp.Valid() && exists && (errno == EACCES || errno == EPERM)) {
        // A folder that allows no new file still lets its user rewrite a file that he may write: in place, with
        // the old content kept aside and written back when the new one does not fit.
        if (!RewriteInPlace(existing.Get(), target, FMemory.get(), FSize)) throw EWriteError(Messages::SWriteError);
        return;
    }
    if (!temp.Valid()) refuse(errno);
    ::flock(temp.Get(), LOCK_EX | LOCK_NB);
    auto discard = [&] {
        temp.Reset(-1);
        ::unlink(tempName.c_str());
    };
    if (!WriteAll(temp.Get(), FMemory.get(), FSize) || ::fsync(temp.Get()) != 0) {
        discard();
        throw EWriteError(Messages::SWriteError);
    }
    // The owner can be kept only by a user who may give files away (root); anyone else's new file is his own.
    if (exists && (status.st_uid != ::geteuid() || status.st_gid != ::getegid()))
        (void)!::fchown(temp.Get(), status.st_uid, status.st_gid);
    if (exists && ::fchmod(temp.Get(), status.st_mode & 07777) != 0) {
        int code = errno;
        discard();
        refuse(code);
    }
    if (::rename(tempName.c_str(), target.c_str()) != 0) {
        int code = errno;
        discard();
        refuse(code);
    }
    SyncDirectory(DirectoryOf(target));
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
    const std::string path = ExpandFileName(fileName);
    auto refuse = [&](int code) -> void {
        throw EFOpenError(Format(Messages::SFOpenErrorEx, {path, SystemErrorText(code)}));
    };
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    TFileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.Valid()) refuse(errno);
    // Others may read the file meanwhile, but a writer holding it makes the open fail. The size is taken only
    // under the lock: one taken before it may be that of a content that a writer has replaced since.
    if (::flock(file.Get(), LOCK_SH | LOCK_NB) != 0) refuse(errno);
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) refuse(errno);
    if (S_ISDIR(status.st_mode)) refuse(EISDIR);
    // A FIFO, socket or device has no whole content to load.
    if (!S_ISREG(status.st_mode)) refuse(EINVAL);

    Clear();
    auto fail = [&] {
        Clear();
        throw EReadError(Messages::SReadError);
    };
    // The size is where the content is expected to end, not where it must: a writer that takes no lock may still
    // append, and some files tell no size. The reading goes on until the end of the file.
    std::int64_t done = 0;
    auto grow = [&](std::int64_t size) {
        try {
            SetSizeToFill(size);
        } catch (const std::bad_alloc&) {
            // A file larger than the memory at hand is a read that fails, and leaves nothing taken.
            fail();
        }
    };
    grow(status.st_size);
    for (;;) {
        if (done == FSize) {
            // Full as the size foretold: only a read past it tells whether the file goes on, and it needs no room.
            std::uint8_t more[65536];
            ssize_t n = ::read(file.Get(), more, sizeof more);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) fail();
            if (n == 0) break;
            grow(done + n);
            std::memcpy(FMemory.get() + done, more, static_cast<std::size_t>(n));
            done += n;
            continue;
        }
        ssize_t n = ::read(file.Get(), FMemory.get() + done, static_cast<std::size_t>(FSize - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail();
        if (n == 0) break;
        done += n;
    }
    SetSizeToFill(done);
    FPosition = 0;
}
