#include "runtime/message_source.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <io.h>

#include "runtime/diagnostics.h"
#include "runtime/state.h"

namespace vr {

namespace {

const wchar_t StoredLanguageKey[] = L"Software\\VERBARIUM";
const wchar_t ResourceType[] = L"VERBARIUM";

// One write of the whole content; a content of 0 bytes counts as a failure, since fwrite
// reports no item written for it.
bool WriteWholeFile(const wchar_t* path, const void* bytes, DWORD size)
{
    std::FILE* file = _wfopen(path, L"wb");
    if (!file)
        return false;
    bool written = std::fwrite(bytes, size, 1, file) == 1;
    bool closed = std::fclose(file) == 0;
    return written && closed;
}

// The bytes of the host executable's resource, or null.
const void* FindEmbeddedBytes(uint16_t resourceId, DWORD& size)
{
    HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(resourceId), ResourceType);
    if (!resource)
        return nullptr;
    size = SizeofResource(nullptr, resource);
    HGLOBAL loaded = LoadResource(nullptr, resource);
    return loaded ? LockResource(loaded) : nullptr;
}

// GetTempFileNameW creates the file it names; false when no name could be had.
bool CreateTempFile()
{
    wchar_t directory[PathCapacity] = {};
    DWORD length = GetTempPathW(PathCapacity, directory);
    if (length == 0 || length >= PathCapacity)
        return false;
    return GetTempFileNameW(directory, L"vr", 0, state.TempFilePath) != 0;
}

// The whole path of the host's executable in a malloc'd buffer, or null. A buffer of the longest
// path the system allows means the path is never cut.
wchar_t* ReadExecutablePath()
{
    auto* path = static_cast<wchar_t*>(std::malloc(LongestPath * sizeof(wchar_t)));
    if (!path)
        return nullptr;
    DWORD length = GetModuleFileNameW(nullptr, path, LongestPath);
    if (length > 0 && length < LongestPath)
        return path;
    std::free(path);
    return nullptr;
}

// Where the file name begins: behind the last backslash or slash, as _wsplitpath splits.
wchar_t* FileNameOf(wchar_t* path)
{
    wchar_t* name = path;
    for (wchar_t* p = path; *p; ++p)
        if (*p == L'\\' || *p == L'/')
            name = p + 1;
    return name;
}

} // namespace

void ExecutableParts(wchar_t (&directory)[PathCapacity], wchar_t (&baseName)[PathCapacity])
{
    directory[0] = baseName[0] = 0;
    wchar_t* path = ReadExecutablePath();
    if (!path)
        return;
    wchar_t* name = FileNameOf(path);
    if (wchar_t* dot = std::wcsrchr(name, L'.'))
        *dot = 0;
    CopyCut(baseName, PathCapacity, name);
    *name = 0;
    CopyCut(directory, PathCapacity, path);
    std::free(path);
}

// A copy that could not be written in full is removed at once: the unload deletes only a copy
// that is in use, so nothing else would ever remove it.
const wchar_t* ExtractEmbeddedMessageFile(uint16_t resourceId)
{
    state.TempFilePath[0] = 0;
    DWORD size = 0;
    const void* bytes = FindEmbeddedBytes(resourceId, size);
    if (!bytes) {
        Diagnose(L"message file: no VERBARIUM resource %u in the executable; the default file is tried", resourceId);
        return nullptr;
    }
    if (!CreateTempFile()) {
        Diagnose(L"message file: VERBARIUM resource %u found, but no temporary file could be made for it; "
                 L"the default file is tried", resourceId);
        return nullptr;
    }
    if (WriteWholeFile(state.TempFilePath, bytes, size)) {
        Diagnose(L"message file: VERBARIUM resource %u, %lu bytes, written to %ls", resourceId, size,
                 state.TempFilePath);
        return state.TempFilePath;
    }
    Diagnose(L"message file: VERBARIUM resource %u found, but it could not be written to %ls; the default file "
             L"is tried", resourceId, state.TempFilePath);
    _wunlink(state.TempFilePath);
    state.TempFilePath[0] = 0;
    return nullptr;
}

// Every embedded message file of an executable is filed under "<executable base name>.res",
// whatever name its temporary copy has.
const wchar_t* StoredLanguageValueName()
{
    if (!state.ExtractedFromResource)
        return state.MessageFilePath;
    wchar_t directory[PathCapacity];
    ExecutableParts(directory, state.ValueNameBuffer);
    AppendCut(state.ValueNameBuffer, PathCapacity, L".res");
    return state.ValueNameBuffer;
}

// Any value of up to 4 bytes, of whatever type, gives its bytes as the low bytes of the result;
// a longer one does not fit and gives the default. A read never creates the key.
uint32_t ReadStoredLanguage(uint32_t defaultValue)
{
    HKEY key = nullptr;
    if (RegOpenKeyW(HKEY_CURRENT_USER, StoredLanguageKey, &key) != ERROR_SUCCESS)
        return defaultValue;
    uint32_t value = 0;
    DWORD size = sizeof value;
    if (RegQueryValueExW(key, StoredLanguageValueName(), nullptr, nullptr,
                         reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS)
        value = defaultValue;
    RegCloseKey(key);
    return value;
}

void WriteStoredLanguage(uint32_t language)
{
    HKEY key = nullptr;
    if (RegCreateKeyW(HKEY_CURRENT_USER, StoredLanguageKey, &key) != ERROR_SUCCESS)
        return;
    DWORD data = language;
    RegSetValueExW(key, StoredLanguageValueName(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                   sizeof data);
    RegCloseKey(key);
}

ExtractedFileGuard::~ExtractedFileGuard()
{
    if (state.ExtractedFromResource)
        _wunlink(state.MessageFilePath);
}

} // namespace vr
