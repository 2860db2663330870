// Where the dump goes when it cannot be written beside the executable: the
// state folder "${XDG_STATE_HOME:-$HOME/.local/state}/<name>".
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "CrashTest.h"

namespace kestrel::test {
namespace {

class StateFolderTest : public CrashTestBase, public ::testing::TestWithParam<Variant> {
protected:
    using perms = fs::perms;

    // A folder the crasher's user owns, inside a folder anybody may enter.
    fs::path UserFolder(const std::string& name) {
        fs::permissions(homes_.Path(),
                        fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
        fs::path folder = homes_.Path() / name;
        fs::create_directories(folder);
        if (geteuid() == 0 && chown(folder.c_str(), kUnprivilegedId, kUnprivilegedId) != 0) {
            ADD_FAILURE() << "cannot hand " << folder << " over";
        }
        return folder;
    }

    // Installs the crasher as `name` in a folder its user cannot write.
    fs::path InstallReadOnly(const std::string& name) {
        fs::path program = Install(GetParam(), temp_.Path(), name);
        fs::permissions(temp_.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                          fs::perms::group_read | fs::perms::group_exec |
                                          fs::perms::others_read | fs::perms::others_exec);
        return program;
    }

    static perms Mode(const fs::path& path) {
        return fs::symlink_status(path).permissions() & perms::mask;
    }

    TempFolder temp_;
    TempFolder homes_;
};

// The crasher runs as a user without privileges where the tests run as root:
// to root, access() calls every folder writable.
TEST_P(StateFolderTest, UnwritableFolderPutsTheDumpIntoTheStateFolder) {
    struct Case {
        const char* name;
        const char* xdgStateHome;  // "@" stands for the user's folder
        const char* stateFolder;   // under the user's folder
    };
    const Case cases[] = {
        {"xdg", "@/state", "state/Tarvik"},
        {"home", "", ".local/state/Tarvik"},           // empty: not set
        {"relative", "state", ".local/state/Tarvik"},  // not absolute: ignored
    };
    fs::path program = InstallReadOnly("Tarvik.bin");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path user = UserFolder(c.name);
        std::string xdg = c.xdgStateHome;
        if (xdg.rfind('@', 0) == 0) xdg = user.string() + xdg.substr(1);
        const std::vector<std::string> environment{"XDG_STATE_HOME=" + xdg,
                                                   "HOME=" + user.string()};
        ChildResult probe = RunCrasher(program, {"none"}, false, true, environment);
        if (!probe.ExitedWith(0)) {
            GTEST_SKIP() << "the test program cannot run as an unprivileged user here: "
                         << probe.Describe();
        }
        fs::path folder = user / c.stateFolder;
        EXPECT_TRUE(fs::is_directory(folder)) << "made at start, before any crash";

        ChildResult child = RunCrasher(program, {"segv"}, false, true, environment);
        ASSERT_TRUE(child.KilledBy(SIGSEGV)) << child.Describe();
        EXPECT_EQ(FilesIn(temp_.Path()), (std::vector<std::string>{"Tarvik.bin"}));
        ASSERT_EQ(FilesIn(folder), (std::vector<std::string>{"Tarvik.dmp"}));
        for (fs::path made = folder; made != user; made = made.parent_path()) {
            EXPECT_EQ(Mode(made), perms::owner_all) << made;
        }
        EXPECT_EQ(Mode(folder / "Tarvik.dmp"), perms::owner_read | perms::owner_write);
        Minidump dump;
        ASSERT_NO_THROW(dump = ReadDump(folder / "Tarvik.dmp"));
        ExpectCommonContent(dump, child, program, SIGSEGV);
        EXPECT_EQ(dump.exceptionAddress, 0x10u);
    }
}

// A dump that cannot be written beside the executable (here its name is
// taken by a folder) goes to the state folder at the time of the crash; a
// link in the state folder's place is not followed.
TEST_P(StateFolderTest, FailedDumpBesideTheExecutableFallsBackAtTheCrash) {
    struct Case {
        const char* name;
        bool link;
    };
    const Case cases[] = {{"folder", false}, {"link", true}};
    fs::path program = Install(GetParam(), temp_.Path(), "crasher");
    fs::create_directory(temp_.Path() / "crasher.dmp");
    std::ofstream(temp_.Path() / "crasher.dmp" / "kept") << "x";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path user = UserFolder(c.name);
        fs::path elsewhere = user / "elsewhere";
        if (c.link) {
            fs::create_directories(user / "state");
            fs::create_directory(elsewhere);
            fs::create_directory_symlink(elsewhere, user / "state" / "crasher");
        }
        const std::vector<std::string> environment{"XDG_STATE_HOME=" + (user / "state").string()};
        ChildResult quiet = RunCrasher(program, {"none"}, false, false, environment);
        ASSERT_TRUE(quiet.ExitedWith(0)) << quiet.Describe();
        EXPECT_EQ(fs::exists(user / "state"), c.link) << "nothing is made before it is needed";

        ChildResult child = RunCrasher(program, {"segv"}, false, false, environment);
        ASSERT_TRUE(child.KilledBy(SIGSEGV)) << child.Describe();
        EXPECT_EQ(FilesIn(temp_.Path()), (std::vector<std::string>{"crasher", "crasher.dmp"}));
        EXPECT_EQ(FilesIn(temp_.Path() / "crasher.dmp"), (std::vector<std::string>{"kept"}));
        if (c.link) {
            EXPECT_TRUE(FilesIn(elsewhere).empty()) << "nothing written through the link";
            EXPECT_TRUE(fs::is_symlink(user / "state" / "crasher"));
            continue;
        }
        fs::path folder = user / "state" / "crasher";
        ASSERT_EQ(FilesIn(folder), (std::vector<std::string>{"crasher.dmp"}));
        EXPECT_EQ(Mode(folder), perms::owner_all);
        EXPECT_EQ(Mode(folder / "crasher.dmp"), perms::owner_read | perms::owner_write);
        Minidump dump;
        ASSERT_NO_THROW(dump = ReadDump(folder / "crasher.dmp"));
        ExpectCommonContent(dump, child, program, SIGSEGV);
    }
}

// Where the state folder's place is taken by a link at start, no dump is
// written anywhere and the signal ends the process as usual.
TEST_P(StateFolderTest, StateFolderThatIsALinkIsNotUsed) {
    fs::path program = InstallReadOnly("crasher");
    fs::path user = UserFolder("user");
    fs::path elsewhere = user / "elsewhere";
    fs::create_directories(user / "state");
    fs::create_directory(elsewhere);
    fs::create_directory_symlink(elsewhere, user / "state" / "crasher");
    const std::vector<std::string> environment{"XDG_STATE_HOME=" + (user / "state").string()};
    ChildResult probe = RunCrasher(program, {"none"}, false, true, environment);
    if (!probe.ExitedWith(0)) {
        GTEST_SKIP() << "the test program cannot run as an unprivileged user here: "
                     << probe.Describe();
    }
    ChildResult child = RunCrasher(program, {"segv"}, false, true, environment);
    EXPECT_TRUE(child.KilledBy(SIGSEGV)) << child.Describe();
    EXPECT_EQ(FilesIn(temp_.Path()), (std::vector<std::string>{"crasher"}));
    EXPECT_TRUE(FilesIn(elsewhere).empty());
}

INSTANTIATE_TEST_SUITE_P(Variants, StateFolderTest, ::testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrel::test
