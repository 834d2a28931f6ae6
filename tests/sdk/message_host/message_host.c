/* Starts the library in German on its message file, embedded as VERBARIUM resource 1 or (without
 * EMBEDDED) found beside the executable, and prints the translation of the text given. */
#include <stdio.h>
#include <windows.h>

#include <vrRTLu.h>

int main(int argc, char **argv)
{
    wchar_t source[200];
    if (argc != 2 || !MultiByteToWideChar(CP_UTF8, 0, argv[1], -1, source, 200))
        return 2;
#ifdef EMBEDDED
    const wchar_t *file = MAKEINTRESOURCEW(1);
#else
    const wchar_t *file = NULL;
#endif
    VrInit(file, NULL, 0x0407, NULL, NoHook | NoStringRedirect | IgnoreStoredLanguage, NULL, NULL);
    char text[400];
    WideCharToMultiByte(CP_UTF8, 0, VrGetStr(source), -1, text, sizeof text, NULL, NULL);
    printf("%s\n", text);
    return 0;
}
