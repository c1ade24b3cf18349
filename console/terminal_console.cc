#include "console/terminal_console.h"

#include <langinfo.h>
#include <strings.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

bool NamesUtf8(const char* text) {
  if (text == nullptr) return false;
  for (const char* p = text; *p != '\0'; ++p) {
    if (strncasecmp(p, "utf-8", 5) == 0 || strncasecmp(p, "utf8", 4) == 0) {
      return true;
    }
  }
  return false;
}

bool UserLocaleIsUtf8() {
  const char* const current = std::setlocale(LC_CTYPE, nullptr);
  const std::string previous = current != nullptr ? current : "C";
  bool utf8 = false;
  if (std::setlocale(LC_CTYPE, "") != nullptr) {
    utf8 = NamesUtf8(nl_langinfo(CODESET));
  } else {
    // The named locale is not installed here; its name still tells what the
    // terminal speaks.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
      const char* const value = std::getenv(variable);
      if (value != nullptr && *value != '\0') {
        utf8 = NamesUtf8(value);
        break;
      }
    }
  }
  std::setlocale(LC_CTYPE, previous.c_str());
  return utf8;
}

namespace {

// Puts a converter over `plain` when `descriptor` is a terminal and this
// system can convert; the console then reads or writes through it.
template <typename Converting>
std::streambuf* ConvertIfTerminal(int descriptor, std::streambuf& plain,
                                  std::unique_ptr<Converting>& converter) {
  if (!isatty(descriptor)) return &plain;
  converter = std::make_unique<Converting>(plain);
  if (converter->IsOpen()) return converter.get();
  converter.reset();
  return &plain;
}

}  // namespace

TerminalConsole::TerminalConsole(std::streambuf& in, std::streambuf& out,
                                 bool utf8_locale)
    : input_(&in), output_(&out) {
  if (!utf8_locale) return;
  input_ = ConvertIfTerminal(STDIN_FILENO, in, in_converter_);
  output_ = ConvertIfTerminal(STDOUT_FILENO, out, out_converter_);
}
