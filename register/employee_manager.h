// The register: the list operations the console dialogues need, over the
// store that keeps the employees (register/employee_store.h), and the table
// they print. The same object carries the dialogues of the main menu, which
// read and write through the console it was given.
#ifndef REGISTER_EMPLOYEE_MANAGER_H_
#define REGISTER_EMPLOYEE_MANAGER_H_

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string_view>

#include "input/console_input.h"
#include "platform/input_source.h"
#include "platform/name_spelling.h"
#include "records/employee.h"
#include "register/employee_store.h"
#include "register/memory_store.h"

/// The employee register and the menu dialogues on it.
class EmployeeManager {
 public:
  /// The register kept in `store`, talking to the console through `in` and
  /// `out`, telling errors on `err`, and saving under file names spelled as
  /// `file_names` says.
  EmployeeManager(EmployeeStore& store, InputSource& in, std::ostream& out,
                  std::ostream& err,
                  NameSpelling file_names = NameSpelling::kUtf8);
  /// An empty register of this run's own, in memory.
  EmployeeManager(InputSource& in, std::ostream& out, std::ostream& err,
                  NameSpelling file_names = NameSpelling::kUtf8);
  EmployeeManager(const EmployeeManager&) = delete;
  EmployeeManager& operator=(const EmployeeManager&) = delete;
  ~EmployeeManager();

  // Storage and list operations: register/employee_manager.cc.

  // Each change returns whether it was made. When it was not, the user has
  // been told: the employee found was changed or removed by another run
  // meanwhile, or the change could not be written.

  /// Takes ownership of `employee` and stores it after the others; throws
  /// std::bad_alloc, changing nothing, when the storage cannot grow.
  bool Append(std::unique_ptr<Employee> employee);
  /// The first employee, in the order added, named exactly `name`.
  std::optional<EmployeeHandle> FindByName(const char* name);
  /// The employee the latest FindByName found, as changed since.
  const Employee* EmployeeAt(const EmployeeHandle& found);
  /// Destroys the employee found; the later ones move up by one.
  bool RemoveAt(const EmployeeHandle& found);
  bool SetAddressAt(const EmployeeHandle& found, const char* address);
  /// For a regular or sales employee only.
  bool SetSalaryAt(const EmployeeHandle& found, std::int32_t salary);
  /// For a temporary employee only.
  bool SetDaysWorkedAt(const EmployeeHandle& found, std::int32_t days);
  /// For a sales employee only.
  bool SetSalesVolumeAt(const EmployeeHandle& found, std::int32_t volume);
  /// The two class-wide rates as they are now.
  PayRates Rates() const { return store.Rates(); }
  /// Changes the pay of every temporary employee.
  bool SetDailyWage(std::int32_t wage);
  /// Changes the pay of every sales employee.
  bool SetCommissionRate(std::int32_t rate);
  /// Writes the header and one numbered row per employee; false when the
  /// store could not give every row (it has said why).
  bool PrintTable(std::ostream& out) const;

  /// True when an employee or a rate was changed, added or removed since the
  /// last MarkSaved().
  bool HasUnsavedChanges() const { return unsavedChanges; }
  /// Records that the register as it is now has been saved.
  void MarkSaved() { unsavedChanges = false; }
  /// Shows the question before unsaved changes are lost on `questions`
  /// instead of the console's output: where the person typing sees it when
  /// the output goes to a file.
  void AskQuestionsOn(std::ostream& questions) { questionOut = &questions; }
  /// Asks a person at a terminal before a save replaces a file and before
  /// an employee is deleted (-i).
  void AskBeforeLoss() { asksBeforeLoss = true; }
  /// Tells on `reports`, after each save, the file's full path and how many
  /// employees it holds (-v).
  void ReportSavesOn(std::ostream& reports) { saveReports = &reports; }

  /// True when something the input asked for was not done: a save failed,
  /// a dialogue ran out of memory, or the input ended (or failed) before a
  /// dialogue had its answers. What the user took back at a terminal does
  /// not count.
  bool LeftSomethingUndone() const { return somethingUndone; }

  // The console front end.

  /// The main menu loop; returns on q or when input stops for good, with
  /// the system's error number when reading failed, else 0
  /// (console/menu.cc).
  int Run();
  /// Menu option 1 (console/add_dialogue.cc).
  void AddEmployee();
  /// Menu option 2 (console/search_delete_dialogues.cc).
  void SearchEmployee();
  /// Menu option 3 (console/change_dialogue.cc).
  void ChangeEmployee();
  /// Menu option 4: the table on the console (console/menu.cc).
  void ListEmployees();
  /// Menu option 5: the table into a file the user names
  /// (console/save_dialogue.cc).
  void SaveEmployees();
  /// Menu option 6 (console/search_delete_dialogues.cc).
  void DeleteEmployee();

 private:
  // Runs one menu option; running out of memory in it is told, not fatal,
  // and is noted as undone, as is a question left without its answer.
  void RunDialogue(void (EmployeeManager::*dialogue)());
  // Whether the user, asked at a terminal when changes are unsaved, still
  // wants to quit (console/menu.cc).
  bool ConfirmQuit();
  // Whether the user, asked `question` where ConfirmQuit() asks, answers
  // yes (console/menu.cc).
  bool Agrees(std::string_view question);
  // Where the questions only a person answers are shown.
  std::ostream& QuestionStream() {
    return questionOut != nullptr ? *questionOut : consoleOut;
  }
  // PrintTable(), counting the employees written into `rows`.
  bool PrintTable(std::ostream& out, std::int64_t& rows) const;
  // Writes `prompt` and reads a name: the first employee of that name, or
  // nothing when no name came or, told with `not_found`, nobody has it
  // (console/search_delete_dialogues.cc).
  std::optional<EmployeeHandle> AskForEmployee(std::string_view prompt,
                                               std::string_view not_found);

  // The changes option 3 offers, each on the employee found
  // (console/change_dialogue.cc).
  void ChangeAddress(const EmployeeHandle& found);
  void ChangeSalary(const EmployeeHandle& found);
  void ChangeDaysWorked(const EmployeeHandle& found);
  void ChangeDailyWage(const EmployeeHandle& found);
  void ChangeSalesVolume(const EmployeeHandle& found);
  void ChangeCommissionRate(const EmployeeHandle& found);

  // Tells the user what became of a change that was not made, and notes it
  // as undone; true for one that was.
  bool Made(ChangeOutcome outcome);

  // The store of the constructor without one; null otherwise.
  std::unique_ptr<MemoryStore> ownStore;
  EmployeeStore& store;
  bool unsavedChanges = false;
  bool somethingUndone = false;
  const NameSpelling fileNameSpelling;

  std::ostream& consoleOut;
  std::ostream& consoleErr;
  // Where ConfirmQuit() asks; null for consoleOut.
  std::ostream* questionOut = nullptr;
  bool asksBeforeLoss = false;
  // Where a save is reported; null for none.
  std::ostream* saveReports = nullptr;
  ConsoleInput consoleIn;
  // The file name option 5 reads, taken at start so that a save needs no
  // fresh memory.
  std::unique_ptr<char[]> fileName;
};

#endif  // REGISTER_EMPLOYEE_MANAGER_H_
