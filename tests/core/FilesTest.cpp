/*
 * Checks that whole-file reads and writes report success truthfully and pass on the system's own
 * reason when they fail. Both tests run a table of paths in the temporary folder, and the expected
 * texts are the Linux error messages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Files.h"

using eng::Files;

TEST(Files, ReadingNamesTheReasonItFailed) {
    const std::string folder = ::testing::TempDir();
    const std::string file = folder + "files-test-read.txt";
    // The explicit length keeps the zero byte inside the string. The temporary stream closes at
    // the end of the statement, so the file is complete before it is read.
    std::ofstream(file, std::ios::binary) << std::string("a\0b", 3);
    struct Case {
        std::string path;
        bool read;
        std::string textOrError;
    };
    const Case cases[] = {
        {file, true, std::string("a\0b", 3)},
        {folder, false, "Is a directory"},
        {folder + "no-such-file.txt", false, "No such file or directory"},
        {file + "/below-a-file", false, "Not a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string text = "untouched", error;
        ASSERT_EQ(Files::TryRead(c.path, text, error), c.read);
        EXPECT_EQ(c.read ? text : error, c.textOrError);
        if (!c.read) {
            EXPECT_EQ(text, "untouched");
        }
    }
}

TEST(Files, WritingChecksEveryWriteAndTheClose) {
    const std::string folder = ::testing::TempDir();
    const std::string file = folder + "files-test-write.bin";
    struct Case {
        std::string path;
        std::string bytes;
        std::string error;  // empty: written
    };
    // Writes to /dev/full fail for lack of space. A small text may wait in a buffer until the
    // close, while a megabyte fails during writing, so both places must be checked.
    const Case cases[] = {
        {file, std::string(200000, 'p'), ""},
        {"/dev/full", "small enough to sit in a buffer", "No space left on device"},
        {"/dev/full", std::string(1 << 20, 'x'), "No space left on device"},
        {folder, "x", "Is a directory"},
        {folder + "no-such-folder/shot.png", "x", "No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_EQ(Files::TryWrite(c.path, c.bytes, error), c.error.empty());
        EXPECT_EQ(error, c.error);
    }
    std::string text, error;
    ASSERT_TRUE(Files::TryRead(file, text, error)) << error;
    EXPECT_EQ(text, std::string(200000, 'p'));
}
