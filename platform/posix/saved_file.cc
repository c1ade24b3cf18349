#include "platform/saved_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include "platform/posix/file_name_speller.h"
#include "platform/text_conversion.h"

namespace {

// Each CP949 character of two bytes takes three in UTF-8.
std::size_t SpelledRoom(const char* typed_name) {
  return std::strlen(typed_name) * 3 / 2 + 2;
}

}  // namespace

// A link that points nowhere still takes the name: the save would replace
// it, so it is asked about too.
bool FileNameTaken(const char* typed_name, NameSpelling spelling) {
  std::vector<char> name(SpelledRoom(typed_name));
  FileNameSpeller speller;
  if (speller.Spell(typed_name, spelling, name.data(), name.size()) != 0) {
    return false;
  }
  struct stat status {};
  return lstat(name.data(), &status) == 0;
}

// The folder is joined as it is, links and all: that is the path the user
// typed the name in.
std::string FullPathOf(const char* typed_name, NameSpelling spelling) {
  if (typed_name[0] == '/') return typed_name;
  const std::unique_ptr<char, decltype(&std::free)> folder(getcwd(nullptr, 0),
                                                           &std::free);
  if (folder == nullptr) return typed_name;
  std::optional<std::string> path(folder.get());
  if (spelling == NameSpelling::kUtf8) {
    path = text_conversion::ExactCp949(*path);
    if (!path) return typed_name;
  }
  if (path->empty() || path->back() != '/') path->push_back('/');
  return *path + typed_name;
}
