#include "platform/messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "text/cp949.h"

namespace {

// The placeholders of `text` in the order they stand, sorted: a translation
// may move them but must keep each one.
std::vector<std::string> Placeholders(const char* text) {
  std::vector<std::string> found;
  for (const char* at = std::strchr(text, '{'); at != nullptr;
       at = std::strchr(at + 1, '{')) {
    const char* const end = std::strchr(at, '}');
    if (end != nullptr) found.emplace_back(at, end + 1);
  }
  std::sort(found.begin(), found.end());
  return found;
}

// Whether `text` is whole CP949 characters and holds at least one that is
// not ASCII, as any Korean text does.
bool IsKoreanCp949(const char* text) {
  bool korean = false;
  for (const unsigned char* byte = reinterpret_cast<const unsigned char*>(text);
       *byte != '\0'; ++byte) {
    if (*byte < 0x80) continue;
    if (!cp949::IsLeadByte(byte[0]) || !cp949::IsTrailByte(byte[1])) {
      return false;
    }
    korean = true;
    ++byte;
  }
  return korean;
}

TEST(MessagesTest, EveryMessageHasBothTextsWithTheSamePlaceholders) {
  std::size_t count = 0;
  const MessageTexts* const all = AllMessages(count);
  ASSERT_EQ(count, static_cast<std::size_t>(Message::kStaleHandle) + 1);
  for (std::size_t i = 0; i < count; ++i) {
    const MessageTexts& texts = all[i];
    const std::string english = texts.english != nullptr ? texts.english : "";
    SCOPED_TRACE(english);
    // Text() looks a message up by its place in the table.
    EXPECT_EQ(static_cast<std::size_t>(texts.id), i);
    ASSERT_FALSE(english.empty());
    ASSERT_NE(texts.korean, nullptr);
    EXPECT_TRUE(IsKoreanCp949(texts.korean));
    EXPECT_EQ(Placeholders(texts.korean), Placeholders(texts.english));
    // Each line ends as the English one does, the line break the caller's.
    const std::string korean = texts.korean;
    EXPECT_NE(english.back(), '\n');
    EXPECT_NE(korean.back(), ' ');
    EXPECT_EQ(korean.back() == '.', english.back() == '.');
  }
}

// The language is the process's, so each case puts English back.
class LanguageTest : public ::testing::Test {
 protected:
  ~LanguageTest() override { UseLanguage(Language::kEnglish); }
};

TEST_F(LanguageTest, TextsAreToldInTheLanguageInUse) {
  EXPECT_EQ(MessageLanguage(), Language::kEnglish);
  EXPECT_STREQ(Text(Message::kInvalidName), "not a valid file name");
  UseLanguage(Language::kKorean);
  EXPECT_EQ(MessageLanguage(), Language::kKorean);
  EXPECT_STREQ(Text(Message::kInvalidName),
               TextIn(Language::kKorean, Message::kInvalidName));
  EXPECT_EQ(MessageWith(Message::kCannotSave, {"a.txt", "x"}),
            std::string("'a.txt' 파일을 저장하지 못했습니다: x"));
}

TEST_F(LanguageTest, PlaceholdersTakeTheirArguments) {
  const struct {
    const char* text;
    std::vector<std::string> arguments;
    const char* written;
  } cases[] = {
      {"cannot save '{1}': {2}", {"a b", "why"}, "cannot save 'a b': why"},
      {"{2} before {1}", {"one", "two"}, "two before one"},
      {"{1}{1}", {"x"}, "xx"},
      {"no placeholder", {"x"}, "no placeholder"},
      {"{1} and {2}", {"only"}, "only and "},  // a missing one is empty
      {"{0} {x} {12} {", {"a"}, "{0} {x} {12} {"},
      {"{1}", {"{2}"}, "{2}"},  // an argument is never read again
      {"", {}, ""},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    PutText(out, c.text, [&c](std::ostream& to, int number) {
      if (static_cast<std::size_t>(number) <= c.arguments.size()) {
        to << c.arguments[number - 1];
      }
    });
    EXPECT_EQ(out.str(), c.written) << c.text;
  }
}

}  // namespace
