// A folder of 5 000 report files for the benchmarks of the reports folder:
// 200 organisations, 20 periods each with a correction of every fourth
// period (in a subfolder), one file in a hundred cut off in the middle;
// made from the example report once for the process.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ReportFolder.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kOrganisations = 200;
constexpr int kPeriods = 20;
constexpr int kCorrectedEvery = 4;  // 20 periods + 5 corrections = 25 files

// The generated folder, made once for all the benchmarks.
struct Archive {
    tarvik::testsupport::TempDir temp{"tarvik-bench-folder"};
    fs::path folder = temp.path() / "Отчеты";
    fs::path cache = temp.path() / "cache";
    std::vector<std::string> files;
    int broken = 0;

    Archive() {
        std::ifstream in(TARVIK_EXAMPLE_REPORT, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string example = buffer.str();
        for (int o = 0; o < kOrganisations; ++o) {
            const std::string regNum = std::to_string(7700000000LL + o);
            for (int p = 0; p < kPeriods; ++p) {
                const int year = 2017 + p / 4;
                const int quarter = 3 * (p % 4 + 1);
                for (int correction = 0; correction <= (p % kCorrectedEvery == 0 ? 1 : 0);
                     ++correction) {
                    char name[64];
                    std::snprintf(name, sizeof name, "%s_%d_%02d.xml", regNum.c_str(), year,
                                  quarter);
                    const fs::path dir = folder / regNum / (correction ? "уточненные" : "");
                    fs::create_directories(dir);
                    std::string text = Edit(example, regNum, year, quarter, correction);
                    // One file in a hundred cut off in the middle.
                    if (files.size() % 100 == 99) {
                        text.resize(text.size() / 2);
                        ++broken;
                    }
                    files.push_back((dir / name).string());
                    std::ofstream(files.back(), std::ios::binary) << text;
                }
            }
        }
    }

    static std::string Edit(std::string text, const std::string& regNum, int year, int quarter,
                            int correction) {
        const auto swap = [&](const std::string& from, const std::string& to) {
            const auto at = text.find(from);
            if (at != std::string::npos) text.replace(at, from.size(), to);
        };
        char code[8];
        std::snprintf(code, sizeof code, "%02d", quarter);
        swap("REG_NUM=\"7701234567\"", "REG_NUM=\"" + regNum + "\"");
        swap("YEAR_NUM=\"2017\"", "YEAR_NUM=\"" + std::to_string(year) + "\"");
        swap("QUART_NUM=\"03\"", "QUART_NUM=\"" + std::string(code) + "\"");
        swap("<TITLE ", "<TITLE NumCorr=\"" + std::to_string(correction) + "\" ");
        return text;
    }

    tarvik::folder::FolderScan::Options Options() const {
        tarvik::folder::FolderScan::Options options;
        options.folder = folder.string();
        options.cacheFolder = cache.string();
        return options;
    }
};

Archive& TheArchive() {
    static Archive archive;
    return archive;
}

}  // namespace
