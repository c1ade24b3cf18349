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

// Scripts match the English reasons: every error number reads as the C
// runtime says it.
TEST_F(SystemErrorsTest, EnglishIsTheRuntimesTextForEveryError) {
  for (int error = 0; error < 140; ++error) {
    // The system's text for an error it does not know lasts only until
    // the next call.
    const std::string text = SystemErrorText(error);
    EXPECT_EQ(text, std::strerror(error)) << error;
  }
}

// The errors a save or a register meets here read in Korean (the
// system's own errors come as these numbers); one the catalogue does not
// hold keeps the runtime's text.
TEST_F(SystemErrorsTest, KoreanForTheErrorsARunMeets) {
  UseLanguage(Language::kKorean);
  const struct {
    int error;
    Message message;
  } cases[] = {
      {ENOENT, Message::kNoSuchFile},
      {EACCES, Message::kPermissionDenied},
      {ENOSPC, Message::kNoSpace},
      {EIO, Message::kInputOutput},
      {ENAMETOOLONG, Message::kNameTooLong},
      {EISDIR, Message::kIsAFolder},
      {EEXIST, Message::kFileExists},
      {EMFILE, Message::kTooManyOpenFiles},
      {ENOMEM, Message::kOutOfMemory},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(SystemErrorText(c.error), TextIn(Language::kKorean, c.message))
        << std::strerror(c.error);
  }
  EXPECT_STREQ(SystemErrorText(EDOM), std::strerror(EDOM));
}

}  // namespace
