// A fresh, empty Windows directory for one test, removed afterwards.
#pragma once

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

class TempWindowsDirectory : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Path of a file in the directory, and its whole contents ("" when missing).
    std::filesystem::path File(const std::string &name) const { return directory_ / name; }
    std::string Read(const std::string &name) const;
    void Write(const std::string &name, const std::string &contents) const;

    std::filesystem::path directory_;
};
