// The shape every menu of the program has: rows of {key, label, handler},
// shown by writing the labels in order and chosen by the key typed. Each menu
// keeps its own way of reading the choice and of what follows it.
#ifndef CONSOLE_MENU_TABLE_H_
#define CONSOLE_MENU_TABLE_H_

#include <cstddef>
#include <ostream>
#include <string_view>

#include "records/put_text.h"

/// One choice of a menu: the byte typed, the line shown, what it runs.
template <typename Handler>
struct MenuRow {
  char key;
  std::string_view label;
  Handler handler;
};

/// A menu's rows, in the order they are shown.
template <typename Handler>
class MenuTable {
 public:
  // A row array is a table, so it converts implicitly.
  template <std::size_t N>
  constexpr MenuTable(  // NOLINT(google-explicit-constructor)
      const MenuRow<Handler> (&rows)[N])
      : rows_(rows), size_(N) {}

  /// Writes every label, in order, with nothing between them.
  void WriteLabels(std::ostream& out) const {
    for (std::size_t i = 0; i < size_; ++i) PutText(out, rows_[i].label);
  }

  /// The row chosen by `key`, or null when no row has it.
  const MenuRow<Handler>* Find(char key) const {
    for (std::size_t i = 0; i < size_; ++i) {
      if (rows_[i].key == key) return &rows_[i];
    }
    return nullptr;
  }

 private:
  const MenuRow<Handler>* rows_;
  std::size_t size_;
};

#endif  // CONSOLE_MENU_TABLE_H_
