/*
 * Saves and loads a TMemoryStream by file name on real file systems and checks content, mode,
 * owner, attributes, links and locks, and what is left after a failed or killed save. The fixture
 * gives each test a fresh directory, so an exact listing shows whether a temporary file stayed
 * behind. Work that needs another user, a lower limit or another current directory runs in a
 * child, which reports its outcome as text while the parent keeps its rights for the checks.
 * Traced children are created first and begin their save at Go.
 */
#include "FileSupport.h"
#include "TestSupport.h"
#include "paneldesc/core/Errors.h"
#include "paneldesc/core/Stream.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class StreamFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array.
        char pattern[] = "/tmp/stream-files-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        FDirectory = pattern;
        FFile = FDirectory + "/AAA.dat";
    }
    void TearDown() override {
        // The mount is let go first, because its mount point lies inside the tree that is removed
        // next. The mode is put back because some tests leave the directory at 0555, where an
        // ordinary user could delete nothing.
        FMount.reset();
        ::chmod(FDirectory.c_str(), 0700);
        fs::remove_all(FDirectory);
    }

    static void WriteFile(const std::string& path, const std::string& bytes) {
        // The unnamed stream is closed at the end of the statement, so the bytes are in the file
        // on return. An existing file is truncated but keeps its owner and mode.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened reads as an empty string, just like an empty one, so checks
        // compare with text that is not empty.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> DirectoryEntries() const {
        std::vector<std::string> names;
        // The order of a directory iterator is unspecified; comparing with a list is sound here
        // because the expected lists have a single name.
        for (const auto& entry : fs::directory_iterator(FDirectory)) names.push_back(entry.path().filename());
        return names;
    }
    static void Save(const std::string& bytes, const std::string& path) {
        TMemoryStream stream;
        LoadStream(stream, bytes);
        stream.SaveToFile(path);
    }
    // The outcome of body: "ok", or the class and message of the error it met.
    static std::string Outcome(const std::function<void()>& body) {
        // Exception and what derives from it become text; an error of another type passes through
        // to the caller.
        try {
            body();
            return "ok";
        } catch (const Exception& e) {
            return std::string(e.ClassName()) + ": " + e.what();
        }
    }
    // Runs body in a child process and returns what it printed; body reports "ok" or the error it met.
    static std::string InChild(const std::function<void()>& prepare, const std::function<void()>& body) {
        return RunInChild([&] {
            // prepare runs inside Outcome as well: if it throws, say because setuid failed, body
            // is skipped and the error is reported, so body does not run with the wrong rights.
            return Outcome([&] {
                prepare();
                body();
            });
        });
    }
    static void DropPrivileges() {
        // The group is changed first, since after setuid the process would no longer have the
        // right to do so. A process that is not root stays as it is.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) throw Exception("setuid failed");
    }

    // Where Saves are tried: a directory on the test's own file system, which has O_TMPFILE, and, where it can
    // be mounted, one of a FUSE file system (bindfs) that has none, so that the temporary file needs a name.
    struct TPlace {
        std::string Directory;
        // Each string stands for one killed run; commas join the variants of a call, whichever of
        // them the save happens to use.
        std::vector<std::string> KillCalls; // the calls of a Save at which it is killed there
    };
    // mkdir masks its mode with the umask, so chmod follows to set exactly the mode asked for,
    // including the sticky bit of 01777.
    std::vector<TPlace> SavePlaces(mode_t mode) {
        const std::string local = FDirectory + "/local", source = FDirectory + "/source", view = FDirectory + "/view";
        for (const std::string& folder : {local, source, view}) {
            ::mkdir(folder.c_str(), 0700);
            ::chmod(folder.c_str(), mode);
        }
        // A file opened with O_TMPFILE has no name until linkat gives it one, so a save can also
        // be killed at that step here; the list for the FUSE view leaves it out.
        std::vector<TPlace> places{{local, {"fsync", "linkat", "rename,renameat,renameat2"}}};
        // Kept in the fixture and not in a local, because the view has to stay mounted after this
        // method returns its path. A second call in one test would replace the mount.
        FMount = std::make_unique<TTestMount>("bindfs " + source + " " + view, view);
        if (FMount->Mounted()) {
            // Checks the premise of the second place: if this open succeeded, the view would
            // merely repeat the local case.
            int probe = ::open(view.c_str(), O_TMPFILE | O_WRONLY, 0600);
            EXPECT_LT(probe, 0) << "the FUSE file system has O_TMPFILE after all";
            places.push_back({view, {"fsync", "rename,renameat,renameat2"}});
        } else {
            // Only a line of output, since the local place is still to be tested and GTEST_SKIP
            // would end the function.
            std::cout << "[ SKIPPED  ] a file system without O_TMPFILE: bindfs cannot be mounted here\n";
        }
        return places;
    }
    static std::vector<std::string> Entries(const std::string& directory) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename());
        return names;
    }

    std::string FDirectory;
    std::string FFile;
    // Null until SavePlaces is called.
    std::unique_ptr<TTestMount> FMount;
};

