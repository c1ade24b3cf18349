// The language of the messages a Windows display language gives.
#ifndef PLATFORM_WINDOWS_UI_LANGUAGE_H_
#define PLATFORM_WINDOWS_UI_LANGUAGE_H_

#include <windows.h>

#include "platform/messages.h"

/// Korean for a display language whose primary language is Korean, of any
/// region; English for any other.
Language LanguageOf(LANGID ui_language);

#endif  // PLATFORM_WINDOWS_UI_LANGUAGE_H_
