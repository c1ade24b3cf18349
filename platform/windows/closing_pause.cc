#include "platform/windows/closing_pause.h"

#include <ostream>

namespace {

constexpr char kPrompt[] = "창을 닫으려면 아무 키나 누르세요. ";

}  // namespace

void PauseIfWindowIsOwn(PausingConsole& console, std::streambuf& screen) {
  if (console.AttachedProcesses() != 1) return;
  std::ostream shown(&screen);
  shown << kPrompt << std::flush;
  // Keys typed before the prompt was shown were not meant for it; the Enter
  // that answered the last question still has its release to come, which is
  // no key pressed.
  console.DropTypedAhead();
  PausingConsole::Event event = PausingConsole::Event::kOther;
  while (event == PausingConsole::Event::kOther) event = console.NextEvent();
  shown << '\n' << std::flush;
}
