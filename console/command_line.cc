/*
 * Turns the argument strings into a CommandLine and answers those that need no session. Reader
 * walks the arguments once; ReadLong and ReadShort resolve each spelling to an OptionKind, and
 * Apply either notes it in a member or decides the outcome. Between them an empty optional means
 * "read on" and a filled one ends the walk at once. Finish runs only when nothing was decided,
 * because the rules about combinations need the whole line. AnswerCommandLine then turns the
 * action into output and an exit status, or into nothing when the session is to start.
 */
#include "console/command_line.h"

#include <cctype>
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "console/version.h"
#include "platform/help_texts.h"
#include "platform/messages.h"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitBadCommandLine = 2;

// Every line fits 80 columns, a Hangul syllable taking two. The platform
// gives the example, the pipe rule and the last line
// (platform/help_texts.h).
constexpr char kHelp[] =
    "사용법: employee-manager [옵션] [파일]\n"
    "사원의 인적 사항과 급여를 관리하는 대화형 프로그램입니다. 메뉴에서\n"
    "번호를 골라 사원을 추가, 검색, 수정, 삭제하고, 전체 사원 목록을 화면에\n"
    "보이거나 파일로 저장합니다. 금액의 단위는 만원입니다.\n"
    "\n"
    "옵션:\n"
    "  -d, --database=파일  사원 명부를 SQLite 파일에 두고 씁니다. 바꾼 "
    "내용은\n"
    "                       곧바로 파일에 기록되어 다음 실행에 남습니다\n"
    "                       (옵션이 아닌 인수 하나도 같은 뜻입니다)\n"
    "      --server=접속    사원 명부를 PostgreSQL 서버에 두고 씁니다. 접속은\n"
    "                       libpq의 접속 문자열이나 URI이며, 암호는 넣지 않고\n"
    "                       ~/.pgpass에 둡니다\n"
    "      --create         명부 파일이 없으면 새로 만듭니다(서버에서는 "
    "명부의\n"
    "                       테이블을 만듭니다)\n"
    "      --export=csv     명부를 CSV(UTF-8)로 표준 출력에 쓰고 끝냅니다\n"
    "      --encoding=이름  파이프나 파일로 받는 입력의 인코딩(cp949, utf-8,\n"
    "                       utf-16)을 정합니다. 아래의 규칙보다 우선하며,\n"
    "                       터미널이나 콘솔 창에서 치는 입력에는 쓰이지 "
    "않습니다\n"
    "  -i, --interactive    터미널에서 있는 파일을 바꾸어 저장하거나 사원을\n"
    "                       삭제하기 전에 묻습니다\n"
    "  -v, --verbose        저장한 파일의 전체 경로와 사원 수를 알립니다\n"
    "  -h, --help           이 도움말을 보이고 끝냅니다\n"
    "  -V, --version        버전을 보이고 끝냅니다\n"
    "\n"
    "대화는 키보드로 진행합니다. 스크립트는 답을 한 줄에 하나씩 표준 입력으로\n"
    "넘길 수 있습니다. 예: ";
constexpr char kHelpAfterExample[] =
    "바이트 순서 표시(BOM)로 시작하는 입력은 그 BOM대로 UTF-8이나 UTF-16으로\n"
    "읽습니다(--encoding=utf-16에 BOM이 없으면 리틀 엔디언). 출력은 "
    "그대로입니다.\n"
    "5번 메뉴는 전체 사원 표를 입력한 이름의 파일에 CP949로 저장합니다\n"
    "(상대 경로는 현재 디렉터리 기준). 명부 파일 없이 실행하면 사원 정보는\n"
    "프로그램이 끝날 때 사라집니다.\n"
    "\n"
    "종료 상태:\n"
    "  0  요청한 일을 모두 했습니다(터미널에서는 q로 끝나면 언제나)\n"
    "  1  입력이나 출력의 오류, 열 수 없는 명부(파일이나 서버), 또는 "
    "스크립트에서\n"
    "     하지 못한 일(저장 실패, 명부에 기록하지 못한 변경, 메모리 부족, "
    "대화가\n"
    "     기다리던 답이 오기 전의 입력의 끝)\n"
    "  2  잘못된 명령행\n"
    "\n"
    "자세한 설명: ";