TEST_F(StreamFiles, SaveWritesExactlyTheBytesAndLoadReadsThemBack) {
    // 500 old bytes against 11 new ones: a save that failed to cut the file would leave a tail of
    // o's. Mode 0640 differs from 0600 and from the usual 0644, so it has to be carried over from
    // the old file.
    WriteFile(FFile, std::string(500, 'o'));
    ::chmod(FFile.c_str(), 0640);
    Save("new content", FFile);
    EXPECT_EQ(ReadFile(FFile), "new content");
    EXPECT_EQ(fs::status(FFile).permissions(), fs::perms(0640));
    EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"AAA.dat"});

    TMemoryStream loaded;
    // The stream starts with content and with its position at 5, to show that loading replaces the
    // content and rewinds.
    loaded.WriteBuffer("stale", 5);
    loaded.LoadFromFile(FFile);
    EXPECT_EQ(loaded.Position(), 0);
    EXPECT_EQ(StreamBytes(loaded), "new content");
}

TEST_F(StreamFiles, ATemporaryFileIsOpenToNoOtherUserDuringASaveNorAfterItIsKilled) {
    if (::geteuid() != 0) GTEST_SKIP() << "a second user is created by root only";
    const TTestUser other = SecondUser();
    // mkdtemp makes the directory with mode 0700. Unless it is opened up, the other user could not
    // reach the files at all and the checks below would pass for the wrong reason.
    ASSERT_EQ(::chmod(FDirectory.c_str(), 0755), 0);
    for (const TPlace& place : SavePlaces(0755)) {
        SCOPED_TRACE(place.Directory);
        const std::string file = place.Directory + "/AAA.dat";
        WriteFile(file, "old");
        // The target itself is private, so whatever the other user managed to open would have to
        // come from the save.
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        // Held at the fsync of the new content, with every byte written, under a umask that masks nothing.
        TTracedChild save("fsync", "delay_enter=20000000", [&] {
            ::umask(0);
            Save(std::string(5000, 's'), file);
            return "saved";
        });
        save.Go();
        save.WaitUntilIn(SYS_fsync);
        // Checked once while the child still holds its temporary file and once after its death,
        // when only what lies in the directory can remain.
        EXPECT_EQ(OpenableBy(other, place.Directory, save.Pid()), "");
        save.Kill();
        EXPECT_EQ(save.Wait(), "killed");
        EXPECT_EQ(OpenableBy(other, place.Directory, 0), "");
        // The kill comes before the new content has taken over the name, so the old content must
        // still be there.
        EXPECT_EQ(ReadFile(file), "old");
    }
}

