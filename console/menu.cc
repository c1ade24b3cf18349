// The main menu loop: one table of choices, one loop that prints and
// dispatches it. Only this loop asks why input stopped: the dialogues just
// return when an answer does not come.
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <new>
#include <optional>
#include <ostream>
#include <string_view>

#include "console/menu_table.h"
#include "records/put_text.h"
#include "register/employee_manager.h"

namespace {

using Dialogue = void (EmployeeManager::*)();

constexpr MenuRow<Dialogue> kMenuRows[] = {
    {'1', " 1. 사원 추가\n", &EmployeeManager::AddEmployee},
    {'2', " 2. 사원 검색(이름)\n", &EmployeeManager::SearchEmployee},
    {'3', " 3. 사원 정보수정(주소, 기본급여)\n",
     &EmployeeManager::ChangeEmployee},
    {'4', " 4. 전체 사원 출력\n", &EmployeeManager::ListEmployees},
    {'5', " 5. 전체 사원 파일 출력\n", &EmployeeManager::SaveEmployees},
    {'6', " 6. 사원 삭제\n", &EmployeeManager::DeleteEmployee},
};
constexpr MenuTable<Dialogue> kMenu(kMenuRows);

constexpr char kQuitKey = 'q';
constexpr char kQuitLabel[] = " q. 종료 \n \n";
constexpr char kHeading[] = "\n아래의 메뉴에서 원하는 기능을 선택하세요? \n \n";
constexpr char kPrompt[] = " >> ";

constexpr std::size_t MenuTextSize() {
  std::size_t size = std::string_view(kHeading).size() +
                     std::string_view(kQuitLabel).size() +
                     std::string_view(kPrompt).size();
  for (const MenuRow<Dialogue>& row : kMenuRows) size += row.label.size();
  return size + 1;
}

// The menu is shown before every choice, so it is put together from the
// table once, by the compiler, and written as one block.
constexpr std::array<char, MenuTextSize()> MenuText() {
  std::array<char, MenuTextSize()> text{};
  std::size_t end = 0;
  const auto append = [&text, &end](std::string_view piece) {
    for (const char byte : piece) text[end++] = byte;
  };
  append(kHeading);
  for (const MenuRow<Dialogue>& row : kMenuRows) append(row.label);
  append(kQuitLabel);
  append(kPrompt);
  return text;
}

constexpr std::array<char, MenuTextSize()> kMenuText = MenuText();

constexpr char kUnsavedQuestion[] =
    "저장하지 않은 변경 내용이 있습니다. 그래도 종료하시겠습니까? (y/n) ";
// Every way a yes is typed, the Hangul keyboard's y key (ㅛ) included.
constexpr const char* kYes[] = {"y", "Y", "yes", "예", "ㅛ"};
// Room for the longest yes and one byte more, so that a longer answer is
// not a yes.
constexpr std::size_t kAnswerSize = 5;

bool IsYes(const char* answer) {
  for (const char* yes : kYes) {
    if (std::strcmp(answer, yes) == 0) return true;
  }
  return false;
}

}  // namespace

int EmployeeManager::Run() {
  PutText(consoleOut, "\n 사원(급여)관리 프로그램 Version 1.1\n");
  for (;;) {
    PutText(consoleOut,
            std::string_view(kMenuText.data(), kMenuText.size() - 1));
    // A Ctrl-C that came while a table was listed or saved has had its
    // effect once that is done: the menu is back.
    consoleIn.ForgetInterrupt();
    std::optional<Character> choice;
    if (consoleIn.DiscardPendingInput()) choice = consoleIn.ReadCharacter();
    if (!choice) {
      // Ctrl-C drops the typed line and asks again; Ctrl-D at a terminal
      // means quit, as q does. Any other stop can bring no further choice.
      if (consoleIn.Stop() == InputStop::kInterrupted) {
        consoleIn.Resume();
        continue;
      }
      if (consoleIn.Stop() != InputStop::kCancelled) break;
      consoleOut << '\n';
      consoleIn.Resume();
      if (ConfirmQuit()) break;
      continue;
    }
    // A choice on the last line of the input is still carried out, even with
    // no line break after it; its dialogue then meets the end itself.
    static_cast<void>(consoleIn.DiscardPendingInput());
    if (choice->first() == kQuitKey) {
      if (ConfirmQuit()) break;
      continue;
    }
    if (const MenuRow<Dialogue>* row = kMenu.Find(choice->first())) {
      RunDialogue(row->handler);
    } else {
      // A whole character is echoed as it is; a byte that is not one would
      // leave the output no longer CP949, so "?" stands for it.
      PutText(consoleOut, "잘못된 입력입니다 -> ");
      if (choice->Whole()) {
        consoleOut.write(choice->bytes,
                         static_cast<std::streamsize>(choice->size));
      } else {
        consoleOut << '?';
      }
      consoleOut << '\n' << std::flush;
    }
    // A dialogue abandoned by the user changed nothing; its unfinished line
    // is closed and the menu comes back.
    if (consoleIn.Resumable()) {
      consoleOut << '\n';
      consoleIn.Resume();
    }
  }
  PutText(consoleOut, "프로그램을 종료합니다. \n");
  consoleOut << std::flush;
  if (consoleIn.Stop() != InputStop::kError) return 0;
  return consoleIn.ErrorNumber() != 0 ? consoleIn.ErrorNumber() : EIO;
}

// Only a person at a terminal is asked: a script that ends or types q means
// it. The question goes where that person sees it, which is not the output
// when that goes to a file. A yes, or a second Ctrl-D, quits; anything
// else, Ctrl-C too, goes back to the menu.
bool EmployeeManager::ConfirmQuit() {
  if (!unsavedChanges || store.KeepsChanges() || !consoleIn.Interactive()) {
    return true;
  }
  std::ostream& asked = QuestionStream();
  consoleOut << std::flush;
  asked << kUnsavedQuestion << std::flush;
  const std::optional<String> answer =
      consoleIn.ReadLine(kAnswerSize, Question::kConfirmation);
  if (answer) return IsYes(answer->CStr());
  if (!consoleIn.Resumable()) return true;
  asked << '\n' << std::flush;
  const bool quit = consoleIn.Stop() == InputStop::kCancelled;
  consoleIn.Resume();
  return quit;
}

// A question before a loss keeps what is there unless the answer is a yes:
// Ctrl-C, Ctrl-D and the end of input are no, and the menu closes the line
// of a question left unanswered as it does for any other.
bool EmployeeManager::Agrees(std::string_view question) {
  consoleOut << std::flush;
  PutText(QuestionStream(), question);
  QuestionStream() << std::flush;
  const std::optional<String> answer =
      consoleIn.ReadLine(kAnswerSize, Question::kConfirmation);
  return answer && IsYes(answer->CStr());
}

// Every dialogue changes the register only once nothing more can fail, so
// running out of memory part-way leaves it as it was and the user can still
// save.
void EmployeeManager::RunDialogue(void (EmployeeManager::*dialogue)()) {
  const std::size_t unanswered = consoleIn.UnansweredQuestions();
  try {
    (this->*dialogue)();
  } catch (const std::bad_alloc&) {
    PutText(consoleOut, "메모리가 부족하여 처리하지 못했습니다. \n");
    somethingUndone = true;
  }
  if (consoleIn.UnansweredQuestions() != unanswered && !consoleIn.Resumable()) {
    somethingUndone = true;
  }
}

void EmployeeManager::ListEmployees() {
  if (!PrintTable(consoleOut)) somethingUndone = true;
}
