// Laying windows out from the right while the current language reads right to left (the option
// MirrorRightToLeft).
#pragma once

namespace vr {

// After a switch to a language that reads right to left, or not: the layout windows created from
// then on take, and with FollowLanguageSwitch the open windows of the calling thread, mirrored
// or given their first layout back. Nothing without MirrorRightToLeft.
void LayOutForReading(bool rightToLeft);

} // namespace vr
