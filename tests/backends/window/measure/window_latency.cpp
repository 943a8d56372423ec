// Measures the window host on a running show: the time from the program's start to the first
// picture on the screen, and from a key typed (with xdotool) to the next picture that shows
// it. Run it on a display, e.g. through measure_window.sh; it prints the figures.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backends/window/WindowHost.h"
#include "console/Console.h"
#include "show/Show.h"

namespace {

using namespace bigdeal;
using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

/// The window host with a stopwatch on its presents and keys.
class TimedHost : public Host {
  public:
    explicit TimedHost(std::unique_ptr<Host> inner) : inner_(std::move(inner)) {}

    void present(const Frame& frame) override {
        Clock::time_point begun = Clock::now();
        inner_->present(frame);
        // Taken only after the inner host has presented, so the lock covers the records and not
        // the drawing. The time stored is thus the end of the present, by which the picture has
        // been handed over.
        std::lock_guard lock(mutex_);
        presents.push_back(Clock::now());
        presentMs.push_back(millisecondsBetween(begun, presents.back()));
    }
    KeyInput pollKey() override { return note(inner_->pollKey()); }
    KeyInput waitKey() override { return note(inner_->waitKey()); }
    void discardTypedAhead() override { inner_->discardTypedAhead(); }
    void bell() override { inner_->bell(); }
    bool isInteractive() const override { return inner_->isInteractive(); }
    void restore() override { inner_->restore(); }
    /// The same game at every run.
    TimeOfDay clock() const override { return {12, 0, 0, 0}; }

    std::mutex mutex_;
    std::vector<Clock::time_point> presents;
    std::vector<Clock::time_point> keys;  ///< when the host handed a key on
    std::vector<double> presentMs;        ///< how long each present took

  private:
    KeyInput note(KeyInput key) {
        // Polls that found no key leave no record; otherwise the positions in `keys` would not
        // match the keys typed.
        if (key.kind == KeyInput::Kind::Key) {
            std::lock_guard lock(mutex_);
            keys.push_back(Clock::now());
        }
        return key;
    }

    std::unique_ptr<Host> inner_;
};

void typeKey(const char* key) {
    pid_t pid = ::fork();
    // The child leaves with _exit if xdotool cannot be started, so that it does not run the
    // parent's exit handlers or flush its buffers a second time.
    if (pid == 0) {
        ::execlp("xdotool", "xdotool", "key", key, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Waits for xdotool to end, so keys are sent one after another and the pauses in the driver
    // come on top of its running time.
    int status = 0;
    ::waitpid(pid, &status, 0);
}

struct Summary {
    double median = 0;
    double worst = 0;
};

// Takes a copy, so sorting leaves the caller's order alone. With an even count the median is the
// upper of the middle two: 1, 2, 3, 4 gives 3. No values give zeros.
Summary summarise(std::vector<double> values) {
    if (values.empty()) {
        return {};
    }
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.back()};
}

}  // namespace

int main() {
    const Clock::time_point started = Clock::now();
    std::string error;
    std::unique_ptr<Host> window = openWindowHost({}, error);
    if (!window) {
        std::fprintf(stderr, "window_latency: %s\n", error.c_str());
        return 1;
    }
    TimedHost host(std::move(window));

    constexpr int kEyCount = 40;
    // Written only by the driver thread and read only after it is joined, so it needs no lock.
    std::vector<Clock::time_point> typed;
    std::thread driver([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        // This key is not noted in `typed`, so the host's key k belongs to `typed[k - 1]`.
        typeKey("a");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        for (int i = 0; i < kEyCount; ++i) {
            typed.push_back(Clock::now());
            // Every eighth key deletes, so 40 keys are 35 letters and 5 deletions, and the line
            // grows by 30 characters only.
            typeKey(i % 8 == 7 ? "BackSpace" : "x");
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::kill(::getpid(), SIGTERM);
    });

    try {
        // Lives inside the try block, so the console is destroyed before `restore()` is called on
        // the host it uses.
        Console console(host);
        ShowState state;
        runShow(state, console);
    } catch (const ProgramEnd&) {
        host.restore();
    }
    driver.join();

    std::lock_guard lock(host.mutex_);
    if (host.presents.empty()) {
        std::fprintf(stderr, "window_latency: nothing was presented\n");
        return 1;
    }
    // Each key typed into the name line (those after the "a") is followed by one present.
    std::vector<double> keyToFrame;
    std::vector<double> typedToFrame;
    for (std::size_t k = 1; k < host.keys.size(); ++k) {
        // The presents were noted in order of time, so a binary search finds the first that ended
        // at or after the key: a key at 812.0 ms with presents at 800.0 and 815.5 gives 3.5 ms.
        auto next = std::lower_bound(host.presents.begin(), host.presents.end(), host.keys[k]);
        // A key with no present after it is left out of the figures.
        if (next != host.presents.end()) {
            keyToFrame.push_back(millisecondsBetween(host.keys[k], *next));
            // The host may have handed on more keys than were typed here, for example from a
            // person at the display; those have no starting time.
            if (k - 1 < typed.size()) {
                typedToFrame.push_back(millisecondsBetween(typed[k - 1], *next));
            }
        }
    }
    Summary hostPart = summarise(keyToFrame);
    Summary wholeWay = summarise(typedToFrame);
    std::printf("start-up to the first picture: %.1f ms\n",
                millisecondsBetween(started, host.presents.front()));
    std::printf(
        "key handed on to its picture presented: median %.2f ms, worst %.2f ms (%zu keys)\n",
        hostPart.median, hostPart.worst, keyToFrame.size());
    Summary presenting = summarise(host.presentMs);
    std::printf("one present: median %.2f ms, worst %.2f ms\n", presenting.median,
                presenting.worst);
    std::printf("xdotool started to the picture presented: median %.1f ms, worst %.1f ms\n",
                wholeWay.median, wholeWay.worst);
    return 0;
}
