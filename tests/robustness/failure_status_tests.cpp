// A failure never passes for success: a read error on the keys, or output that cannot be
// written, ends with one line on standard error and a status other than 0.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/SpawnedProgram.h"
#include "support/TemporaryFolder.h"
#include "support/TextFiles.h"
#include "support/TimeLimits.h"

namespace bigdeal::support {
namespace {

// Starts the program with standard streams that fail on reading or writing and expects status 1
// with a fitting message. Each Failure names what to open as input and output, and the
// parameterised test opens them, hands them to SpawnedProgram and reads the messages from a file.
// A closed output cannot be described by a path, so a separate test lets a shell close it.
struct Failure {
    const char* name;
    std::vector<std::string> arguments;
    const char* input;   ///< opened for reading as standard input
    const char* output;  ///< opened for writing as standard output
    const char* message;
};

class FailureStatus : public ::testing::TestWithParam<Failure> {};

TEST_P(FailureStatus, IsReportedInOneLineWithStatusOne) {
    const Failure& failure = GetParam();
    TemporaryFolder folder;
    const int input = ::open(failure.input, O_RDONLY);
    const int output = ::open(failure.output, O_WRONLY);
    const int errors = ::open((folder.path() / "errors").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(input, 0);
    ASSERT_GE(output, 0);
    // Without the display variables no desktop is announced, so the result does not depend on
    // where the tests run.
    SpawnedProgram program(failure.arguments, environmentWithout({"DISPLAY", "WAYLAND_DISPLAY"}),
                           {input, output, errors});
    ::close(input);
    ::close(output);
    ::close(errors);
    ASSERT_TRUE(program.started());
    EXPECT_EQ(program.exitWithin(runLimit()), 1);
    const std::string message = readFile(folder.path() / "errors");
    // The first newline must be the last character: in a message of 40 characters it is found at
    // 39. The search for the expected text below rules out an empty message.
    EXPECT_EQ(message.find('\n'), message.size() - 1) << "one line: " << message;
    EXPECT_NE(message.find(failure.message), std::string::npos) << message;
}

// A folder can be opened for reading, and only the read itself fails; /dev/full likewise opens
// normally and refuses each write for lack of space. The names become part of the test names, so
// they hold letters only.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailureStatus,
    ::testing::Values(Failure{"KeysFromAFolder",
                              {"--headless"},
                              "/tmp",
                              "/dev/null",
                              "cannot read the keys from standard input: Is a directory"},
                      Failure{"HelpOnAFullDisk",
                              {"--help"},
                              "/dev/null",
                              "/dev/full",
                              "cannot write to standard output: No space left on device"},
                      Failure{"VersionOnAFullDisk",
                              {"--version"},
                              "/dev/null",
                              "/dev/full",
                              "cannot write to standard output: No space left on device"}),
    [](const ::testing::TestParamInfo<Failure>& param) { return param.param.name; });

TEST(FailureStatus, TextsForAClosedStandardOutputFailWithStatusOne) {
    // After -c and its script, the shell takes the binary as $0 and the option as $1. The exec
    // replaces the shell, so the status is the program's own.
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        // As a shell starts it with ">&-".
        const ProgramResult result = runProgram(
            Launch{.program = "sh",
                   .arguments = {"-c", "exec \"$0\" \"$1\" >&-", BIGDEAL_BINARY, option}},
            "", runLimit());
        EXPECT_EQ(result.exitStatus, 1);
        // With descriptor 1 free, the next file opened could receive that number and swallow the
        // text. The exact message shows that the closed output was noticed.
        EXPECT_EQ(result.standardError,
                  "bigdeal: cannot write to standard output: Bad file descriptor\n");
    }
}

}  // namespace
}  // namespace bigdeal::support
