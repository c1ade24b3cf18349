// Saves in-process, into a folder of the test's own: how each kind of name
// ends, and what is on disk afterwards. Plain users' rights, signals and
// failing system calls are the fault cases' (tests/fault_cases.py).
#include "platform/file_save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/messages.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Thirteen bytes with no conversion needed: plain ASCII, so the text on disk or in a stream can be
// compared byte for byte.
void WriteTwoLines(std::ostream& out) { out << "[no]\n[ 0] x\n"; }

// The tests pass relative names and then list folder_, so they depend on folder_ being the working
// directory. A save from anywhere else would write outside it.
class FileSaveTest : public ScratchFolderTest {
 protected:
  SaveResult Save(const char* name,
                  const std::function<void(std::ostream&)>& write) {
    // The two string streams take the console's place. Table bytes reach them only when the name
    // turns out to be the program's own standard output or error.
    return SaveFile(name, NameSpelling::kUtf8, write, {out_, err_});
  }

  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(FileSaveTest, AFileIsReplacedWithItsRightsAndNothingBeside) {
  ASSERT_EQ(Save("table.txt", [](std::ostream& out) { out << "old\n"; }).end,
            SaveEnd::kReplaced);
  ASSERT_EQ(chmod("table.txt", 0640), 0);
  // Four bytes without a NUL. The folder must be on a file system that takes user attributes, or
  // the test stops here.
  ASSERT_EQ(setxattr("table.txt", "user.note", "kept", 4, 0), 0);
  struct stat before;
  ASSERT_EQ(stat("table.txt", &before), 0);

  // Unlike the first save, this one finds an existing file, so it goes through KeepRights() and
  // not the mode for new files.
  const SaveResult result = Save("table.txt", WriteTwoLines);
  EXPECT_EQ(result.end, SaveEnd::kReplaced);
  EXPECT_EQ(result.reason, nullptr);
  EXPECT_EQ(Contents("table.txt"), "[no]\n[ 0] x\n");
  struct stat after;
  ASSERT_EQ(stat("table.txt", &after), 0);
  // The old file still exists while the new one is written, so its inode number cannot be reused
  // and the two must differ.
  EXPECT_NE(after.st_ino, before.st_ino);  // a new file took the name
  // The new file starts as 0600, so 0640 shows that the mode was set after the writing.
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  // Zeroed because getxattr() adds no NUL: the four bytes read are ended by the zeros after them.
  char note[8] = {};
  EXPECT_EQ(getxattr("table.txt", "user.note", note, sizeof note), 4);
  EXPECT_STREQ(note, "kept");
  EXPECT_EQ(Listing(folder_), "table.txt ");
  EXPECT_EQ(out_.str() + err_.str(), "");
}

TEST_F(FileSaveTest, ALinkKeepsPointingAtTheFileItNames) {
  fs::create_directory("real");
  ASSERT_EQ(symlink("real/list.txt", "link.txt"), 0);
  // The first save meets a dangling link: stat() gives ENOENT, yet the path has already been
  // rewritten to real/list.txt, which is created. The second save replaces that file through the
  // same link.
  EXPECT_EQ(Save("link.txt", WriteTwoLines).end, SaveEnd::kReplaced);
  EXPECT_EQ(Save("link.txt", WriteTwoLines).end, SaveEnd::kReplaced);
  EXPECT_TRUE(fs::is_symlink("link.txt"));
  EXPECT_EQ(Contents("real/list.txt"), "[no]\n[ 0] x\n");
  // The temporary file is made beside the target, so a leftover would be in this folder, not
  // beside the link.
  EXPECT_EQ(Listing(folder_ / "real"), "list.txt ");
}

TEST_F(FileSaveTest, EachRefusalGivesItsReasonAndChangesNothing) {
  std::ofstream("kept.txt") << "kept\n";
  ASSERT_EQ(link("kept.txt", "other.txt"), 0);
  fs::create_directory("folder");
  // Longer than PATH_MAX (4096 on Linux), so the name fails while it is being spelled, before any
  // file is looked at.
  const std::string too_long(5000, 'n');
  const struct {
    const char* name;
    // A copy, since strerror() may reuse its buffer on the next call; it also makes the comparison
    // below one of text, not of pointers.
    std::string reason;
  } cases[] = {
      {"", std::strerror(ENOENT)},
      {"no such folder/x.txt", std::strerror(ENOENT)},
      {"folder", std::strerror(EISDIR)},
      {"folder/", std::strerror(EISDIR)},
      {"kept.txt", Text(Message::kOtherLinks)},
      {"kept.txt/x", std::strerror(ENOTDIR)},
      {"a\xFF.txt", Text(Message::kInvalidName)},
      {"\xB0", Text(Message::kInvalidName)},
      {too_long.c_str(), std::strerror(ENAMETOOLONG)},
  };
  for (const auto& c : cases) {
    const SaveResult result = Save(c.name, WriteTwoLines);
    EXPECT_EQ(result.end, SaveEnd::kFailed) << c.name;
    // Must stop the test: comparing a null pointer with a std::string is undefined.
    ASSERT_NE(result.reason, nullptr) << c.name;
    EXPECT_EQ(result.reason, c.reason) << c.name;
  }
  EXPECT_EQ(Contents("kept.txt"), "kept\n");
  EXPECT_EQ(Listing(folder_), "folder kept.txt other.txt ");
  EXPECT_EQ(Listing(folder_ / "folder"), "");
}

// The program's own output and error are written through the console's
// streams, never replaced; a device is written in place; neither counts as
// a saved file.
TEST_F(FileSaveTest, StandardStreamsAndDevicesAreWrittenNotReplaced) {
  // Where both go to one file (2>&1), standard output is the one written.
  struct stat out_file;
  struct stat err_file;
  ASSERT_EQ(fstat(STDOUT_FILENO, &out_file), 0);
  ASSERT_EQ(fstat(STDERR_FILENO, &err_file), 0);
  // Device and inode together identify a file, the same test the save uses to recognise a standard
  // stream.
  const bool one_file =
      out_file.st_dev == err_file.st_dev && out_file.st_ino == err_file.st_ino;
  const char* const table = "[no]\n[ 0] x\n";
  const struct {
    const char* name;
    const char* out;
    const char* err;
  } cases[] = {
      {"/dev/stdout", table, ""},
      {"/proc/self/fd/1", table, ""},
      {"/dev/fd/2", one_file ? table : "", one_file ? "" : table},
      {"/dev/stderr", one_file ? table : "", one_file ? "" : table},
  };
  for (const auto& c : cases) {
    // Both streams are shared by all the cases, so each starts with them empty.
    out_.str("");
    err_.str("");
    const SaveResult result = Save(c.name, WriteTwoLines);
    EXPECT_EQ(result.end, SaveEnd::kWritten) << c.name;
    EXPECT_EQ(out_.str(), c.out) << c.name;
    EXPECT_EQ(err_.str(), c.err) << c.name;
  }
  EXPECT_EQ(Save("/dev/null", WriteTwoLines).end, SaveEnd::kWritten);
  // This device opens normally and fails at the write, so the error has to come back from the
  // output buffer after the flush.
  const SaveResult full = Save("/dev/full", WriteTwoLines);
  EXPECT_EQ(full.end, SaveEnd::kFailed);
  EXPECT_STREQ(full.reason, std::strerror(ENOSPC));
}

// A write that throws leaves the old file and nothing beside it, and the
// next save works as ever.
TEST_F(FileSaveTest, AWriteThatThrowsLeavesThePreviousFile) {
  ASSERT_EQ(Save("table.txt", [](std::ostream& out) { out << "old\n"; }).end,
            SaveEnd::kReplaced);
  // The exception leaves before the rename, so "half" never gets the name; unwinding closes the
  // new file and removes it if it had a temporary name.
  EXPECT_THROW(Save("table.txt",
                    [](std::ostream& out) {
                      out << "half";
                      throw std::runtime_error("no memory");
                    }),
               std::runtime_error);
  EXPECT_EQ(Contents("table.txt"), "old\n");
  EXPECT_EQ(Listing(folder_), "table.txt ");
  // The output buffer is shared by all saves. Were "half" still held in it, it would come out at
  // the head of this table.
  EXPECT_EQ(Save("table.txt", WriteTwoLines).end, SaveEnd::kReplaced);
  EXPECT_EQ(Contents("table.txt"), "[no]\n[ 0] x\n");
}

}  // namespace
