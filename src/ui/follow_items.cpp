// Following a switch for the items of controls that the program gave texts from its code
// (TranslateCodeTexts with FollowLanguageSwitch): list-view columns, items and subitems, header
// and tab items, tree-view items, status-bar parts, tooltips, list-box, combo-box and ComboBoxEx
// items, toolbar button texts.
//
// Invariants:
// - each control remembers, by the key of a text it shows, the program's text it came from; an
//   item whose text has no such key was changed by the program and is left alone. A control
//   is forgotten at its WM_NCDESTROY. A text shown as the program gave it is its own source and
//   is remembered by its key alone (a list view of the program's data holds thousands). A list
//   view's columns and cells are remembered apart, and a switch reads a part only when the new
//   language may change one of its texts.
// - items are set again only on the control's own thread (follow.cpp asks other threads), with
//   the library's mark, so that the control's procedure does not translate them a second time.
// - a list box or combo box item is replaced where it stands, with its item data and selection:
//   indices the program holds stay valid, so a sorted list keeps its order after a switch.
//   Owner-drawn lists are left alone: the deletion would tell their owner.
// - other items are set again by the control's own message for one item's text, which leaves
//   its data, state, image and indent as they are. Items whose texts the program gives when
//   asked (callbacks, a list view of LVS_OWNERDATA) are never read: reading would ask it.
// - a toolbar's string pool cannot be changed in place: a button showing a remembered text gets
//   its new text as its own (TB_SETBUTTONINFO), as a button given a text pointer has.
// - the lock is never held across a call that may send a message.
#include "ui/follow_items.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <array>
#include <cwchar>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "runtime/lookup.h"
#include "ui/code_texts.h"

namespace vr {

namespace {

struct RememberedTexts {
    std::unordered_map<uint64_t, std::wstring> sources;  // key of a shown text: the program's text
    std::unordered_set<uint64_t> asGiven;                 // keys of texts shown as the program gave them
};
struct RememberedControl {
    ControlKind kind;
    DWORD thread;
    std::array<RememberedTexts, 2> parts;  // by ItemPart
};
struct FollowedItems {
    SRWLOCK lock = SRWLOCK_INIT;
    std::unordered_map<HWND, RememberedControl> controls;
};
FollowedItems items;

struct ItemsLock {
    ItemsLock() { AcquireSRWLockExclusive(&items.lock); }
    ~ItemsLock() { ReleaseSRWLockExclusive(&items.lock); }
    ItemsLock(const ItemsLock&) = delete;
    ItemsLock& operator=(const ItemsLock&) = delete;
};

using Text = wchar_t[CodeTextCapacity];

bool SourceOf(HWND control, ItemPart part, const wchar_t* shown, std::wstring& source)
{
    ItemsLock lock;
    auto found = items.controls.find(control);
    if (found == items.controls.end())
        return false;
    const uint64_t key = TextKey(shown);
    const RememberedTexts& texts = found->second.parts[static_cast<size_t>(part)];
    if (texts.asGiven.count(key)) {
        source = shown;
        return true;
    }
    auto entry = texts.sources.find(key);
    if (entry == texts.sources.end())
        return false;
    source = entry->second;
    return true;
}

// Whether a switch to the current language may change a text of this part: one shown as given
// changes only when the language has a message for its key. So a list view of the program's
// data is not read at all while its cells stay as they are.
bool MayChange(HWND control, ItemPart part)
{
    std::vector<uint64_t> keys;
    {
        ItemsLock lock;
        auto found = items.controls.find(control);
        if (found == items.controls.end())
            return false;
        const RememberedTexts& texts = found->second.parts[static_cast<size_t>(part)];
        if (!texts.sources.empty())
            return true;
        keys.assign(texts.asGiven.begin(), texts.asGiven.end());
    }
    return AnyMessageFor(keys.data(), keys.size());
}

// The last text remembered for a key wins, as the control shows it last.
void Remember(RememberedTexts& entry, uint64_t key, const wchar_t* source, bool given)
{
    if (given) {
        entry.sources.erase(key);
        entry.asGiven.insert(key);
        return;
    }
    entry.asGiven.erase(key);
    entry.sources[key] = source;
}

// Per kind: the items (indices or handles), reading one's text, setting it.
struct ItemAccess {
    std::vector<LPARAM> (*list)(HWND control);
    bool (*read)(HWND control, LPARAM item, Text& text);
    void (*write)(HWND control, LPARAM item, const wchar_t* text);
};

std::vector<LPARAM> Indices(LRESULT count)
{
    std::vector<LPARAM> indices;
    for (LRESULT i = 0; i < count && i < 0x100000; ++i)
        indices.push_back(i);
    return indices;
}

template <class Item, UINT Get, UINT Set, UINT Mask>
bool ReadItem(HWND control, LPARAM index, Text& text)
{
    Item item = {};
    item.mask = Mask;
    item.pszText = text;
    item.cchTextMax = CodeTextCapacity;
    text[0] = 0;
    return SendMessageW(control, Get, index, reinterpret_cast<LPARAM>(&item)) != 0;
}

template <class Item, UINT Get, UINT Set, UINT Mask>
void WriteItem(HWND control, LPARAM index, const wchar_t* text)
{
    Item item = {};
    item.mask = Mask;
    item.pszText = const_cast<wchar_t*>(text);
    SendMessageW(control, Set, index, reinterpret_cast<LPARAM>(&item));
}

HWND HeaderOf(HWND list) { return reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)); }
std::vector<LPARAM> Columns(HWND list) { return Indices(SendMessageW(HeaderOf(list), HDM_GETITEMCOUNT, 0, 0)); }
std::vector<LPARAM> HeaderItems(HWND header) { return Indices(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0)); }
std::vector<LPARAM> Tabs(HWND tab) { return Indices(SendMessageW(tab, TCM_GETITEMCOUNT, 0, 0)); }
std::vector<LPARAM> Parts(HWND status) { return Indices(SendMessageW(status, SB_GETPARTS, 0, 0)); }
std::vector<LPARAM> ListItems(HWND list) { return Indices(SendMessageW(list, LB_GETCOUNT, 0, 0)); }
std::vector<LPARAM> ComboItems(HWND combo) { return Indices(SendMessageW(combo, CB_GETCOUNT, 0, 0)); }

