// A second, fresh build of the data from the same sources must give the
// same bytes: nothing may depend on the time, the build folder or chance.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "data_files.h"

namespace data_test {
namespace {

TEST(Reproducible, SecondBuildGivesByteIdenticalFiles) {
    const std::filesystem::path root = std::filesystem::path(ZENTROK_TEST_TMP) / "second_build";
    std::filesystem::remove_all(root);
    const std::string build = (root / "build").string(), data = (root / "data").string();
    const std::string cmake = std::string("'") + CMAKE_COMMAND + "'";
    const std::string configure = cmake + " -S '" + ZENTROK_SOURCE_DIR + "' -B '" + build +
                                  "' -DCMAKE_BUILD_TYPE=Release -DZENTROK_TESTS=OFF -DZENTROK_DATA_DIR='" + data +
                                  "' > '" + (root / "configure.log").string() + "' 2>&1";
    std::filesystem::create_directories(root);
    ASSERT_EQ(std::system(configure.c_str()), 0) << configure;
    const std::string make = cmake + " --build '" + build + "' --target zentrok_data -j 4 > '" +
                             (root / "build.log").string() + "' 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;

    for (const char* file : {"ZENTROK.DAT", "ZENTROK1.DAT", "ZENTROK2.DAT", "default.cfg"}) {
        SCOPED_TRACE(file);
        const auto first = read_file(data_path(file));
        const auto second = read_file(data + "/" + file);
        ASSERT_FALSE(first.empty());
        EXPECT_TRUE(first == second) << "the two builds differ";
    }
}

}  // namespace
}  // namespace data_test
