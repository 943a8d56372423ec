// The window said aloud through speech-dispatcher: asked to with --speak, or by itself while
// the desktop's screen reader runs, it says at each wait the announcement the page says, and
// the typed line once the typing pauses; without a speech service a line says so and the show
// plays.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SpeechRecorder.h"
#include "WindowProgram.h"
#include "support/Announcements.h"
#include "support/TextFiles.h"

namespace bigdeal::support {
namespace {

using std::chrono::milliseconds;

/// The heading's "a", a name typed and then entered, the first box.
const std::vector<Step> kSteps{{"", false}, {"a", false}, {"Anna", false}, {"", true}, {"1", true}};
const std::string kKeys = "aAnna\r1\r";

class WindowSpeech : public WindowProgramTest {
  protected:
    void SetUp() override {
        if (!speechDispatcherAvailable()) {
            GTEST_SKIP() << "speech-dispatcher is not installed";
        }
        WindowProgramTest::SetUp();
        // As on a machine without a desktop's session bus, where one would be started.
        std::erase_if(environment_, [](const std::string& setting) {
            return setting.starts_with("DBUS_SESSION_BUS_ADDRESS=");
        });
        for (const std::string& setting : recorder_.environment()) {
            environment_.push_back(setting);
        }
    }

    /// The window goes first, so that the service's idle timeout can start.
    void TearDown() override {
        if (program_) {
            program_->kill();
        }
    }

    /// A process named as the desktop's screen reader, of this user on the test's display,
    /// for as long as the test; the windows of other tests, on displays of their own, do not
    /// take it for theirs.
    void runScreenReader() {
        const std::filesystem::path orca = folder_.path() / "orca";
        std::filesystem::create_symlink("/bin/sleep", orca);
        screenReader_ = std::make_unique<SpawnedProgram>(
            Launch{.program = orca, .arguments = {"600"}, .environment = environment_});
    }

    SpeechRecorder recorder_;
    std::unique_ptr<SpawnedProgram> screenReader_;
};

TEST_F(WindowSpeech, SaysEachWaitsAnnouncementAndTheTypedLineOnceTypingPauses) {
    const std::vector<std::string> announced = waitAnnouncements(kKeys, kFixedTime);
    ASSERT_GE(announced.size(), 3u);
    start({"--speak", "--time", kFixedTime});
    std::vector<std::string> said = recorder_.awaitUtterances(1);
    ASSERT_EQ(said, std::vector<std::string>(announced.begin(), announced.begin() + 1));
    type(kSteps[1]);
    said = recorder_.awaitUtterances(2);
    ASSERT_EQ(said.back(), announced[1]);
    type(kSteps[2]);
    said = recorder_.awaitUtterances(3);
    ASSERT_EQ(said.size(), 3u);
    EXPECT_EQ(said.back(), "Anna") << "the typed line, once the typing pauses";
    type(kSteps[3]);
    said = recorder_.awaitUtterances(4);
    ASSERT_EQ(said.size(), 4u);
    EXPECT_EQ(said.back(), announced[2]);
    display_->requestClose(window_);
    EXPECT_EQ(program_->exitWithin(endLimit()), 0);
    EXPECT_EQ(output(), "");
    EXPECT_TRUE(recorder_.awaitServiceGone(scaled(std::chrono::seconds(5))))
        << "speech-dispatcher ends by its idle timeout once the window is gone";
    EXPECT_EQ(recorder_.processesLeft(), std::vector<std::string>{})
        << "no message bus or other service is left behind";
}

TEST_F(WindowSpeech, SpeaksByItselfOnlyWhileTheScreenReaderRuns) {
    const std::vector<std::string> announced = waitAnnouncements(kKeys, kFixedTime);
    ASSERT_FALSE(announced.empty());
    start();
    EXPECT_FALSE(recorder_.started()) << "no speech-dispatcher is started without a reader";
    program_->kill();

    runScreenReader();
    start();
    EXPECT_EQ(recorder_.awaitUtterances(1), std::vector<std::string>{announced[0]});
}

TEST_F(WindowSpeech, WithoutSpeechDispatcherALineSaysSoAndTheShowPlays) {
    environment_.push_back("SPEECHD_CMD=/nonexistent/speech-dispatcher");
    const std::vector<ExpectedWait> expected = expectedWaits();
    ASSERT_GE(expected.size(), 2u);
    start({"--speak", "--time", kFixedTime});
    type(firstSteps[0]);
    ASSERT_EQ(awaitPicture(expected[0]), "");
    type(firstSteps[1]);
    EXPECT_EQ(awaitPicture(expected[1]), "");
    EXPECT_EQ(output(),
              "bigdeal: cannot speak: speech-dispatcher does not answer (is it installed?); the "
              "show plays without speech\n");
}

}  // namespace
}  // namespace bigdeal::support