void AddTreeItems(HWND tree, HTREEITEM first, std::vector<LPARAM>& all)
{
    for (HTREEITEM item = first; item && all.size() < 0x100000; item = TreeView_GetNextSibling(tree, item)) {
        all.push_back(reinterpret_cast<LPARAM>(item));
        AddTreeItems(tree, TreeView_GetChild(tree, item), all);
    }
}
std::vector<LPARAM> TreeItems(HWND tree)
{
    std::vector<LPARAM> all;
    AddTreeItems(tree, TreeView_GetRoot(tree), all);
    return all;
}
bool ReadTreeItem(HWND tree, LPARAM handle, Text& text)
{
    TVITEMW item = {};
    item.mask = TVIF_TEXT;
    item.hItem = reinterpret_cast<HTREEITEM>(handle);
    item.pszText = text;
    item.cchTextMax = CodeTextCapacity;
    text[0] = 0;
    return SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) != 0;
}
void WriteTreeItem(HWND tree, LPARAM handle, const wchar_t* text)
{
    TVITEMW item = {};
    item.mask = TVIF_TEXT;
    item.hItem = reinterpret_cast<HTREEITEM>(handle);
    item.pszText = const_cast<wchar_t*>(text);
    SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// A part drawn by the program has no text; the others keep their drawing flags.
bool ReadPart(HWND status, LPARAM part, Text& text)
{
    LRESULT length = SendMessageW(status, SB_GETTEXTLENGTHW, part, 0);
    if (LOWORD(length) >= CodeTextCapacity || (HIWORD(length) & HIWORD(SBT_OWNERDRAW)))
        return false;
    SendMessageW(status, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text));
    return true;
}
void WritePart(HWND status, LPARAM part, const wchar_t* text)
{
    const WPARAM flags = HIWORD(SendMessageW(status, SB_GETTEXTLENGTHW, part, 0)) << 8;
    SendMessageW(status, SB_SETTEXTW, part | flags, reinterpret_cast<LPARAM>(text));
}

// An owner-drawn list hears of every item deleted (WM_DELETEITEM): its items stay as they are.
bool IsOwnerDrawn(HWND list, DWORD styles) { return (GetWindowLongW(list, GWL_STYLE) & styles) != 0; }

