// The Language submenu of every top-level window's system menu (LanguageInSystemMenu).
#pragma once

namespace vr {

// From now on each top-level window created on a hooked thread gets the submenu; call before
// the hook is installed, which then also watches posted system commands.
void OfferLanguagesInSystemMenus();

} // namespace vr
