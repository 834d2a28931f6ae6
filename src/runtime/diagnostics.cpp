#include "runtime/diagnostics.h"

#include <algorithm>
#include <cstdarg>
#include <cwchar>

#include "runtime/disk_file.h"
#include "runtime/state.h"

namespace vr {

namespace {

constexpr wchar_t Prefix[] = L"vrRTLu: ";
constexpr int LineCapacity = 1024;   // a path of 259 characters and the languages fit well
constexpr int LanguagesShown = 16;

// A line being built; it always ends with a NUL, and a part too long for the rest is cut.
struct DiagnosticLine {
    wchar_t text[LineCapacity] = {};
    int length = 0;
};

void AppendFormatted(DiagnosticLine& line, const wchar_t* format, va_list arguments)
{
    const int room = LineCapacity - 1 - line.length;  // one place kept for the line end
    if (room <= 1)
        return;
    const int written = std::vswprintf(line.text + line.length, room, format, arguments);
    line.length = written >= 0 && written < room ? line.length + written : LineCapacity - 2;
    line.text[line.length] = 0;
}

void Append(DiagnosticLine& line, const wchar_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    AppendFormatted(line, format, arguments);
    va_end(arguments);
}

// The line in UTF-8 on the process's standard error, as vrrun --verbose asks; a console or a
// pipe alike, and nothing when there is no such handle.
void WriteToStandardError(const DiagnosticLine& line)
{
    HANDLE output = GetStdHandle(STD_ERROR_HANDLE);
    if (!output || output == INVALID_HANDLE_VALUE)
        return;
    char bytes[LineCapacity * 3];
    const int count = WideCharToMultiByte(CP_UTF8, 0, line.text, line.length, bytes, sizeof bytes, nullptr, nullptr);
    DWORD written;
    if (count > 0)
        WriteFile(output, bytes, static_cast<DWORD>(count), &written, nullptr);
}

void Emit(DiagnosticLine& line)
{
    line.text[line.length++] = L'\n';
    line.text[line.length] = 0;
    OutputDebugStringW(line.text);
    if (state.DiagnosticsToStandardError)
        WriteToStandardError(line);
}

DiagnosticLine StartLine()
{
    DiagnosticLine line;
    Append(line, L"%ls", Prefix);
    return line;
}

// The languages of the file by identifier, ascending, the first LanguagesShown of them.
void AppendLanguages(DiagnosticLine& line)
{
    LanguageId shown[LanguagesShown];
    int count = 0;
    CatalogueLookup lookup(state.catalogues);
    const LanguageMap& languages = lookup.catalogue.languages;
    LanguageMap::Position position = languages.FirstPosition();
    while (position != LanguageMap::PositionEnd && count < LanguagesShown)
        if (const LanguageMap::Node* node = languages.NextEntry(position))
            shown[count++] = node->key;
    std::sort(shown, shown + count);
    for (int i = 0; i < count; ++i)
        Append(line, i ? L" %04X" : L": %04X", shown[i]);
    if (languages.Count() > count)
        Append(line, L" and %d more", languages.Count() - count);
}

// "plain UTF-8 text, ..." or "enciphered, deciphered with ... into UTF-16LE text, ...".
void AppendText(DiagnosticLine& line, const LoadReport& report, bool defaultPassPhrase)
{
    if (report.enciphered)
        Append(line, L", enciphered, deciphered with %ls", defaultPassPhrase ? L"the library's default pass phrase"
                                                                            : L"the host's pass phrase");
    if (report.records == 0) {
        Append(line, report.enciphered ? L", no records: wrong pass phrase, or not a message file"
                                       : L", no records: not a message file");
        return;
    }
    Append(line, L"%ls %ls text, %d record%ls in %d language%ls", report.enciphered ? L" into" : L", plain",
           report.utf16 ? L"UTF-16LE" : L"UTF-8", report.records, PluralEnding(report.records), report.languages,
           PluralEnding(report.languages));
    AppendLanguages(line);
}

bool Exists(const wchar_t* path) { return GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES; }

} // namespace

void Diagnose(const wchar_t* format, ...)
{
    DiagnosticLine line = StartLine();
    va_list arguments;
    va_start(arguments, format);
    AppendFormatted(line, format, arguments);
    va_end(arguments);
    Emit(line);
}

void DiagnoseLoad(const wchar_t* path, const LoadReport& report, bool defaultPassPhrase)
{
    DiagnosticLine line = StartLine();
    if (!path[0])
        Append(line, L"no message file (the path is empty): nothing is translated");
    else if (!report.opened && IsDevicePath(path))
        Append(line, L"message file %ls: a device or a pipe, not a file: refused before it is read: nothing is "
                     L"translated", path);
    else if (!report.opened)
        Append(line, L"message file %ls: %ls: nothing is translated", path,
               Exists(path) ? L"found, but it cannot be opened" : L"not found");
    else if (!report.examined)
        Append(line, L"message file %ls: found, %llu bytes read, but its text could not be held: nothing is translated",
               path, static_cast<unsigned long long>(report.bytesRead));
    else if (report.bytesRead == 0)
        Append(line, L"message file %ls: found, but it is empty: nothing is translated", path);
    else {
        Append(line, L"message file %ls: found, %llu bytes read", path,
               static_cast<unsigned long long>(report.bytesRead));
        AppendText(line, report, defaultPassPhrase);
    }
    if (report.linesPassedOver > 0)
        Append(line, L"; %d line%ls that look%ls like records passed over, the first at line %llu",
               report.linesPassedOver, PluralEnding(report.linesPassedOver),
               report.linesPassedOver == 1 ? L"s" : L"", static_cast<unsigned long long>(report.firstPassedOverLine));
    Emit(line);
}

const wchar_t* PluralEnding(long long count) { return count == 1 ? L"" : L"s"; }

unsigned long long AddressValue(const void* address)
{
    return static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(address));
}

int WriteDebugReport(wchar_t* report, int* isUtf8)
{
    CatalogueLookup lookup(state.catalogues);
    if (isUtf8)
        *isUtf8 = lookup.catalogue.fileIsUtf8 ? 1 : 0;
    swprintf(report, DebugReportCapacity,
             L"VERBAR RUNTIME\r\nInternal version: %x\r\nRuntime type: %ls\r\nMsgFile type: %ls\r\n"
             L"Message count: %d\r\nLang count: %d\r\nCur Lang: %x",
             InternalVersion, L"UNICODE", lookup.catalogue.fileIsUtf8 ? L"UTF8" : L"ANSI",
             lookup.catalogue.messages.Count(), state.LanguageCount,
             static_cast<unsigned>(lookup.catalogue.language));
    return InternalVersion;
}

} // namespace vr
