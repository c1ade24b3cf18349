// Through UTF-16, by the system's own code page 949 tables.
#include "platform/text_conversion.h"

#include <optional>

#include "platform/windows/wide_text.h"

namespace text_conversion {

std::size_t AppendUtf8(std::string_view bytes, bool final, std::string& out) {
  std::wstring wide;
  const std::size_t taken = wide_text::AppendCp949(bytes, final, wide);
  out += wide_text::ToUtf8(wide);
  return taken;
}

void AppendCp949(std::string_view utf8, std::string& out,
                 std::vector<std::size_t>* replaced) {
  const std::optional<std::wstring> wide = wide_text::FromUtf8(utf8);
  if (!wide) return;
  // ToCp949() counts its places from the start of what it gives.
  const std::size_t base = out.size();
  const std::size_t first = replaced != nullptr ? replaced->size() : 0;
  out += wide_text::ToCp949(*wide, replaced);
  if (replaced == nullptr) return;
  for (std::size_t i = first; i < replaced->size(); ++i) (*replaced)[i] += base;
}

}  // namespace text_conversion
