/* vrRTLu: the Verbarium run-time library, Unicode build, for 32-bit and 64-bit Windows
 * hosts: one header for both, one DLL per architecture.
 *
 * A host calls VrInit once, on its GUI thread; from then on its dialogs, menus and
 * string resources appear in the language the user picks. Every function uses the
 * stdcall convention. On x86 each is exported by its decorated name (_VrGetStr@4,
 * __VrInit@28); on x86-64, which has no such decoration, by the name declared here
 * (VrGetStr, _VrInit); both DLLs number them 1 to 20 in the same order (VrGetPluralStr,
 * 20, was added after the others; 21 is the entry of the vrrun starter). Link against
 * the import library of the host's architecture, vrRTLu.lib (MSVC form) or
 * libvrRTLu.dll.a (MinGW), to reach them.
 *
 * Texts are NUL-terminated UTF-16. Language identifiers are Windows LANGIDs in the
 * low 16 bits of a 32-bit value.
 */
#ifndef VRRTLU_H
#define VRRTLU_H

#include <stddef.h> /* wchar_t in C */

#ifdef __cplusplus
extern "C" {
#endif

#ifndef VRAPI
#define VRAPI __declspec(dllimport)
#endif

/* The options word of VrInit. */
enum InitOptions {
    NoHook = 0x0005,               /* both bits: install no translation hook */
    NoStringRedirect = 0x0002,     /* leave the host's string-resource loading alone */
    IgnoreStoredLanguage = 0x0100, /* do not start with the language stored for the message file */
    MarkProcessedTexts = 0x0800,   /* append "$$" to every window text the library sets */
    FollowLanguageSwitch = 0x1000, /* after a language switch, show every window text and menu
                                      item the library translated in the new language */
    TranslateCodeTexts = 0x2000,   /* show translated the texts the host sets from its code:
                                      window texts, items of common controls, message boxes */
    WholeProgram = 0x4000,         /* for a program not built for the library (vrrun): every
                                      LoadStringW import slot of every module, strings of the
                                      program's own modules translated whoever loads them, a hook
                                      on every thread, menu bars translated as windows are created */
    LanguageInSystemMenu = 0x8000, /* a Language submenu in every top-level window's system menu:
                                      the message file's languages, the current one checked */
    MirrorRightToLeft = 0x10000    /* while the current language reads right to left, lay the
                                      windows created out from the right (with
                                      FollowLanguageSwitch, the open ones too) */
};

/* Position of a message enumeration: -1 before the first message, 0 when none follows, else
 * the place of the next message. Pointer-sized and signed: long (32 bits) on x86, as it has
 * always been, 64 bits on x86-64, where long has 32 bits only. */
#ifdef _WIN64
typedef long long MessagePosition;
#else
typedef long MessagePosition;
#endif

/* Starts the library; acts only on the first call in a process.
 * messageFile: a path, a resource identifier (1 to 0xFFFF) of a "VERBARIUM" resource of
 * the executable, or NULL for <executable name>.vr in the current directory or beside the
 * executable. passPhrase: for an enciphered message file, or NULL for the library's default.
 * startLanguage: 0 lets the library choose (stored language, else the user's default).
 * languageFilter: the languages to list, in order, ended by 0; or NULL for all.
 * codeAddress, slotAddress: where the host's code loads string resources through a
 * LoadStringW slot (either may be NULL). */
VRAPI int __stdcall _VrInit(const wchar_t *messageFile, const wchar_t *passPhrase,
                            unsigned int startLanguage, const unsigned short *languageFilter,
                            unsigned int options, const void *codeAddress, void *slotAddress);

/* Writes a report of at most 140 characters (buffer of 141); returns 0x410. */
VRAPI int __stdcall VrDebug(wchar_t *report, int *isUtf8);

/* Translation of a text, or the very pointer given when there is none. */
VRAPI const wchar_t *__stdcall VrGetStr(const wchar_t *text);
/* The translation of a text that depends on a number, as gettext's ngettext gives it: the
 * form that the current language's plural rule chooses for n, or singular for n == 1 and
 * plural otherwise when there is none. Extract such texts with
 * xgettext --keyword=VrGetPluralStr:1,2. */
VRAPI const wchar_t *__stdcall VrGetPluralStr(const wchar_t *singular, const wchar_t *plural,
                                              unsigned long n);
/* The key of a text: its length in the high 32 bits, the CRC-32 of its low bytes in the low 32. */
VRAPI unsigned long long __stdcall VrGetStringKey(const wchar_t *text);

VRAPI int __stdcall VrGetMessageCount(void);
VRAPI MessagePosition __stdcall VrGetFirstMessage(void);
VRAPI void __stdcall VrGetNextMessage(MessagePosition *position, unsigned long long *key,
                                      const wchar_t **text);

/* Languages: the listed ones by index; a negative index means the current language. */
VRAPI int __stdcall VrGetLangCount(void);
VRAPI unsigned short __stdcall VrGetLang(int index);
VRAPI unsigned short __stdcall VrGetCurrentLang(void);
/* buffer: 200 characters, or NULL for one of the library's own buffers. */
VRAPI const wchar_t *__stdcall VrGetLangName(int index, wchar_t *buffer);
VRAPI const wchar_t *__stdcall VrGetLangNameAbbr(int index, wchar_t *buffer);
VRAPI int __stdcall VrIsLangAvailable(unsigned int language);
VRAPI int __stdcall VrSetCurrentLang(unsigned int language, int strict);
VRAPI int __stdcall VrOnLangSelCmdRange(int index);

/* User interface. Handles are HWND and HMENU. */
VRAPI int __stdcall VrSetupDlg(void *window);
VRAPI int __stdcall VrSetupMenu(void *menu);
VRAPI int __stdcall VrSetupMenuForce(void *menu);
VRAPI int __stdcall VrUpdateWndMenu(void *window);

#ifdef __cplusplus
}
#endif

/* The name hosts use; the exported function is _VrInit. */
static __inline int VrInit(const wchar_t *messageFile, const wchar_t *passPhrase,
                           unsigned int startLanguage, const unsigned short *languageFilter,
                           unsigned int options, const void *codeAddress, void *slotAddress)
{
    return _VrInit(messageFile, passPhrase, startLanguage, languageFilter, options,
                   codeAddress, slotAddress);
}

#endif
