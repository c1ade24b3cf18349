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

TerminalConsole::TerminalConsole(std::streambuf& in, std::streambuf& out,
                                 bool utf8_locale)
    : input_(&in), output_(&out) {
  if (!utf8_locale) return;
  if (isatty(STDIN_FILENO)) {
    in_converter_ = std::make_unique<Utf8ToCp949Buf>(in);
    if (in_converter_->IsOpen()) {
      input_ = in_converter_.get();
    } else {
      in_converter_.reset();
    }
  }
  if (isatty(STDOUT_FILENO)) {
    out_converter_ = std::make_unique<Cp949ToUtf8Buf>(out);
    if (out_converter_->IsOpen()) {
      output_ = out_converter_.get();
    } else {
      out_converter_.reset();
    }
  }
}
