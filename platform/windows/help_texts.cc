// At cmd, the shell a Windows user is sent to for scripts: redirections of
// files (PowerShell has no "<"), the ANSI code page's encoding, and the user
// guide that comes in the zip.
#include "platform/help_texts.h"

const char kScriptExample[] = "employee-manager.exe < 입력.txt > 결과.txt\n";
const char kPipeRule[] =
    "파이프와 파일은 ANSI 코드 페이지가 65001이면 UTF-8,\n"
    "그 밖에는 CP949로 주고받습니다.\n";
const char kFullDescription[] = "프로그램과 같은 폴더의 사용설명서.txt\n";
