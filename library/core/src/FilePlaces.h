#pragma once
// Where a named file lies: an open directory and a name in it, found as open finds it. The directory is held
// open, so that the file is reached however deep it lies, without an absolute path that the kernel would refuse.
#include <fcntl.h>
#include <string>
#include <utility>

namespace Files {

// Closes a descriptor when it goes out of scope; AT_FDCWD, the current directory, is never closed.
class TDescriptor {
public:
    explicit TDescriptor(int handle = -1) : FHandle(handle) {}
    ~TDescriptor() { Reset(-1); }
    TDescriptor(TDescriptor&& other) noexcept : FHandle(std::exchange(other.FHandle, -1)) {}
    TDescriptor& operator=(TDescriptor&& other) noexcept {
        if (this != &other) Reset(std::exchange(other.FHandle, -1));
        return *this;
    }
    int Get() const { return FHandle; }
    int Release() { return std::exchange(FHandle, -1); }
    bool Valid() const { return FHandle >= 0 || FHandle == AT_FDCWD; }
    void Reset(int handle);

private:
    int FHandle;
};

struct TFilePlace {
    TDescriptor Directory{AT_FDCWD};
    std::string Name;
};

// Finds the file that fileName designates, following symbolic links as open does, except a link in a sticky,
// world-writable directory that belongs neither to this user nor to the directory's owner: following such a link
// is refused with EACCES, as the kernel's protected_symlinks refuses it, whether or not the machine has that on.
// The last name need not exist: a dangling link leads to the place of its missing target. On failure it returns
// false and leaves the reason in errno.
bool FindFilePlace(const std::string& fileName, TFilePlace& place);

} // namespace Files
