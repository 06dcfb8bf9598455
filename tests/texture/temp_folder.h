#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/bmp_writer.h"

// A fresh folder for one test's files, open to every user (so a child that gives up root can still
// reach them), removed with everything in it afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = ::testing::TempDir() + "quorrin-texture-XXXXXX";
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        ::chmod(path_.c_str(), 0755);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string file(const std::string& name) const { return path_ + "/" + name; }

    // Writes `bytes` as the file `name` and returns its path.
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::string path = file(name);
        testsupport::writeFile(path, bytes);
        return path;
    }

    // `start` followed by a hole up to `size` bytes: a huge file that takes no disk space.
    std::string writeSparse(const std::string& name, const std::vector<std::uint8_t>& start, std::int64_t size) const {
        std::string path = write(name, start);
        if (::truncate(path.c_str(), size) != 0) throw std::runtime_error("cannot grow " + path);
        return path;
    }

private:
    std::string path_;
};
