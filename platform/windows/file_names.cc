// File names on Windows: the system's names are UTF-16, and their narrow
// spelling here is always UTF-8, which SaveFile widens again. Either way
// round nothing is lost, whatever the system's ANSI code page, so there is
// no other spelling to choose.
#include "platform/file_names.h"

#include "platform/windows/wide_text.h"

std::optional<std::string> FileSystemName(const char* cp949_name,
                                          NameSpelling /*spelling*/) {
  const std::optional<std::wstring> wide = wide_text::FromCp949(cp949_name);
  if (!wide) return std::nullopt;
  return wide_text::ToUtf8(*wide);
}
