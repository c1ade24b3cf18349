#include "platform/system_errors.h"

#include <cerrno>
#include <cstring>

#include "platform/messages.h"

namespace {

// The errors a save, a read, a write or a register file can meet. The
// English texts are glibc's own, so an English run reads as it always has.
constexpr struct {
  int error;
  Message message;
} kKnown[] = {
    {ENOENT, Message::kNoSuchFile},
    {EACCES, Message::kPermissionDenied},
    {EPERM, Message::kNotPermitted},
    {ENOSPC, Message::kNoSpace},
    {EDQUOT, Message::kQuotaExceeded},
    {EIO, Message::kInputOutput},
    {EROFS, Message::kReadOnlyFileSystem},
    {ENAMETOOLONG, Message::kNameTooLong},
    {ENOTDIR, Message::kNotAFolder},
    {EISDIR, Message::kIsAFolder},
    {EINVAL, Message::kInvalidArgument},
    {EILSEQ, Message::kBadCharacter},
    {EBUSY, Message::kBusy},
    {ETXTBSY, Message::kTextFileBusy},
    {EAGAIN, Message::kTemporarilyUnavailable},
    {EMFILE, Message::kTooManyOpenFiles},
    {ENFILE, Message::kTooManyOpenFilesInSystem},
    {ENOMEM, Message::kOutOfMemory},
    {EEXIST, Message::kFileExists},
    {ELOOP, Message::kTooManyLinks},
    {EXDEV, Message::kCrossDeviceLink},
    {EFBIG, Message::kFileTooLarge},
    {ENXIO, Message::kNoSuchDeviceOrAddress},
    {ENODEV, Message::kNoSuchDevice},
    {EPIPE, Message::kBrokenPipe},
    {EOPNOTSUPP, Message::kNotSupported},
    {ESTALE, Message::kStaleHandle},
};

}  // namespace

const char* SystemErrorText(int error) {
  for (const auto& known : kKnown) {
    if (known.error == error) return Text(known.message);
  }
  return std::strerror(error);
}