bool ReadListItem(HWND list, LPARAM index, Text& text)
{
    if (IsOwnerDrawn(list, LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE) ||
        SendMessageW(list, LB_GETTEXTLEN, index, 0) >= CodeTextCapacity)
        return false;
    return SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text)) >= 0;
}
void WriteListItem(HWND list, LPARAM index, const wchar_t* text)
{
    const LRESULT data = SendMessageW(list, LB_GETITEMDATA, index, 0);
    const LRESULT selected = SendMessageW(list, LB_GETSEL, index, 0);
    const LRESULT caret = SendMessageW(list, LB_GETCARETINDEX, 0, 0);
    const LRESULT top = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
    const bool multiple = GetWindowLongW(list, GWL_STYLE) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
    SendMessageW(list, LB_DELETESTRING, index, 0);
    SendMessageW(list, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text));
    SendMessageW(list, LB_SETITEMDATA, index, data);
    if (selected > 0)
        SendMessageW(list, multiple ? LB_SETSEL : LB_SETCURSEL, multiple ? TRUE : index, multiple ? index : 0);
    SendMessageW(list, LB_SETCARETINDEX, caret, FALSE);
    SendMessageW(list, LB_SETTOPINDEX, top, 0);
}

bool ReadComboItem(HWND combo, LPARAM index, Text& text)
{
    if (IsOwnerDrawn(combo, CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE) ||
        SendMessageW(combo, CB_GETLBTEXTLEN, index, 0) >= CodeTextCapacity)
        return false;
    return SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text)) >= 0;
}
void WriteComboItem(HWND combo, LPARAM index, const wchar_t* text)
{
    const LRESULT data = SendMessageW(combo, CB_GETITEMDATA, index, 0);
    const bool selected = SendMessageW(combo, CB_GETCURSEL, 0, 0) == index;
    SendMessageW(combo, CB_DELETESTRING, index, 0);
    SendMessageW(combo, CB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text));
    SendMessageW(combo, CB_SETITEMDATA, index, data);
    if (selected)
        SendMessageW(combo, CB_SETCURSEL, index, 0);
}

// Tooltips: every tool, by its place in the enumeration.
bool ReadTool(HWND tip, LPARAM index, Text& text, TTTOOLINFOW& tool)
{
    tool = {};
    tool.cbSize = sizeof tool;
    if (!SendMessageW(tip, TTM_ENUMTOOLSW, index, reinterpret_cast<LPARAM>(&tool)))
        return false;
    tool.lpszText = text;
    text[0] = 0;
    SendMessageW(tip, TTM_GETTEXTW, CodeTextCapacity, reinterpret_cast<LPARAM>(&tool));
    return true;
}
bool ReadTip(HWND tip, LPARAM index, Text& text)
{
    TTTOOLINFOW tool;
    return ReadTool(tip, index, text, tool);
}
void WriteTip(HWND tip, LPARAM index, const wchar_t* text)
{
    Text current;
    TTTOOLINFOW tool;
    if (!ReadTool(tip, index, current, tool))
        return;
    tool.lpszText = const_cast<wchar_t*>(text);
    SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}
std::vector<LPARAM> Tools(HWND tip) { return Indices(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0)); }

// List-view cells: a row and a column (0 for the item itself) in one value, the row below, the
// column in the top bits.
constexpr int CellRowBits = 20;
constexpr LRESULT MostCellRows = LRESULT(1) << CellRowBits, MostCellColumns = 1 << (31 - CellRowBits);
LPARAM Cell(LRESULT row, LRESULT column) { return static_cast<LPARAM>(row | (column << CellRowBits)); }
int RowOf(LPARAM cell) { return static_cast<int>(cell & (MostCellRows - 1)); }
int ColumnOf(LPARAM cell) { return static_cast<int>(static_cast<ULONG_PTR>(cell) >> CellRowBits); }

