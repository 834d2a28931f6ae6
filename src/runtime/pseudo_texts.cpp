#include "runtime/pseudo_texts.h"

#include <windows.h>

#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "catalogue/pseudo.h"

namespace vr {

namespace {

SRWLOCK pseudoLock = SRWLOCK_INIT;
// Node-based: a text's place never moves once made.
std::unordered_map<std::wstring, std::wstring>* pseudoTexts = nullptr;
// The pseudo texts of pseudoTexts, which they point into.
std::unordered_set<std::wstring_view>* pseudoResults = nullptr;

std::string Utf8Of(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(size > 0 ? size : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, utf8.data(), size, nullptr, nullptr);
    utf8.resize(size > 0 ? size - 1 : 0);
    return utf8;
}

std::wstring WideOf(const std::string& utf8)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring text(size > 0 ? size : 0, L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
    return text;
}

const wchar_t* MakePseudoText(const wchar_t* text)
{
    const std::string utf8 = Utf8Of(text);
    if (utf8.empty())
        return text;
    if (!pseudoTexts)
        pseudoTexts = new std::unordered_map<std::wstring, std::wstring>;
    if (!pseudoResults)
        pseudoResults = new std::unordered_set<std::wstring_view>;
    auto made = pseudoTexts->emplace(text, WideOf(pseudo::Translate(utf8))).first;
    try {
        if (made->second != made->first)
            pseudoResults->insert(made->second);
    } catch (...) {
        pseudoTexts->erase(made);  // a pseudo text is handed out only when it is known as one
        throw;
    }
    return made->second.c_str();
}

} // namespace

const wchar_t* PseudoText(const wchar_t* text)
{
    if (!text || !*text)
        return text;
    AcquireSRWLockExclusive(&pseudoLock);
    const wchar_t* answer = text;
    try {
        const auto found = pseudoTexts ? pseudoTexts->find(text) : decltype(pseudoTexts->end()){};
        answer = pseudoTexts && found != pseudoTexts->end() ? found->second.c_str() : MakePseudoText(text);
    } catch (const std::bad_alloc&) {
        answer = text;
    }
    ReleaseSRWLockExclusive(&pseudoLock);
    return answer;
}

bool IsPseudoResult(const wchar_t* text)
{
    if (!text || !*text)
        return false;
    AcquireSRWLockShared(&pseudoLock);
    const bool found = pseudoResults && pseudoResults->count(text) != 0;
    ReleaseSRWLockShared(&pseudoLock);
    return found;
}

} // namespace vr
