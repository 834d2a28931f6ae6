// Invariant: no dialog made here is ever shown. A top-level dialog is created without
// WS_VISIBLE; a child dialog (a property page) is created in a parent that is never shown.
// Hiding a shown window costs seconds under some X servers, and a preview must not flash on
// the user's screen. Pictures come from WM_PRINT and WM_PRINTCLIENT into a memory bitmap.
#include "preview_win32.h"

#include <commctrl.h>

#include <cstring>

#include "ui/text_rules.h"

namespace vr::preview {

namespace {

constexpr int MaxPaintDepth = 8;  // controls inside controls; no real dialog nests deeper
constexpr size_t TextCapacity = 10000;  // as much as the library reads of a window's text
constexpr int MaxPictureSide = 8000;    // pixels; a template can ask for more than any screen has

const wchar_t* Wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
const char16_t* Text(const wchar_t* text) { return reinterpret_cast<const char16_t*>(text); }

HWND HiddenParent()
{
    static HWND parent = CreateWindowExW(WS_EX_TOOLWINDOW, L"Static", L"", WS_POPUP, 0, 0, 800, 600, nullptr,
                                         nullptr, GetModuleHandleW(nullptr), nullptr);
    return parent;
}

// Classes the controls of real programs use that come from libraries of the platform.
void RegisterPlatformClasses()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    INITCOMMONCONTROLSEX controls = {sizeof controls, 0xFFFF};
    InitCommonControlsEx(&controls);
    for (const wchar_t* library : {L"riched20.dll", L"riched32.dll", L"msftedit.dll"})
        LoadLibraryW(library);
}

bool IsRegistered(const std::u16string& name)
{
    WNDCLASSEXW info = {sizeof info};
    return GetClassInfoExW(nullptr, Wide(name.c_str()), &info) ||
           GetClassInfoExW(GetModuleHandleW(nullptr), Wide(name.c_str()), &info);
}

// A class the template names that no one registered stands in as a static, so that the
// dialog is made and its other controls are seen.
void StandInFor(const std::u16string& name)
{
    WNDCLASSEXW info = {sizeof info};
    if (IsRegistered(name) || !GetClassInfoExW(nullptr, L"Static", &info))
        return;
    info.hInstance = GetModuleHandleW(nullptr);
    info.lpszClassName = Wide(name.c_str());
    RegisterClassExW(&info);
}

INT_PTR CALLBACK QuietProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

// The template copied to an aligned buffer, where its style can be changed.
std::vector<uint32_t> AlignedCopy(const DialogTemplate& d)
{
    std::vector<uint32_t> copy(d.size / 4 + 2, 0);
    std::memcpy(copy.data(), d.bytes, d.size);
    return copy;
}

void SetStyle(std::vector<uint32_t>& copy, const DialogTemplate& d, uint32_t style)
{
    std::memcpy(reinterpret_cast<uint8_t*>(copy.data()) + d.layout.styleOffset, &style, 4);
}

std::u16string WindowText(HWND window)
{
    std::vector<wchar_t> text(TextCapacity);
    int length = GetWindowTextW(window, text.data(), int(text.size()));
    return std::u16string(Text(text.data()), size_t(length > 0 ? length : 0));
}

std::string ItemOf(HWND dialog, HWND window)
{
    return window == dialog ? "caption" : std::to_string(int(int16_t(GetDlgCtrlID(window))));
}

struct Walk {
    HWND dialog;
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectDescendant(HWND window, LPARAM walk)
{
    reinterpret_cast<Walk*>(walk)->windows.push_back(window);
    return TRUE;
}

// The dialog first, then every descendant in the platform's order, as the library walks them.
std::vector<HWND> WindowsOf(HWND dialog)
{
    Walk walk{dialog, {dialog}};
    EnumChildWindows(dialog, CollectDescendant, LPARAM(&walk));
    return walk.windows;
}

// What the library sets: the rule's answer, "$$" behind it when MarkProcessedTexts asks.
std::u16string RuleText(const std::u16string& source, const Translate& translate, bool markProcessed, bool& found)
{
    const char16_t* answer = WindowRuleAnswer(source.c_str(), Noting(translate, found));
    if (!answer)
        return source;
    if (!markProcessed || MarkOf(source.c_str()) == TextMark::NotTranslated)
        return answer;
    std::vector<char16_t> marked(MarkedTextCapacity);
    ComposeProcessed(marked.data(), marked.size(), answer);
    return marked.data();
}

ShownText Translated(HWND dialog, HWND window, const Translate& translate, bool markProcessed)
{
    ShownText t{window, ItemOf(dialog, window), WindowText(window), {}, false};
    bool found = true;
    t.shown = RuleText(t.source, translate, markProcessed, found);
    t.untranslated = !found;
    if (t.shown != t.source)
        SetWindowTextW(window, Wide(t.shown.c_str()));
    return t;
}

} // namespace

HWND CreateHiddenDialog(const DialogTemplate& d, std::string& error)
{
    RegisterPlatformClasses();
    for (const std::u16string& name : d.layout.classNames)
        StandInFor(name);
    std::vector<uint32_t> copy = AlignedCopy(d);
    bool child = d.layout.style & WS_CHILD;
    uint32_t style = (d.layout.style & ~(WS_VISIBLE | DS_SETFOREGROUND | DS_SYSMODAL)) | DS_NOFAILCREATE;
    if (child)  // as a property sheet makes its pages: the caption is the tab's, not the page's
        style = (style & ~(WS_CAPTION | WS_SYSMENU | WS_POPUP)) | DS_CONTROL;
    SetStyle(copy, d, style);
    HWND dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<DLGTEMPLATE*>(copy.data()),
                                             child ? HiddenParent() : nullptr, QuietProc, 0);
    if (!dialog)
        error = "the platform cannot make a dialog of this template (error " + std::to_string(GetLastError()) + ")";
    return dialog;
}

