/*
 * Keeps the program's messages as one constant table of English and Korean texts and fills their
 * numbered places as they are printed. A message's value is its row number, so the rows must stand
 * in the order of the Message values, and a new message needs its row at the matching position.
 * UseLanguage() sets the only state that changes, and Text() reads it at each call. MessageWith()
 * builds on PutMessage(), which gets its text from Text() and leaves finding the places to
 * PutText().
 */
#include "platform/messages.h"

#include <cstring>
#include <ostream>
#include <sstream>
#include <string>

namespace {

// The Korean texts say what the English ones say, in the words of the
// dialogue's own messages, and end as the English ones do: a reason is no
// sentence of its own, so it takes no full stop.
constexpr MessageTexts kTexts[] = {
    {Message::kUnrecognizedOption, "unrecognized option '{1}'",
     "알 수 없는 옵션입니다: '{1}'"},
    {Message::kAmbiguousOption, "option '{1}' is ambiguous; possibilities:{2}",
     "'{1}' 옵션은 여러 옵션에 맞습니다. 가능한 옵션:{2}"},
    {Message::kNoArgumentAllowed, "option '{1}' doesn't allow an argument",
     "'{1}' 옵션은 인수를 받지 않습니다"},
    {Message::kArgumentRequired, "option '{1}' requires an argument",
     "'{1}' 옵션에는 인수가 필요합니다"},
    {Message::kShortArgumentRequired, "option requires an argument -- '{1}'",
     "옵션에 인수가 필요합니다 -- '{1}'"},
    {Message::kInvalidOption, "invalid option -- '{1}'",
     "잘못된 옵션입니다 -- '{1}'"},
    {Message::kInvalidExportFormat,
     "invalid argument '{1}' for '--export' (the one format is 'csv')",
     "'--export'의 인수 '{1}'이(가) 잘못되었습니다(형식은 'csv' 하나뿐입니다)"},
    {Message::kInvalidEncoding,
     "invalid argument '{1}' for '--encoding' (one of 'cp949', 'utf-8', "
     "'utf-16')",
     "'--encoding'의 인수 '{1}'이(가) 잘못되었습니다('cp949', 'utf-8', "
     "'utf-16' 가운데 하나입니다)"},
    {Message::kTwoRegisterFiles, "more than one register file: '{1}' and '{2}'",
     "명부 파일이 둘 이상입니다: '{1}', '{2}'"},
    {Message::kFileAndServer,
     "a register file and '--server' do not go together",
     "명부 파일과 '--server'는 함께 쓸 수 없습니다"},
    {Message::kCreateNeedsRegister,
     "option '--create' needs a register file (-d FILE)",
     "'--create' 옵션에는 명부 파일이 필요합니다(-d 파일)"},
    {Message::kExportNeedsRegister,
     "option '--export' needs a register file (-d FILE)",
     "'--export' 옵션에는 명부 파일이 필요합니다(-d 파일)"},
    {Message::kExportAndCreate,
     "options '--export' and '--create' do not go together",
     "'--export'와 '--create' 옵션은 함께 쓸 수 없습니다"},
    {Message::kTryHelp, "Try '{1} --help' for more information.",
     "자세한 내용은 '{1} --help'로 보십시오."},

    {Message::kCannotReadInput, "cannot read standard input",
     "표준 입력을 읽지 못했습니다"},
    {Message::kCannotWriteOutput, "cannot write standard output",
     "표준 출력에 쓰지 못했습니다"},
    {Message::kCannotOpenServerRegister,
     "cannot open the register on the server: {1}",
     "서버의 명부를 열지 못했습니다: {1}"},
    {Message::kCannotOpenRegister, "cannot open register '{1}': {2}",
     "'{1}' 명부를 열지 못했습니다: {2}"},
    {Message::kNotUtf8Posix,
     "not valid UTF-8 (a CP949 script needs LC_ALL=ko_KR.CP949)",
     "올바른 UTF-8이 아닙니다(CP949 스크립트에는 LC_ALL=ko_KR.CP949가 "
     "필요합니다)"},
    {Message::kNotUtf8Windows,
     "not valid UTF-8 (a CP949 script needs ANSI code page 949)",
     "올바른 UTF-8이 아닙니다(CP949 스크립트에는 ANSI 코드 페이지 949가 "
     "필요합니다)"},
    {Message::kNotUtf8Named,
     "not valid UTF-8 (a CP949 script needs --encoding=cp949)",
     "올바른 UTF-8이 아닙니다(CP949 스크립트에는 --encoding=cp949가 "
     "필요합니다)"},
    {Message::kNotUtf16,
     "not valid UTF-16 (a surrogate without its pair, or an odd byte at the "
     "end)",
     "올바른 UTF-16이 아닙니다(짝이 없는 서로게이트가 있거나 끝에 바이트 "
     "하나가 남았습니다)"},

    {Message::kCannotSave, "cannot save '{1}': {2}",
     "'{1}' 파일을 저장하지 못했습니다: {2}"},
    {Message::kSavedInDoubt,
     "saved '{1}', but the system reported an error while making it "
     "durable: {2}",
     "'{1}' 파일을 저장했지만, 디스크에 확실히 기록하는 중에 시스템이 오류를 "
     "알렸습니다: {2}"},
    {Message::kIsOpenRegister, "is the open register's file",
     "열려 있는 명부의 파일입니다"},
    {Message::kRegisterUnread, "the register could not be read",
     "명부를 읽지 못했습니다"},
    {Message::kFolderNotWritable, "folder not writable",
     "폴더에 쓸 수 없습니다"},
    {Message::kIsStandardInput, "is standard input", "표준 입력입니다"},
    {Message::kGroupNotKept, "group cannot be kept",
     "파일의 그룹을 그대로 둘 수 없습니다"},
    {Message::kRightsNotKept, "access rights cannot be kept",
     "파일의 접근 권한을 그대로 둘 수 없습니다"},
    {Message::kOtherLinks, "has other links", "다른 링크가 있는 파일입니다"},
    {Message::kInvalidName, "not a valid file name",
     "올바른 파일 이름이 아닙니다"},
    {Message::kInUse, "still in use by another program",
     "다른 프로그램이 아직 쓰고 있습니다"},
    {Message::kPlantedLink, "a link another user made in a sticky folder",
     "스티키 폴더에 다른 사용자가 만든 링크입니다"},

    {Message::kCannotWriteRegister, "cannot write '{1}': {2}",
     "'{1}' 명부에 기록하지 못했습니다: {2}"},
    {Message::kChangesNotKept, "; {1} changes were not kept",
     "; 변경 {1}건을 기록하지 못했습니다"},
    {Message::kCannotReadRegister, "cannot read '{1}': {2}",
     "'{1}' 명부를 읽지 못했습니다: {2}"},
    {Message::kCannotLoad, "cannot load {1}",
     "{1} 라이브러리를 불러오지 못했습니다"},
    {Message::kSqliteTooOld,
     "{1} is SQLite {2}, older than the 3.23 a "
     "register needs",
     "{1} 라이브러리는 SQLite {2}로, 명부에 필요한 3.23보다 오래되었습니다"},
    {Message::kCreateHint, "{1} (--create makes a new register)",
     "{1} (--create로 새 명부를 만들 수 있습니다)"},
    {Message::kNotSqlite, "not an employee register (not an SQLite database)",
     "사원 명부가 아닙니다(SQLite 데이터베이스가 아닙니다)"},
    {Message::kOtherSqlite,
     "not an employee register (an SQLite database of another kind)",
     "사원 명부가 아닙니다(다른 종류의 SQLite 데이터베이스입니다)"},
    {Message::kNewerRegister,
     "made by a newer employee-manager (register version {1})",
     "더 새로운 employee-manager가 만든 명부입니다(명부 버전 {1})"},
    {Message::kNoRegisterVersion,
     "not an employee register (no register version)",
     "사원 명부가 아닙니다(명부 버전이 없습니다)"},
    {Message::kNotRegisterBecause, "not an employee register ({1})",
     "사원 명부가 아닙니다({1})"},
    {Message::kDamaged, "damaged: {1}", "손상되었습니다: {1}"},
    {Message::kNotConninfo, "not a libpq connection string or URI",
     "libpq의 접속 문자열이나 URI가 아닙니다"},
    {Message::kPasswordInServer,
     "a password in --server is seen by every user of this machine; put it "
     "in ~/.pgpass (or the file PGPASSFILE names) instead",
     "--server에 넣은 암호는 이 컴퓨터의 모든 사용자가 볼 수 있습니다. 암호는 "
     "~/.pgpass(또는 PGPASSFILE이 가리키는 파일)에 두세요"},
    {Message::kNoServerRegister,
     "no employee register in this database (--create makes one)",
     "이 데이터베이스에는 사원 명부가 없습니다(--create로 만들 수 있습니다)"},
    {Message::kNoUsableSchema,
     "no schema of the search path may be used by this user (its owner "
     "grants USAGE on it)",
     "검색 경로의 스키마 가운데 이 사용자가 쓸 수 있는 것이 없습니다(스키마의 "
     "소유자가 USAGE 권한을 줍니다)"},
    {Message::kReplayDiffered,
     "another clerk's change came between; the changes were run again and "
     "no longer did the same",
     "다른 사용자의 변경이 사이에 들어와, 다시 실행한 변경이 같은 결과를 내지 "
     "않았습니다"},
    {Message::kTransactionFailed, "the transaction failed",
     "트랜잭션이 실패했습니다"},
    {Message::kCommitInDoubt,
     "the connection was lost while the changes were committed, and the "
     "server cannot be reached to tell whether they were kept: {1}",
     "변경을 기록하는 중에 연결이 끊겼고, 서버에 닿지 않아 변경이 "
     "기록되었는지 알 수 없습니다: {1}"},
    {Message::kNoServerHere, "this Windows build keeps no register on a server",
     "이 Windows 빌드는 서버의 명부를 쓰지 않습니다"},

    {Message::kNoSuchFile, "No such file or directory",
     "그런 파일이나 폴더가 없습니다"},
    {Message::kPermissionDenied, "Permission denied", "권한이 없습니다"},
    {Message::kNotPermitted, "Operation not permitted",
     "허용되지 않은 작업입니다"},
    {Message::kNoSpace, "No space left on device",
     "장치에 남은 공간이 없습니다"},
    {Message::kQuotaExceeded, "Disk quota exceeded",
     "디스크 할당량을 넘었습니다"},
    {Message::kInputOutput, "Input/output error", "입출력 오류입니다"},
    {Message::kReadOnlyFileSystem, "Read-only file system",
     "읽기 전용 파일 시스템입니다"},
    {Message::kNameTooLong, "File name too long", "파일 이름이 너무 깁니다"},
    {Message::kNotAFolder, "Not a directory", "폴더가 아닙니다"},
    {Message::kIsAFolder, "Is a directory", "폴더입니다"},
    {Message::kInvalidArgument, "Invalid argument", "잘못된 인수입니다"},
    {Message::kBadCharacter,
     "Invalid or incomplete multibyte or wide character",
     "잘못되었거나 불완전한 문자입니다"},
    {Message::kBusy, "Device or resource busy",
     "장치나 자원을 다른 곳에서 쓰고 있습니다"},
    {Message::kTextFileBusy, "Text file busy", "실행 중인 파일입니다"},
    {Message::kTemporarilyUnavailable, "Resource temporarily unavailable",
     "자원이 잠겨 있어 지금은 쓸 수 없습니다"},
    {Message::kTooManyOpenFiles, "Too many open files",
     "열린 파일이 너무 많습니다"},
    {Message::kTooManyOpenFilesInSystem, "Too many open files in system",
     "시스템에 열린 파일이 너무 많습니다"},
    {Message::kOutOfMemory, "Cannot allocate memory", "메모리가 부족합니다"},
    {Message::kFileExists, "File exists", "파일이 이미 있습니다"},
    {Message::kTooManyLinks, "Too many levels of symbolic links",
     "심볼릭 링크가 너무 여러 번 이어집니다"},
    {Message::kCrossDeviceLink, "Invalid cross-device link",
     "다른 장치로는 링크할 수 없습니다"},
    {Message::kFileTooLarge, "File too large", "파일이 너무 큽니다"},
    {Message::kNoSuchDeviceOrAddress, "No such device or address",
     "그런 장치나 주소가 없습니다"},
    {Message::kNoSuchDevice, "No such device", "그런 장치가 없습니다"},
    {Message::kBrokenPipe, "Broken pipe", "파이프가 끊어졌습니다"},
    {Message::kNotSupported, "Operation not supported",
     "지원하지 않는 작업입니다"},
    {Message::kStaleHandle, "Stale file handle",
     "파일 핸들이 더 이상 유효하지 않습니다"},
};

// English holds until UseLanguage() is called, so a message put out before that still has a text.
// Nothing locks this variable: it must not be changed while another thread may be reading it.
Language g_language = Language::kEnglish;

}  // namespace

