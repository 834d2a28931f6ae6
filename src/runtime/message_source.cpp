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

ExecutableStem ReadExecutableStem()
{
    ExecutableStem stem = {ReadExecutablePath(), 0};
    if (!stem.path)
        return stem;
    wchar_t* name = FileNameOf(stem.path);
    if (wchar_t* dot = std::wcsrchr(name, L'.'))
        *dot = 0;
    stem.nameStart = static_cast<size_t>(name - stem.path);
    return stem;
}

// The resource stays mapped as long as the executable, which outlives the library: its bytes
// are read where they lie, at the start and at every switch, and nothing is copied.
bool FindEmbeddedMessageFile(uint16_t resourceId)
{
    DWORD size = 0;
    const void* bytes = FindEmbeddedBytes(resourceId, size);
    if (!bytes || size == 0) {
        Diagnose(bytes ? L"message file: VERBARIUM resource %u holds no bytes; the default file is tried"
                       : L"message file: no VERBARIUM resource %u in the executable; the default file is tried",
                 resourceId);
        return false;
    }
    state.EmbeddedBytes = static_cast<const unsigned char*>(bytes);
    state.EmbeddedSize = size;
    std::swprintf(state.MessageFilePath, LongestPath, L"VERBARIUM resource %u", resourceId);
    Diagnose(L"message file: VERBARIUM resource %u, %lu bytes, read where it lies in the executable", resourceId,
             size);
    return true;
}

// Every embedded message file of an executable is filed under "<executable base name>.res".
const wchar_t* StoredLanguageValueName()
{
    if (!state.EmbeddedBytes)
        return state.MessageFilePath;
    ExecutableStem stem = ReadExecutableStem();
    CopyCut(state.ValueNameBuffer, PathCapacity, stem.path ? stem.path + stem.nameStart : L"");
    AppendCut(state.ValueNameBuffer, PathCapacity, L".res");
    std::free(stem.path);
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

} // namespace vr
