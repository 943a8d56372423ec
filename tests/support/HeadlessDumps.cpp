/*
 * Reads a headless run's screens back from disk. Playing a script runs the program with a dump
 * folder, lists the numbered text files there, and splits each into its header line and screen
 * rows. Header values are looked up in the kept header line on request, not parsed in advance.
 */
#include "support/HeadlessDumps.h"

#include <algorithm>
#include <cstdio>

#include "support/RunProgram.h"
#include "support/TextFiles.h"

namespace bigdeal::support {

std::string Dump::field(const std::string& name) const {
    const std::string start = name + "=";
    std::size_t at = 0;
    while (at < header.size()) {
        const std::size_t end = std::min(header.find(' ', at), header.size());
        // The name must stand at the start of a blank-separated field. For "wait" in "mode=9
        // wait=line", the second field starts at 7 and ends at 16, so the value is the 4
        // characters from 12.
        if (header.compare(at, start.size(), start) == 0) {
            return header.substr(at + start.size(), end - at - start.size());
        }
        at = end + 1;
    }
    return {};
}

std::pair<int, int> Dump::cursor() const {
    int row = 0;
    int column = 0;
    if (std::sscanf(field("cursor").c_str(), "%d,%d", &row, &column) != 2) {
        return {0, 0};
    }
    return {row, column};
}

std::vector<std::filesystem::path> dumpFiles(const std::filesystem::path& folder,
                                             const std::string& extension) {
    std::vector<std::filesystem::path> files;
    // With an error code the iterator does not throw for a folder that cannot be opened; it yields
    // nothing and the list stays empty.
    std::error_code missing;
    for (const auto& entry : std::filesystem::directory_iterator(folder, missing)) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() == extension && !stem.empty() &&
            std::ranges::all_of(stem, [](char c) { return c >= '0' && c <= '9'; })) {
            files.push_back(entry.path());
        }
    }
    // Path order is the order of writing as long as the numbers are padded to one width: "0010"
    // sorts behind "0009", but "10" would sort before "9".
    std::ranges::sort(files);
    return files;
}

Dump readDump(const std::filesystem::path& text) {
    std::vector<std::string> all = lines(readFile(text));
    Dump dump;
    dump.text = text;
    dump.picture = std::filesystem::path(text).replace_extension(".png");
    if (!all.empty()) {
        dump.header = all.front();
        dump.rows.assign(all.begin() + 1, all.end());
    }
    return dump;
}

std::vector<Dump> readDumps(const std::filesystem::path& folder) {
    std::vector<Dump> dumps;
    for (const std::filesystem::path& text : dumpFiles(folder, ".txt")) {
        dumps.push_back(readDump(text));
    }
    return dumps;
}

std::vector<Dump> playHeadless(const std::string& keys, const std::string& time,
                               const std::filesystem::path& folder) {
    runBigdeal({"--headless", "--time", time, "--dump", folder.string()}, keys);
    return readDumps(folder);
}

}  // namespace bigdeal::support
