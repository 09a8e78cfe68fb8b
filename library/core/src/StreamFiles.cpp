// Saving a memory stream to a file and loading it back, with the file locks that stand for sharing modes.
#include "paneldesc/core/Stream.h"

#include "FilePlaces.h"

#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Messages.h"
#include "paneldesc/core/SystemError.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

using Files::TDescriptor;
using Files::TFilePlace;

constexpr char TemporaryMark[] = ".tmp-";
constexpr std::size_t RandomLetters = 12;

// An unpredictable name beside name, so that nobody can take it first.
bool TemporaryName(const std::string& name, std::string& result) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[RandomLetters];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return false;
    result = "." + name + TemporaryMark;
    for (unsigned char byte : random) result += letters[byte % (sizeof letters - 1)];
    return true;
}

bool IsTemporaryName(const std::string& entry, const std::string& name) {
    const std::string prefix = "." + name + TemporaryMark;
    return entry.size() == prefix.size() + RandomLetters && entry.compare(0, prefix.size(), prefix) == 0;
}

bool SameFile(int directory, const char* name, int handle) {
    struct stat named {
    }, open{};
    return ::fstatat(directory, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(handle, &open) == 0 &&
           named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// The new content's file until it takes the old one's place; Name stays empty while it has none.
struct TTemporary {
    TDescriptor File;
    std::string Name;
};

bool TmpFileUnsupported(int code) { return code == EOPNOTSUPP || code == EISDIR || code == EINVAL; }

// The lock tells other Saves that the file is in use; it must still be the one that bears the name.
bool Claim(int directory, const TTemporary& temp) {
    return ::flock(temp.File.Get(), LOCK_EX | LOCK_NB) == 0 &&
           (temp.Name.empty() || SameFile(directory, temp.Name.c_str(), temp.File.Get()));
}

bool CreateNamedTemporary(int directory, const std::string& name, TTemporary& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!TemporaryName(name, temp.Name)) return false;
        temp.File.Reset(
            ::openat(directory, temp.Name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (temp.File.Valid() && Claim(directory, temp)) return true;
        // A file that another Save took for a left one and removed has lost its name: another name is tried.
        if (!temp.File.Valid() && errno != EEXIST) return false;
    }
    temp.Name.clear();
    errno = EEXIST;
    return false;
}

// A file beside name that nobody else can open: nameless where the file system allows it, else under an
// unpredictable name with its owner's permissions alone. A new file takes the mode (and a default ACL) that the
// kernel gives any new file only where it stays nameless until it is complete.
bool CreateTemporary(int directory, const std::string& name, bool replacing, TTemporary& temp) {
    temp.File.Reset(::openat(directory, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, replacing ? 0600 : 0666));
    if (temp.File.Valid()) return Claim(directory, temp);
    if (!TmpFileUnsupported(errno)) return false;
    return CreateNamedTemporary(directory, name, temp);
}

mode_t NewFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Reads what get gives into buffer, asking for the size first, and again when it grew meanwhile.
template <class TGet> bool ReadSized(TGet get, std::vector<char>& buffer) {
    for (;;) {
        ssize_t size = get(nullptr, 0);
        if (size <= 0) {
            buffer.clear();
            return size == 0;
        }
        buffer.resize(static_cast<std::size_t>(size));
        ssize_t n = get(buffer.data(), buffer.size());
        if (n >= 0) {
            buffer.resize(static_cast<std::size_t>(n));
            return true;
        }
        if (errno != ERANGE) return false;
    }
}

// The extended attributes, the ACL among them, go with the content; a file system without them has none to copy.
bool CopyAttributes(int from, int to) {
    std::vector<char> names, value;
    if (!ReadSized([&](char* list, std::size_t size) { return ::flistxattr(from, list, size); }, names))
        return errno == ENOTSUP;
    for (std::size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        if (!ReadSized([&](char* data, std::size_t size) { return ::fgetxattr(from, name, data, size); }, value)) {
            // One that was removed since the list was read is not missed.
            if (errno == ENODATA) continue;
            return false;
        }
        if (::fsetxattr(to, name, value.data(), value.size(), 0) != 0) return false;
    }
    return true;
}

// The final mode and owner come before the first byte, so that the content is never open to more users than the
// file that it becomes.
bool Prepare(const TTemporary& temp, int existing, const struct stat& old) {
    const bool replacing = existing >= 0;
    if (!replacing) return temp.Name.empty() || ::fchmod(temp.File.Get(), NewFileMode()) == 0;
    // The owner can be kept only by a user who may give files away (root); anyone else's new file is his own.
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
        (void)!::fchown(temp.File.Get(), old.st_uid, old.st_gid);
    return CopyAttributes(existing, temp.File.Get()) && ::fchmod(temp.File.Get(), old.st_mode & 07777) == 0;
}

bool RemoveIfLeft(int directory, const char* entry) {
    struct stat status {};
    if (::fstatat(directory, entry, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != ::geteuid())
        return true;
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    TDescriptor file(::openat(directory, entry, O_RDONLY | flags));
    if (!file.Valid()) file.Reset(::openat(directory, entry, O_WRONLY | flags));
    // A live Save holds its temporary file locked.
    if (!file.Valid() || ::flock(file.Get(), LOCK_EX | LOCK_NB) != 0 || !SameFile(directory, entry, file.Get()))
        return true;
    return ::unlinkat(directory, entry, 0) == 0 || errno == ENOENT;
}

// A Save killed after its temporary file got a name leaves that file behind; the next Save in the directory
// removes those of this user that no live Save holds, so that they do not pile up.
bool RemoveLeftTemporaries(int directory, const std::string& name) {
    TDescriptor listing(::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // A directory that may be written but not read shows no entries: no left file can be found there.
    if (!listing.Valid()) return true;
    std::unique_ptr<DIR, int (*)(DIR*)> entries(::fdopendir(listing.Get()), ::closedir);
    if (!entries) return false;
    listing.Release();
    while (const dirent* entry = ::readdir(entries.get()))
        if (IsTemporaryName(entry->d_name, name) && !RemoveIfLeft(directory, entry->d_name)) return false;
    return true;
}

// Links the complete file in under a temporary name, from which it replaces the target at once.
bool LinkIn(int directory, const std::string& name, TTemporary& temp) {
    const std::string self = "/proc/self/fd/" + std::to_string(temp.File.Get());
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!TemporaryName(name, temp.Name)) break;
        const char* linkName = temp.Name.c_str();
        if (::linkat(temp.File.Get(), "", directory, linkName, AT_EMPTY_PATH) == 0) return true;
        // Without CAP_DAC_READ_SEARCH the kernel links an open file in only through its entry in /proc.
        if (errno == ENOENT && ::linkat(AT_FDCWD, self.c_str(), directory, linkName, AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST) break;
    }
    temp.Name.clear();
    return false;
}

bool Publish(int directory, const std::string& name, TTemporary& temp) {
    if (temp.Name.empty() && !LinkIn(directory, name, temp)) return false;
    return ::renameat(directory, temp.Name.c_str(), directory, name.c_str()) == 0;
}

// Drops the temporary file and gives back the error that made it useless.
int Discard(int directory, TTemporary& temp) {
    int code = errno;
    temp.File.Reset(-1);
    if (!temp.Name.empty()) ::unlinkat(directory, temp.Name.c_str(), 0);
    return code;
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

bool ReadWhole(int handle, std::int64_t size, std::string& content) {
    content.resize(static_cast<std::size_t>(size));
    for (std::int64_t done = 0; done < size;) {
        ssize_t n = ::pread(handle, content.data() + done, static_cast<std::size_t>(size - done), done);
        if (n < 0 && errno == EINTR) continue;
        // The file is shorter than it was a moment ago: its old content is not whole.
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

bool WriteAt(int handle, const std::uint8_t* bytes, std::int64_t count) {
    for (std::int64_t done = 0; done < count;) {
        ssize_t n = ::pwrite(handle, bytes + done, static_cast<std::size_t>(count - done), done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// Rewrites the open file itself: the new bytes over the old ones first and only then the file cut to their length,
// so that no moment leaves it empty; when that fails, the old content goes back as far as the disk allows.
bool RewriteInPlace(int handle, const std::string& old, const std::uint8_t* bytes, std::int64_t count) {
    if (WriteAt(handle, bytes, count) && ::ftruncate(handle, count) == 0 && ::fsync(handle) == 0) return true;
    const auto oldSize = static_cast<std::int64_t>(old.size());
    if (WriteAt(handle, reinterpret_cast<const std::uint8_t*>(old.data()), oldSize) &&
        ::ftruncate(handle, oldSize) == 0)
        ::fsync(handle);
    return false;
}

// The file that a Save replaces, open and locked; File stays invalid when there is none.
struct TExisting {
    TDescriptor File;
    struct stat Status {};
    int ReadRefusal = 0; // why the file could not be opened for reading too, if it could not
};

// Returns 0, or the error that refuses the Save.
int OpenExisting(int directory, const char* name, TExisting& existing) {
    if (::fstatat(directory, name, &existing.Status, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT ? 0 : errno;
    const mode_t mode = existing.Status.st_mode;
    if (S_ISDIR(mode)) return EISDIR;
    if (!S_ISREG(mode)) return EINVAL;
    // A file without any write permission is read-only, for every user alike.
    if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return EACCES;
    // Read access too, where the file allows it: a rewrite in place needs the old content.
    const int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
    existing.File.Reset(::openat(directory, name, O_RDWR | flags));
    if (!existing.File.Valid() && errno == EACCES) {
        existing.ReadRefusal = errno;
        existing.File.Reset(::openat(directory, name, O_WRONLY | flags));
    }
    if (!existing.File.Valid()) return errno;
    // Nobody else may have the file open through its lock while it is replaced.
    return ::flock(existing.File.Get(), LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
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

    TExisting existing;
    if (int code = OpenExisting(directory, place.Name.c_str(), existing)) refuse(code);
    const bool exists = existing.File.Valid();

    TTemporary temp;
    if (!CreateTemporary(directory, place.Name, exists, temp)) {
        // A folder that allows no new file still lets its user rewrite a file that he may write and read: in place,
        // with the old content kept aside and written back when the new one does not fit.
        if (exists && (errno == EACCES || errno == EPERM)) {
            std::string old;
            if (existing.ReadRefusal != 0) refuse(existing.ReadRefusal);
            if (!ReadWhole(existing.File.Get(), existing.Status.st_size, old)) refuse(errno);
            if (!RewriteInPlace(existing.File.Get(), old, FMemory.get(), FSize))
                throw EWriteError(Messages::SWriteError);
            return;
        }
        refuse(Discard(directory, temp));
    }
    if (!RemoveLeftTemporaries(directory, place.Name) || !Prepare(temp, existing.File.Get(), existing.Status))
        refuse(Discard(directory, temp));
    if (!WriteAll(temp.File.Get(), FMemory.get(), FSize) || ::fsync(temp.File.Get()) != 0) {
        Discard(directory, temp);
        throw EWriteError(Messages::SWriteError);
    }
    if (!Publish(directory, place.Name, temp)) refuse(Discard(directory, temp));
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
    TDescriptor file(
        ::openat(place.Directory.Get(), place.Name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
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
