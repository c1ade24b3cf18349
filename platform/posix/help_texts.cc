// At a POSIX shell: a pipe into the program, the locale's encoding, and
// the manual page.
#include "platform/help_texts.h"

const char kScriptExample[] = "printf '4\\nq\\n' | employee-manager\n";
const char kPipeRule[] =
    "파이프와 파일은 UTF-8 로캘에서는 UTF-8, 그 밖에는 CP949로 주고받습니다.\n";
const char kFullDescription[] = "man employee-manager\n";
