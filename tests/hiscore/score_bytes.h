// Byte-level fixtures for the score file: records, whole files, a folder to
// work in.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "hiscore/hiscore.h"

using Bytes = std::vector<unsigned char>;

// One 24-byte record as the file holds it; name gives all 16 bytes.
Bytes record(int32_t score, int32_t ratio, const std::string& name16);
// The record of the default entry: "Anonymous" and zero bytes.
Bytes default_record();
// "001" (or another header) followed by the records.
Bytes score_file(const std::vector<Bytes>& records, const std::string& header = "001");
// The table's 240 bytes in file order.
Bytes table_bytes(const HISCORE* table);

Bytes read_file(const std::filesystem::path& p);
void write_file(const std::filesystem::path& p, const Bytes& b);

// A fresh folder that is the current folder during the test.
struct InTempFolder : ::testing::Test {
    std::filesystem::path dir, old;
    void SetUp() override;
    void TearDown() override;
    std::vector<std::string> listing(const std::filesystem::path& sub = {}) const;
};
