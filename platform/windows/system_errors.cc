#include "platform/system_errors.h"

#include <cerrno>
#include <cstring>

#include "platform/messages.h"

namespace {

// The C runtime's error numbers a save, a read, a write or a register file
// can meet here (platform/windows/file_save.cc and register_files.cc give
// the system's errors as these). The runtime's English texts differ from
// glibc's in places, so an English run keeps them.
constexpr struct {
  int error;
  Message message;
} kKnown[] = {
    {ENOENT, Message::kNoSuchFile},
    {EACCES, Message::kPermissionDenied},
    {EPERM, Message::kNotPermitted},
    {ENOSPC, Message::kNoSpace},
    {EIO, Message::kInputOutput},
    {EROFS, Message::kReadOnlyFileSystem},
    {ENAMETOOLONG, Message::kNameTooLong},
    {ENOTDIR, Message::kNotAFolder},
    {EISDIR, Message::kIsAFolder},
    {EINVAL, Message::kInvalidArgument},
    {EILSEQ, Message::kBadCharacter},
    {EBUSY, Message::kBusy},
    {EAGAIN, Message::kTemporarilyUnavailable},
    {EMFILE, Message::kTooManyOpenFiles},
    {ENFILE, Message::kTooManyOpenFilesInSystem},
    {ENOMEM, Message::kOutOfMemory},
    {EEXIST, Message::kFileExists},
    {EXDEV, Message::kCrossDeviceLink},
    {EFBIG, Message::kFileTooLarge},
    {ENXIO, Message::kNoSuchDeviceOrAddress},
    {ENODEV, Message::kNoSuchDevice},
    {EPIPE, Message::kBrokenPipe},
};

}  // namespace

const char* SystemErrorText(int error) {
  if (MessageLanguage() == Language::kKorean) {
    for (const auto& known : kKnown) {
      if (known.error == error) return Text(known.message);
    }
  }
  return std::strerror(error);
}
