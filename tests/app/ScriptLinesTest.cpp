/*
 * Drives ScriptLines over a real pipe and checks what each Next() reports: nothing while no whole
 * line has arrived, a line, the end of input, an overlong line or a read error. The fixture opens
 * a fresh pipe for every test. The test writes in chosen pieces and reads on the same thread, so a
 * Next() that waited for more input would hang the test.
 */
#include "app/ScriptLines.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace {

using app::Console;
using app::ScriptLines;

// A pipe whose writer the test holds, as a player's terminal or a test harness would.
class ScriptLinesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(::pipe(fds), 0);
        // Room for an overlong line, so the writer never waits for the reader.
        ASSERT_GT(::fcntl(fds[1], F_SETPIPE_SZ, 1 << 20), 0);
    }
    void TearDown() override {
        ::close(fds[0]);
        if (fds[1] >= 0) ::close(fds[1]);
    }
    void Write(const std::string& text) {
        ASSERT_EQ(::write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void CloseWriter() {
        ::close(fds[1]);
        // Marks the writer as closed, so TearDown does not close the same descriptor number a
        // second time.
        fds[1] = -1;
    }
    int fds[2] = {-1, -1};
    std::string line;
};

TEST_F(ScriptLinesTest, AQuietWriterNeverBlocksAndLinesComeWhole) {
    ScriptLines lines(fds[0]);
    EXPECT_FALSE(lines.Next(line).has_value()) << "nothing sent yet: no wait";
    Write("echo he");
    EXPECT_FALSE(lines.Next(line).has_value()) << "half a line is no line";
    // Completes "echo hello" across two writes, adds a whole second line and leaves "qu" waiting
    // for the "it" sent later.
    Write("llo\nframes 2\nqu");
    EXPECT_EQ(lines.Next(line), Console::LineRead::LINE);
    EXPECT_EQ(line, "echo hello");
    EXPECT_EQ(lines.Next(line), Console::LineRead::LINE);
    EXPECT_EQ(line, "frames 2");
    EXPECT_FALSE(lines.Next(line).has_value());
    Write("it");
    CloseWriter();
    EXPECT_EQ(lines.Next(line), Console::LineRead::LINE) << "the last line needs no newline";
    EXPECT_EQ(line, "quit");
    EXPECT_EQ(lines.Next(line), Console::LineRead::END);
}

TEST_F(ScriptLinesTest, ALineOverTheLimitEndsTheScriptWithoutWaitingForItsEnd) {
    ScriptLines lines(fds[0]);
    // "echo " takes 5 bytes, so the line is MAX_LINE_BYTES long without its newline.
    Write("echo " + std::string(Console::MAX_LINE_BYTES - 5, 'x') + "\n");
    EXPECT_EQ(lines.Next(line), Console::LineRead::LINE) << "exactly the limit is a line";
    std::string zeros(Console::MAX_LINE_BYTES + 1, '\0');
    Write(zeros);
    EXPECT_EQ(lines.Next(line), Console::LineRead::TOO_LONG) << "no newline is needed to tell";
}

TEST(ScriptLinesReadErrorTest, ADescriptorThatFailsEndsWithAReadErrorNotAnEnd) {
    const int fd = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);  // reading offset 0 fails with EIO
    ASSERT_GE(fd, 0);
    ScriptLines lines(fd);
    std::string line;
    EXPECT_EQ(lines.Next(line), Console::LineRead::READ_ERROR);
    ::close(fd);
}

}  // namespace
