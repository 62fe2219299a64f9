/*
 * Checks that reading a file or stream gives the whole content or a status with a reason, and
 * never more than the byte limit allows. The fixture owns a temporary folder that goes when the
 * test ends. Besides plain files, the cases use special paths and a pipe fed by a forked child,
 * where a size known beforehand cannot be relied on.
 */
#include "engine/file_read.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "tests/support/test_support.h"

namespace {

using Engine::FileRead;

class FileReadTest : public ::testing::Test {
protected:
    ~FileReadTest() override { std::filesystem::remove_all(dir); }
    std::filesystem::path Write(const char* name, const std::string& text) const {
        // The unnamed stream closes at the end of this statement, so the text is on file before
        // the path is returned.
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }

    std::filesystem::path dir = Testing::TempDir("file_read");
};

TEST_F(FileReadTest, EveryKindOfPathGetsItsAnswer) {
    // The length is given because a plain literal would stop at the NUL: 4 + 1 + 3 + 1 + 3 + 1 + 1
    // = 14 bytes.
    std::string bytes("with\0nul and \xFF", 14);
    Write("exact", std::string(100, 'x'));
    std::filesystem::resize_file(Write("sparse", ""), uintmax_t(1) << 34);  // costs no disk
    ::mkfifo((dir / "pipe").c_str(), 0600);
    struct Case {
        std::filesystem::path path;
        FileRead::Status status;
        const char* reason;
    } cases[] = {
        {Write("bytes", bytes), FileRead::Status::Read, ""},
        {Write("empty", ""), FileRead::Status::Read, ""},
        {dir / "exact", FileRead::Status::Read, ""},
        {Write("over", std::string(101, 'x')), FileRead::Status::TooLarge, "it is larger than 100 bytes"},
        {dir / "sparse", FileRead::Status::TooLarge, "it is larger than 100 bytes"},
        {dir / "none", FileRead::Status::Missing, "there is no such file"},
        {dir, FileRead::Status::Unreadable, "it is a folder"},
        {"/proc/self/mem", FileRead::Status::Unreadable, "it cannot be read: Input/output error"},
        {"/dev/zero", FileRead::Status::Unreadable, "it is not a regular file"},
        {dir / "pipe", FileRead::Status::Unreadable, "it is not a regular file"},  // and no wait for a writer
        {Write("file", "x") / "below", FileRead::Status::Unreadable, "it cannot be opened: Not a directory"},
    };
    for (const Case& c : cases) {
        FileRead r = Engine::ReadFile(c.path, 100);
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_EQ(r.reason, c.reason) << c.path;
        if (!r.ok()) EXPECT_TRUE(r.text.empty()) << c.path;
    }
    EXPECT_EQ(Engine::ReadFile(dir / "bytes", 100).text, bytes);
}

// Files under /proc report a size of 0 though they have content, so the size cannot decide how
// much to read.
TEST_F(FileReadTest, FilesThatGiveNoSizeAreReadToTheirEndOrTheLimit) {
    FileRead status = Engine::ReadFile("/proc/self/status", 1 << 20);
    ASSERT_TRUE(status.ok()) << status.reason;
    EXPECT_NE(status.text.find("Pid:"), std::string::npos);
    EXPECT_EQ(Engine::ReadFile("/proc/self/status", 10).status, FileRead::Status::TooLarge);
}

TEST_F(FileReadTest, StreamsStopAtTheLimit) {
    // 5 is exactly the limit and 6 is one over; 200000 is more than a pipe holds by default, so
    // the writer is still blocked when the reader stops.
    for (size_t size : {0, 5, 6, 200000}) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t writer = fork();
        if (writer == 0) {
            close(fds[0]);
            std::string text(size, 'y');
            // A failed write returns -1, which still moves on by one byte, so the loop ends in any
            // case.
            for (size_t at = 0; at < text.size();) at += static_cast<size_t>(std::max<ssize_t>(1, write(fds[1], text.data() + at, text.size() - at)));
            // Leaves without running the exit handlers or flushing the buffers copied from the
            // test process.
            _exit(0);
        }
        // The reader sees the end of the stream only once no write end is open, its own included.
        close(fds[1]);
        FileRead r = Engine::ReadStream(fds[0], 5);
        // Must come before waitpid: with no reader left, a writer blocked on a full pipe gets its
        // error or signal instead of waiting forever.
        close(fds[0]);
        waitpid(writer, nullptr, 0);
        EXPECT_EQ(r.status, size <= 5 ? FileRead::Status::Read : FileRead::Status::TooLarge) << size;
        if (r.ok()) EXPECT_EQ(r.text, std::string(size, 'y'));
    }
}

}  // namespace