TEST_F(StreamFiles, SavesKilledAtAnyStepLeaveNoTemporaryFileForOthersNorOneThatPilesUp) {
    if (::geteuid() != 0) GTEST_SKIP() << "a second user is created by root only";
    const TTestUser other = SecondUser();
    ASSERT_EQ(::chmod(FDirectory.c_str(), 0755), 0);
    for (const TPlace& place : SavePlaces(0755)) {
        SCOPED_TRACE(place.Directory);
        const std::string file = place.Directory + "/AAA.dat";
        WriteFile(file, "old");
        ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
        // Nothing is cleaned up between the kills, so their leftovers add up. The save after the
        // loop has to succeed among them and end with AAA.dat as the only entry.
        for (const std::string& calls : place.KillCalls) {
            SCOPED_TRACE("killed at " + calls);
            TTracedChild save(calls, "signal=KILL", [&] {
                Save("new", file);
                return "saved";
            });
            save.Go();
            EXPECT_EQ(save.Wait(), "killed");
            EXPECT_EQ(OpenableBy(other, place.Directory, 0), "");
            // The rename is the last step at which a save is killed, and it too is stopped before
            // it takes effect; a file with new content here would mean that the name was replaced
            // too early.
            EXPECT_EQ(ReadFile(file), "old");
        }
        Save("last", file);
        EXPECT_EQ(Entries(place.Directory), std::vector<std::string>{"AAA.dat"});
        EXPECT_EQ(ReadFile(file), "last");
        EXPECT_EQ(fs::status(file).permissions(), fs::perms(0600));
    }
}

TEST_F(StreamFiles, TemporaryNamesThatAnotherUserTookBeforehandDoNotStopASave) {
    if (::geteuid() != 0) GTEST_SKIP() << "a second user is created by root only";
    const TTestUser other = SecondUser();
    ASSERT_EQ(::chmod(FDirectory.c_str(), 0755), 0);
    // Mode 01777 lets the other user create entries in a directory that is not his.
    for (const TPlace& place : SavePlaces(01777)) {
        SCOPED_TRACE(place.Directory);
        const std::string file = place.Directory + "/AAA.dat";
        // Created before the names are taken, because they contain its process id, but held until
        // Go so that it meets them all.
        TTracedChild save("", "", [&] {
            Save("new", file);
            return "saved";
        });
        // The names that a Save of this process would try, were they made from its process id.
        std::string taken = RunInChild([&] {
            BecomeUser(other);
            const std::string prefix = place.Directory + "/.AAA.dat.tmp-" + std::to_string(save.Pid()) + "-";
            for (int n = 0; n < 2000; ++n) {
                std::string name = prefix + std::to_string(n);
                // If open fails it returns -1, on which close fails too, so one comparison covers
                // both. Closing at once keeps 2000 descriptors from piling up.
                if (::close(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644)) != 0) return "create failed";
            }
            return "taken";
        });
        ASSERT_EQ(taken, "taken");
        save.Go();
        EXPECT_EQ(save.Wait(), "saved");
        EXPECT_EQ(ReadFile(file), "new");
    }
}

// Every extended attribute of the file, by name, with its value.
std::map<std::string, std::string> Attributes(const std::string& path) {
    std::map<std::string, std::string> attributes;
    char names[4096], value[4096];
    // On failure the size is -1, the loop does not run and the map stays empty.
    ssize_t size = ::listxattr(path.c_str(), names, sizeof names);
    // The names lie one after the other, each ended by a zero byte: "user.origin" has 11
    // characters, so the next name starts 12 further on.
    for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
        ssize_t length = ::getxattr(path.c_str(), names + at, value, sizeof value);
        // An attribute whose value cannot be read, for instance because it exceeds the 4096 bytes
        // of the buffer, is entered with an empty value, so that its name still counts in a
        // comparison.
        attributes[names + at] = std::string(value, length < 0 ? 0 : static_cast<std::size_t>(length));
    }
    return attributes;
}

