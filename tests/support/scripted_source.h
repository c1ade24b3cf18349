// For tests: console input typed in steps, each handed over a few bytes per
// read and ended by a stop, as a terminal hands over lines and then Ctrl-D
// or Ctrl-C (Resume() goes on with the next step); and console input read
// from any stream buffer, as a pipe gives it.
#ifndef TESTS_SUPPORT_SCRIPTED_SOURCE_H_
#define TESTS_SUPPORT_SCRIPTED_SOURCE_H_

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "platform/input_source.h"

/// Text typed, then why the input stopped after it.
struct TypedStep {
  std::string text;
  InputStop stop;
};

/// Gives each step's text at most `piece` bytes per read, then its stop.
class ScriptedSource : public InputSource {
 public:
  explicit ScriptedSource(std::vector<TypedStep> steps,
                          std::size_t piece = 4096, bool interactive = true)
      : steps_(std::move(steps)), piece_(piece), interactive_(interactive) {}

  InputStop WhyStopped() const override { return steps_[step_].stop; }
  int ErrorNumber() const override {
    return WhyStopped() == InputStop::kError ? 5 : 0;
  }
  /// After the last step, every read stops as that step did.
  void Resume() override {
    setg(nullptr, nullptr, nullptr);
    if (step_ + 1 == steps_.size()) return;
    ++step_;
    offset_ = 0;
  }
  bool Interactive() const override { return interactive_; }
  void ForgetInterrupt() override { ++forgotten_interrupts; }

  int forgotten_interrupts = 0;

 protected:
  int underflow() override {
    const std::string& text = steps_[step_].text;
    if (offset_ >= text.size()) return traits_type::eof();
    const std::size_t size = std::min(piece_, text.size() - offset_);
    piece_text_.assign(text, offset_, size);
    offset_ += size;
    setg(piece_text_.data(), piece_text_.data(),
         piece_text_.data() + piece_text_.size());
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::vector<TypedStep> steps_;
  std::size_t piece_;
  bool interactive_;
  std::size_t step_ = 0;
  std::size_t offset_ = 0;
  std::string piece_text_;
};

/// Console input read from any stream buffer, whose end of file is final.
class StreamInput : public InputSource {
 public:
  explicit StreamInput(std::streambuf& source) : source_(source) {}

 protected:
  int underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    const std::streamsize got =
        ReadPiece(source_, chunk_, static_cast<std::streamsize>(sizeof chunk_));
    if (got <= 0) return traits_type::eof();
    setg(chunk_, chunk_, chunk_ + got);
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::streambuf& source_;
  char chunk_[4096];
};

/// Everything `buffer` gives until its end of file.
inline std::string ReadAll(std::streambuf& buffer) {
  std::string read;
  for (int byte = buffer.sbumpc(); byte != EOF; byte = buffer.sbumpc()) {
    read += static_cast<char>(byte);
  }
  return read;
}

#endif  // TESTS_SUPPORT_SCRIPTED_SOURCE_H_