std::vector<LPARAM> Cells(HWND list)
{
    std::vector<LPARAM> cells;
    if (GetWindowLongW(list, GWL_STYLE) & LVS_OWNERDATA)
        return cells;
    const LRESULT rows = std::min(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), MostCellRows);
    const LRESULT columns = std::clamp<LRESULT>(SendMessageW(HeaderOf(list), HDM_GETITEMCOUNT, 0, 0), 1, MostCellColumns);
    cells.reserve(static_cast<size_t>(std::max<LRESULT>(rows, 0) * columns));
    for (LRESULT row = 0; row < rows; ++row)
        for (LRESULT column = 0; column < columns; ++column)
            cells.push_back(Cell(row, column));
    return cells;
}
// LVIF_NORECOMPUTE: a callback item answers LPSTR_TEXTCALLBACK instead of asking the program.
bool ReadCell(HWND list, LPARAM cell, Text& text)
{
    LVITEMW item = {};
    item.mask = LVIF_TEXT | LVIF_NORECOMPUTE;
    item.iItem = RowOf(cell);
    item.iSubItem = ColumnOf(cell);
    item.pszText = text;
    item.cchTextMax = CodeTextCapacity;
    text[0] = 0;
    return SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) && item.pszText == text;
}
void WriteCell(HWND list, LPARAM cell, const wchar_t* text)
{
    LVITEMW item = {};
    item.iSubItem = ColumnOf(cell);
    item.pszText = const_cast<wchar_t*>(text);
    SendMessageW(list, LVM_SETITEMTEXTW, RowOf(cell), reinterpret_cast<LPARAM>(&item));
}

// ComboBoxEx items: a callback item reads as empty. The selected item is selected again, so that
// the edit part shows its new text.
bool ReadExItem(HWND combo, LPARAM index, Text& text)
{
    COMBOBOXEXITEMW item = {};
    item.mask = CBEIF_TEXT;
    item.iItem = index;
    item.pszText = text;
    item.cchTextMax = CodeTextCapacity;
    text[0] = 0;
    return SendMessageW(combo, CBEM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)) && item.pszText == text;
}
void WriteExItem(HWND combo, LPARAM index, const wchar_t* text)
{
    COMBOBOXEXITEMW item = {};
    item.mask = CBEIF_TEXT;
    item.iItem = index;
    item.pszText = const_cast<wchar_t*>(text);
    SendMessageW(combo, CBEM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    if (SendMessageW(combo, CB_GETCURSEL, 0, 0) == index)
        SendMessageW(combo, CB_SETCURSEL, index, 0);
}

// Toolbar buttons, by index; a separator has no text. TB_GETBUTTONINFO gives only a button's
// own text, so a text of the string pool is read from the pool. TB_GETSTRING's size is given in
// characters of the buffer, which is also safe where it is read as bytes.
bool ReadButton(HWND toolbar, LPARAM index, Text& text)
{
    TBBUTTON button = {};
    text[0] = 0;
    if (!SendMessageW(toolbar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button)) || (button.fsStyle & BTNS_SEP))
        return false;
    if (IS_INTRESOURCE(button.iString) && button.iString >= 0)
        return SendMessageW(toolbar, TB_GETSTRINGW, MAKEWPARAM(CodeTextCapacity, button.iString), reinterpret_cast<LPARAM>(text)) >= 0;
    TBBUTTONINFOW info = {};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
    info.pszText = text;
    info.cchText = CodeTextCapacity;
    return SendMessageW(toolbar, TB_GETBUTTONINFOW, index, reinterpret_cast<LPARAM>(&info)) >= 0;
}
void WriteButton(HWND toolbar, LPARAM index, const wchar_t* text)
{
    TBBUTTONINFOW info = {};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
    info.pszText = const_cast<wchar_t*>(text);
    SendMessageW(toolbar, TB_SETBUTTONINFOW, index, reinterpret_cast<LPARAM>(&info));
}
std::vector<LPARAM> Buttons(HWND toolbar) { return Indices(SendMessageW(toolbar, TB_BUTTONCOUNT, 0, 0)); }

