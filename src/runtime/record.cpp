#include "runtime/record.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "po_reader.h"
#include "po_writer.h"
#include "runtime/diagnostics.h"
#include "runtime/state.h"

namespace vr {

namespace {

constexpr size_t ReferencesPerText = 16;  // where a text was seen: enough to find it again

struct RecordedText {
    std::string text;
    std::vector<std::string> references;
};

SRWLOCK recordLock = SRWLOCK_INIT;
wchar_t recordPath[PathCapacity] = {};
std::vector<RecordedText>* recorded = nullptr;      // in the order first seen
std::map<std::string, size_t>* recordedIndex = nullptr;  // text: its place in recorded

std::string Utf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? size : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(size > 0 ? size - 1 : 0);
    return utf8;
}

// A reference is one word of a "#:" line: blanks would split it.
std::string Word(std::string text)
{
    for (char& c : text)
        if (c == ' ' || c == '\t')
            c = '_';
    return text;
}

std::string ModuleName(HMODULE module)
{
    wchar_t path[MAX_PATH] = {};
    if (!GetModuleFileNameW(module, path, MAX_PATH))
        return "module";
    const wchar_t* name = wcsrchr(path, L'\\');
    return Word(Utf8(name ? name + 1 : path));
}

void Add(const wchar_t* text, const std::string& reference)
{
    if (!recorded || !text || !text[0])
        return;
    AcquireSRWLockExclusive(&recordLock);
    try {
        const std::string utf8 = Utf8(text);
        auto [at, fresh] = recordedIndex->emplace(utf8, recorded->size());
        if (fresh)
            recorded->push_back({utf8, {}});
        std::vector<std::string>& references = (*recorded)[at->second].references;
        if (references.size() < ReferencesPerText && std::find(references.begin(), references.end(), reference) ==
                                                         references.end())
            references.push_back(reference);
    } catch (const std::bad_alloc&) {
    }
    ReleaseSRWLockExclusive(&recordLock);
}

std::string CreationDate()
{
    char date[32];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M+0000", std::gmtime(&now));
    return date;
}

std::string ReadFileBytes(const wchar_t* path, bool& exists)
{
    std::string bytes;
    std::FILE* file = _wfopen(path, L"rb");
    exists = file != nullptr;
    char buffer[65536];
    for (size_t n; file && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
        bytes.append(buffer, n);
    if (file)
        std::fclose(file);
    return bytes;
}

// The file's entries with the recorded texts merged in; false when the file is there but no PO file.
bool Merge(std::vector<po::Entry>& entries)
{
    bool exists = false;
    const std::string old = ReadFileBytes(recordPath, exists);
    if (exists) {
        po::ReadResult read = po::ReadPo(old);
        if (read.error.error)
            return false;
        entries = std::move(read.entries);
    }
    if (entries.empty() || !po::IsHeader(entries.front())) {
        po::HeaderFields fields;
        fields.project = ModuleName(nullptr);
        fields.creationDate = CreationDate();
        entries.insert(entries.begin(), po::MakeHeader(fields));
    }
    std::map<std::string, size_t> places;
    for (size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].context && !entries[i].obsolete)
            places.emplace(entries[i].source, i);
    for (const RecordedText& text : *recorded) {
        const auto found = places.find(text.text);
        po::Entry* entry = found != places.end() ? &entries[found->second] : nullptr;
        if (!entry) {
            entries.push_back({});
            entries.back().source = text.text;
            entries.back().translations.push_back("");
            entry = &entries.back();
        }
        for (const std::string& reference : text.references)
            if (std::find(entry->references.begin(), entry->references.end(), reference) == entry->references.end())
                entry->references.push_back(reference);
    }
    return true;
}

bool WriteReplacing(const std::string& bytes)
{
    wchar_t temporary[PathCapacity + 8];
    std::swprintf(temporary, PathCapacity + 8, L"%ls.%lu~", recordPath, GetCurrentProcessId());
    std::FILE* file = _wfopen(temporary, L"wb");
    const bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const bool closed = file && std::fclose(file) == 0;
    if (written && closed && MoveFileExW(temporary, recordPath, MOVEFILE_REPLACE_EXISTING))
        return true;
    DeleteFileW(temporary);
    return false;
}

void WriteLocked()
{
    std::vector<po::Entry> entries;
    try {
        if (!Merge(entries))
            Diagnose(L"record: %ls is no PO file that can be read: the texts seen are not written", recordPath);
        else if (!WriteReplacing(po::WritePo(entries)))
            Diagnose(L"record: %ls cannot be written (error %lu)", recordPath, GetLastError());
        else
            Diagnose(L"record: %zu text%ls seen written to %ls", recorded->size(), PluralEnding(recorded->size()),
                     recordPath);
    } catch (const std::bad_alloc&) {
        Diagnose(L"record: no memory left to write %ls", recordPath);
    }
}

} // namespace

void StartRecording(const wchar_t* templatePath)
{
    CopyCut(recordPath, PathCapacity, templatePath);
    recorded = new std::vector<RecordedText>;
    recordedIndex = new std::map<std::string, size_t>;
    Diagnose(L"record: every text seen is written to %ls when the program ends", recordPath);
}

bool IsRecording() { return recorded != nullptr; }

void RecordWindowText(HWND window, const wchar_t* text)
{
    if (!recorded)
        return;
    wchar_t className[256] = {};
    GetClassNameW(window, className, 256);
    // A top-level window has no control identifier (GetDlgCtrlID gives its menu's handle then).
    const bool child = GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD;
    const std::string place = child ? std::to_string(GetDlgCtrlID(window)) : "caption";
    Add(text, ModuleName(nullptr) + ":window:" + Word(Utf8(className)) + ":" + place);
}

void RecordMenuItem(HMENU menu, int position, const wchar_t* text)
{
    if (!recorded)
        return;
    const UINT id = GetMenuItemID(menu, position);
    Add(text, ModuleName(nullptr) + ":menu:" + (id == static_cast<UINT>(-1) ? "popup" : std::to_string(id)));
}

void RecordString(HINSTANCE instance, UINT id, const wchar_t* text)
{
    if (recorded)
        Add(text, ModuleName(instance) + ":string:" + std::to_string(id));
}

void RecordCodeText(const wchar_t* text)
{
    if (recorded)
        Add(text, ModuleName(nullptr) + ":code");
}

void WriteRecord(bool processEnding)
{
    if (!recorded)
        return;
    if (!processEnding)
        AcquireSRWLockExclusive(&recordLock);
    else if (!TryAcquireSRWLockExclusive(&recordLock))
        return;
    WriteLocked();
    ReleaseSRWLockExclusive(&recordLock);
}

} // namespace vr
