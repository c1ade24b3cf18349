/*
 * Completes a path typed in UTF-8 from what is on disk. FileNameCompletions() splits the text at
 * its last slash, lists that folder and filters the entries by leading dot, by prefix and last by
 * the round trip through CP949. SharedFront() never touches the disk: it works on a finished list
 * of names.
 */
#include "platform/posix/file_completion.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "platform/control_shown.h"
#include "platform/text_conversion.h"

namespace {

struct CloseFolder {
  void operator()(DIR* folder) const { closedir(folder); }
};

bool IsUtf8Continuation(char byte) {
  return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// Offered names are typed back as they are, so they must mean the same
// file once the answer has gone through code page 949.
bool KeepsThroughCp949(const std::string& name) {
  if (std::any_of(name.begin(), name.end(), [](char byte) {
        return IsControlByte(static_cast<unsigned char>(byte));
      })) {
    return false;
  }
  const std::optional<std::string> cp949 = text_conversion::ExactCp949(name);
  if (!cp949) return false;
  const std::optional<std::string> back = text_conversion::ExactUtf8(*cp949);
  return back && *back == name;
}

}  // namespace

std::vector<std::string> FileNameCompletions(const std::string& typed) {
  const std::size_t slash = typed.rfind('/');
  const std::string folder =
      slash == std::string::npos ? std::string() : typed.substr(0, slash + 1);
  const std::string start =
      slash == std::string::npos ? typed : typed.substr(slash + 1);
  std::vector<std::string> names;
  // An empty folder part lists the current directory, but the names get no "./" in front. A folder
  // that cannot be opened yields an empty list.
  const std::unique_ptr<DIR, CloseFolder> listing(
      opendir(folder.empty() ? "." : folder.c_str()));
  if (!listing) return names;
  while (const dirent* entry = readdir(listing.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (name[0] == '.' && (start.empty() || start[0] != '.')) continue;
    if (name.compare(0, start.size(), start) != 0) continue;
    std::string path = folder + name;
    struct stat facts;
    // stat() follows links, so a link to a folder gets the slash; an entry it fails on, such as a
    // dangling link, stays without one.
    if (stat(path.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode)) path += '/';
    // The folder part is checked too: if it does not survive, nothing in that folder is offered.
    if (KeepsThroughCp949(path)) names.push_back(std::move(path));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string SharedFront(const std::vector<std::string>& names) {
  if (names.empty()) return std::string();
  std::size_t shared = names[0].size();
  for (const std::string& name : names) {
    std::size_t i = 0;
    while (i < shared && i < name.size() && name[i] == names[0][i]) ++i;
    shared = i;
  }
  // Two characters may share their first bytes; the front ends before them.
  while (shared > 0 && shared < names[0].size() &&
         IsUtf8Continuation(names[0][shared])) {
    // 가 (EA B0 80) and 각 (EA B0 81) share 2 bytes, stepped back to 0.
    --shared;
  }
  return names[0].substr(0, shared);
}
