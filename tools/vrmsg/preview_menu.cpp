// Menus as lists: the platform builds the menu from its template (LoadMenuIndirectW), its
// items are translated as the library translates them, and the list is drawn at every depth,
// one line an item, in the menu font, with mnemonics underlined and accelerators in a column.
#include <algorithm>
#include <cstring>

#include "preview_win32.h"
#include "ui/text_rules.h"

namespace vr::preview {

namespace {

constexpr int ItemCapacity = 500;  // as much as the library reads of an item's text
constexpr int Indent = 20, Margin = 8, AcceleratorGap = 24, PopupMark = 16;
constexpr int MaxDepth = 32;
constexpr int MaxPictureHeight = 30000;  // a menu of some thousand items; more is no menu

struct Walk {
    const Translate* translate;
    std::vector<MenuLine>* lines;
    int levels = 0;
};

std::string PopupItem(const std::string& path, int position)
{
    return (path.empty() ? "P" : path + ".") + std::to_string(position);
}

std::u16string ItemText(HMENU menu, int position)
{
    wchar_t text[ItemCapacity] = L"";
    if (!GetMenuStringW(menu, UINT(position), text, ItemCapacity, MF_BYPOSITION))
        return u"";
    return reinterpret_cast<const char16_t*>(text);
}

// What the item shows in the language: the rule's answer, "/&Language" behind it for that item.
std::u16string ItemShows(const std::u16string& source, const Translate& translate, bool& found)
{
    const char16_t* answer = ItemRuleAnswer(source.c_str(), Noting(translate, found));
    if (!answer)
        return source;
    if (!IsLanguageItem(source.c_str()))
        return answer;
    char16_t compose[LanguageItemCapacity];
    ComposeLanguageItem(compose, LanguageItemCapacity, answer);
    return compose;
}

void WalkLevel(Walk& w, HMENU menu, int depth, const std::string& path)
{
    int level = w.levels++;
    int count = GetMenuItemCount(menu);
    for (int position = 0; position < count && depth <= MaxDepth; ++position) {
        MENUITEMINFOW info = {sizeof info, MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU};
        GetMenuItemInfoW(menu, UINT(position), TRUE, &info);
        MenuLine line;
        line.depth = depth, line.level = level;
        line.separator = info.fType & MFT_SEPARATOR;
        line.text.item = info.hSubMenu ? PopupItem(path, position) : std::to_string(int(int16_t(info.wID)));
        line.text.source = line.text.shown = ItemText(menu, position);
        bool found = true;
        if (w.translate && !line.text.source.empty())
            line.text.shown = ItemShows(line.text.source, *w.translate, found);
        line.text.untranslated = !found;
        w.lines->push_back(line);
        if (info.hSubMenu)
            WalkLevel(w, info.hSubMenu, depth + 1, line.text.item);
    }
}

struct Column {
    std::u16string label, accelerator;
};

Column Split(const std::u16string& text)
{
    size_t tab = text.find(u'\t');
    return {text.substr(0, tab), tab == std::u16string::npos ? u"" : text.substr(tab + 1)};
}

int Width(HDC dc, const std::u16string& text)
{
    RECT r = {0, 0, 0, 0};
    DrawTextW(dc, reinterpret_cast<const wchar_t*>(text.c_str()), -1, &r, DT_SINGLELINE | DT_CALCRECT);
    return r.right;
}

void DrawLine(HDC dc, const MenuLine& line, const RECT& r, int acceleratorAt)
{
    if (line.separator) {
        RECT rule = {r.left + Margin + line.depth * Indent, (r.top + r.bottom) / 2 - 1, r.right - Margin, 0};
        rule.bottom = rule.top + 2;
        DrawEdge(dc, &rule, EDGE_ETCHED, BF_TOP);
        return;
    }
    Column c = Split(line.text.shown);
    RECT text = {r.left + Margin + line.depth * Indent, r.top, r.right, r.bottom};
    DrawTextW(dc, reinterpret_cast<const wchar_t*>(c.label.c_str()), -1, &text, DT_SINGLELINE | DT_VCENTER);
    RECT accelerator = {acceleratorAt, r.top, r.right, r.bottom};
    DrawTextW(dc, reinterpret_cast<const wchar_t*>(c.accelerator.c_str()), -1, &accelerator,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

bool IsPopup(const MenuLine& line) { return line.text.item.size() > 1 && line.text.item[0] == 'P'; }

} // namespace

bool ReadMenuLines(const uint8_t* bytes, size_t size, const Translate* translate, std::vector<MenuLine>& lines,
                   std::string& error)
{
    std::vector<uint32_t> copy(size / 4 + 2, 0);
    std::memcpy(copy.data(), bytes, size);
    HMENU menu = LoadMenuIndirectW(copy.data());
    if (!menu)
        return error = "the platform cannot make a menu of this template (error " + std::to_string(GetLastError()) +
                       ")", false;
    Walk w{translate, &lines};
    WalkLevel(w, menu, 0, "");
    DestroyMenu(menu);
    return true;
}

void PairMenuSources(std::vector<MenuLine>& lines, const std::vector<ShownText>& source)
{
    std::vector<ShownText> texts;
    for (const MenuLine& line : lines)
        texts.push_back(line.text);
    PairSources(texts, source);
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i].text.source = texts[i].source;
}

namespace {

struct MenuMetrics {
    int lineHeight = 0, labels = 0, accelerators = 0;  // a line's height, the widest label and accelerator
};

MenuMetrics Measure(HDC dc, const std::vector<MenuLine>& lines)
{
    TEXTMETRICW tm = {};
    GetTextMetricsW(dc, &tm);
    MenuMetrics m;
    m.lineHeight = tm.tmHeight + 6;
    for (const MenuLine& line : lines) {
        Column c = Split(line.text.shown);
        m.labels = std::max(m.labels, line.depth * Indent + Width(dc, c.label) + (IsPopup(line) ? PopupMark : 0));
        m.accelerators = std::max(m.accelerators, c.accelerator.empty() ? 0 : AcceleratorGap + Width(dc, c.accelerator));
    }
    return m;
}

void PaintLines(HDC dc, const std::vector<MenuLine>& lines, const MenuMetrics& m, int width, std::vector<Box>& boxes)
{
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_MENUTEXT));
    boxes.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        RECT r = {0, Margin / 2 + int(i) * m.lineHeight, width, Margin / 2 + int(i + 1) * m.lineHeight};
        DrawLine(dc, lines[i], r, Margin + m.labels + AcceleratorGap);
        if (IsPopup(lines[i])) {
            RECT mark = {r.left, r.top, Margin + m.labels, r.bottom};
            DrawTextW(dc, L"\u00BB", -1, &mark, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        }
        boxes.push_back({int(r.left), int(r.top), int(r.right), int(r.bottom)});
    }
}

} // namespace