// Gives the table itself, not a copy, and its number of rows through `count`; sizeof can work that
// out here because kTexts is still an array and not a pointer. Each row names its own Message, so
// a caller can compare that with the row's position and find a row out of order.
const MessageTexts* AllMessages(std::size_t& count) {
  count = sizeof kTexts / sizeof kTexts[0];
  return kTexts;
}

// Takes effect from the next lookup on: pointers that Text() gave before, and strings that
// MessageWith() built, stay in the language they were made in.
void UseLanguage(Language language) { g_language = language; }

Language MessageLanguage() { return g_language; }

// Finds the text without a search, by using the message's value as the index. Nothing checks that
// index, so `message` must be a value that has a row. The result points at a string literal: it
// takes no memory, lasts as long as the program and must not be freed. Its places are still
// unfilled.
const char* TextIn(Language language, Message message) {
  const MessageTexts& texts = kTexts[static_cast<std::size_t>(message)];
  // Korean is the one language tested for; with a value other than that, the English text is
  // given.
  return language == Language::kKorean ? texts.korean : texts.english;
}

const char* Text(Message message) { return TextIn(g_language, message); }

// Copies `text` to `out` in runs and calls `argument` with the number of each place, {1} to {9},
// as it comes. "cannot save '{1}': {2}" gives 13 bytes, a call for 1, the 3 bytes "': ", a call
// for 2 and an empty rest. The text sets the order, so a translation may move or repeat places.
// What `argument` writes is not scanned: a file name holding {2} comes out as it is.
void PutText(std::ostream& out, const char* text,
             const std::function<void(std::ostream&, int)>& argument) {
  const char* start = text;
  for (const char* at = text; *at != '\0'; ++at) {
    // The order of these tests keeps them inside the text: after a '{' that is the last byte,
    // at[1] is the ending zero, which is below '1', so at[2] is not read. What does not fit, such
    // as {0} or {10}, stays ordinary text. Comparing bytes cannot match inside a Korean character
    // in UTF-8, whose bytes are all 0x80 or above.
    if (at[0] != '{' || at[1] < '1' || at[1] > '9' || at[2] != '}') continue;
    out.write(start, at - start);
    argument(out, at[1] - '0');
    // Moves to the closing brace, and the loop's own step then goes past it. For a place at offset
    // 13, `at` becomes 15 and `start` 16, so a place that follows directly is found too.
    at += 2;
    start = at + 1;
  }
  out << start;
}

// Uses the language set at the time of the call. The views are read only while the call runs, so
// they may refer to temporaries of the calling expression; they are written by length and need no
// ending zero.
void PutMessage(std::ostream& out, Message message,
                std::initializer_list<std::string_view> arguments) {
  PutText(out, Text(message), [&arguments](std::ostream& to, int number) {
    // PutText() gives numbers from 1 up, so the index cannot fall below 0. A place without an
    // argument is left empty: "cannot save '{1}': {2}" with only a.txt becomes "cannot save
    // 'a.txt': ". An argument whose number the text does not use is ignored.
    if (static_cast<std::size_t>(number) <= arguments.size()) {
      to << arguments.begin()[number - 1];
    }
  });
}

// Collects what PutMessage() writes in a string of its own, which stays valid after the arguments
// are gone and can itself be an argument of another message. Unlike Text(), it may need fresh
// memory for the result.
std::string MessageWith(Message message,
                        std::initializer_list<std::string_view> arguments) {
  std::ostringstream text;
  PutMessage(text, message, arguments);
  return text.str();
}