// What an option does once read.
enum class OptionKind {
  kHelp,
  kVersion,
  kDatabase,
  kServer,
  kCreate,
  kExport,
  kEncoding,
  kInteractive,
  kVerbose,
};

// The name is kept without its dashes. takes_argument settles both directions: whether "=value" is
// refused, and whether a missing value is.
struct LongOption {
  std::string_view name;
  OptionKind kind;
  bool takes_argument;
};

// The order here is the order in which an ambiguous option's possibilities are listed. A new name
// can also make a shortened form ambiguous that was accepted before: "--v" already fits both
// version and verbose, and "--e" both export and encoding.
constexpr LongOption kLongOptions[] = {
    {"help", OptionKind::kHelp, false},
    {"version", OptionKind::kVersion, false},
    {"database", OptionKind::kDatabase, true},
    {"server", OptionKind::kServer, true},
    {"create", OptionKind::kCreate, false},
    {"export", OptionKind::kExport, true},
    {"encoding", OptionKind::kEncoding, true},
    {"interactive", OptionKind::kInteractive, false},
    {"verbose", OptionKind::kVerbose, false},
};

struct EncodingName {
  std::string_view name;
  ScriptEncoding encoding;
};

// Names are written in lower case, since EncodingNamed lowers only the typed side; a capital here
// would never match.
constexpr EncodingName kEncodingNames[] = {
    {"cp949", ScriptEncoding::kCp949}, {"utf-8", ScriptEncoding::kUtf8},
    {"utf8", ScriptEncoding::kUtf8},   {"utf-16", ScriptEncoding::kUtf16},
    {"utf16", ScriptEncoding::kUtf16},
};

// The encoding `name` names, in any case.
std::optional<ScriptEncoding> EncodingNamed(std::string_view name) {
  for (const EncodingName& known : kEncodingNames) {
    // Equal lengths keep known.name[i] within range below and rule out prefixes, so "utf" names
    // nothing.
    if (known.name.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size(); ++i) {
      // The cast matters for bytes above 127, as in Korean text: where char is signed they are
      // negative, and std::tolower is undefined for negative values other than EOF.
      same = same &&
             std::tolower(static_cast<unsigned char>(name[i])) == known.name[i];
    }
    if (same) return known.encoding;
  }
  return std::nullopt;
}

// The complaint becomes a string of its own in the result, so the views passed in need to last
// only for the call.
CommandLine Refuse(Message complaint,
                   std::initializer_list<std::string_view> arguments = {}) {
  CommandLine refused;
  refused.action = CommandLineAction::kRefuse;
  refused.complaint = MessageWith(complaint, arguments);
  return refused;
}

// Reads the arguments one at a time, as getopt_long does: an option that
// takes an argument takes the rest of its own, or else the next one.
class Reader {
 public:
  // Keeps a reference, so the arguments must outlive the Reader. One Reader serves one Read: a
  // second would start with the options and operands the first had collected.
  explicit Reader(const std::vector<std::string>& arguments)
      : arguments_(arguments) {}

  // The command line, or the first option that decides it.
  CommandLine Read() {
    bool options_ended = false;
    // The header has no increment because next_ is shared: ReadLong and ReadShort move it on when
    // an option takes the following argument. For "-d" "-h", next_ is 1 when "-d" is read; "-h" is
    // then taken as the file name, next_ becomes 2 and the walk ends without showing help.
    for (next_ = 0; next_ < arguments_.size();) {
      const std::string& argument = arguments_[next_++];
      // An empty argument and a lone "-" are operands. The size check also makes argument[1] below
      // a real character.
      const bool is_option =
          !options_ended && argument.size() > 1 && argument[0] == '-';
      std::optional<CommandLine> decided;
      if (!is_option) {
        // Only remembered here, so options may still follow an operand: "foo" "--help" shows the
        // help.
        operands_.push_back(&argument);
      } else if (argument == "--") {
        options_ended = true;
      } else if (argument[1] == '-') {
        decided = ReadLong(argument);
      } else {
        decided = ReadShort(argument);
      }
      // Later arguments stay unread, so "--version" "--bogus" shows the version and never
      // complains.
      if (decided) return *decided;
    }
    return Finish();
  }

