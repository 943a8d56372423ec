// A copy of the program beside a module it must not load: one that others may have planted or
// changed, one of an older bigdeal, one cut short, one built for another machine, a FIFO at its
// name. Each is refused before it runs, with status 1 and one line that says what is wrong.
#include <elf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/RunProgram.h"
#include "support/TemporaryFolder.h"

namespace bigdeal::support {
namespace {

namespace fs = std::filesystem;

/// Where the program looks for its terminal module, relative to its own folder.
fs::path moduleFromProgram() {
    return fs::relative(fs::path(BIGDEAL_TERMINAL_MODULE_FILE).parent_path(),
                        fs::path(BIGDEAL_BINARY).parent_path()) /
           "terminal.so";
}

/// A program of its own in `folder`/bin, and the module it looks for.
struct Installation {
    fs::path program;
    fs::path module;
};

Installation install(const fs::path& folder) {
    Installation made{folder / "bin" / "bigdeal", {}};
    made.module = (made.program.parent_path() / moduleFromProgram()).lexically_normal();
    fs::create_directories(made.program.parent_path());
    fs::create_directories(made.module.parent_path());
    fs::copy_file(BIGDEAL_BINARY, made.program);
    return made;
}

/// How much of the module's file the loader maps: up to the end of its last loaded segment
/// (debugging information may follow).
std::uint64_t loadedSize(const fs::path& file) {
    std::ifstream bytes(file, std::ios::binary);
    Elf64_Ehdr header{};
    bytes.read(reinterpret_cast<char*>(&header), sizeof header);
    std::uint64_t end = 0;
    for (std::uint64_t i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment{};
        bytes.seekg(static_cast<std::streamoff>(header.e_phoff + i * sizeof segment));
        bytes.read(reinterpret_cast<char*>(&segment), sizeof segment);
        if (segment.p_type == PT_LOAD) {
            end = std::max<std::uint64_t>(end, segment.p_offset + segment.p_filesz);
        }
    }
    return end;
}

/// Changes the machine the module's ELF header names.
void markForAnotherMachine(const fs::path& file) {
    std::fstream bytes(file, std::ios::in | std::ios::out | std::ios::binary);
    const std::uint16_t machine = EM_AARCH64;
    bytes.seekp(offsetof(Elf64_Ehdr, e_machine));
    bytes.write(reinterpret_cast<const char*>(&machine), sizeof machine);
}

struct BadModule {
    const char* name;
    /// Puts the bad module (or what stands at its name) in place of the good one.
    std::function<void(const Installation&)> spoil;
    const char* said;  ///< what the message says of it
};

void PrintTo(const BadModule& module, std::ostream* out) {
    *out << module.name;
}

class ModuleRefusal : public ::testing::TestWithParam<BadModule> {};

TEST_P(ModuleRefusal, IsOneLineAndStatusOne) {
    TemporaryFolder folder;
    const Installation installed = install(folder.path());
    fs::copy_file(BIGDEAL_TERMINAL_MODULE_FILE, installed.module);
    GetParam().spoil(installed);
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    const ProgramResult result = runProgram(installed.program, {"--terminal"}, "a");
    ASSERT_FALSE(result.timedOut) << "the program hangs";
    EXPECT_EQ(result.exitStatus, 1) << result.standardError;
    const std::string& message = result.standardError;
    ASSERT_FALSE(message.empty());
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
    EXPECT_NE(message.find(GetParam().said), std::string::npos) << message;
}

/// Gives the module (""), or a folder relative to the module's, this mode.
const auto setMode = [](const char* relative, fs::perms mode) {
    return [relative, mode](const Installation& installed) {
        const fs::path path =
            relative[0] == '\0' ? installed.module : installed.module.parent_path() / relative;
        fs::permissions(path, mode);
    };
};

INSTANTIATE_TEST_SUITE_P(
    Modules, ModuleRefusal,
    ::testing::Values(
        BadModule{"InAFolderOthersMayWrite", setMode(".", fs::perms(0777)), "writable by others"},
        BadModule{"InAFolderItsGroupMayWrite", setMode("..", fs::perms(0775)),
                  "writable by others"},
        BadModule{"WritableByOthers", setMode("", fs::perms(0646)), "writable by others"},
        BadModule{"OfAnotherOwner",
                  [](const Installation& installed) {
                      if (::geteuid() != 0) {
                          GTEST_SKIP() << "only root gives a file to another user";
                      }
                      ASSERT_EQ(::chown(installed.module.c_str(), 65534, 65534), 0);
                  },
                  "belongs to user 65534"},
        BadModule{"WithoutAnInterfaceNumber",
                  [](const Installation& installed) {
                      fs::copy_file(BIGDEAL_UNVERSIONED_MODULE_FILE, installed.module,
                                    fs::copy_options::overwrite_existing);
                  },
                  "another version of bigdeal"},
        BadModule{"OfAnOlderInterface",
                  [](const Installation& installed) {
                      fs::copy_file(BIGDEAL_OLDER_MODULE_FILE, installed.module,
                                    fs::copy_options::overwrite_existing);
                  },
                  "another version of bigdeal"},
        BadModule{"CutAt1000Bytes",
                  [](const Installation& installed) { fs::resize_file(installed.module, 1000); },
                  "cut short"},
        BadModule{"CutAt4096Bytes",
                  [](const Installation& installed) { fs::resize_file(installed.module, 4096); },
                  "cut short"},
        BadModule{"CutInHalfOfItsCode",
                  [](const Installation& installed) {
                      fs::resize_file(installed.module, loadedSize(installed.module) / 2);
                  },
                  "cut short"},
        BadModule{"CutInsideItsHeader",
                  [](const Installation& installed) { fs::resize_file(installed.module, 40); },
                  "is no module"},
        BadModule{"ForAnotherMachine",
                  [](const Installation& installed) { markForAnotherMachine(installed.module); },
                  "another machine"},
        BadModule{"AFifo",
                  [](const Installation& installed) {
                      fs::remove(installed.module);
                      ASSERT_EQ(::mkfifo(installed.module.c_str(), 0644), 0);
                  },
                  "is not a regular file"}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
}  // namespace bigdeal::support
