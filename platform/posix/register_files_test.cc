/*
 * Runs CreatePrivate, Publish, SystemName and SameFile on real files named relative to the working
 * directory, and checks the rights, contents and names left on disk.
 */
#include "platform/register_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>

#include "tests/support/scratch_folder.h"

namespace {

using RegisterFilesTest = ScratchFolderTest;

// The file holds resident numbers: its owner's alone, whatever the umask.
TEST_F(RegisterFilesTest, APrivateFileIsTheOwnersAlone) {
  // With no bits masked, the leftover file is made 0666, so the 0600 below cannot come from the
  // umask or the old file.
  const mode_t umask_before = umask(0);
  { std::ofstream("made") << "left over"; }
  EXPECT_EQ(register_files::CreatePrivate("made"), 0);
  // The umask belongs to the whole process, so it is put back before an ASSERT can leave the test.
  umask(umask_before);
  struct stat status {};
  ASSERT_EQ(stat("made", &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  EXPECT_EQ(status.st_size, 0);
}

// Publishing never replaces a register another run has made meanwhile.
TEST_F(RegisterFilesTest, PublishingKeepsAFileOfTheSameName) {
  { std::ofstream("made") << "new"; }
  { std::ofstream("target") << "theirs"; }
  // link() fails before the unlink of "made", so both files keep their contents.
  EXPECT_EQ(register_files::Publish("made", "target"), EEXIST);
  EXPECT_EQ(Contents("target"), "theirs");
  EXPECT_EQ(Contents("made"), "new");
  std::filesystem::remove("target");
  EXPECT_EQ(register_files::Publish("made", "target"), 0);
  EXPECT_EQ(Listing("."), "target ");
  EXPECT_EQ(Contents("target"), "new");
}

TEST_F(RegisterFilesTest, NamesAreFilesAndSameFilesAreFound) {
  EXPECT_EQ(register_files::SystemName(":memory:", NameSpelling::kUtf8),
            "./:memory:");
  EXPECT_EQ(register_files::SystemName("/a/b.db", NameSpelling::kUtf8),
            "/a/b.db");
  EXPECT_FALSE(register_files::SystemName("", NameSpelling::kUtf8));
  { std::ofstream("reg.db") << "x"; }
  EXPECT_TRUE(
      register_files::SameFile("./reg.db", NameSpelling::kUtf8, "reg.db"));
  // No "other.db" exists, so its stat() fails and the answer is false.
  EXPECT_FALSE(
      register_files::SameFile("other.db", NameSpelling::kUtf8, "reg.db"));
}

}  // namespace