 private:
  // "--name", "--name=value" or "--name value", where name may be any
  // prefix that only one option starts with.
  std::optional<CommandLine> ReadLong(const std::string& argument) {
    const std::string_view body = std::string_view{argument}.substr(2);
    // Splits at the first '=' only: "server=dbname=x" gives the name "server" and leaves
    // "dbname=x" as the value. Without a '=', find returns npos and the name is the whole body, so
    // equal sizes below mean that no value was attached.
    const std::string_view name = body.substr(0, body.find('='));
    std::vector<const LongOption*> matches;
    for (const LongOption& option : kLongOptions) {
      // A full name beats every prefix match, including those gathered before it, so an option
      // stays reachable even if another one's name begins with it.
      if (option.name == name) {
        matches = {&option};
        break;
      }
      // substr stops at the end of the option's name, so a longer typed name such as "helpx"
      // cannot match "help". An empty name, as in "--=", matches every option and is refused as
      // ambiguous.
      if (option.name.substr(0, name.size()) == name) {
        matches.push_back(&option);
      }
    }
    if (matches.empty()) {
      return Refuse(Message::kUnrecognizedOption, {argument});
    }
    if (matches.size() > 1) {
      std::string possibilities;
      for (const LongOption* option : matches) {
        possibilities += " '--" + std::string(option->name) + "'";
      }
      return Refuse(Message::kAmbiguousOption, {argument, possibilities});
    }
    const LongOption& option = *matches.front();
    // These complaints quote the option's full name, not what was typed: "--vers=2" is answered
    // with '--version'.
    const std::string full = "--" + std::string(option.name);
    if (!option.takes_argument) {
      if (name.size() != body.size()) {
        return Refuse(Message::kNoArgumentAllowed, {full});
      }
      return Apply(option.kind, {});
    }
    // An attached value counts even when empty: "--database=" has a body of 9 characters and a
    // name of 8, so substr(9) yields "" and the next argument is left alone.
    if (name.size() != body.size()) {
      return Apply(option.kind, std::string(body.substr(name.size() + 1)));
    }
    if (next_ == arguments_.size()) {
      return Refuse(Message::kArgumentRequired, {full});
    }
    // The next argument is taken whatever it looks like, even with a leading dash.
    return Apply(option.kind, arguments_[next_++]);
  }

  // A cluster such as "-hV", "-iv" or "-dFILE", read letter by letter:
  // help and the version end the program at once and -d takes the rest as
  // its argument.
  std::optional<CommandLine> ReadShort(const std::string& argument) {
    for (std::size_t letter = 1; letter < argument.size(); ++letter) {
      std::optional<CommandLine> decided;
      switch (argument[letter]) {
        case 'h':
          return Apply(OptionKind::kHelp, {});
        case 'V':
          return Apply(OptionKind::kVersion, {});
        case 'i':
          decided = Apply(OptionKind::kInteractive, {});
          break;
        case 'v':
          decided = Apply(OptionKind::kVerbose, {});
          break;
        case 'd':
          // In "-vidfoo" the 'd' is at index 3, so "foo" from index 4 on is the file. Returning
          // here, not breaking, keeps those letters from being read as options.
          if (letter + 1 < argument.size()) {
            return Apply(OptionKind::kDatabase, argument.substr(letter + 1));
          }
          if (next_ == arguments_.size()) {
            return Refuse(Message::kShortArgumentRequired, {"d"});
          }
          return Apply(OptionKind::kDatabase, arguments_[next_++]);
        default:
          return Refuse(Message::kInvalidOption,
                        {std::string_view(&argument[letter], 1)});
      }
      if (decided) return decided;
    }
    return std::nullopt;
  }

