// What is typed at a terminal, read in as large a piece as the terminal has
// at once and handed out from there. A paste arrives as many lines at a
// time, and a read and a wait for each of its bytes cost more than the
// editing of the line. What is read ahead belongs to the lines after the
// current one, and so lives as long as the terminal is read, from one
// question to the next. The wait happens only once it is all taken; a
// signal that ends it (platform/posix/signals.h) is told to the caller,
// which looks at the flags. A Ctrl-C drops the bytes read before it, as the
// terminal itself drops what was typed and not yet read, unless it was set
// to keep them (noflsh).
#ifndef PLATFORM_POSIX_READ_AHEAD_H_
#define PLATFORM_POSIX_READ_AHEAD_H_

#include <csignal>
#include <cstddef>

#include "platform/posix/paste_markers.h"

/// The bytes typed at the terminal on one descriptor, paste markers taken
/// out.
class ReadAhead {
 public:
  /// What asking for bytes gave.
  enum class Got {
    kBytes,   ///< Bytes typed.
    kEnd,     ///< The terminal gave nothing: Ctrl-D in its own line editing,
              ///< or it has gone away.
    kSignal,  ///< A signal ended the wait; nothing was taken.
    kFailed,  ///< The wait or the read failed; errno says why.
  };

  constexpr explicit ReadAhead(int descriptor) : descriptor_(descriptor) {}
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  int descriptor() const { return descriptor_; }

  /// Takes the next byte into `byte`, reading the terminal when none is
  /// left.
  Got Next(char& byte);

  /// Takes every byte read ahead, reading the terminal when none is left:
  /// they are [begin, end), until the next call.
  Got NextPiece(char*& begin, char*& end);

 private:
  // Reads the terminal once something can be read there, until a byte
  // passes the paste markers' filter.
  Got Fill();
  // Drops what was read before a Ctrl-C that came since the last look.
  void DropAtInterrupt();

  int descriptor_;
  std::sig_atomic_t interrupts_seen_ = 0;
  PasteMarkers paste_markers_;
  // What is still to be taken is buffer_[next_, end_).
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  // Read in after room for what the markers' filter holds back, so the
  // bytes it lets through never overtake those still to be filtered.
  char buffer_[PasteMarkers::kLength + 4096] = {};
};

#endif  // PLATFORM_POSIX_READ_AHEAD_H_