// Per kind and ItemPart, what is set again: a list view's columns and its cells.
using Accesses = std::array<const ItemAccess*, 2>;
Accesses AccessesOf(ControlKind kind)
{
    static const ItemAccess columns = {Columns, ReadItem<LVCOLUMNW, LVM_GETCOLUMNW, LVM_SETCOLUMNW, LVCF_TEXT>,
                                       WriteItem<LVCOLUMNW, LVM_GETCOLUMNW, LVM_SETCOLUMNW, LVCF_TEXT>};
    static const ItemAccess cells = {Cells, ReadCell, WriteCell};
    static const ItemAccess header = {HeaderItems, ReadItem<HDITEMW, HDM_GETITEMW, HDM_SETITEMW, HDI_TEXT>,
                                      WriteItem<HDITEMW, HDM_GETITEMW, HDM_SETITEMW, HDI_TEXT>};
    static const ItemAccess tabs = {Tabs, ReadItem<TCITEMW, TCM_GETITEMW, TCM_SETITEMW, TCIF_TEXT>,
                                    WriteItem<TCITEMW, TCM_GETITEMW, TCM_SETITEMW, TCIF_TEXT>};
    static const ItemAccess tree = {TreeItems, ReadTreeItem, WriteTreeItem};
    static const ItemAccess parts = {Parts, ReadPart, WritePart};
    static const ItemAccess list = {ListItems, ReadListItem, WriteListItem};
    static const ItemAccess combo = {ComboItems, ReadComboItem, WriteComboItem};
    static const ItemAccess comboEx = {ComboItems, ReadExItem, WriteExItem};
    static const ItemAccess tips = {Tools, ReadTip, WriteTip};
    static const ItemAccess buttons = {Buttons, ReadButton, WriteButton};
    switch (kind) {
    case ControlKind::ListView: return {&columns, &cells};
    case ControlKind::Header: return {&header, nullptr};
    case ControlKind::Tab: return {&tabs, nullptr};
    case ControlKind::TreeView: return {&tree, nullptr};
    case ControlKind::StatusBar: return {&parts, nullptr};
    case ControlKind::ListBox: return {&list, nullptr};
    case ControlKind::ComboBox: return {&combo, nullptr};
    case ControlKind::ComboBoxEx: return {&comboEx, nullptr};
    case ControlKind::ToolTip: return {&tips, nullptr};
    case ControlKind::ToolBar: return {&buttons, nullptr};
    default: return {nullptr, nullptr};
    }
}

// The item shows its program's text in the new language; what it shows is remembered too.
void RetranslateItem(HWND control, ControlKind kind, ItemPart part, const ItemAccess& access, LPARAM item)
{
    Text current;
    std::wstring source, shown;
    if (!access.read(control, item, current) || !current[0] || !SourceOf(control, part, current, source))
        return;
    if (!CodeTextShown(source.c_str(), shown))
        shown = source;
    if (shown == current)
        return;
    RememberItemText(control, kind, source.c_str(), shown.c_str(), part);
    LibrarySetting mark(control);
    access.write(control, item, shown.c_str());
}

void RetranslateControl(HWND control, ControlKind kind)
{
    try {
        const Accesses accesses = AccessesOf(kind);
        for (size_t i = 0; i < accesses.size(); ++i) {
            const ItemPart part = static_cast<ItemPart>(i);
            if (accesses[i] && MayChange(control, part))
                for (LPARAM item : accesses[i]->list(control))
                    RetranslateItem(control, kind, part, *accesses[i], item);
        }
    } catch (...) {
    }
}

} // namespace

void RememberItemText(HWND control, ControlKind kind, const wchar_t* source, const wchar_t* shown, ItemPart part)
{
    if (!AccessesOf(kind)[static_cast<size_t>(part)] || !source || std::wcslen(source) >= CodeTextCapacity)
        return;
    try {
        const bool given = std::wcscmp(source, shown) == 0;
        const uint64_t key = TextKey(shown);
        ItemsLock lock;
        auto found = items.controls.find(control);
        if (found == items.controls.end())
            found = items.controls.emplace(control, RememberedControl{kind, GetCurrentThreadId(), {}}).first;
        Remember(found->second.parts[static_cast<size_t>(part)], key, source, given);
    } catch (...) {
    }
}

void ForgetItems(HWND control)
{
    ItemsLock lock;
    items.controls.erase(control);
}

std::vector<std::pair<DWORD, HWND>> ItemControlThreads()
{
    std::vector<std::pair<DWORD, HWND>> threads;
    ItemsLock lock;
    for (const auto& [control, entry] : items.controls)
        if (IsWindow(control))
            threads.emplace_back(entry.thread, control);
    return threads;
}

void RetranslateThreadItems()
{
    std::vector<std::pair<HWND, ControlKind>> mine;
    {
        ItemsLock lock;
        for (const auto& [control, entry] : items.controls)
            if (entry.thread == GetCurrentThreadId())
                mine.emplace_back(control, entry.kind);
    }
    for (const auto& [control, kind] : mine) {
        if (IsWindow(control))
            RetranslateControl(control, kind);
        else
            ForgetItems(control);
    }
}

} // namespace vr
