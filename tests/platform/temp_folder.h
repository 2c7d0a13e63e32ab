// What the file tests of the platform layer share: a fresh folder that is
// the current folder while a test runs, and a file's text.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// The whole file as text; empty when it cannot be read.
std::string file_text(const std::filesystem::path& p);

// Every folder below top (and top) writable again, so that it can be removed.
void open_up(const std::filesystem::path& top);

struct TempFolder : ::testing::Test {
    std::filesystem::path dir;
    void SetUp() override;
    void TearDown() override;

private:
    std::filesystem::path home_;
};
