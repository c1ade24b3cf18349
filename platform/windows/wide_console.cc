#include "platform/windows/wide_console.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "platform/control_shown.h"
#include "platform/windows/wide_text.h"

namespace {

constexpr wchar_t kCtrlZ = 0x1A;
// How long the Ctrl-C handler, which runs on a thread of its own, may take
// to report the key that ended a read.
constexpr unsigned long kHandlerWaitMs = 100;

}  // namespace

std::uint64_t WideConsoleInput::ReplacementsRead() const {
  return replaced_.Read(static_cast<std::size_t>(gptr() - eback()));
}

WideConsole::Read WideConsole::ReadPiece(std::wstring& piece) {
  // A Ctrl-C pressed while nothing was being read cancels the next
  // question, unless the menu forgot it first.
  if (at_line_start_ && TakeInterrupt(0)) return Read::kInterrupted;
  wchar_t chunk[1024];
  const Call call = ReadFromConsole(chunk, std::size(chunk));
  const std::size_t count = std::min(call.count, std::size(chunk));
  if (!call.succeeded || count == 0) {
    at_line_start_ = true;
    if (call.error == ERROR_OPERATION_ABORTED) {
      // Ctrl-C. Its handler's news is taken with it, or it would cancel
      // the next question too.
      static_cast<void>(TakeInterrupt(kHandlerWaitMs));
      return Read::kInterrupted;
    }
    // Nothing for any other reason is no key the user pressed: taking it
    // for Ctrl-C would bring the menu back for ever.
    return Read::kError;
  }
  piece.assign(chunk, count);
  at_line_start_ = piece.back() == L'\n';
  // Where Ctrl-C comes as a signal, the read goes on to the line's end; the
  // line typed across it is abandoned.
  if (at_line_start_ && TakeInterrupt(0)) return Read::kInterrupted;
  return Read::kText;
}

void WideConsoleInput::Resume() {
  if (!stop_.Lift()) return;
  held_.clear();
  at_line_start_ = true;
}

int WideConsoleInput::StopFor(InputStop why) {
  stop_.Record(why, why == InputStop::kError ? console_.LastError() : 0);
  return traits_type::eof();
}

int WideConsoleInput::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (stop_.stopped()) return traits_type::eof();
  std::wstring typed;
  do {
    std::wstring piece;
    const WideConsole::Read read = console_.ReadPiece(piece);
    if (read != WideConsole::Read::kText) {
      return StopFor(read == WideConsole::Read::kInterrupted
                         ? InputStop::kInterrupted
                         : InputStop::kError);
    }
    // The console's own convention: Ctrl-Z starting a line ends the input,
    // the rest of that line with it.
    if (at_line_start_ && held_.empty() && !piece.empty() &&
        piece.front() == kCtrlZ) {
      return StopFor(InputStop::kCancelled);
    }
    typed = held_ + piece;
    held_.clear();
    if (!typed.empty() && wide_text::IsHighSurrogate(typed.back())) {
      held_ = typed.back();
      typed.pop_back();
    }
  } while (typed.empty());
  at_line_start_ = held_.empty() && typed.back() == L'\n';
  replaced_.NewBytes(static_cast<std::size_t>(gptr() - eback()));
  bytes_ = wide_text::ToCp949(typed, replaced_.places());
  setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
  return traits_type::to_int_type(*gptr());
}

WideConsoleOutput::WideConsoleOutput(WideConsole& console) : console_(console) {
  setp(buffer_, buffer_ + sizeof buffer_);
}

WideConsoleOutput::~WideConsoleOutput() { Finish(); }

void WideConsoleOutput::Finish() { Drain(true); }

int WideConsoleOutput::overflow(int byte) {
  Drain(false);
  if (!traits_type::eq_int_type(byte, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(byte);
    pbump(1);
  }
  return traits_type::not_eof(byte);
}

// As on a pipe, a failed output is never reported to the stream: the session
// goes on, and the failure is told once, at the end.
int WideConsoleOutput::sync() {
  Drain(false);
  return 0;
}

void WideConsoleOutput::Drain(bool final) {
  const std::size_t held = static_cast<std::size_t>(pptr() - pbase());
  ShowControlBytes(buffer_, held);
  wide_.clear();
  const std::size_t used =
      wide_text::AppendCp949(std::string_view(buffer_, held), final, wide_);
  if (error_ == 0 && !wide_.empty() && !console_.Write(wide_)) {
    error_ = console_.LastError();
  }
  // At most one lead byte is left; it goes to the front to meet its partner.
  const std::size_t left = held - used;
  std::memmove(buffer_, buffer_ + used, left);
  setp(buffer_, buffer_ + sizeof buffer_);
  pbump(static_cast<int>(left));
}
