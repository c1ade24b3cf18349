/*
 * Splits output at its last line break: xsputn() passes on what comes before and keeps the rest in
 * held_, until a later break, TakePrompt() or Release() empties it. No put area is set, so single
 * characters arrive through overflow() and join the same split.
 */
#include "platform/posix/prompt_holder.h"

#include <string_view>

PromptHoldingBuf::~PromptHoldingBuf() { Release(); }

std::string PromptHoldingBuf::TakePrompt() {
  std::string prompt;
  prompt.swap(held_);
  return prompt;
}

void PromptHoldingBuf::Release() {
  sink_.sputn(held_.data(), static_cast<std::streamsize>(held_.size()));
  held_.clear();
  sink_.pubsync();
}

int PromptHoldingBuf::overflow(int byte) {
  if (!traits_type::eq_int_type(byte, traits_type::eof())) {
    const char text = traits_type::to_char_type(byte);
    xsputn(&text, 1);
  }
  return traits_type::not_eof(byte);
}

std::streamsize PromptHoldingBuf::xsputn(const char* bytes,
                                         std::streamsize count) {
  const std::string_view text(bytes, static_cast<std::size_t>(count));
  const std::size_t last_break = text.rfind('\n');
  if (last_break == std::string_view::npos) {
    held_.append(text);
    return count;
  }
  // With "me" held, writing "nu\n >> " sends "me", then "nu\n", and holds " >> ".
  sink_.sputn(held_.data(), static_cast<std::streamsize>(held_.size()));
  sink_.sputn(bytes, static_cast<std::streamsize>(last_break + 1));
  held_.assign(text.substr(last_break + 1));
  return count;
}

// Leaves held_ alone, or a flush would show the prompt before the editor draws it.
int PromptHoldingBuf::sync() { return sink_.pubsync(); }
