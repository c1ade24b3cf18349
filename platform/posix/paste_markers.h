// Terminals mark pasted text with ESC [ 200 ~ before it and ESC [ 201 ~
// after it once a program asks for bracketed paste, and some (or a
// multiplexer in between) send the markers even when nobody asked. They are
// no keys: taken out, pasted text is the answer exactly as if it were typed.
#ifndef PLATFORM_POSIX_PASTE_MARKERS_H_
#define PLATFORM_POSIX_PASTE_MARKERS_H_

#include <cstddef>

/// Takes the paste markers out of typed bytes, wherever reads cut them.
class PasteMarkers {
 public:
  /// The longest a marker is, and so the most Take() gives at once.
  static constexpr std::size_t kLength = 6;

  /// Takes the next typed byte; writes what it lets through to `out` (up
  /// to kLength bytes) and gives how many. Bytes that may begin a marker
  /// are held until the next ones show whether they do.
  std::size_t Take(char byte, char* out);

  /// Drops what is held, as when what was typed is abandoned.
  void Reset() { held_ = 0; }

 private:
  char front_[kLength] = {};
  std::size_t held_ = 0;
};

#endif  // PLATFORM_POSIX_PASTE_MARKERS_H_