TEST_F(StreamFiles, SaveKeepsTheExtendedAttributesAndTheAclOfTheFile) {
    WriteFile(FFile, "old");
    ::chmod(FFile.c_str(), 0600);
    ::chmod(FDirectory.c_str(), 0755);
    ASSERT_EQ(std::system(("setfacl -m u:65534:rw " + FFile).c_str()), 0);
    // 6 is the length of "a test" without its closing zero.
    ASSERT_EQ(::setxattr(FFile.c_str(), "user.origin", "a test", 6, 0), 0);
    const auto before = Attributes(FFile);
    // Without this, two maps that both lack the ACL would compare equal and prove nothing.
    ASSERT_EQ(before.count("system.posix_acl_access"), 1u);
    Save("new", FFile);
    EXPECT_EQ(Attributes(FFile), before);
    // With an ACL the group bits show its mask. Granting rw to one user raises 0600 to 0660,
    // although the owning group itself still has no access.
    EXPECT_EQ(fs::status(FFile).permissions(), fs::perms(0660));
    if (::geteuid() == 0) {
        // The user whom the ACL names may still read the file; nobody else but its owner could.
        EXPECT_EQ(RunInChild([&] {
                      // This turns the child into user 65534, the one in the ACL. The directory's
                      // mode 0755 lets it get to the file; a refused read would return an empty
                      // string.
                      DropPrivileges();
                      return ReadFile(FFile);
                  }),
                  "new");
    }

    const std::string plain = FDirectory + "/plain";
    ::mkdir(plain.c_str(), 0755);
    // A local, so it is destroyed before TearDown removes the directory around it, also when the
    // test returns early through the skip.
    TTestMount ramfs("mount -t ramfs ramfs " + plain, plain);
    if (!ramfs.Mounted()) GTEST_SKIP() << "a file system without extended attributes (ramfs) cannot be mounted here";
    ASSERT_LT(::setxattr(plain.c_str(), "user.origin", "a test", 6, 0), 0) << "ramfs has extended attributes";
    // The first save creates the file; the second replaces an existing one and so has attributes
    // to carry over where the file system knows none. That must not make it fail.
    Save("first", plain + "/AAA.dat");
    Save("second", plain + "/AAA.dat");
    EXPECT_EQ(ReadFile(plain + "/AAA.dat"), "second");
}

TEST_F(StreamFiles, SaveByRootKeepsTheFilesOwner) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root may give a file away";
    WriteFile(FFile, "old");
    ASSERT_EQ(::chown(FFile.c_str(), 65534, 65534), 0);
    // A new file made by root would belong to root, so the old owner and group have to be carried
    // over.
    Save("new", FFile);
    struct stat status {};
    ASSERT_EQ(::stat(FFile.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 65534u);
    EXPECT_EQ(status.st_gid, 65534u);
    EXPECT_EQ(ReadFile(FFile), "new");
}

TEST_F(StreamFiles, SaveResolvesARelativeNameAgainstTheCurrentDirectory) {
    std::string previous = fs::current_path();
    fs::current_path(FDirectory);
    Save("x", "AAA.dat");
    // The current directory belongs to the whole process, so it is put back before the check and
    // before TearDown removes the directory.
    fs::current_path(previous);
    EXPECT_EQ(ReadFile(FFile), "x");
}

TEST_F(StreamFiles, SaveThroughASymbolicLinkReplacesTheFileItDesignates) {
    WriteFile(FDirectory + "/real.dat", "old");
    // A relative target counts from the directory of the link, not from the current one.
    fs::create_symlink("real.dat", FFile);
    Save("new", FFile);
    // Renaming a new file onto the link's own name would have left a regular file here.
    EXPECT_TRUE(fs::is_symlink(FFile));
    EXPECT_EQ(ReadFile(FDirectory + "/real.dat"), "new");
}

