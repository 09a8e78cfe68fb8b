/*
 * Sends finished bytes to standard output or to a named path and reports failure as EOutputError.
 * Both routes share one write loop that returns an error number instead of throwing. That lets the
 * file route close its handle and remove its temporary file before it throws.
 */
#include "Output.h"

#include "EscapedText.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const std::string& place, int error) {
    throw EOutputError("cannot write " + place + ": " + std::strerror(error));
}

std::string Quoted(const std::string& path) {
    std::string quoted = "'";
    quoted += EscapedText(path);
    quoted += '\'';
    return quoted;
}

// Returns 0, or the errno of the failed write.
int WriteAll(int handle, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(handle, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write may take fewer bytes than offered, so the loop goes on with the rest.
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// The mask can be read only by setting it, so it is put back at once; a mask of 022 gives 0644.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

void RequireStandardOutput() {
    if (::fcntl(STDOUT_FILENO, F_GETFL) < 0) Fail("the output", errno);
}

void WriteStandardOutput(std::string_view data) {
    if (const int error = WriteAll(STDOUT_FILENO, data)) Fail("the output", error);
}

void WriteOutputFile(const std::string& path, std::string_view data) {
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        const int handle = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (handle < 0) Fail(Quoted(path), errno);
        const int error = WriteAll(handle, data);
        if (::close(handle) != 0 && error == 0 && errno != EINTR) Fail(Quoted(path), errno);
        if (error) Fail(Quoted(path), error);
        return;
    }
    // In the same directory, the rename stays within one file system and replaces the target in
    // one step.
    std::string temporary = path + ".XXXXXX";
    const int handle = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (handle < 0) Fail(Quoted(path), errno);
    int error = WriteAll(handle, data);
    // mkostemp creates the file with mode 0600, hence the explicit mode. From here the first error
    // is kept and skips the later steps, except the close.
    if (!error && ::fchmod(handle, exists ? existing.st_mode & 07777 : NewFileMode()) != 0) error = errno;
    if (!error && ::fsync(handle) != 0) error = errno;
    if (::close(handle) != 0 && !error) error = errno;
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
    if (error) {
        ::unlink(temporary.c_str());
        Fail(Quoted(path), error);
    }
}
