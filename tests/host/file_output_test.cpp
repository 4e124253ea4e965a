// Files are written whole or not at all, and a failure names its reason.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/io/file_output.h"
#include "tests/support/scratch_dir.h"

namespace {

using host::io::FileSet;
using host::io::WriteFile;
using test_support::ScratchDir;

// Reads in binary so that the bytes come back unchanged. A file that cannot be opened gives an
// empty string, the same as an empty file.
std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Big enough to pass any buffer of the writer before it fails.
QByteArray Bytes(int size, char fill) { return QByteArray(size, fill); }

// The second content is far shorter than the first, so a writer that overwrote the old file
// without cutting it would leave a tail of x behind "new".
TEST(FileOutput, WritesTheBytesAndReplacesAnOldFileLeavingNoTemporary) {
    ScratchDir dir;
    const std::string path = dir / "a.bin";
    ASSERT_EQ(WriteFile(path, Bytes(100000, 'x')), "");
    ASSERT_EQ(WriteFile(path, QByteArray("new", 3)), "");
    EXPECT_EQ(Contents(path), "new");
    EXPECT_EQ(dir.Listing(), std::set<std::string>{"a.bin"});
}

TEST(FileOutput, AFailureNamesTheReasonAndLeavesNothingBehind) {
    ScratchDir dir;
    // The unnamed stream closes at the end of this statement, so the file is complete before any
    // case uses it as a directory.
    std::ofstream(dir / "plain") << "a file, not a directory";
    std::filesystem::create_directory(dir / "folder");
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {"/dev/full", "No space left on device"},
        {dir / "plain/x.png", "Not a directory"},
        {dir / "missing/x.png", "No such file or directory"},
        {dir / "folder", "directory"},
    };
    for (const auto& c : cases) {
        // A short write may fail only when the buffer is flushed, a long one already while
        // writing; both must report the same reason.
        for (const int size : {10, 100000}) {  // inside and beyond any buffer
            const std::string error = WriteFile(c.path, Bytes(size, 'x'));
            EXPECT_NE(error.find("cannot write " + c.path), std::string::npos) << error;
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        }
    }
    EXPECT_TRUE(test_support::IsCharacterDevice("/dev/full")) << "the device must never be replaced by a file";
    EXPECT_EQ(dir.Listing(), (std::set<std::string>{"plain", "folder"}));
}

TEST(FileOutput, ADirectoryWithoutWritePermissionIsRefused) {
    ScratchDir dir;
    const std::string locked = test_support::UnwritableDirectory(dir);
    // An account such as root can write regardless of permission bits, and then there is no
    // refusal to test.
    if (locked.empty()) GTEST_SKIP() << "every directory here is writable";
    const std::string path = locked + "/x.png";
    const std::string error = WriteFile(path, Bytes(10, 'x'));
    EXPECT_NE(error.find("cannot write " + path), std::string::npos) << error;
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(FileOutput, AWriteThatFailsMidwayKeepsTheOldFileAndLeavesNoTemporary) {
    ScratchDir dir;
    const std::string path = dir / "a.png";
    ASSERT_EQ(WriteFile(path, QByteArray("old", 3)), "");
    std::string error;
    {
        // The limit lives only in this block, so the old file is written before it and the checks
        // run after it. 100000 bytes pass 4096, which makes the write fail after it has begun.
        test_support::FileSizeLimit limit(4096);
        error = WriteFile(path, Bytes(100000, 'x'));
    }
    EXPECT_NE(error.find("File too large"), std::string::npos) << error;
    EXPECT_EQ(Contents(path), "old");
    EXPECT_EQ(dir.Listing(), std::set<std::string>{"a.png"});
}

// Putting a finished temporary file in the device's place would turn /dev/null into a plain file,
// hence the check that it is still a character device.
TEST(FileOutput, DevicesAreWrittenInPlace) {
    EXPECT_EQ(WriteFile("/dev/null", Bytes(100000, 'x')), "");
    EXPECT_TRUE(test_support::IsCharacterDevice("/dev/null"));
}

TEST(FileSet, WritesEveryFileOrNone) {
    ScratchDir dir;
    {
        FileSet files;
        files.Add(dir / "a.txt", QByteArray("a", 1));
        files.Add(dir / "b.txt", QByteArray("b", 1));
        ASSERT_EQ(files.WriteAll(), "");
        EXPECT_EQ(Contents(dir / "a.txt"), "a");
        EXPECT_EQ(Contents(dir / "b.txt"), "b");
    }
    // Both files go, so that an empty listing below can only mean that the failing set left
    // nothing.
    std::filesystem::remove(dir / "a.txt");
    std::filesystem::remove(dir / "b.txt");
    // Whichever of them fails, and whether it is a file or a device.
    for (const std::string& bad : {dir / "missing/x", std::string("/dev/full")}) {
        // With the bad file last, the good one has already had its turn when the failure comes,
        // and still must not remain.
        for (const bool badFirst : {true, false}) {
            FileSet files;
            if (badFirst) files.Add(bad, Bytes(10, 'x'));
            files.Add(dir / "good.txt", Bytes(10, 'g'));
            if (!badFirst) files.Add(bad, Bytes(10, 'x'));
            const std::string error = files.WriteAll();
            EXPECT_NE(error.find("cannot write " + bad), std::string::npos) << error;
            EXPECT_TRUE(dir.Listing().empty()) << bad << (badFirst ? " first" : " last");
        }
    }
}

// The second pair needs sub to exist for the path through it to resolve, and the third reaches one
// directory through a symbolic link. Comparing the strings would miss both.
TEST(FileSet, TheSameFileTwiceIsRefusedWhateverItsSpelling) {
    ScratchDir dir;
    std::filesystem::create_directory(dir / "sub");
    std::filesystem::create_symlink(dir / "sub", dir / "link");
    const std::pair<std::string, std::string> pairs[] = {
        {dir / "a.txt", dir / "a.txt"},
        {dir / "a.txt", dir / "sub/../a.txt"},
        {dir / "sub/a.txt", dir / "link/a.txt"},
    };
    for (const auto& [first, second] : pairs) {
        FileSet files;
        files.Add(first, QByteArray("1", 1));
        files.Add(second, QByteArray("2", 1));
        EXPECT_NE(files.WriteAll().find("twice"), std::string::npos) << first << " " << second;
        // The clash is found before anything is put in place, so not even the first file appears.
        EXPECT_FALSE(std::filesystem::exists(first));
        // The same name in two directories is no clash. Neither file exists at this point, so the
        // comparison must also work for paths yet to be written.
        EXPECT_FALSE(host::io::SameFile(dir / "a.txt", dir / "sub/a.txt"));
    }
}

}  // namespace