TEST_F(StreamFiles, DanglingAndLoopingLinksAreFollowedAsOpenFollowsThem) {
    fs::create_symlink("real.dat", FFile);
    // The target does not exist yet, so the save has to create it and leave the link pointing to
    // it.
    Save("new", FFile);
    EXPECT_TRUE(fs::is_symlink(FFile));
    EXPECT_EQ(ReadFile(FDirectory + "/real.dat"), "new");
    fs::remove(FFile);
    fs::remove(FDirectory + "/real.dat");

    // The link names itself, so following it has no end, and both saving and loading must report
    // that.
    fs::create_symlink("AAA.dat", FFile);
    const std::string loop = "Too many levels of symbolic links";
    EXPECT_THROW_MSG(Save("new", FFile), EFCreateError, "ファイル \"" + FFile + "\" を作成できません。" + loop);
    TMemoryStream stream;
    EXPECT_THROW_MSG(stream.LoadFromFile(FFile), EFOpenError, "ファイル " + FFile + " は開けません。 " + loop + " ");
    EXPECT_TRUE(fs::is_symlink(FFile));
    EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"AAA.dat"});
}

TEST_F(StreamFiles, ALinkThatAnotherUserPlantedInAStickyDirectoryIsNotFollowed) {
    if (::geteuid() != 0) GTEST_SKIP() << "a second user is created by root only";
    const TTestUser other = SecondUser();
    ASSERT_EQ(::chmod(FDirectory.c_str(), 0755), 0);
    const std::string sticky = FDirectory + "/shared", file = sticky + "/AAA.dat", victim = FDirectory + "/victim";
    ASSERT_EQ(::mkdir(sticky.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(sticky.c_str(), 01777), 0);
    WriteFile(victim, "secret");
    // The link is made in a child that has become the other user, because a link belongs to
    // whoever creates it and the rule tested here depends on that owner.
    auto plant = [&](const std::string& target, const std::string& link) {
        return InChild([&] { BecomeUser(other); },
                       [&] {
                           if (::symlink(target.c_str(), link.c_str()) != 0) throw Exception("symlink failed");
                       });
    };
    ASSERT_EQ(plant(victim, file), "ok");
    ASSERT_EQ(plant(FDirectory, sticky + "/folder"), "ok");
    // The planted link is the last part of the first name and a folder in the middle of the
    // second, so the whole path has to be checked. The mode of the victim would not stop root,
    // hence the refusal must come from the links.
    for (const std::string& name : {file, sticky + "/folder/victim"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW_MSG(Save("new", name), EFCreateError,
                         "ファイル \"" + name + "\" を作成できません。Permission denied");
        TMemoryStream stream;
        EXPECT_THROW_MSG(stream.LoadFromFile(name), EFOpenError,
                         "ファイル " + name + " は開けません。 Permission denied ");
    }
    EXPECT_EQ(ReadFile(victim), "secret");
    EXPECT_TRUE(fs::is_symlink(file));

    // The directory's owner's link, and the user's own, are followed there.
    fs::remove(file);
    fs::create_symlink(victim, file);
    // The save is now done by the other user, so the victim has to be his. He may create nothing
    // in the directory around it, which leaves rewriting the file in place.
    ASSERT_EQ(::chown(victim.c_str(), other.Uid, other.Gid), 0);
    EXPECT_EQ(InChild([&] { BecomeUser(other); }, [&] { Save("by the other user", file); }), "ok");
    EXPECT_EQ(ReadFile(victim), "by the other user");
    // This removes the link and not the victim behind it.
    fs::remove(file);
    ASSERT_EQ(plant(victim, file), "ok");
    EXPECT_EQ(InChild([&] { BecomeUser(other); }, [&] { Save("his own link", file); }), "ok");
    EXPECT_EQ(ReadFile(victim), "his own link");
}

TEST_F(StreamFiles, SaveAndLoadWorkInADirectoryDeeperThanPathMax) {
    // A step adds 201 characters. The 24 of the fixture's directory grow to 4245 after 21 steps,
    // the first length above 4200 and so beyond the 4096 of PATH_MAX.
    std::string deep = FDirectory;
    const std::string step(200, 'd');
    std::string report = RunInChild([&] {
        if (::chdir(FDirectory.c_str()) != 0) return std::string("chdir failed");
        // The tree is entered step by step under relative names, since the kernel would refuse one
        // path of this length.
        for (; deep.size() <= 4200; deep += "/" + step)
            if (::mkdir(step.c_str(), 0700) != 0 || ::chdir(step.c_str()) != 0) return std::string("mkdir failed");
        std::string saved = Outcome([] { Save("deep", "AAA.dat"); });
        TMemoryStream stream;
        std::string loaded = Outcome([&] { stream.LoadFromFile("AAA.dat"); });
        loaded += " " + StreamBytes(stream);
        // A bare name is passed, yet the report compared below has the full path in its messages,
        // although that path is too long to be opened.
        std::string missing = Outcome([&] { stream.LoadFromFile("BBB.dat"); });
        std::string refused = Outcome([&] {
            ::mkdir("CCC.dat", 0700);
            Save("x", "CCC.dat");
        });
        return saved + "\n" + loaded + "\n" + missing + "\n" + refused;
    });
    // The child lengthened its own copy of deep, so the parent repeats the count to get the same
    // path.
    for (; deep.size() <= 4200; deep += "/" + step) {
    }
    EXPECT_EQ(report, "ok\nok deep\nEFOpenError: ファイル " + deep +
                          "/BBB.dat は開けません。 No such file or directory \n"
                          "EFCreateError: ファイル \"" +
                          deep + "/CCC.dat\" を作成できません。Is a directory");
    // Removing a tree this deep takes a tool that walks it by descriptors.
    EXPECT_EQ(std::system(("rm -rf " + FDirectory + "/" + step).c_str()), 0);
}

TEST_F(StreamFiles, SaveRefusesAndLeavesTheFileAsItWas) {
    const std::string prefix = "ファイル \"" + FFile + "\" を作成できません。";
    {
        SCOPED_TRACE("read-only file");
        WriteFile(FFile, "old");
        ::chmod(FFile.c_str(), 0444);
        // Expected of root too, whom mode 0444 would not keep from writing, so the refusal has to
        // follow from the mode itself and not from a failed open.
        EXPECT_THROW_MSG(Save("new", FFile), EFCreateError, prefix + "Permission denied");
        EXPECT_EQ(ReadFile(FFile), "old");
        fs::remove(FFile);
    }
    {
        SCOPED_TRACE("a directory of that name");
        fs::create_directory(FFile);
        EXPECT_THROW_MSG(Save("new", FFile), EFCreateError, prefix + "Is a directory");
        fs::remove(FFile);
    }
    {
        SCOPED_TRACE("held by another opener");
        WriteFile(FFile, "old");
        int other = ::open(FFile.c_str(), O_RDONLY);
        // flock ties a lock to this one open and not to the process, so the save meets it as a
        // stranger's even though both run here. The save must give up at once instead of waiting.
        ASSERT_EQ(::flock(other, LOCK_SH), 0);
        EXPECT_THROW_MSG(Save("new", FFile), EFCreateError, prefix + "Resource temporarily unavailable");
        ::close(other);
        EXPECT_EQ(ReadFile(FFile), "old");
    }
    EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"AAA.dat"});
}

