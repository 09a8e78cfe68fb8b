// Saving a memory stream to a file and loading it back, with the file locks that stand for sharing modes.
#include "paneldesc/core/Stream.h"

#include "FilePlaces.h"

#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"
#include "paneldesc/core/SystemError.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Files::TDescriptor;
using Files::TFilePlace;

int CreateTemporaryBeside(int directory, const std::string& target, std::string& tempName) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = "." + target + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        int handle = ::openat(directory, tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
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

std::string ReadWhole(int directory, const std::string& name) {
    std::string content;
    TDescriptor handle(::openat(directory, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (!handle.Valid()) return content;
    char buffer[65536];
    for (ssize_t n; (n = ::read(handle.Get(), buffer, sizeof buffer)) > 0;) content.append(buffer, n);
    return content;
}

// Replaces the content of the open file; on failure the old content is put back as far as the disk allows.
bool RewriteInPlace(int handle, const TFilePlace& place, const std::uint8_t* bytes, std::int64_t count) {
    const std::string old = ReadWhole(place.Directory.Get(), place.Name);
    if (::ftruncate(handle, 0) == 0 && ::lseek(handle, 0, SEEK_SET) == 0 && WriteAll(handle, bytes, count) &&
        ::fsync(handle) == 0)
        return true;
    if (::ftruncate(handle, 0) == 0 && ::lseek(handle, 0, SEEK_SET) == 0 &&
        WriteAll(handle, reinterpret_cast<const std::uint8_t*>(old.data()), static_cast<std::int64_t>(old.size())))
        ::fsync(handle);
    return false;
}

void SyncDirectory(int directory) {
    TDescriptor handle(::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The rename is already visible; syncing the directory only hastens its way to the disk.
    if (handle.Valid()) ::fsync(handle.Get());
}

} // namespace

void TMemoryStream::SaveToFile(const std::string& fileName) const {
    const std::string path = ExpandFileName(fileName);
    auto refuse = [&](int code) -> void {
        throw EFCreateError(Format(Messages::SFCreateErrorEx, {path, SystemErrorText(code)}));
    };
    TFilePlace place;
    if (!Files::FindFilePlace(fileName, place)) refuse(errno);
    const int directory = place.Directory.Get();
    const char* name = place.Name.c_str();

    TDescriptor existing;
    struct stat status {};
    bool exists = ::fstatat(directory, name, &status, AT_SYMLINK_NOFOLLOW) == 0;
    if (!exists && errno != ENOENT) refuse(errno);
    if (exists) {
        if (S_ISDIR(status.st_mode)) refuse(EISDIR);
        if (!S_ISREG(status.st_mode)) refuse(EINVAL);
        // A file without any write permission is read-only, for every user alike.
        if ((status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) refuse(EACCES);
        existing.Reset(::openat(directory, name, O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
        if (!existing.Valid()) refuse(errno);
        // Nobody else may have the file open through its lock while it is replaced.
        if (::flock(existing.Get(), LOCK_EX | LOCK_NB) != 0) refuse(errno);
    }

    std::string tempName;
    TDescriptor temp(CreateTemporaryBeside(directory, place.Name, tempName));
    if (!temp.Valid() && exists && (errno == EACCES || errno == EPERM)) {
        // A folder that allows no new file still lets its user rewrite a file that he may write: in place, with
        // the old content kept aside and written back when the new one does not fit.
        if (!RewriteInPlace(existing.Get(), place, FMemory.get(), FSize)) throw EWriteError(Messages::SWriteError);
        return;
    }
    if (!temp.Valid()) refuse(errno);
    ::flock(temp.Get(), LOCK_EX | LOCK_NB);
    auto discard = [&] {
        temp.Reset(-1);
        ::unlinkat(directory, tempName.c_str(), 0);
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
    if (::renameat(directory, tempName.c_str(), directory, name) != 0) {
        int code = errno;
        discard();
        refuse(code);
    }
    SyncDirectory(directory);
}

void TMemoryStream::LoadFromFile(const std::string& fileName) {
    const std::string path = ExpandFileName(fileName);
    auto refuse = [&](int code) -> void {
        throw EFOpenError(Format(Messages::SFOpenErrorEx, {path, SystemErrorText(code)}));
    };
    TFilePlace place;
    if (!Files::FindFilePlace(fileName, place)) refuse(errno);
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    TDescriptor file(::openat(place.Directory.Get(), place.Name.c_str(),
                              O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (!file.Valid()) refuse(errno);
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) refuse(errno);
    if (S_ISDIR(status.st_mode)) refuse(EISDIR);
    // A FIFO, socket or device has no whole content to load.
    if (!S_ISREG(status.st_mode)) refuse(EINVAL);
    // Others may read the file meanwhile, but a writer holding it makes the open fail.
    if (::flock(file.Get(), LOCK_SH | LOCK_NB) != 0) refuse(errno);

    Clear();
    SetSize(status.st_size);
    std::int64_t done = 0;
    while (done < FSize) {
        ssize_t n = ::read(file.Get(), FMemory.get() + done, static_cast<std::size_t>(FSize - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Clear();
            throw EReadError(Messages::SReadError);
        }
        done += n;
    }
    FPosition = 0;
}