  // Help and the version end the program at once; the rest is noted.
  std::optional<CommandLine> Apply(OptionKind kind, std::string value) {
    CommandLine decided;
    switch (kind) {
      case OptionKind::kHelp:
        decided.action = CommandLineAction::kShowHelp;
        return decided;
      case OptionKind::kVersion:
        decided.action = CommandLineAction::kShowVersion;
        return decided;
      case OptionKind::kDatabase:
        // Collected, not overwritten, so that Finish can refuse a second file. For the server and
        // the encoding the last one given counts.
        databases_.push_back(std::move(value));
        break;
      case OptionKind::kServer:
        server_ = std::move(value);
        break;
      case OptionKind::kCreate:
        create_ = true;
        break;
      case OptionKind::kExport:
        if (value != "csv") {
          return Refuse(Message::kInvalidExportFormat, {value});
        }
        export_ = true;
        break;
      case OptionKind::kEncoding:
        // A failed lookup leaves this empty, but the refusal that follows ends the parse, so
        // Finish never mistakes it for an option not given.
        encoding_ = EncodingNamed(value);
        if (!encoding_) {
          return Refuse(Message::kInvalidEncoding, {value});
        }
        break;
      case OptionKind::kInteractive:
        interactive_ = true;
        break;
      case OptionKind::kVerbose:
        verbose_ = true;
        break;
    }
    return std::nullopt;
  }

  // One register at most, named by an option or an operand; --create only
  // with one.
  CommandLine Finish() {
    // Operands join after the files named by options, whatever the order typed: "foo" "-d" "bar"
    // is refused naming 'bar' first, then 'foo'.
    for (const std::string* operand : operands_) databases_.push_back(*operand);
    if (databases_.size() > 1) {
      return Refuse(Message::kTwoRegisterFiles, {databases_[0], databases_[1]});
    }
    CommandLine session;
    if (!databases_.empty()) session.database = databases_.front();
    if (session.database && server_) {
      return Refuse(Message::kFileAndServer);
    }
    session.server = server_;
    session.create = create_;
    // Asks whether a register was named, not whether the name has text: "--database=" names one
    // with an empty name and counts.
    const bool kept = session.database || session.server;
    if (create_ && !kept) {
      return Refuse(Message::kCreateNeedsRegister);
    }
    if (export_ && !kept) {
      return Refuse(Message::kExportNeedsRegister);
    }
    // A register made only to be exported would hold nothing.
    if (export_ && create_) {
      return Refuse(Message::kExportAndCreate);
    }
    session.export_csv = export_;
    session.interactive = interactive_;
    session.verbose = verbose_;
    session.encoding = encoding_;
    return session;
  }

  const std::vector<std::string>& arguments_;
  std::size_t next_ = 0;
  // Points into arguments_, which is const here and so is not reallocated through this class.
  std::vector<const std::string*> operands_;
  std::vector<std::string> databases_;
  std::optional<std::string> server_;
  bool create_ = false;
  bool export_ = false;
  bool interactive_ = false;
  bool verbose_ = false;
  std::optional<ScriptEncoding> encoding_;
};

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  return Reader(arguments).Read();
}

std::optional<int> AnswerCommandLine(const std::vector<std::string>& arguments,
                                     std::ostream& out, std::ostream& err) {
  return AnswerCommandLine(ParseCommandLine(arguments), out, err);
}

std::optional<int> AnswerCommandLine(const CommandLine& command_line,
                                     std::ostream& out, std::ostream& err) {
  switch (command_line.action) {
    case CommandLineAction::kRunSession:
      return std::nullopt;
    case CommandLineAction::kRefuse:
      err << kProgramName << ": " << command_line.complaint << '\n';
      PutMessage(err, Message::kTryHelp, {kProgramName});
      err << '\n' << std::flush;
      return kExitBadCommandLine;
    case CommandLineAction::kShowHelp:
      // The order is fixed by the texts: kHelp breaks off after "예: " for the example to follow,
      // and kHelpAfterExample ends in "자세한 설명: ", which kFullDescription completes.
      out << kHelp << kScriptExample << kPipeRule << kHelpAfterExample
          << kFullDescription << std::flush;
      break;
    case CommandLineAction::kShowVersion:
      out << kProgramName << ' ' << kProgramVersion << '\n' << std::flush;
      break;
  }
  return kExitSuccess;
}
