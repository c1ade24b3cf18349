#include "terminal/terminal_console.h"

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

ConsoleFacts ProbeStandardStreams() {
  return {isatty(STDIN_FILENO) == 1, isatty(STDOUT_FILENO) == 1,
          UserLocaleIsUtf8()};
}

namespace {

// Puts a converter over `plain` when its stream is a terminal and this system
// can convert; the console then reads or writes through it.
template <typename Stream, typename Converting>
Stream* ConvertIfTerminal(bool terminal, Stream& plain,
                          std::unique_ptr<Converting>& converter) {
  if (!terminal) return &plain;
  converter = std::make_unique<Converting>(plain);
  if (converter->IsOpen()) return converter.get();
  converter.reset();
  return &plain;
}

}  // namespace

TerminalConsole::TerminalConsole(InputSource& in, std::streambuf& out,
                                 const ConsoleFacts& facts)
    : input_(&in), output_(&out) {
  if (!facts.utf8_locale) return;
  input_ = ConvertIfTerminal(facts.input_is_terminal, in, in_converter_);
  output_ = ConvertIfTerminal(facts.output_is_terminal, out, out_converter_);
}
