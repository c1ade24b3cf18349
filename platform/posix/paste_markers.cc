#include "platform/posix/paste_markers.h"

#include <cstring>

namespace {

constexpr char kEscape = '\x1b';
constexpr char kStart[] = "\x1b[200~";
constexpr char kEnd[] = "\x1b[201~";

bool BeginsMarker(const char* bytes, std::size_t count) {
  return std::memcmp(bytes, kStart, count) == 0 ||
         std::memcmp(bytes, kEnd, count) == 0;
}

}  // namespace

std::size_t PasteMarkers::Take(char byte, char* out) {
  front_[held_++] = byte;
  if (BeginsMarker(front_, held_)) {
    if (held_ == kLength) held_ = 0;
    return 0;
  }
  // Not a marker after all; an escape that broke it may begin the next.
  const bool escape_last = byte == kEscape && held_ > 1;
  const std::size_t given = escape_last ? held_ - 1 : held_;
  std::memcpy(out, front_, given);
  held_ = 0;
  if (escape_last) front_[held_++] = kEscape;
  return given;
}