void DestroyHiddenDialog(HWND dialog) { DestroyWindow(dialog); }

std::vector<ShownText> ShowTranslated(HWND dialog, const Translate& translate, bool markProcessed)
{
    std::vector<ShownText> texts;
    for (HWND window : WindowsOf(dialog)) {
        ShownText t = Translated(dialog, window, translate, markProcessed);
        if (!t.source.empty())
            texts.push_back(std::move(t));
    }
    return texts;
}

std::vector<ShownText> ReadShown(HWND dialog)
{
    std::vector<ShownText> texts;
    for (HWND window : WindowsOf(dialog)) {
        std::u16string text = WindowText(window);
        if (!text.empty())
            texts.push_back({window, ItemOf(dialog, window), text, text, false});
    }
    return texts;
}

void PairSources(std::vector<ShownText>& shown, const std::vector<ShownText>& source)
{
    bool byPosition = shown.size() == source.size();
    for (size_t i = 0; i < shown.size(); ++i) {
        const ShownText* match = byPosition ? &source[i] : nullptr;
        for (size_t k = 0; !match && k < source.size(); ++k)
            if (source[k].item == shown[i].item)
                match = &source[k];
        shown[i].source = match ? match->source : u"";
    }
}

Box BoxInPicture(HWND dialog, HWND window)
{
    RECT outer, inner;
    GetWindowRect(dialog, &outer);
    GetWindowRect(window, &inner);
    return {inner.left - outer.left, inner.top - outer.top, inner.right - outer.left, inner.bottom - outer.top};
}