TEST_F(StreamFiles, SaveInADirectoryThatAllowsNoNewFile) {
    ::chmod(FDirectory.c_str(), 0555);
    // Run without privileges, because root may create files in a directory of mode 0555.
    std::string result = InChild(DropPrivileges, [&] { Save("new", FFile); });
    EXPECT_EQ(result, "EFCreateError: ファイル \"" + FFile + "\" を作成できません。Permission denied");
    EXPECT_FALSE(fs::exists(FFile));
}

TEST_F(StreamFiles, SaveRewritesAWritableFileInADirectoryThatAllowsNoNewFile) {
    WriteFile(FFile, std::string(500, 'o'));
    if (::geteuid() == 0) {
        // The child will run as user 65534 and has to own the file to be able to write it with
        // mode 0644.
        ASSERT_EQ(::chown(FFile.c_str(), 65534, 65534), 0);
    }
    ::chmod(FFile.c_str(), 0644);
    ::chmod(FDirectory.c_str(), 0555);
    // No temporary file can be made in this directory, so the save has to write into the file
    // itself and then cut the 500 old bytes to 3.
    std::string result = InChild(DropPrivileges, [&] { Save("new", FFile); });
    EXPECT_EQ(result, "ok");
    EXPECT_EQ(ReadFile(FFile), "new");
    EXPECT_EQ(fs::status(FFile).permissions(), fs::perms(0644));
    EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"AAA.dat"});
}

