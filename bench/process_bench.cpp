// Whole runs of the built program as processes, each against a floor run in turn with it: the
// kernel's account of processor time, peak memory and page faults of every run. The ratio
// counter is the median run's cost over the median floor's.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr const char* kGameFolder = BIGDEAL_TEST_DIR "/golden/games/cash-refused-J";

/// What one run cost.
struct ProcessCost {
    double cpuSeconds = 0;
    double peakKiB = 0;
    double minorFaults = 0;
};

double secondsOf(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

/// Runs the program with standard input from `input` and output thrown away. The benchmark's
/// own memory is far below a run's, so the peak the kernel reports is the run's alone.
ProcessCost runProcess(std::vector<std::string> words, const std::string& input) {
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open(input.c_str(), O_RDONLY);
        const int out = ::open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0) {
            ::_exit(126);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        throw std::runtime_error("a run of " + words.front() + " failed");
    }
    return {secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime),
            static_cast<double>(usage.ru_maxrss), static_cast<double>(usage.ru_minflt)};
}

std::string gameTime() {
    std::ifstream in(std::string(kGameFolder) + "/time");
    std::string time;
    std::getline(in, time);
    return time;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

/// Runs the floor and the measured command in turn; the iteration's time is the measured run's
/// processor time.
template <typename Floor, typename Measured>
void pairedRuns(benchmark::State& state, Floor runFloor, Measured runMeasured) {
    std::vector<double> floorCpu;
    std::vector<double> measuredCpu;
    std::vector<double> floorPeak;
    std::vector<double> measuredPeak;
    std::vector<double> measuredFaults;
    for (auto _ : state) {
        const ProcessCost floor = runFloor();
        const ProcessCost measured = runMeasured();
        state.SetIterationTime(measured.cpuSeconds);
        floorCpu.push_back(floor.cpuSeconds);
        measuredCpu.push_back(measured.cpuSeconds);
        floorPeak.push_back(floor.peakKiB);
        measuredPeak.push_back(measured.peakKiB);
        measuredFaults.push_back(measured.minorFaults);
    }
    state.counters["floorMs"] = 1e3 * median(floorCpu);
    state.counters["ratio"] = median(measuredCpu) / median(floorCpu);
    state.counters["peakKiB"] = *std::max_element(measuredPeak.begin(), measuredPeak.end());
    state.counters["floorPeakKiB"] = *std::max_element(floorPeak.begin(), floorPeak.end());
    state.counters["faults"] = median(measuredFaults);
}

/// The program built with the benchmark, or another build of it named by BIGDEAL_PROGRAM, so
/// that a change can be measured against the program from before it.
std::string program() {
    const char* other = std::getenv("BIGDEAL_PROGRAM");
    return other != nullptr && *other != '\0' ? other : BIGDEAL_BINARY;
}

std::vector<std::string> headlessGame() {
    return {program(), "--headless", "--time", gameTime()};
}

/// A whole headless game against a program that does nothing.
void headlessGameAgainstEmptyProgram(benchmark::State& state) {
    const std::string keys = std::string(kGameFolder) + "/keys";
    pairedRuns(
        state, [&] { return runProcess({BIGDEAL_EMPTY_PROGRAM}, keys); },
        [&] { return runProcess(headlessGame(), keys); });
}
BENCHMARK(headlessGameAgainstEmptyProgram)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The same game dumping every screen into a fresh folder, against the game without dumps.
/// The folders are removed only after the last run: ext4 gives a new file none of the inodes
/// freed in the last seconds and looks through each of them to skip it, so removing one run's
/// files before the next would charge the next run for the benchmark's own removals.
void dumpedGameAgainstPlainGame(benchmark::State& state) {
    const std::string keys = std::string(kGameFolder) + "/keys";
    const std::filesystem::path folders = std::filesystem::temp_directory_path() /
                                          ("bigdeal-bench-dumps-" + std::to_string(::getpid()));
    std::filesystem::create_directory(folders);
    int run = 0;
    pairedRuns(
        state, [&] { return runProcess(headlessGame(), keys); },
        [&] {
            std::vector<std::string> dumped = headlessGame();
            dumped.insert(dumped.end(), {"--dump", (folders / std::to_string(++run)).string()});
            return runProcess(dumped, keys);
        });
    std::filesystem::remove_all(folders);
}
BENCHMARK(dumpedGameAgainstPlainGame)->UseManualTime()->Unit(benchmark::kMillisecond);

/// The game's replay written as a film, against the same replay played headless without one;
/// the film's size in bytes.
void filmedReplayAgainstPlainReplay(benchmark::State& state) {
    const std::string keys = std::string(kGameFolder) + "/keys";
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("bigdeal-bench-film-" + std::to_string(::getpid()));
    std::filesystem::create_directory(folder);
    const std::string replay = (folder / "game.replay").string();
    const std::string film = (folder / "game.gif").string();
    std::vector<std::string> record = headlessGame();
    record.insert(record.end(), {"--record", replay});
    runProcess(record, keys);
    pairedRuns(
        state,
        [&] {
            return runProcess({program(), "--headless", "--replay", replay}, "/dev/null");
        },
        [&] {
            return runProcess({program(), "--replay", replay, "--film", film}, "/dev/null");
        });
    state.counters["filmBytes"] = static_cast<double>(std::filesystem::file_size(film));
    std::filesystem::remove_all(folder);
}
BENCHMARK(filmedReplayAgainstPlainReplay)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
