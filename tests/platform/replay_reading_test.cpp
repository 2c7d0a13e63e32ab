// A replay named on the command line, or found in the replays folder, may be
// anything: each kind of path is answered with a message, at once, having
// read no more than its verdict needs (counted by the kernel's rchar).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "hiscore/hiscore.h"
#include "platform/replay/replay_file.h"
#include "shell/replays.h"
#include "temp_folder.h"

namespace fs = std::filesystem;

namespace {
// Bytes this process has read so far, by every read of any file.
uint64_t bytes_read()
{
    std::ifstream io("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return 0;
}

REPLAY sample(int32_t score = 40)
{
    REPLAY r;
    r.build = "Zentrok test";
    r.start_time = 1'700'000'000;
    r.random_state.assign(128, 0);
    r.random_state[0] = 3;  // type 3, rear index 0
    r.score = score;
    r.ratio = 50;
    r.name = "HOSTILE";
    r.inputs.assign(500, kInputKeyWaiting);
    return r;
}

void write_bytes(const fs::path& p, const std::vector<uint8_t>& bytes, off_t size = 0)
{
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (size > 0) truncate(p.c_str(), size);  // a sparse tail: no disk, but a length
}

constexpr off_t kTwoGiB = off_t(2) << 30;
constexpr uint64_t kFewBytes = 64 * 1024;  // what a verdict may read
}  // namespace

struct ReplayReading : TempFolder {};

TEST_F(ReplayReading, EachKindOfPathGetsItsMessageHavingReadLittle)
{
    const std::vector<uint8_t> good = replay_encode(sample());
    const std::vector<uint8_t> header(good.begin(), good.begin() + 220);
    const std::string kTooLong = "the file is 2147483648 bytes long, more than any replay (" +
                                 std::to_string(kReplayMaxBytes) + ")";
    struct Case {
        const char* what;
        std::function<std::string()> make;  // the path to read
        const char* message;                // what replay_read_file says
        const char* header_message;         // what replay_read_header says
    };
    const Case cases[] = {
        {"a folder",
         [] {
             fs::create_directory("f.zkr");
             return std::string("f.zkr");
         },
         "not a regular file", "not a regular file"},
        {"a FIFO with no writer",
         [] {
             mkfifo("f.zkr", 0600);
             return std::string("f.zkr");
         },
         "not a regular file", "not a regular file"},
        {"an endless device", [] { return std::string("/dev/zero"); }, "not a regular file",
         "not a regular file"},
        {"this process's memory", [] { return std::string("/proc/self/mem"); },
         "cannot read it (Input/output error)", "cannot read it (Input/output error)"},
        {"no file", [] { return std::string("none.zkr"); },
         "cannot open it (No such file or directory)",
         "cannot open it (No such file or directory)"},
        {"2 GiB without the mark",
         [] {
             write_bytes("f.zkr", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, kTwoGiB);
             return std::string("f.zkr");
         },
         "not a Zentrok replay (it does not begin with ZKREPLAY)",
         "not a Zentrok replay (it does not begin with ZKREPLAY)"},
        {"2 GiB after a good header",
         [&] {
             write_bytes("f.zkr", header, kTwoGiB);
             return std::string("f.zkr");
         },
         kTooLong.c_str(), kTooLong.c_str()},
        {"a good header, then 80 MB of nothing",
         [&] {
             write_bytes("f.zkr", header, 80'000'000);
             return std::string("f.zkr");
         },
         nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all("f.zkr");
        const std::string path = c.make();
        REPLAY r;
        uint32_t frames = 0;
        alarm(10);  // a read that opened the FIFO would wait for ever
        uint64_t before = bytes_read();
        const std::string header_error = replay_read_header(path, r, frames);
        EXPECT_LT(bytes_read() - before, kFewBytes) << "read for the header alone";
        EXPECT_EQ(header_error, c.header_message);
        if (header_error.empty()) {
            EXPECT_EQ(r.name, "HOSTILE");
            EXPECT_EQ(frames, 500u);
        }
        before = bytes_read();
        const std::string error = replay_read_file(path, r);
        alarm(0);
        if (c.message) {
            EXPECT_EQ(error, c.message);
            EXPECT_LT(bytes_read() - before, kFewBytes) << "read for the verdict";
        } else {
            EXPECT_NE(error, "") << "the inputs are not there";
        }
    }
}

// The cap stands just above the largest replay there can be: every field at
// its longest, every frame a run of its own, a picture hash each.
TEST(ReplayCap, TheLargestReplayFitsExactly)
{
    REPLAY r = sample();
    r.build.assign(kReplayMaxBuild, 'b');
    r.name.assign(kReplayMaxName, 'n');
    r.random_state.assign(kGameRandomStateMaxBytes, 0);
    r.random_state[0] = 4;  // type 4, rear index 0
    r.inputs.resize(kReplayMaxFrames);
    for (size_t i = 0; i < r.inputs.size(); ++i) r.inputs[i] = uint8_t(i & 1);
    r.hashes.assign(kReplayMaxFrames, 7);
    const std::vector<uint8_t> bytes = replay_encode(r);
    EXPECT_EQ(bytes.size(), kReplayMaxBytes);
    REPLAY back;
    EXPECT_EQ(replay_decode(bytes.data(), bytes.size(), back), "");
}

// The folder's upkeep and its listing need only who played and how it went:
// a file as large as a replay can be is not read whole for it.
TEST_F(ReplayReading, TheUpkeepAndTheListingReadHeadersOnly)
{
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    const fs::path folder = replays_folder();
    fs::create_directories(folder);
    hiscore_reset(hall_of_fame);
    hiscore_insert(hall_of_fame, "HOSTILE", 40, 50);
    const std::vector<uint8_t> good = replay_encode(sample());
    // The oldest: in the hall of fame by its header, 80 MB long.
    write_bytes(folder / "20000101-000000_score-40_HOSTILE.zkr",
                std::vector<uint8_t>(good.begin(), good.begin() + 220), 80'000'000);
    for (int i = 0; i < 20; ++i) {
        REPLAY r = sample(i);
        r.start_time += uint64_t(i) * 60;
        ASSERT_EQ(replay_write_file((folder / replay_file_name(r)).string(), r), 0);
    }
    uint64_t before = bytes_read();
    EXPECT_EQ(replay_prune(folder.string()), std::vector<std::string>{});
    EXPECT_LT(bytes_read() - before, 21 * kFewBytes);

    testing::internal::CaptureStdout();
    before = bytes_read();
    EXPECT_EQ(list_replays(), 0);
    const uint64_t listed = bytes_read() - before;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_LT(listed, 21 * kFewBytes);
    EXPECT_NE(out.find("20000101-000000_score-40_HOSTILE.zkr"), std::string::npos) << out;
    EXPECT_NE(out.find("score 40  lives 0  ratio 50 %  500 frames  HOSTILE"), std::string::npos)
        << out;
    hiscore_reset(hall_of_fame);
    unsetenv("XDG_DATA_HOME");
}

// Two copies that end a game in the same second with the same score and
// name choose one file name: the second gets the next, the first stays.
TEST_F(ReplayReading, ATakenNameIsNeverWrittenOver)
{
    REPLAY first = sample(), second = sample();
    second.inputs.assign(77, 0);
    const std::string name = replay_file_name(first);
    ASSERT_EQ(replay_write_file(name, first), 0);
    EXPECT_EQ(replay_write_file(name, second), EEXIST);
    EXPECT_EQ(replay_file_name(second, 2), name.substr(0, name.size() - 4) + "-2.zkr");
    ASSERT_EQ(replay_write_file(replay_file_name(second, 2), second), 0);
    REPLAY back;
    ASSERT_EQ(replay_read_file(name, back), "");
    EXPECT_EQ(back.inputs.size(), 500u);
    ASSERT_EQ(replay_read_file(replay_file_name(second, 2), back), "");
    EXPECT_EQ(back.inputs.size(), 77u);
    // A link at the name is something there as well; a dangling one stays.
    fs::create_symlink("nowhere", "link.zkr");
    EXPECT_EQ(replay_write_file("link.zkr", first), EEXIST);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status("link.zkr")));
    EXPECT_FALSE(fs::exists("nowhere"));
}
