// vrrun --pseudo: every text the library handles is given its pseudo-translation
// (catalogue/pseudo.h) in place of a translation, computed as it passes, no message file needed.
// Each pseudo text is kept for the life of the library, as a translation in the catalogue would
// be for the life of its generation, so the pointers handed out stay valid.
#pragma once

namespace vr {

// The pseudo-translation of text; text itself when it has none (an empty text, or one that has
// no UTF-8 form) or when no memory is left for it.
const wchar_t* PseudoText(const wchar_t* text);
// Whether text is a pseudo text PseudoText handed out (and not its own source).
bool IsPseudoResult(const wchar_t* text);

} // namespace vr
