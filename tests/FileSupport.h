#pragma once
// Helpers of the tests that run file operations in child processes, as other users and under fault.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

struct TTestUser {
    uid_t Uid;
    gid_t Gid;
};

// A second unprivileged user of the tests' own, created on first use; that takes root. Tests that run at once
// may race to create it, and useradd fails while another holds the lock on the user database: it is tried again.
inline TTestUser SecondUser() {
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (const passwd* entry = ::getpwnam("panelfiles")) return {entry->pw_uid, entry->pw_gid};
        if (std::system("useradd --system --no-create-home --shell /usr/sbin/nologin panelfiles >/dev/null 2>&1"))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    throw std::runtime_error("useradd panelfiles failed");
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

// A child process that runs body once strace has attached to it; strace applies the injection (such as
// "signal=KILL" or "delay_enter=5000000") to the system calls named, so that the child is killed or held at a
// chosen call for real. With no calls named it runs untraced, when Go is called.
class TTracedChild {
public:
    TTracedChild(const std::string& calls, const std::string& injection, const std::function<std::string()>& body)
        : FCalls(calls) {
        int go[2], out[2];
        if (::pipe(go) != 0 || ::pipe(out) != 0) throw std::runtime_error("pipe failed");
        FPid = ::fork();
        if (FPid == 0) RunChild(go, out, body);
        ::close(go[0]);
        ::close(out[1]);
        FGo = go[1];
        FOutput = out[0];
        if (!calls.empty()) StartTracer(injection);
    }
    ~TTracedChild() {
        if (FPid > 0) {
            Kill();
            Wait();
        }
        if (FGo >= 0) ::close(FGo);
        if (FOutput >= 0) ::close(FOutput);
    }
    TTracedChild(const TTracedChild&) = delete;
    TTracedChild& operator=(const TTracedChild&) = delete;

    pid_t Pid() const { return FPid; }
    // Lets the child run body.
    void Go() {
        if (!FCalls.empty()) WaitFor([&] { return TracerOf(FPid) != 0; }, "strace did not attach");
        (void)!::write(FGo, "g", 1);
        ::close(FGo);
        FGo = -1;
    }
    // Waits until the child stands at the entry of system call number, held there by a delay_enter injection.
    void WaitUntilIn(long number) {
        WaitFor([&] { return CurrentCall(FPid) == number; }, "the child never reached the call");
    }
    // Kills the child, and its tracer, which would otherwise sit out the delay that it injected.
    void Kill() {
        ::kill(FPid, SIGKILL);
        if (FTracer > 0) ::kill(FTracer, SIGKILL);
    }
    // Waits for the child's end; returns what body reported ("killed" when the child was killed).
    std::string Wait() {
        std::string output;
        char buffer[512];
        for (ssize_t n; (n = ::read(FOutput, buffer, sizeof buffer)) > 0;) output.append(buffer, n);
        int status = 0;
        ::waitpid(FPid, &status, 0);
        FPid = -1;
        if (FTracer > 0) ::waitpid(FTracer, nullptr, 0);
        FTracer = -1;
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? "killed" : output;
    }

private:
    [[noreturn]] static void RunChild(int go[2], int out[2], const std::function<std::string()>& body) {
        ::close(go[1]);
        ::close(out[0]);
        // Under a restricted ptrace scope only a tracer that the tracee names may attach.
        ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY);
        char byte;
        if (::read(go[0], &byte, 1) != 1) ::_exit(1);
        std::string result;
        try {
            result = body();
        } catch (const std::exception& e) {
            result = e.what();
        }
        (void)!::write(out[1], result.data(), result.size());
        ::_exit(0);
    }
    void StartTracer(const std::string& injection) {
        const std::string pid = std::to_string(FPid), trace = "trace=" + FCalls;
        const std::string inject = "inject=" + FCalls + ":" + injection;
        FTracer = ::fork();
        if (FTracer == 0) {
            // Its own remarks (on the delays that it injects) are no concern of the tests.
            int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, 2);
            ::execlp("strace", "strace", "-qq", "-o", "/dev/null", "-e", trace.c_str(), "-e", inject.c_str(), "-p",
                     pid.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    static long StatusField(pid_t pid, const std::string& field) {
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
        return -1;
    }
    static long TracerOf(pid_t pid) { return StatusField(pid, "TracerPid:"); }
    static long CurrentCall(pid_t pid) {
        std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
        long number = -1;
        syscall >> number;
        return number;
    }
    static void WaitFor(const std::function<bool()>& condition, const char* failure) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) throw std::runtime_error(failure);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    std::string FCalls;
    pid_t FPid = -1, FTracer = -1;
    int FGo = -1, FOutput = -1;
};

// A file system mounted for one test, and unmounted with it; Mounted() is false where mounting is not possible.
class TTestMount {
public:
    TTestMount(const std::string& command, const std::string& point) : FPoint(point) {
        FMounted = ::geteuid() == 0 && std::system((command + " >/dev/null 2>&1").c_str()) == 0;
    }
    ~TTestMount() {
        if (FMounted) (void)!std::system(("umount " + FPoint + " 2>/dev/null || umount -l " + FPoint).c_str());
    }
    TTestMount(const TTestMount&) = delete;
    TTestMount& operator=(const TTestMount&) = delete;
    bool Mounted() const { return FMounted; }

private:
    std::string FPoint;
    bool FMounted;
};

// The entries of directory, and of the open descriptors of process pid, that user can open for reading or for
// writing.
inline std::string OpenableBy(const TTestUser& user, const std::string& directory, pid_t pid) {
    return RunInChild([&] {
        BecomeUser(user);
        std::string found;
        for (const std::string& folder : {directory, "/proc/" + std::to_string(pid) + "/fd"}) {
            DIR* entries = ::opendir(folder.c_str());
            if (!entries) continue;
            while (const dirent* entry = ::readdir(entries)) {
                const std::string path = folder + "/" + entry->d_name;
                for (int mode : {O_RDONLY, O_WRONLY}) {
                    int handle = ::open(path.c_str(), mode | O_NONBLOCK | O_NOFOLLOW);
                    struct stat status {};
                    if (handle >= 0 && ::fstat(handle, &status) == 0 && S_ISREG(status.st_mode))
                        found += path + (mode == O_RDONLY ? " (read) " : " (write) ");
                    if (handle >= 0) ::close(handle);
                }
            }
            ::closedir(entries);
        }
        return found;
    });
}
