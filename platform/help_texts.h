// Implemented per platform: platform/{posix,windows}/help_texts.cc.
// The lines of the program's help that name this platform's own ways: how a
// script hands the answers over in its shell, what encoding pipes and files
// carry, and where the whole description is found.
#ifndef PLATFORM_HELP_TEXTS_H_
#define PLATFORM_HELP_TEXTS_H_

/// A command that gives the program its answers from a script, and its
/// line end.
extern const char kScriptExample[];
/// Which encoding pipes and files carry here, with the line end.
extern const char kPipeRule[];
/// Where the reader finds the whole description, and its line end.
extern const char kFullDescription[];

#endif  // PLATFORM_HELP_TEXTS_H_
