// The messages by which a program gives a control a text: the text is replaced by what the
// control shows before the control sees it, and everything else in the message (item data,
// indices, flags, the order of a sorted list) stays as the program gave it. A message whose text
// is shown as given reaches the control exactly as it came. An ANSI message with a text that is
// shown translated becomes its wide form, so that the translation keeps every letter.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/state.h"
#include "ui/code_texts.h"
#include "ui/follow.h"
#include "ui/follow_items.h"
#include "ui/ui.h"

namespace vr {

namespace {

bool IsSearch(UINT message)
{
    return message == LB_FINDSTRING || message == LB_FINDSTRINGEXACT || message == LB_SELECTSTRING ||
           message == CB_FINDSTRING || message == CB_FINDSTRINGEXACT || message == CB_SELECTSTRING;
}

bool IsColumnText(UINT message)
{
    return message == LVM_INSERTCOLUMNW || message == LVM_INSERTCOLUMNA || message == LVM_SETCOLUMNW ||
           message == LVM_SETCOLUMNA;
}

ItemPart PartOf(const MessageCall& call)
{
    return call.kind == ControlKind::ListView && !IsColumnText(call.message) ? ItemPart::Cells : ItemPart::Items;
}

// With FollowLanguageSwitch an item is remembered by what it shows, a search is not.
bool Shows(const MessageCall& call, const wchar_t* source, std::wstring& shown)
{
    if (!source)
        return false;
    const bool differs = CodeTextShown(source, shown);
    if (IsFollowing() && !IsSearch(call.message))
        RememberItemText(call.window, call.kind, source, differs ? shown.c_str() : source, PartOf(call));
    return differs;
}

// Texts given as lParam.

bool SendStringShown(const MessageCall& call, UINT wideMessage, bool narrowText, LRESULT& result)
{
    wchar_t buffer[CodeTextCapacity];
    std::wstring shown;
    const wchar_t* source = WideSource(reinterpret_cast<const void*>(call.lParam), narrowText, buffer);
    if (!Shows(call, source, shown))
        return false;
    result = PassOnWide(call, wideMessage, call.wParam, reinterpret_cast<LPARAM>(shown.c_str()));
    return true;
}

// With FollowLanguageSwitch the window is remembered by the text the program gave it.
bool SetWindowTextShown(const MessageCall& call, LRESULT& result)
{
    wchar_t buffer[CodeTextCapacity];
    std::wstring shown;
    const wchar_t* source = WideSource(reinterpret_cast<const void*>(call.lParam), call.narrow, buffer);
    const bool differs = source && CodeTextShown(source, shown);
    if (IsFollowing())
        FollowCodeText(call.window, source, differs ? shown.c_str() : source);
    if (!differs)
        return false;
    result = PassOnWide(call, WM_SETTEXT, call.wParam, reinterpret_cast<LPARAM>(shown.c_str()));
    return true;
}

// An owner-drawn list without LBS_HASSTRINGS (CBS_HASSTRINGS) holds the program's data, not texts.
bool HoldsStrings(HWND window, DWORD ownerDrawn, DWORD hasStrings)
{
    const DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    return !(style & ownerDrawn) || (style & hasStrings);
}

bool IsListBoxText(UINT message)
{
    return message == LB_ADDSTRING || message == LB_INSERTSTRING || message == LB_FINDSTRING ||
           message == LB_FINDSTRINGEXACT || message == LB_SELECTSTRING;
}

bool IsComboBoxText(UINT message)
{
    return message == CB_ADDSTRING || message == CB_INSERTSTRING || message == CB_FINDSTRING ||
           message == CB_FINDSTRINGEXACT || message == CB_SELECTSTRING;
}

// Items: structures with a text pointer. A and W forms have the same layout.

// LVM_SETITEMTEXT takes the text whatever the mask says.
struct ListItemText {
    LVITEMW item;
};

wchar_t** TextField(LVCOLUMNW& item) { return item.mask & LVCF_TEXT ? &item.pszText : nullptr; }
wchar_t** TextField(LVITEMW& item) { return item.mask & LVIF_TEXT ? &item.pszText : nullptr; }
wchar_t** TextField(ListItemText& text) { return &text.item.pszText; }
wchar_t** TextField(COMBOBOXEXITEMW& item) { return item.mask & CBEIF_TEXT ? &item.pszText : nullptr; }
wchar_t** TextField(HDITEMW& item) { return item.mask & HDI_TEXT ? &item.pszText : nullptr; }
wchar_t** TextField(TCITEMW& item) { return item.mask & TCIF_TEXT ? &item.pszText : nullptr; }
wchar_t** TextField(TVITEMEXW& item) { return item.mask & TVIF_TEXT ? &item.pszText : nullptr; }
wchar_t** TextField(TVINSERTSTRUCTW& insert) { return TextField(insert.itemex); }
wchar_t** TextField(TBBUTTONINFOW& info) { return info.dwMask & TBIF_TEXT ? &info.pszText : nullptr; }
wchar_t** TextField(TTTOOLINFOW& tool)
{
    return tool.hinst && IS_INTRESOURCE(tool.lpszText) ? nullptr : &tool.lpszText;  // a resource string
}

// How much of the program's structure may be read: older programs pass the shorter forms.
constexpr DWORD LaterColumnFields = LVCF_MINWIDTH | LVCF_DEFAULTWIDTH | LVCF_IDEALWIDTH;
constexpr UINT LaterTreeFields = TVIF_INTEGRAL | TVIF_STATEEX | TVIF_EXPANDEDIMAGE;
size_t GivenSize(const LVCOLUMNW& item)
{
    return item.mask & LaterColumnFields ? sizeof item : offsetof(LVCOLUMNW, cxMin);
}
size_t GivenSize(const LVITEMW& item)
{
    if (item.mask & (LVIF_GROUPID | LVIF_COLUMNS | LVIF_COLFMT))
        return sizeof item;
    return item.mask & LVIF_INDENT ? offsetof(LVITEMW, iGroupId) : offsetof(LVITEMW, iIndent);
}
size_t GivenSize(const ListItemText&) { return offsetof(LVITEMW, iIndent); }
size_t GivenSize(const COMBOBOXEXITEMW& item) { return sizeof item; }
size_t GivenSize(const HDITEMW& item)
{
    return item.mask & (HDI_FILTER | HDI_STATE) ? sizeof item : offsetof(HDITEMW, type);
}
size_t GivenSize(const TCITEMW& item) { return sizeof item; }
size_t GivenSize(const TVITEMEXW& item) { return item.mask & LaterTreeFields ? sizeof item : sizeof(TVITEMW); }
size_t GivenSize(const TVINSERTSTRUCTW& insert) { return sizeof insert; }
size_t GivenSize(const TBBUTTONINFOW& info) { return std::min<size_t>(info.cbSize, sizeof info); }
size_t GivenSize(const TTTOOLINFOW& tool) { return std::min<size_t>(tool.cbSize, sizeof tool); }

template <class Item> bool SendItemShown(const MessageCall& call, UINT wideMessage, bool narrowText, LRESULT& result)
{
    const Item* given = reinterpret_cast<const Item*>(call.lParam);
    if (!given)
        return false;
    Item copy{};
    std::memcpy(&copy, given, GivenSize(*given));
    wchar_t** field = TextField(copy);
    wchar_t buffer[CodeTextCapacity];
    std::wstring shown;
    const wchar_t* source = field ? WideSource(*field, narrowText, buffer) : nullptr;
    if (!Shows(call, source, shown))
        return false;
    *field = shown.data();
    result = PassOnWide(call, wideMessage, call.wParam, reinterpret_cast<LPARAM>(&copy));
    return true;
}

// Toolbar strings: a list of texts ended by an empty one, or buttons whose iString is a text.

// With FollowLanguageSwitch each button's text is remembered, also one of the string pool.
bool ShownOrGiven(const MessageCall& call, const wchar_t* source, std::wstring& text)
{
    const bool differs = CodeTextShown(source, text);
    if (!differs)
        text.assign(source);
    if (IsFollowing())
        RememberItemText(call.window, call.kind, source, text.c_str());
    return differs;
}

bool SendStringListShown(const MessageCall& call, bool narrowText, LRESULT& result)
{
    if (call.wParam || !call.lParam)
        return false;  // a resource string of the module call.wParam
    const char* at = reinterpret_cast<const char*>(call.lParam);
    const size_t unit = narrowText ? 1 : sizeof(wchar_t);
    std::wstring list, text;
    bool differs = false;
    wchar_t buffer[CodeTextCapacity];
    try {
        for (;;) {
            const wchar_t* source = WideSource(at, narrowText, buffer);
            if (!source)
                return false;  // a text too long for any record: the list goes as it came
            if (!source[0])
                break;
            at += unit * (narrowText ? std::strlen(at) + 1 : std::wcslen(source) + 1);
            differs |= ShownOrGiven(call, source, text);
            list.append(text).push_back(0);
        }
    } catch (...) {
        return false;
    }
    if (!differs)
        return false;
    list.push_back(0);
    result = PassOnWide(call, TB_ADDSTRINGW, 0, reinterpret_cast<LPARAM>(list.c_str()));
    return true;
}

bool IsButtonText(INT_PTR text) { return text != -1 && IsTextPointer(reinterpret_cast<const void*>(text)); }

bool SendButtonsShown(const MessageCall& call, UINT wideMessage, size_t count, bool narrowText, LRESULT& result)
{
    const TBBUTTON* given = reinterpret_cast<const TBBUTTON*>(call.lParam);
    if (!given || count == 0 || count > 0x10000)
        return false;
    std::vector<TBBUTTON> buttons(given, given + count);
    std::vector<std::wstring> texts(count);
    bool differs = false;
    wchar_t buffer[CodeTextCapacity];
    for (size_t i = 0; i < count; ++i) {
        const void* text = reinterpret_cast<const void*>(buttons[i].iString);
        const wchar_t* source = IsButtonText(buttons[i].iString) ? WideSource(text, narrowText, buffer) : nullptr;
        if (!source)
            continue;
        differs |= ShownOrGiven(call, source, texts[i]);
        buttons[i].iString = reinterpret_cast<INT_PTR>(texts[i].c_str());
    }
    if (!differs)
        return false;
    result = PassOnWide(call, wideMessage, call.wParam, reinterpret_cast<LPARAM>(buttons.data()));
    return true;
}

bool SendButtonsShownOrPass(const MessageCall& call, UINT wideMessage, size_t count, bool narrowText, LRESULT& result)
{
    try {
        return SendButtonsShown(call, wideMessage, count, narrowText, result);
    } catch (...) {
        return false;
    }
}

bool ToolBarMessage(const MessageCall& call, LRESULT& result)
{
    switch (call.message) {
    case TB_ADDSTRINGW: return SendStringListShown(call, false, result);
    case TB_ADDSTRINGA: return SendStringListShown(call, true, result);
    case TB_ADDBUTTONSW: return SendButtonsShownOrPass(call, TB_ADDBUTTONSW, call.wParam, false, result);
    case TB_ADDBUTTONSA: return SendButtonsShownOrPass(call, TB_ADDBUTTONSW, call.wParam, true, result);
    case TB_INSERTBUTTONW: return SendButtonsShownOrPass(call, TB_INSERTBUTTONW, 1, false, result);
    case TB_INSERTBUTTONA: return SendButtonsShownOrPass(call, TB_INSERTBUTTONW, 1, true, result);
    case TB_SETBUTTONINFOW: return SendItemShown<TBBUTTONINFOW>(call, TB_SETBUTTONINFOW, false, result);
    case TB_SETBUTTONINFOA: return SendItemShown<TBBUTTONINFOW>(call, TB_SETBUTTONINFOW, true, result);
    }
    return false;
}

bool ListViewMessage(const MessageCall& call, LRESULT& result)
{
    switch (call.message) {
    case LVM_INSERTCOLUMNW: return SendItemShown<LVCOLUMNW>(call, LVM_INSERTCOLUMNW, false, result);
    case LVM_INSERTCOLUMNA: return SendItemShown<LVCOLUMNW>(call, LVM_INSERTCOLUMNW, true, result);
    case LVM_SETCOLUMNW: return SendItemShown<LVCOLUMNW>(call, LVM_SETCOLUMNW, false, result);
    case LVM_SETCOLUMNA: return SendItemShown<LVCOLUMNW>(call, LVM_SETCOLUMNW, true, result);
    case LVM_INSERTITEMW: return SendItemShown<LVITEMW>(call, LVM_INSERTITEMW, false, result);
    case LVM_INSERTITEMA: return SendItemShown<LVITEMW>(call, LVM_INSERTITEMW, true, result);
    case LVM_SETITEMW: return SendItemShown<LVITEMW>(call, LVM_SETITEMW, false, result);
    case LVM_SETITEMA: return SendItemShown<LVITEMW>(call, LVM_SETITEMW, true, result);
    case LVM_SETITEMTEXTW: return SendItemShown<ListItemText>(call, LVM_SETITEMTEXTW, false, result);
    case LVM_SETITEMTEXTA: return SendItemShown<ListItemText>(call, LVM_SETITEMTEXTW, true, result);
    }
    return false;
}

bool ComboBoxExMessage(const MessageCall& call, LRESULT& result)
{
    switch (call.message) {
    case CBEM_INSERTITEMW: return SendItemShown<COMBOBOXEXITEMW>(call, CBEM_INSERTITEMW, false, result);
    case CBEM_INSERTITEMA: return SendItemShown<COMBOBOXEXITEMW>(call, CBEM_INSERTITEMW, true, result);
    case CBEM_SETITEMW: return SendItemShown<COMBOBOXEXITEMW>(call, CBEM_SETITEMW, false, result);
    case CBEM_SETITEMA: return SendItemShown<COMBOBOXEXITEMW>(call, CBEM_SETITEMW, true, result);
    }
    return false;
}

bool HeaderMessage(const MessageCall& call, LRESULT& result)
{
    switch (call.message) {
    case HDM_INSERTITEMW: return SendItemShown<HDITEMW>(call, HDM_INSERTITEMW, false, result);
    case HDM_INSERTITEMA: return SendItemShown<HDITEMW>(call, HDM_INSERTITEMW, true, result);
    case HDM_SETITEMW: return SendItemShown<HDITEMW>(call, HDM_SETITEMW, false, result);
    case HDM_SETITEMA: return SendItemShown<HDITEMW>(call, HDM_SETITEMW, true, result);
    }
    return false;
}

bool TabMessage(const MessageCall& call, LRESULT& result)
{
    switch (call.message) {
    case TCM_INSERTITEMW: return SendItemShown<TCITEMW>(call, TCM_INSERTITEMW, false, result);
    case TCM_INSERTITEMA: return SendItemShown<TCITEMW>(call, TCM_INSERTITEMW, true, result);
    case TCM_SETITEMW: return SendItemShown<TCITEMW>(call, TCM_SETITEMW, false, result);
    case TCM_SETITEMA: return SendItemShown<TCITEMW>(call, TCM_SETITEMW, true, result);
    }
    return false;
}

bool TreeViewMessage(const MessageCall& call, LRESULT& result)
{
    switch (call.message) {
    case TVM_INSERTITEMW: return SendItemShown<TVINSERTSTRUCTW>(call, TVM_INSERTITEMW, false, result);
    case TVM_INSERTITEMA: return SendItemShown<TVINSERTSTRUCTW>(call, TVM_INSERTITEMW, true, result);
    case TVM_SETITEMW: return SendItemShown<TVITEMEXW>(call, TVM_SETITEMW, false, result);
    case TVM_SETITEMA: return SendItemShown<TVITEMEXW>(call, TVM_SETITEMW, true, result);
    }
    return false;
}

bool ToolTipMessage(const MessageCall& call, LRESULT& result)
{
    switch (call.message) {
    case TTM_ADDTOOLW: return SendItemShown<TTTOOLINFOW>(call, TTM_ADDTOOLW, false, result);
    case TTM_ADDTOOLA: return SendItemShown<TTTOOLINFOW>(call, TTM_ADDTOOLW, true, result);
    case TTM_UPDATETIPTEXTW: return SendItemShown<TTTOOLINFOW>(call, TTM_UPDATETIPTEXTW, false, result);
    case TTM_UPDATETIPTEXTA: return SendItemShown<TTTOOLINFOW>(call, TTM_UPDATETIPTEXTW, true, result);
    case TTM_SETTOOLINFOW: return SendItemShown<TTTOOLINFOW>(call, TTM_SETTOOLINFOW, false, result);
    case TTM_SETTOOLINFOA: return SendItemShown<TTTOOLINFOW>(call, TTM_SETTOOLINFOW, true, result);
    }
    return false;
}

bool StatusBarMessage(const MessageCall& call, LRESULT& result)
{
    if (call.message != SB_SETTEXTW && call.message != SB_SETTEXTA)
        return false;
    if (call.wParam & SBT_OWNERDRAW)
        return false;  // lParam is the program's data
    return SendStringShown(call, SB_SETTEXTW, call.message == SB_SETTEXTA, result);
}

// The answer lives until the next one on this thread: the tooltip copies it at once.
thread_local wchar_t wideTip[CodeTextCapacity];
thread_local char narrowTip[2 * CodeTextCapacity];

template <class Answer> const void* AnsweredText(const Answer& answer)
{
    return answer.hinst && IS_INTRESOURCE(answer.lpszText) ? nullptr : answer.lpszText;
}

// An answer the library gave already (an owner that passes the question on) is not translated again.
void TranslateWideAnswer(NMTTDISPINFOW& answer)
{
    std::wstring shown;
    if (answer.lpszText == wideTip || !CodeTextShown(static_cast<const wchar_t*>(AnsweredText(answer)), shown))
        return;
    CopyCut(wideTip, CodeTextCapacity, shown.c_str());
    answer.lpszText = wideTip;
}

void TranslateNarrowAnswer(NMTTDISPINFOA& answer)
{
    wchar_t buffer[CodeTextCapacity];
    std::wstring shown;
    const wchar_t* source = answer.lpszText == narrowTip ? nullptr : WideSource(AnsweredText(answer), true, buffer);
    if (!source || !CodeTextShown(source, shown))
        return;
    if (WideCharToMultiByte(CP_THREAD_ACP, 0, shown.c_str(), -1, narrowTip, sizeof narrowTip, nullptr, nullptr) > 0)
        answer.lpszText = narrowTip;
}

} // namespace

bool TranslateControlMessage(const MessageCall& call, LRESULT& result)
{
    const ControlKind kind = call.kind;
    if (IsLibrarySetting(call.window))
        return false;
    if (call.message == WM_SETTEXT)
        return kind != ControlKind::ComboBox && kind != ControlKind::ListBox && SetWindowTextShown(call, result);
    switch (kind) {
    case ControlKind::ListBox:
        return IsListBoxText(call.message) && HoldsStrings(call.window, LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE, LBS_HASSTRINGS) &&
               SendStringShown(call, call.message, call.narrow, result);
    case ControlKind::ComboBox:
        return IsComboBoxText(call.message) && HoldsStrings(call.window, CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE, CBS_HASSTRINGS) &&
               SendStringShown(call, call.message, call.narrow, result);
    case ControlKind::ListView: return ListViewMessage(call, result);
    case ControlKind::ComboBoxEx: return ComboBoxExMessage(call, result);
    case ControlKind::Header: return HeaderMessage(call, result);
    case ControlKind::Tab: return TabMessage(call, result);
    case ControlKind::TreeView: return TreeViewMessage(call, result);
    case ControlKind::StatusBar: return StatusBarMessage(call, result);
    case ControlKind::ToolBar: return ToolBarMessage(call, result);
    case ControlKind::ToolTip: return ToolTipMessage(call, result);
    default: return false;
    }
}

void TranslateTipAnswer(const MessageCall& call)
{
    NMHDR* header = reinterpret_cast<NMHDR*>(call.lParam);
    if (!header)
        return;
    if (header->code == TTN_GETDISPINFOW)
        TranslateWideAnswer(*reinterpret_cast<NMTTDISPINFOW*>(header));
    else if (header->code == TTN_GETDISPINFOA)
        TranslateNarrowAnswer(*reinterpret_cast<NMTTDISPINFOA*>(header));
}

} // namespace vr
