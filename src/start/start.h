// Starting the library (VrInit), acting once per process, and the unload that undoes it, so that
// no host call reaches the library's code once it is gone. Above every other layer: it reads the
// message source, loads and switches, redirects string loading and installs the hook.
#pragma once

#include <cstdint>

namespace vr {

// VrInit's work and result: the hook's handle, 1 without a hook (NoHook), 0 when the hook could
// not be installed; a later call does nothing and gives 1.
int Start(const wchar_t* messageFile, const wchar_t* passPhrase, uint32_t startLanguage,
          const unsigned short* languageFilter, uint32_t options, const void* codeAddress, void* slotAddress);

struct RunRequest;
// vrrun's start of a program not built for the library: Start with the request's options, and
// its flags set first so that every diagnostic line of the start goes where they ask. A RunStatus.
uint32_t StartInProgram(const RunRequest* request);

// WholeProgram: each thread that starts after VrInit gets the hook, which goes as the thread ends;
// with TranslateCodeTexts, the hook of code texts as well.
void ThreadStarted();
void ThreadEnded();

// When the process ends: what --record saw is written (the only thing done then).
void ProcessEnding();

// At unload: what --record saw is written; the hook and the waiting hooks go, the redirected slots get their former loaders.
void Unload();

} // namespace vr
