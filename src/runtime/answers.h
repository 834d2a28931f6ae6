// The library's own answers: whether a text a program hands back is one the library produced in
// the current language (a translation of the published catalogue, or a pseudo text under
// vrrun --pseudo), so that a text read back from a window and set again is not translated twice.
#pragma once

namespace vr {

// True for a translation of the published catalogue that differs from its source text, and,
// when every text is pseudo-translated, for a pseudo text the library handed out. A text that is
// both a translation and another source text counts as the translation: it is shown as given.
bool IsLibraryAnswer(const wchar_t* text);

} // namespace vr