bool DrawMenu(const std::vector<MenuLine>& lines, Bitmap& picture, std::vector<Box>& boxes)
{
    NONCLIENTMETRICSW metrics = {sizeof metrics};
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HFONT font = CreateFontIndirectW(&metrics.lfMenuFont);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFont = SelectObject(dc, font);
    MenuMetrics m = Measure(dc, lines);
    SelectObject(dc, oldFont);
    DeleteDC(dc);
    picture.width = std::max(2 * Margin + m.labels + m.accelerators, 60);
    picture.height = std::max(int(lines.size()) * m.lineHeight + Margin, 1);
    bool made = picture.height <= MaxPictureHeight && PaintPicture(picture, COLOR_MENU, [&](HDC target) {
                    HGDIOBJ old = SelectObject(target, font);
                    PaintLines(target, lines, m, picture.width, boxes);
                    SelectObject(target, old);
                });
    DeleteObject(font);
    return made;
}

std::vector<Finding> MenuFindings(const std::vector<MenuLine>& lines, const std::vector<Box>& boxes, bool compared)
{
    std::vector<Finding> out;
    int levels = 0;
    for (const MenuLine& line : lines)
        levels = std::max(levels, line.level + 1);
    for (int level = 0; level < levels; ++level) {
        std::vector<ShownText> texts;
        std::vector<Box> at;
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].level == level && !lines[i].separator && !lines[i].text.shown.empty())
                texts.push_back(lines[i].text), at.push_back(boxes[i]);
        MnemonicFindings(texts, at, compared, out);
    }
    std::vector<ShownText> texts;
    for (const MenuLine& line : lines)
        texts.push_back(line.text);
    UntranslatedFindings(texts, boxes, out);
    return out;
}

} // namespace vr::preview
