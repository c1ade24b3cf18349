#include "platform/system_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/messages.h"

namespace {

class SystemErrorsTest : public ::testing::Test {
 protected:
  ~SystemErrorsTest() override { UseLanguage(Language::kEnglish); }
};

// Scripts match the English reasons: every error number reads as glibc
// says it, those the catalogue holds too.
TEST_F(SystemErrorsTest, EnglishIsTheSystemsTextForEveryError) {
  for (int error = 0; error < 140; ++error) {
    // The system's text for an error it does not know lasts only until
    // the next call.
    const std::string text = SystemErrorText(error);
    EXPECT_EQ(text, std::strerror(error)) << error;
  }
}

// The errors a save or a register meets read in Korean; one the catalogue
// does not hold keeps the system's text.
TEST_F(SystemErrorsTest, KoreanForTheErrorsARunMeets) {
  UseLanguage(Language::kKorean);
  const struct {
    int error;
    Message message;
  } cases[] = {
      {ENOENT, Message::kNoSuchFile},
      {EACCES, Message::kPermissionDenied},
      {ENOSPC, Message::kNoSpace},
      {EDQUOT, Message::kQuotaExceeded},
      {EIO, Message::kInputOutput},
      {EROFS, Message::kReadOnlyFileSystem},
      {ENAMETOOLONG, Message::kNameTooLong},
      {ENOTDIR, Message::kNotAFolder},
      {EISDIR, Message::kIsAFolder},
      {EINVAL, Message::kInvalidArgument},
      {ETXTBSY, Message::kTextFileBusy},
      {EAGAIN, Message::kTemporarilyUnavailable},
      {EMFILE, Message::kTooManyOpenFiles},
      {ENOMEM, Message::kOutOfMemory},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(SystemErrorText(c.error), TextIn(Language::kKorean, c.message))
        << std::strerror(c.error);
  }
  EXPECT_STREQ(SystemErrorText(ENOTSOCK), std::strerror(ENOTSOCK));
  const std::string unknown = SystemErrorText(-1);
  EXPECT_EQ(unknown, std::strerror(-1));
}

}  // namespace