TEST_F(StreamFiles, AnInPlaceRewriteKilledAtAnyStepNeverLeavesTheFileEmpty) {
    // Longer than the new content, so that writing and cutting are separate steps with a state
    // between them that a kill can expose.
    const std::string old = "the last good content, longer than the new one";
    WriteFile(FFile, old);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(FFile.c_str(), 65534, 65534), 0);
    }
    ::chmod(FFile.c_str(), 0644);
    ::chmod(FDirectory.c_str(), 0555);
    for (const char* calls : {"write,pwrite64", "ftruncate", "fsync"}) {
        SCOPED_TRACE(std::string("killed at ") + calls);
        TTracedChild save(calls, "signal=KILL", [&] {
            DropPrivileges();
            Save("new", FFile);
            return "saved";
        });
        save.Go();
        EXPECT_EQ(save.Wait(), "killed");
        const std::string left = ReadFile(FFile);
        // Killed after the write but before the cut, the file starts with "new last good content",
        // the new bytes over the first three old ones. That is accepted, as is the old text; an
        // empty file is neither.
        EXPECT_TRUE(left == old || left.rfind("new", 0) == 0) << left;
        // Restores the content for the next kill; owner and mode stay, so the unprivileged child
        // can still write the file.
        WriteFile(FFile, old);
    }
    EXPECT_EQ(InChild(DropPrivileges, [&] { Save("new", FFile); }), "ok");
    EXPECT_EQ(ReadFile(FFile), "new");
}

// A rewrite in place that fails has to be undone from the old content. Mode 0200 lets the owner
// write but not read, so the save must refuse before it changes a byte.
TEST_F(StreamFiles, AFileWhoseOldContentCannotBeReadBackIsNotRewrittenInPlace) {
    WriteFile(FFile, "the last good content");
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(FFile.c_str(), 65534, 65534), 0);
    }
    ::chmod(FFile.c_str(), 0200);
    ::chmod(FDirectory.c_str(), 0555);
    const std::string refused = "EFCreateError: ファイル \"" + FFile + "\" を作成できません。Permission denied";
    EXPECT_EQ(InChild(DropPrivileges, [&] { Save("new", FFile); }), refused);
    auto unprivilegedWithLimit = [] {
        DropPrivileges();
        // By default this signal ends the process; ignored, it lets the write beyond the limit
        // fail with an error that the save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    // 1000 bytes would not fit under the limit of 64, yet the error is the one for creating and
    // not the one for writing: the refusal comes before the first write.
    EXPECT_EQ(InChild(unprivilegedWithLimit, [&] { Save(std::string(1000, 'n'), FFile); }), refused);
    EXPECT_EQ(fs::status(FFile).permissions(), fs::perms(0200));
    ::chmod(FFile.c_str(), 0600);
    EXPECT_EQ(ReadFile(FFile), "the last good content");
}

