#include "platform/posix/file_rights.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/file_save.h"
#include "platform/messages.h"
#include "platform/system_errors.h"

namespace {

// Every extended attribute of `path` copied to `file`. One that can be read
// but not set would be lost, and with it perhaps who may read the table.
bool CopyAttributes(int file, const char* path, AttributeRoom& room) {
  const ssize_t listed = listxattr(path, room.names, sizeof room.names);
  if (listed < 0) return errno == ENOTSUP;
  for (const char* name = room.names; name < room.names + listed;
       name += std::strlen(name) + 1) {
    const ssize_t size = getxattr(path, name, room.value, sizeof room.value);
    if (size < 0 || fsetxattr(file, name, room.value,
                              static_cast<std::size_t>(size), 0) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

// The owner first: a change of owner clears the set-id bits, which the mode
// then sets again. Only an administrator can give a file away; anyone else
// who saves becomes its owner and keeps its group if he belongs to it.
const char* KeepRights(int file, const struct stat& old, const char* path,
                       AttributeRoom& room) {
  struct stat made;
  if (fstat(file, &made) != 0) return SystemErrorText(errno);
  bool owner_kept = made.st_uid == old.st_uid;
  bool group_kept = made.st_gid == old.st_gid;
  if (geteuid() == 0 && !(owner_kept && group_kept)) {
    if (fchown(file, old.st_uid, old.st_gid) != 0)
      return SystemErrorText(errno);
    owner_kept = group_kept = true;
  } else if (!group_kept) {
    group_kept = fchown(file, static_cast<uid_t>(-1), old.st_gid) == 0;
  }
  mode_t mode = old.st_mode & 07777;
  // A group that could do more than everyone else would be locked out.
  const mode_t group_only = ((mode >> 3) & 7) & ~(mode & 7);
  if (!group_kept && group_only != 0) return Text(Message::kGroupNotKept);
  // Set-id bits given to another owner or group would be a new power.
  if (!owner_kept || !group_kept)
    mode &= ~static_cast<mode_t>(S_ISUID | S_ISGID);
  if (fchmod(file, mode) != 0) return SystemErrorText(errno);
  if (!CopyAttributes(file, path, room)) return Text(Message::kRightsNotKept);
  return nullptr;
}
