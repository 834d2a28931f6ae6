// Window and dialog text: the caption of a window and the labels of its controls, every
// descendant included, looked up as source texts and set back translated.
#include <cstdlib>
#include <cwchar>

#include "runtime/lookup.h"
#include "runtime/record.h"
#include "runtime/state.h"
#include "ui/code_texts.h"
#include "ui/follow.h"
#include "ui/ui.h"

extern "C" {
#include "vrRTLu.h"
}

namespace vr {

// A text that filled the buffer may go on beyond it; setting back what was read would cut the
// window's text short, so such a window is left as it is.
static bool IsTooLongToSetBack(HWND window, int lengthRead)
{
    return lengthRead >= WindowTextCapacity - 1 && GetWindowTextLengthW(window) >= WindowTextCapacity;
}

// With MarkProcessedTexts every text set here ends in "$$", translated or not.
static const wchar_t* ProcessedText(const wchar_t* answer, wchar_t (&marked)[MarkedTextCapacity])
{
    if (!(state.InitOptions & MarkProcessedTexts))
        return answer;
    ComposeProcessed(reinterpret_cast<char16_t*>(marked), MarkedTextCapacity, AsText(answer));
    return marked;
}

// A text marked not to be translated is shown without its mark; copyright texts and texts whose
// translation is empty are left alone.
const wchar_t* WindowRuleText(const wchar_t* source, wchar_t (&marked)[MarkedTextCapacity])
{
    auto lookup = [](const char16_t* text) { return AsText(TranslateText(AsWide(text))); };
    const char16_t* answer = WindowRuleAnswer(AsText(source), lookup);
    if (!answer || MarkOf(source) == TextMark::NotTranslated)
        return AsWide(answer);
    return ProcessedText(AsWide(answer), marked);
}

wchar_t* CopiedWindowRuleText(const wchar_t* source)
{
    CatalogueLookup hold(state.catalogues);
    wchar_t marked[MarkedTextCapacity];
    const wchar_t* shown = WindowRuleText(source, marked);
    return shown ? _wcsdup(shown) : nullptr;
}

// Empty texts are left alone; with FollowLanguageSwitch the window's text is remembered.
void TranslateWindowText(HWND window)
{
    wchar_t text[WindowTextCapacity];
    int length = GetWindowTextW(window, text, WindowTextCapacity);
    if (length <= 0 || text[0] == 0 || IsTooLongToSetBack(window, length))
        return;
    if (MarkOf(text) == TextMark::None)
        RecordWindowText(window, text);
    if (IsFollowing()) {
        FollowWindowText(window, text);
        return;
    }
    wchar_t* shown = CopiedWindowRuleText(text);
    if (shown)
        SetLibraryWindowText(window, shown);
    std::free(shown);
}

static BOOL CALLBACK TranslateDescendant(HWND window, LPARAM)
{
    TranslateWindowText(window);
    return TRUE;
}

// The window's own text first, then its menu bar, then every descendant. A null window is
// refused: EnumChildWindows would walk every top-level window of the desktop, other
// programs' included.
int SetupDialog(HWND window)
{
    if (!window)
        return 0;
    TranslateWindowText(window);
    UpdateWindowMenu(window);
    return EnumChildWindows(window, TranslateDescendant, 0);
}

} // namespace vr
