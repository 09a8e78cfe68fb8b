#pragma once
// Helpers of the tests that run file operations in child processes, as other users and under fault.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

struct TTestUser {
    uid_t Uid;
    gid_t Gid;
};

// A second unprivileged user of the tests' own, created on first use; that takes root.
inline TTestUser SecondUser() {
    static const char name[] = "panelfiles";
    if (!::getpwnam(name))
        (void)!std::system("useradd --system --no-create-home --shell /usr/sbin/nologin panelfiles >/dev/null 2>&1");
    const passwd* entry = ::getpwnam(name);
    if (!entry) throw std::runtime_error("useradd panelfiles failed");
    return {entry->pw_uid, entry->pw_gid};
}

// Makes the calling (child) process the given user, without supplementary groups.
inline void BecomeUser(const TTestUser& user) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(user.Gid) != 0 || ::setuid(user.Uid) != 0)
        throw std::runtime_error("setuid failed");
}

// Runs body in a child process and returns what it reported; a child that dies reports nothing.
inline std::string RunInChild(const std::function<std::string()>& body) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return "pipe failed";
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipeEnds[0]);
        std::string result;
        try {
            result = body();
        } catch (const std::exception& e) {
            result = e.what();
        }
        (void)!::write(pipeEnds[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string output;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return output;
}
