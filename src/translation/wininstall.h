// Puts the translation windows into the text windows' factory: the source,
// target, dictionary and notebook windows of every language pair (the
// global views keep their window-set windows).
#pragma once

namespace transwin {

void InstallTranslationWindows();

}  // namespace transwin
