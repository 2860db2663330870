// What the crash tests share: the crasher variants, running the crasher and
// the checks every dump must pass.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "MinidumpReader.h"

namespace kestrel::test {

namespace fs = std::filesystem;

struct Variant {
    const char* name;
    const char* crasher;
};

inline void PrintTo(const Variant& variant, std::ostream* out) {
    *out << variant.name;
}

// The crasher built like the rest of the tests (with the sanitizers of the
// build, linked to the Kestrel library under test), and the same program
// built without sanitizers against a copy of Kestrel built without them.
const Variant kVariants[] = {{"Kestrel", KESTREL_CRASHER}, {"Plain", KESTREL_CRASHER_PLAIN}};

// AddressSanitizer would otherwise install its own handlers for these
// signals and an alternate stack of its own, and report the crash itself
// when Kestrel hands it back.
const char* const kChildAsanOptions =
    "ASAN_OPTIONS=handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:"
    "handle_abort=0:use_sigaltstack=0:detect_leaks=0";

constexpr std::uint32_t kContextControlAndInteger = 0x00100003;

inline std::string Hex(std::uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
    return text;
}

inline std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class CrashTestBase {
protected:
    // The state folder base of crashes that name none.
    static const fs::path& StateHome() {
        static TempFolder folder;
        return folder.Path();
    }

    // Copies the crasher into `folder` as `name`.
    static fs::path Install(const Variant& variant, const fs::path& folder,
                            const std::string& name) {
        fs::create_directories(folder);
        fs::path program = folder / name;
        fs::copy_file(variant.crasher, program, fs::copy_options::overwrite_existing);
        fs::permissions(program, fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
        return program;
    }

    // Runs the crasher with `environment` added to the inherited one. Unless
    // `environment` names one, the state folder base is a folder of the test
    // run's own, so that no crash ever writes into the real home folder.
    static ChildResult RunCrasher(const fs::path& program, std::vector<std::string> arguments,
                                  bool allowCore = false, bool unprivileged = false,
                                  std::vector<std::string> environment = {}) {
        ChildOptions options;
        options.arguments = std::move(arguments);
        options.workingDirectory = program.parent_path();
        options.environment = {kChildAsanOptions};
        bool stateNamed = false;
        for (const std::string& entry : environment) {
            stateNamed = stateNamed || entry.rfind("XDG_STATE_HOME=", 0) == 0;
        }
        if (!stateNamed) options.environment.push_back("XDG_STATE_HOME=" + StateHome().string());
        options.environment.insert(options.environment.end(), environment.begin(),
                                   environment.end());
        options.allowCoreFile = allowCore;
        options.unprivileged = unprivileged;
        return RunChild(program, options);
    }

    static Minidump ReadDump(const fs::path& file) { return ReadMinidump(ReadFileBytes(file)); }

    // What every dump must show, whatever the crash.
    static void ExpectCommonContent(const Minidump& dump, const ChildResult& child,
                                    const fs::path& program, int sig) {
        EXPECT_EQ(dump.version & 0xffff, 0xa793u);
        EXPECT_EQ(dump.architecture, 9) << "x86-64";
        EXPECT_EQ(dump.platform, 0x8201u) << "Linux";
        EXPECT_GE(dump.processors, 1);
        EXPECT_EQ(dump.systemDescription.rfind("Linux ", 0), 0u) << dump.systemDescription;
        EXPECT_EQ(dump.processId, static_cast<std::uint32_t>(child.pid));

        EXPECT_EQ(dump.exceptionCode, static_cast<std::uint32_t>(sig));
        std::vector<long> tids = child.Numbers("tid");
        ASSERT_EQ(tids.size(), 1u) << child.output;
        EXPECT_EQ(dump.exceptionThread, static_cast<std::uint32_t>(tids[0]));
        const DumpContext& context = dump.exceptionContext;
        EXPECT_EQ(context.flags & kContextControlAndInteger, kContextControlAndInteger);
        EXPECT_NE(context.rip, 0u);
        EXPECT_NE(context.rsp, 0u);

        const DumpThread* thread = dump.Thread(dump.exceptionThread);
        ASSERT_NE(thread, nullptr) << "the crashing thread is in the thread list";
        EXPECT_EQ(thread->context.rip, context.rip);
        EXPECT_EQ(thread->context.rsp, context.rsp);
        EXPECT_FALSE(thread->stack.empty());
        bool stackListed = false;
        for (const DumpMemoryRange& r : dump.memory) {
            stackListed =
                stackListed || (r.start == thread->stackStart && r.size == thread->stack.size());
        }
        EXPECT_TRUE(stackListed) << "the stack is in the memory list";

        const DumpModule* self = dump.ModuleNamed(fs::canonical(program).string());
        ASSERT_NE(self, nullptr) << "the program is among the modules";
        EXPECT_EQ(self->cvSignature, kCvElfBuildId);
        std::vector<std::uint8_t> buildId = ReadElfBuildId(program.string());
        EXPECT_FALSE(buildId.empty());
        EXPECT_EQ(self->buildId, buildId);
        EXPECT_NE(dump.ModuleAt(context.rip), nullptr) << "the crash is inside a module";

        // Every module is a mapping of the maps stream, starting at its base.
        for (const DumpModule& m : dump.modules) {
            std::string start = "\n" + Hex(m.base) + "-";
            std::size_t line = ("\n" + dump.maps).find(start);
            ASSERT_NE(line, std::string::npos) << m.name;
            std::string text = dump.maps.substr(line, dump.maps.find('\n', line) - line);
            EXPECT_NE(text.find(m.name), std::string::npos) << text;
            EXPECT_EQ(m.base % 4096, 0u);
            EXPECT_GT(m.size, 0u);
        }
        EXPECT_NE(dump.maps.find(fs::canonical(program).string()), std::string::npos);
        ASSERT_TRUE(dump.procStatus.has_value());
        EXPECT_NE(dump.procStatus->find("Pid:\t" + std::to_string(child.pid)), std::string::npos);
    }
};

}  // namespace kestrel::test
