// Implemented per platform: platform/{posix,windows}/message_language.cc.
// The language the user reads the program's messages in: on POSIX systems
// the locale's messages category, on Windows the user's display language.
#ifndef PLATFORM_MESSAGE_LANGUAGE_H_
#define PLATFORM_MESSAGE_LANGUAGE_H_

#include "platform/messages.h"

/// The user's language for messages, as this process's environment says.
Language UserLanguage();

#endif  // PLATFORM_MESSAGE_LANGUAGE_H_
