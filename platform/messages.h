// Portable: the same source on every platform.
// The program's own messages on standard error, each in English and in
// Korean, from one catalogue. The language is chosen once at start
// (platform/message_language.h) and every message after that is told in it.
// A text may hold {1}, {2}, ... where the file name, figure or reason it is
// about goes. The English texts are what scripts match: they never change.
#ifndef PLATFORM_MESSAGES_H_
#define PLATFORM_MESSAGES_H_

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>

/// The languages the messages are told in.
enum class Language { kEnglish, kKorean };

/// Every message of the catalogue.
enum class Message {
  // The command line.
  kUnrecognizedOption,
  kAmbiguousOption,
  kNoArgumentAllowed,
  kArgumentRequired,
  kShortArgumentRequired,
  kInvalidOption,
  kInvalidExportFormat,
  kInvalidEncoding,
  kTwoRegisterFiles,
  kFileAndServer,
  kCreateNeedsRegister,
  kExportNeedsRegister,
  kExportAndCreate,
  kTryHelp,
  // The run.
  kCannotReadInput,
  kCannotWriteOutput,
  kCannotOpenServerRegister,
  kCannotOpenRegister,
  kNotUtf8Posix,
  kNotUtf8Windows,
  kNotUtf8Named,
  kNotUtf16,
  // Saves.
  kCannotSave,
  kSavedInDoubt,
  kIsOpenRegister,
  kRegisterUnread,
  kFolderNotWritable,
  kIsStandardInput,
  kGroupNotKept,
  kRightsNotKept,
  kOtherLinks,
  kInvalidName,
  kInUse,
  kPlantedLink,
  // The register.
  kCannotWriteRegister,
  kChangesNotKept,
  kCannotReadRegister,
  kCannotLoad,
  kSqliteTooOld,
  kCreateHint,
  kNotSqlite,
  kOtherSqlite,
  kNewerRegister,
  kNoRegisterVersion,
  kNotRegisterBecause,
  kDamaged,
  kNotConninfo,
  kPasswordInServer,
  kNoServerRegister,
  kNoUsableSchema,
  kReplayDiffered,
  kTransactionFailed,
  kCommitInDoubt,
  kNoServerHere,
  // The reasons of the system's errors.
  kNoSuchFile,
  kPermissionDenied,
  kNotPermitted,
  kNoSpace,
  kQuotaExceeded,
  kInputOutput,
  kReadOnlyFileSystem,
  kNameTooLong,
  kNotAFolder,
  kIsAFolder,
  kInvalidArgument,
  kBadCharacter,
  kBusy,
  kTextFileBusy,
  kTemporarilyUnavailable,
  kTooManyOpenFiles,
  kTooManyOpenFilesInSystem,
  kOutOfMemory,
  kFileExists,
  kTooManyLinks,
  kCrossDeviceLink,
  kFileTooLarge,
  kNoSuchDeviceOrAddress,
  kNoSuchDevice,
  kBrokenPipe,
  kNotSupported,
  kStaleHandle,
};

/// One message in both languages.
struct MessageTexts {
  Message id;
  const char* english;
  const char* korean;
};

/// Every message, in the order of Message.
const MessageTexts* AllMessages(std::size_t& count);

/// Tells every message from now on in `language`. Called once at start;
/// until then the messages are in English.
void UseLanguage(Language language);

/// The language messages are told in.
Language MessageLanguage();

/// The text of `message` in the language in use, placeholders and all.
const char* Text(Message message);

/// The text of `message` in `language`.
const char* TextIn(Language language, Message message);

/// Writes `text` to `out` with each {N} replaced by what `argument` writes
/// for N; takes no memory of its own.
void PutText(std::ostream& out, const char* text,
             const std::function<void(std::ostream&, int)>& argument);

/// Writes `message` in the language in use, {N} replaced by the N-th of
/// `arguments`.
void PutMessage(std::ostream& out, Message message,
                std::initializer_list<std::string_view> arguments);

/// `message` in the language in use, {N} replaced by the N-th of
/// `arguments`.
std::string MessageWith(Message message,
                        std::initializer_list<std::string_view> arguments);

#endif  // PLATFORM_MESSAGES_H_