TEST_F(StreamFiles, AFullFileSystemLeavesTheOldContentWhole) {
    WriteFile(FFile, "the last good content");
    // The kernel refuses writes beyond RLIMIT_FSIZE as it refuses them on a full disk.
    auto limitFileSize = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    // At most 64 of the 1000 bytes can be written, so the save fails midway. The old content
    // survives and the listing shows that the unfinished copy is gone.
    std::string result = InChild(limitFileSize, [&] { Save(std::string(1000, 'n'), FFile); });
    EXPECT_EQ(result, "EWriteError: ストリームへの書き込みエラー");
    EXPECT_EQ(ReadFile(FFile), "the last good content");
    EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"AAA.dat"});
}

TEST_F(StreamFiles, AFullFileSystemInAFolderThatAllowsNoNewFileGivesTheOldContentBack) {
    WriteFile(FFile, "the last good content");
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(FFile.c_str(), 65534, 65534), 0);
    }
    ::chmod(FFile.c_str(), 0644);
    ::chmod(FDirectory.c_str(), 0555);
    auto unprivilegedWithLimit = [] {
        DropPrivileges();
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    // Here the failed write has gone into the file itself. The 21 old bytes fit under the limit of
    // 64, so they can be written back even though the limit still holds.
    std::string result = InChild(unprivilegedWithLimit, [&] { Save(std::string(1000, 'n'), FFile); });
    EXPECT_EQ(result, "EWriteError: ストリームへの書き込みエラー");
    EXPECT_EQ(ReadFile(FFile), "the last good content");
    EXPECT_EQ(DirectoryEntries(), std::vector<std::string>{"AAA.dat"});
}

TEST_F(StreamFiles, LoadRefusesWhatIsNoReadableRegularFile) {
    // The blank at the end belongs to the message: the reasons appended below end with one as
    // well.
    const std::string prefix = "ファイル " + FFile + " は開けません。 ";
    TMemoryStream stream;
    EXPECT_THROW_MSG(stream.LoadFromFile(FFile), EFOpenError, prefix + "No such file or directory ");
    fs::create_directory(FFile);
    EXPECT_THROW_MSG(stream.LoadFromFile(FFile), EFOpenError, prefix + "Is a directory ");
    fs::remove(FFile);
    // Opening a FIFO for reading normally waits for a writer, so the refusal also shows that
    // loading does not hang on it.
    ASSERT_EQ(::mkfifo(FFile.c_str(), 0600), 0);
    EXPECT_THROW_MSG(stream.LoadFromFile(FFile), EFOpenError, prefix + "Invalid argument ");
    fs::remove(FFile);
    // Reading this device has no end. The name is a link, so what counts is the type of the file
    // behind it.
    fs::create_symlink("/dev/zero", FFile);
    EXPECT_THROW_MSG(stream.LoadFromFile(FFile), EFOpenError, prefix + "Invalid argument ");
}

TEST_F(StreamFiles, LoadRefusesAFileThatIsBeingWritten) {
    WriteFile(FFile, "old");
    int writer = ::open(FFile.c_str(), O_WRONLY);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    TMemoryStream stream;
    EXPECT_THROW_MSG(stream.LoadFromFile(FFile), EFOpenError,
                     "ファイル " + FFile + " は開けません。 Resource temporarily unavailable ");
    ::close(writer);
    int reader = ::open(FFile.c_str(), O_RDONLY);
    // A shared lock is what another reader holds, and readers do not shut each other out; the
    // exclusive one above did.
    ASSERT_EQ(::flock(reader, LOCK_SH), 0);
    EXPECT_NO_THROW(stream.LoadFromFile(FFile));
    ::close(reader);
}

TEST_F(StreamFiles, LoadOfAnEmptyFileGivesAnEmptyStream) {
    WriteFile(FFile, "");
    TMemoryStream stream;
    stream.LoadFromFile(FFile);
    EXPECT_EQ(stream.Size(), 0);
}

} // namespace
