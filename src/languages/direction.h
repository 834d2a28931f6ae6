// Which way a language reads: what decides whether windows are laid out from the right.
#pragma once

#include "catalogue/catalogue.h"

namespace vr {

// The platform's reading layout of the language (Arabic, Hebrew, Persian, Urdu, ...), and the
// mirrored pseudo-locale 0x09FF, which has no locale data on most systems.
bool ReadsRightToLeft(LanguageId language);

} // namespace vr