namespace {

constexpr COLORREF Unpainted = RGB(255, 0, 254);  // what a control leaves alone shows through

// The frame the platform paints outside a window's client area: WM_PRINT paints no frame here,
// so the edges, the caption and its close button are drawn as the platform draws them.
void PaintFrame(HWND window, HDC dc, RECT r)
{
    LONG style = GetWindowLongW(window, GWL_STYLE), ex = GetWindowLongW(window, GWL_EXSTYLE);
    if ((style & WS_DLGFRAME) || (ex & WS_EX_DLGMODALFRAME) || (style & WS_THICKFRAME))
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_ADJUST);
    if (ex & WS_EX_CLIENTEDGE)
        DrawEdge(dc, &r, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (ex & WS_EX_STATICEDGE)
        DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    if ((style & WS_BORDER) && !(style & WS_DLGFRAME))
        FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if ((style & WS_CAPTION) != WS_CAPTION)
        return;
    InflateRect(&r, -1, -1);
    RECT caption = {r.left, r.top, r.right, r.top + GetSystemMetrics(SM_CYCAPTION) - 1};
    DrawCaption(window, dc, &caption, DC_ACTIVE | DC_TEXT | DC_GRADIENT);
    if (!(style & WS_SYSMENU))
        return;
    int width = GetSystemMetrics(SM_CXSIZE), height = GetSystemMetrics(SM_CYSIZE);
    RECT close = {caption.right - width, caption.top + 2, caption.right - 2, caption.top + height - 2};
    DrawFrameControl(dc, &close, DFC_CAPTION, DFCS_CAPTIONCLOSE);
}

// The client area painted by the window itself into a bitmap of its own with the origin at
// its corner (the platform's controls clip to their client rectangle in device units and so
// paint nothing at an offset origin), then laid over the picture where it shows nothing.
void PaintClient(HWND window, HDC target, POINT at)
{
    RECT client;
    GetClientRect(window, &client);
    if (client.right <= 0 || client.bottom <= 0)
        return;
    HDC dc = CreateCompatibleDC(target);
    HBITMAP bitmap = CreateCompatibleBitmap(target, client.right, client.bottom);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH unpainted = CreateSolidBrush(Unpainted);
    FillRect(dc, &client, unpainted);
    SendMessageW(window, WM_ERASEBKGND, WPARAM(dc), 0);
    SendMessageW(window, WM_PRINTCLIENT, WPARAM(dc), PRF_CLIENT);
    TransparentBlt(target, at.x, at.y, client.right, client.bottom, dc, 0, 0, client.right, client.bottom, Unpainted);
    DeleteObject(unpainted);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// One window at its place, frame and client; then its visible children in the order the
// platform paints them, from the top of the z-order down (in a dialog, the template's order):
// controls do not clip their siblings, so where two overlap the later one shows.
void PaintTree(HWND dialog, HWND window, HDC dc, int depth)
{
    Box at = BoxInPicture(dialog, window);
    RECT outer;
    GetWindowRect(window, &outer);
    POINT client = {0, 0};
    ClientToScreen(window, &client);
    PaintFrame(window, dc, {at.left, at.top, at.right, at.bottom});
    PaintClient(window, dc, {at.left + client.x - outer.left, at.top + client.y - outer.top});
    for (HWND c = GetWindow(window, GW_CHILD); c && depth < MaxPaintDepth; c = GetWindow(c, GW_HWNDNEXT))
        if (GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE)
            PaintTree(dialog, c, dc, depth + 1);
}

} // namespace

bool PaintPicture(Bitmap& picture, int background, const std::function<void(HDC)>& paint)
{
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof info.bmiHeader, picture.width, -picture.height, 1, 32, BI_RGB};
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return DeleteDC(dc), false;
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, picture.width, picture.height};
    FillRect(dc, &all, GetSysColorBrush(background));
    paint(dc);
    GdiFlush();
    picture.pixels.assign(static_cast<uint32_t*>(bits), static_cast<uint32_t*>(bits) + picture.width * picture.height);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return true;
}

bool PaintDialog(HWND dialog, Bitmap& picture)
{
    RECT r;
    GetWindowRect(dialog, &r);
    picture.width = r.right - r.left;
    picture.height = r.bottom - r.top;
    if (picture.width <= 0 || picture.height <= 0 || picture.width > MaxPictureSide || picture.height > MaxPictureSide)
        return false;
    return PaintPicture(picture, COLOR_3DFACE, [&](HDC dc) { PaintTree(dialog, dialog, dc, 0); });
}

} // namespace vr::preview
