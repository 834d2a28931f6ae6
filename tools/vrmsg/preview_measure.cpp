// The findings of one dialog, measured as its controls draw their texts: with each control's
// own font (WM_GETFONT) and the DrawText flags its kind uses, against the room its kind
// leaves for the text. The allowances for the platform's own margins are the constants below;
// the translators' guide (README) states them.
#include "catalogue/utf8.h"
#include "preview_win32.h"
#include "qa_checks.h"

namespace vr::preview {

namespace {

constexpr int PushMargin = 3;      // a push button's frame and focus rectangle, each side
constexpr int CheckBoxWidth = 13;  // a check box's or radio button's box; half a '0' follows it
constexpr int GroupMargin = 7;     // a group box's caption starts and ends this far in
constexpr int CaptionMargin = 4;   // a caption's text from the frame and from its first button

enum class Kind { None, Push, Check, Group, Static };

struct Layout {
    Kind kind = Kind::None;
    UINT flags = 0;       // DrawText flags of the control's kind
    bool wraps = false;   // DT_WORDBREAK: the text is broken into lines to the width
    bool mnemonic = true; // '&' marks a mnemonic
};

bool ClassIs(HWND window, const wchar_t* name)
{
    wchar_t actual[64] = L"";
    GetClassNameW(window, actual, 64);
    return lstrcmpiW(actual, name) == 0;
}

Layout ButtonLayout(LONG style)
{
    LONG type = style & BS_TYPEMASK;
    bool multiline = style & BS_MULTILINE;
    Layout l{Kind::None, UINT(multiline ? DT_WORDBREAK : DT_SINGLELINE), multiline, true};
    if (style & (BS_BITMAP | BS_ICON))
        return l;
    if (type == BS_GROUPBOX)
        l.kind = Kind::Group, l.flags = DT_SINGLELINE, l.wraps = false;
    else if ((style & BS_PUSHLIKE) || type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
        l.kind = Kind::Push;
    else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
             type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
        l.kind = Kind::Check;
    return l;
}

Layout StaticLayout(LONG style)
{
    LONG type = style & SS_TYPEMASK;
    Layout l{Kind::Static, DT_EXPANDTABS | DT_WORDBREAK, true, !(style & SS_NOPREFIX)};
    if (type == SS_SIMPLE)
        l.flags = DT_SINGLELINE, l.wraps = false;
    else if (type == SS_LEFTNOWORDWRAP)
        l.flags = DT_EXPANDTABS, l.wraps = false;
    else if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT)
        l.kind = Kind::None;
    if (type != SS_SIMPLE && (style & (SS_CENTERIMAGE | SS_ELLIPSISMASK)))
        l.flags = (l.flags & ~DT_WORDBREAK) | DT_SINGLELINE, l.wraps = false;
    if (!l.mnemonic)
        l.flags |= DT_NOPREFIX;
    return l;
}

Layout LayoutOf(HWND window)
{
    LONG style = GetWindowLongW(window, GWL_STYLE);
    if (ClassIs(window, L"Button"))
        return ButtonLayout(style);
    if (ClassIs(window, L"Static"))
        return StaticLayout(style);
    return {};
}

struct Measure {
    HDC dc;
    HFONT font;
};

// The room a control's kind leaves for its text, in pixels.
SIZE Room(HWND window, Kind kind, HDC dc)
{
    RECT client;
    GetClientRect(window, &client);
    SIZE room = {client.right, client.bottom};
    INT zero = 0;
    if (kind == Kind::Push)
        room.cx -= 2 * PushMargin, room.cy -= 2 * PushMargin;
    else if (kind == Kind::Check)
        room.cx -= CheckBoxWidth + (GetCharWidth32W(dc, L'0', L'0', &zero) ? zero / 2 : 0);
    else if (kind == Kind::Group)
        room.cx -= 2 * GroupMargin;
    return room;
}

// The text's size as DrawText lays it out with flags, broken to width when it wraps.
SIZE Natural(HDC dc, const std::u16string& text, UINT flags, int width)
{
    RECT r = {0, 0, width > 0 ? width : 1, 0};
    DrawTextW(dc, reinterpret_cast<const wchar_t*>(text.c_str()), -1, &r, flags | DT_CALCRECT);
    return {r.right, r.bottom};
}

HFONT FontOf(HWND window)
{
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

Finding Clipped(const ShownText& t, const Box& box, int needs, int has, const std::string& detail)
{
    return {"clipped", t.item, t.source, t.shown, detail, needs, has, true, box};
}

std::string Pixels(int needs, int has)
{
    return "needs " + std::to_string(needs) + " pixels, has " + std::to_string(has);
}

void ClipFinding(const ShownText& t, const Layout& l, HDC dc, const Box& box, std::vector<Finding>& out)
{
    SIZE room = Room(t.window, l.kind, dc);
    SIZE natural = Natural(dc, t.shown, l.flags, room.cx);
    if (natural.cx > room.cx)
        out.push_back(Clipped(t, box, natural.cx, room.cx,
                              (l.wraps ? "its longest word " : "the text ") + Pixels(natural.cx, room.cx) +
                                  " of width"));
    else if (l.wraps && natural.cy > room.cy) {
        TEXTMETRICW metrics = {};
        GetTextMetricsW(dc, &metrics);
        int line = metrics.tmHeight > 0 ? metrics.tmHeight : 1;
        out.push_back(Clipped(t, box, natural.cy, room.cy,
                              "wraps into " + std::to_string(natural.cy / line) + " lines where there is room for " +
                                  std::to_string(room.cy / line) + "; " + Pixels(natural.cy, room.cy) +
                                  " of height"));
    }
}

// The caption's room: the window's width less its frame, its icon and its buttons.
int CaptionRoom(HWND dialog)
{
    LONG style = GetWindowLongW(dialog, GWL_STYLE), exStyle = GetWindowLongW(dialog, GWL_EXSTYLE);
    RECT r;
    GetWindowRect(dialog, &r);
    int frame = GetSystemMetrics((style & WS_THICKFRAME) ? SM_CXSIZEFRAME : SM_CXFIXEDFRAME);
    int button = GetSystemMetrics(SM_CXSIZE);
    int buttons = (style & WS_SYSMENU) ? 1 : 0;
    buttons += (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) ? 2 : 0;
    buttons += (exStyle & WS_EX_CONTEXTHELP) ? 1 : 0;
    bool icon = (style & WS_SYSMENU) && !(exStyle & (WS_EX_DLGMODALFRAME | WS_EX_TOOLWINDOW));
    return r.right - r.left - 2 * frame - buttons * button - (icon ? GetSystemMetrics(SM_CXSMICON) : 0) -
           2 * CaptionMargin;
}

void CaptionFinding(HWND dialog, const ShownText& t, std::vector<Finding>& out)
{
    LONG style = GetWindowLongW(dialog, GWL_STYLE);
    if ((style & WS_CAPTION) != WS_CAPTION || (style & WS_CHILD))
        return;
    NONCLIENTMETRICSW metrics = {sizeof metrics};
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    bool small = GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_TOOLWINDOW;
    HFONT font = CreateFontIndirectW(small ? &metrics.lfSmCaptionFont : &metrics.lfCaptionFont);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE natural = Natural(dc, t.shown, DT_SINGLELINE | DT_NOPREFIX, 0);
    int room = CaptionRoom(dialog);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(font);
    if (natural.cx > room) {
        RECT r;
        GetWindowRect(dialog, &r);
        Box box = {0, 0, r.right - r.left, GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFIXEDFRAME)};
        out.push_back(Clipped(t, box, natural.cx, room, "the caption " + Pixels(natural.cx, room) + " of width"));
    }
}

bool Intersect(const Box& a, const Box& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Contains(const Box& outer, const Box& inner)
{
    return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
           inner.bottom <= outer.bottom;
}

// Where a control that sizes to its text would reach at its natural width.
Box Grown(const Box& box, LONG style, bool isStatic, int growth)
{
    Box grown = box;
    LONG align = style & SS_TYPEMASK;
    if (isStatic && align == SS_CENTER)
        grown.left -= growth / 2, grown.right += growth - growth / 2;
    else if (isStatic && align == SS_RIGHT)
        grown.left -= growth;
    else
        grown.right += growth;
    return grown;
}

bool GrowsInto(const Box& own, const Box& grown, HWND neighbour, const Box& other)
{
    bool group = ClassIs(neighbour, L"Button") && (GetWindowLongW(neighbour, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
    if (group)
        return Contains(other, own) && !Contains(other, grown);
    return Intersect(grown, other) && !Intersect(own, other);
}

// Check boxes, radio buttons and one-line statics are what a layout sizes to their texts.
void OverlapFinding(HWND dialog, const ShownText& t, const Layout& l, HDC dc, const Box& box,
                    std::vector<Finding>& out)
{
    SIZE room = Room(t.window, l.kind, dc);
    SIZE line = Natural(dc, t.shown, (l.flags & ~DT_WORDBREAK) | DT_SINGLELINE, 0);
    bool oneLine = !l.wraps || room.cy < 2 * line.cy;
    if ((l.kind != Kind::Check && l.kind != Kind::Static) || !oneLine || line.cx <= room.cx)
        return;
    Box grown = Grown(box, GetWindowLongW(t.window, GWL_STYLE), l.kind == Kind::Static, line.cx - room.cx);
    for (HWND n = GetWindow(dialog, GW_CHILD); n; n = GetWindow(n, GW_HWNDNEXT)) {
        Box other = BoxInPicture(dialog, n);
        if (n == t.window || !(GetWindowLongW(n, GWL_STYLE) & WS_VISIBLE) || !GrowsInto(box, grown, n, other))
            continue;
        out.push_back({"overlap", t.item, t.source, t.shown,
                       "at its natural width of " + std::to_string(line.cx) + " pixels it reaches into control " +
                           std::to_string(int(int16_t(GetDlgCtrlID(n)))),
                       line.cx, room.cx, true, grown});
        return;
    }
}

} // namespace

std::vector<Finding> MeasureDialog(HWND dialog, const std::vector<ShownText>& texts, bool compared)
{
    std::vector<Finding> out;
    std::vector<ShownText> mnemonics;
    std::vector<Box> boxes, mnemonicBoxes;
    HDC dc = CreateCompatibleDC(nullptr);
    for (const ShownText& t : texts) {
        Box box = BoxInPicture(dialog, t.window);
        boxes.push_back(box);
        if (t.window == dialog) {
            CaptionFinding(dialog, t, out);
            continue;
        }
        Layout l = LayoutOf(t.window);
        if (l.kind == Kind::None || GetParent(t.window) != dialog)
            continue;
        HGDIOBJ old = SelectObject(dc, FontOf(t.window));
        ClipFinding(t, l, dc, box, out);
        OverlapFinding(dialog, t, l, dc, box, out);
        SelectObject(dc, old);
        if (l.mnemonic)
            mnemonics.push_back(t), mnemonicBoxes.push_back(box);
    }
    DeleteDC(dc);
    MnemonicFindings(mnemonics, mnemonicBoxes, compared, out);
    UntranslatedFindings(texts, boxes, out);
    return out;
}

namespace {

char16_t Folded(char16_t c)
{
    return char16_t(reinterpret_cast<uintptr_t>(CharUpperW(reinterpret_cast<wchar_t*>(uintptr_t(c)))));
}

std::string Utf8(const std::u16string& text)
{
    std::string out;
    AppendUtf8(out, text);
    return out;
}

std::string Quoted(char16_t letter) { return "'" + Utf8(std::u16string(1, letter)) + "'"; }

} // namespace

void MnemonicFindings(const std::vector<ShownText>& texts, const std::vector<Box>& boxes, bool compared,
                      std::vector<Finding>& out)
{
    for (size_t i = 0; i < texts.size(); ++i) {
        const ShownText& t = texts[i];
        char16_t mine = qa::MnemonicOf(t.shown);
        char16_t theirs = qa::MnemonicOf(t.source);
        if (compared && !t.source.empty() && (mine == 0) != (theirs == 0))
            out.push_back({"mnemonic", t.item, t.source, t.shown,
                           mine ? "the translation has a mnemonic the source text has not" : "the mnemonic is lost",
                           0, 0, true, boxes[i]});
        for (size_t k = 0; mine && k < i; ++k)
            if (Folded(qa::MnemonicOf(texts[k].shown)) == Folded(mine)) {
                out.push_back({"mnemonic", t.item, t.source, t.shown,
                               "mnemonic " + Quoted(Folded(mine)) + " also marks " + texts[k].item + " \"" +
                                   Utf8(texts[k].shown) + "\"",
                               0, 0, true, boxes[i]});
                break;
            }
    }
}

void UntranslatedFindings(const std::vector<ShownText>& texts, const std::vector<Box>& boxes,
                          std::vector<Finding>& out)
{
    for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i].untranslated)
            out.push_back({"untranslated", texts[i].item, texts[i].source, texts[i].shown,
                           "no translation in this language", 0, 0, true, boxes[i]});
}

} // namespace vr::preview
