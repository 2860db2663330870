// Crashes the test program in child processes and reads back the dumps it
// leaves next to itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <tuple>

#include "CrashTest.h"

namespace kestrel::test {
namespace {

// Each test gets a fresh temporary folder of its own, and it is removed after the test; the
// parameter is the crasher variant only.
class CrashDumpTest : public CrashTestBase, public ::testing::TestWithParam<Variant> {
protected:
    TempFolder temp_;
};

// ---------------------------------------------------------------------------
// The four kinds of crash

struct CrashKind {
    const char* mode;
    int sig;
};

// Lets GoogleTest show the mode name in test descriptions instead of the struct's bytes.
void PrintTo(const CrashKind& kind, std::ostream* out) {
    *out << kind.mode;
}

// The mode is the crasher's first argument, paired with the signal the crasher must die of.
// "overflow" also ends in SIGSEGV, so the checks tell the kinds apart by mode.
const CrashKind kCrashKinds[] = {
    {"segv", SIGSEGV}, {"abort", SIGABRT}, {"fpe", SIGFPE}, {"overflow", SIGSEGV}};

class CrashKindTest : public CrashTestBase,
                      public ::testing::TestWithParam<std::tuple<Variant, CrashKind>> {
protected:
    TempFolder temp_;
};

TEST_P(CrashKindTest, LeavesDumpAndDiesOfTheSignal) {
    const auto& [variant, kind] = GetParam();
    fs::path program = Install(variant, temp_.Path(), "crasher");
    // Core files are allowed here, so a missing core file shows that the crash handling suppressed
    // it, not the test's limit.
    ChildResult child = RunCrasher(program, {kind.mode}, /*allowCore=*/true);
    ASSERT_TRUE(child.KilledBy(kind.sig)) << child.Describe();
    EXPECT_FALSE(child.CoreDumped()) << "the dump replaces the core file";
    // FilesIn sorts its names; exactly these two means that no unfinished file was left beside the
    // dump.
    ASSERT_EQ(FilesIn(temp_.Path()), (std::vector<std::string>{"crasher", "crasher.dmp"}));

    Minidump dump;
    ASSERT_NO_THROW(dump = ReadDump(temp_.Path() / "crasher.dmp"));
    ExpectCommonContent(dump, child, program, kind.sig);
    const DumpContext& context = dump.exceptionContext;
    const DumpThread* thread = dump.Thread(dump.exceptionThread);
    ASSERT_NE(thread, nullptr);
    // The crashing instruction must lie inside a listed module; the mode decides which one.
    const DumpModule* module = dump.ModuleAt(context.rip);
    ASSERT_NE(module, nullptr);
    std::string selfPath = fs::canonical(program).string();

    std::string mode = kind.mode;
    if (mode == "segv") {
        EXPECT_EQ(dump.exceptionAddress, 0x10u) << "the address written to";
        EXPECT_EQ(dump.exceptionFlags, static_cast<std::uint32_t>(SEGV_MAPERR));
        EXPECT_EQ(module->name, selfPath);
    } else if (mode == "abort") {
        // abort raises the signal from within libc, so the reported address is the instruction
        // pointer there.
        EXPECT_EQ(dump.exceptionAddress, context.rip);
        EXPECT_NE(module->name.find("libc.so"), std::string::npos) << module->name;
    } else if (mode == "fpe") {
        EXPECT_EQ(dump.exceptionAddress, context.rip) << "the dividing instruction";
        EXPECT_EQ(dump.exceptionFlags, static_cast<std::uint32_t>(FPE_INTDIV));
        EXPECT_EQ(module->name, selfPath);
    } else if (mode == "overflow") {
        // The fault is just below the stack pointer, past the end of the
        // stack; the saved stack is full of the recursion's frames.
        std::uint64_t distance = context.rsp > dump.exceptionAddress
                                     ? context.rsp - dump.exceptionAddress
                                     : dump.exceptionAddress - context.rsp;
        // The distance is taken whichever side of the stack pointer the fault lies: within 64 KiB
        // either way.
        EXPECT_LT(distance, 65536u);
        // At least 128 KiB of the deep recursion's stack must be saved.
        EXPECT_GE(thread->stack.size(), 128u * 1024);
        EXPECT_EQ(module->name, selfPath);
    }
    // The check that the stack starts at the stack pointer is made for the other three kinds only.
    if (mode != "overflow") {
        EXPECT_EQ(thread->stackStart, context.rsp) << "the stack is saved from its pointer up";
    }
}

// Every variant is run with every kind: 2 × 4 = 8 tests, named for example "Kestrel_segv" or
// "Plain_overflow".
INSTANTIATE_TEST_SUITE_P(Crashes, CrashKindTest,
                         ::testing::Combine(::testing::ValuesIn(kVariants),
                                            ::testing::ValuesIn(kCrashKinds)),
                         [](const auto& info) {
                             std::string mode = std::get<1>(info.param).mode;
                             return std::string(std::get<0>(info.param).name) + "_" + mode;
                         });

// ---------------------------------------------------------------------------
// File name and replacement

TEST_P(CrashDumpTest, DumpIsNamedAfterTheExecutable) {
    struct Case {
        const char* folder;
        const char* program;
        const char* dump;
    };
    // The dump name is the program name with only its last extension replaced, or ".dmp" appended
    // when it has none. Example: "tool.v2.exe" becomes "tool.v2.dmp".
    const Case cases[] = {
        {"a", "Tarvik.bin", "Tarvik.dmp"},
        {"b", "tool.v2.exe", "tool.v2.dmp"},
        {"c.d", "tarvik", "tarvik.dmp"},  // a "." in the folder does not count
        {"e", ".hidden", ".hidden.dmp"},  // nor a leading "." of the name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        fs::path folder = temp_.Path() / c.folder;
        // Each case has its own subfolder, so FilesIn sees only that program and its dump.
        fs::path program = Install(GetParam(), folder, c.program);
        ChildResult child = RunCrasher(program, {"segv"});
        ASSERT_TRUE(child.KilledBy(SIGSEGV)) << child.Describe();
        std::vector<std::string> expected{c.program, c.dump};
        // FilesIn returns sorted names, so the expected pair is sorted too.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(FilesIn(folder), expected);
    }
}

TEST_P(CrashDumpTest, SecondCrashReplacesTheDump) {
    fs::path program = Install(GetParam(), temp_.Path(), "crasher");
    fs::path file = temp_.Path() / "crasher.dmp";
    {
        std::ofstream stale(file, std::ios::binary);
        // A 4 MiB stale file: a new dump written over it in place would keep the old tail, so a
        // smaller size shows that the file was replaced.
        stale << std::string(4 << 20, 'x');
    }
    ChildResult first = RunCrasher(program, {"segv"});
    ASSERT_TRUE(first.KilledBy(SIGSEGV)) << first.Describe();
    Minidump dump;
    ASSERT_NO_THROW(dump = ReadDump(file));
    EXPECT_EQ(dump.exceptionCode, static_cast<std::uint32_t>(SIGSEGV));
    EXPECT_LT(fs::file_size(file), 4u << 20) << "nothing of the old file is left";

    // A second crash with a different signal. Its exception code and process id show that the file
    // now holds the second dump.
    ChildResult second = RunCrasher(program, {"fpe"});
    ASSERT_TRUE(second.KilledBy(SIGFPE)) << second.Describe();
    ASSERT_NO_THROW(dump = ReadDump(file));
    EXPECT_EQ(dump.exceptionCode, static_cast<std::uint32_t>(SIGFPE));
    EXPECT_EQ(dump.processId, static_cast<std::uint32_t>(second.pid));
    EXPECT_EQ(FilesIn(temp_.Path()), (std::vector<std::string>{"crasher", "crasher.dmp"}));
}

// ---------------------------------------------------------------------------
// Threads

TEST_P(CrashDumpTest, ListsEveryThreadWithStacksOfTheWaitingOnes) {
    fs::path program = Install(GetParam(), temp_.Path(), "crasher");
    // The crasher prints a "thread <tid>" line for each waiting thread before it crashes.
    ChildResult child = RunCrasher(program, {"segv", "--threads=3"});
    ASSERT_TRUE(child.KilledBy(SIGSEGV)) << child.Describe();
    Minidump dump;
    ASSERT_NO_THROW(dump = ReadDump(temp_.Path() / "crasher.dmp"));
    std::vector<long> waiting = child.Numbers("thread");
    ASSERT_EQ(waiting.size(), 3u) << child.output;
    for (long tid : waiting) {
        SCOPED_TRACE(tid);
        const DumpThread* thread = dump.Thread(static_cast<std::uint32_t>(tid));
        ASSERT_NE(thread, nullptr);
        // Blocked in the kernel: its stack and instruction pointers are known.
        EXPECT_NE(thread->context.rsp, 0u);
        EXPECT_NE(dump.ModuleAt(thread->context.rip), nullptr);
        // Each waiting thread's stack is saved from its stack pointer up.
        EXPECT_EQ(thread->stackStart, thread->context.rsp);
        EXPECT_FALSE(thread->stack.empty());
    }
    EXPECT_NE(dump.Thread(static_cast<std::uint32_t>(child.pid)), nullptr) << "main thread";
    // Three waiting threads plus the main thread.
    EXPECT_EQ(dump.threads.size(), 4u);
}

TEST_P(CrashDumpTest, CrashInAnotherThreadNamesThatThread) {
    fs::path program = Install(GetParam(), temp_.Path(), "crasher");
    ChildResult child = RunCrasher(program, {"thread-segv"});
    ASSERT_TRUE(child.KilledBy(SIGSEGV)) << child.Describe();
    Minidump dump;
    ASSERT_NO_THROW(dump = ReadDump(temp_.Path() / "crasher.dmp"));
    ExpectCommonContent(dump, child, program, SIGSEGV);
    // The main thread's id equals the process id, so a different id shows that another thread
    // crashed.
    EXPECT_NE(dump.exceptionThread, static_cast<std::uint32_t>(child.pid));
    EXPECT_EQ(dump.exceptionAddress, 0x10u);
    EXPECT_NE(dump.Thread(static_cast<std::uint32_t>(child.pid)), nullptr) << "main thread";
}

// ---------------------------------------------------------------------------
// When no dump can be written, and Start/Stop

TEST_P(CrashDumpTest, UnwritableFolderLeavesNoFileAndDiesAsUsual) {
    fs::path program = Install(GetParam(), temp_.Path(), "crasher");
    // Nobody may write in the folder any more, so neither a dump nor a temporary file can be made
    // there.
    fs::permissions(temp_.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                      fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
    // Nor can the state folder be made: both bases lie in the same folder.
    const std::vector<std::string> environment{
        "XDG_STATE_HOME=" + (temp_.Path() / "state").string(), "HOME=" + temp_.Path().string()};
    // As root, the folder's permissions bind only a user without privileges.
    ChildResult probe = RunCrasher(program, {"none"}, false, /*unprivileged=*/true, environment);
    if (!probe.ExitedWith(0)) {
        GTEST_SKIP() << "the test program cannot run as an unprivileged user here: "
                     << probe.Describe();
    }
    ChildResult child = RunCrasher(program, {"segv"}, false, /*unprivileged=*/true, environment);
    EXPECT_TRUE(child.KilledBy(SIGSEGV)) << child.Describe();
    // Only the program is left: no dump and no state folder.
    EXPECT_EQ(FilesIn(temp_.Path()), (std::vector<std::string>{"crasher"}));
}

TEST_P(CrashDumpTest, FullDiskLeavesNoFileAndDiesOfTheSignal) {
    fs::path program = Install(GetParam(), temp_.Path(), "crasher");
    // All four kinds run in the same folder; after each one, only the program may be there.
    for (const CrashKind& kind : kCrashKinds) {
        SCOPED_TRACE(kind.mode);
        ChildResult child = RunCrasher(program, {kind.mode, "--no-space"});
        EXPECT_TRUE(child.KilledBy(kind.sig)) << child.Describe();
        EXPECT_EQ(FilesIn(temp_.Path()), (std::vector<std::string>{"crasher"}))
            << "neither the dump nor its unfinished file is left";
    }
}

TEST_P(CrashDumpTest, PreviousHandlerRunsWhenNoDumpCanBeWritten) {
    fs::path program = Install(GetParam(), temp_.Path(), "crasher");
    // --own-handler installs the crasher's own handler before Kestrel starts. With no space for
    // the dump, Kestrel hands the crash back, and that handler prints "own handler" and exits with
    // 42.
    ChildResult child = RunCrasher(program, {"segv", "--own-handler", "--no-space"});
    EXPECT_TRUE(child.ExitedWith(42)) << child.Describe();
    EXPECT_NE(child.output.find("own handler"), std::string::npos);
    EXPECT_EQ(FilesIn(temp_.Path()), (std::vector<std::string>{"crasher"}));
}

TEST_P(CrashDumpTest, StopRestoresThePreviousHandler) {
    fs::path program = Install(GetParam(), temp_.Path(), "crasher");
    // After --stop, the crasher's own handler gets the crash directly, so no dump is written.
    ChildResult child = RunCrasher(program, {"segv", "--own-handler", "--stop"});
    EXPECT_TRUE(child.ExitedWith(42)) << child.Describe();
    EXPECT_EQ(FilesIn(temp_.Path()), (std::vector<std::string>{"crasher"}));
}

TEST_P(CrashDumpTest, StopWithoutPreviousHandlerRestoresTheDefaultAction) {
    fs::path program = Install(GetParam(), temp_.Path(), "crasher");
    // With no earlier handler, --stop leaves the default action, and the process dies of SIGSEGV
    // without a dump.
    ChildResult child = RunCrasher(program, {"segv", "--stop"});
    EXPECT_TRUE(child.KilledBy(SIGSEGV)) << child.Describe();
    EXPECT_EQ(FilesIn(temp_.Path()), (std::vector<std::string>{"crasher"}));
}

TEST_P(CrashDumpTest, SecondStartRemembersKestrelItself) {
    fs::path program = Install(GetParam(), temp_.Path(), "crasher");
    // Stop puts back what the second start replaced: Kestrel's own handler.
    ChildResult stopped = RunCrasher(program, {"segv", "--own-handler", "--twice", "--stop"});
    EXPECT_TRUE(stopped.KilledBy(SIGSEGV)) << stopped.Describe();
    EXPECT_TRUE(fs::exists(temp_.Path() / "crasher.dmp"));
    // Removed so that the next run's file check starts from the program alone.
    fs::remove(temp_.Path() / "crasher.dmp");

    // Handing back to Kestrel itself would loop: the default action runs.
    ChildResult failed = RunCrasher(program, {"segv", "--own-handler", "--twice", "--no-space"});
    EXPECT_TRUE(failed.KilledBy(SIGSEGV)) << failed.Describe();
    EXPECT_EQ(FilesIn(temp_.Path()), (std::vector<std::string>{"crasher"}));
}

// Tests are named after the variant, "Kestrel" or "Plain".
INSTANTIATE_TEST_SUITE_P(Variants, CrashDumpTest, ::testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestrel::test
