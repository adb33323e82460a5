/*
 * Registers a maker for each of the four translation window kinds with the shared window factory,
 * which can then build them on request.
 */
#include "translation/wininstall.h"

#include "translation/windic.h"
#include "translation/windst.h"
#include "translation/winsrc.h"
#include "windows/winfactory.h"

namespace transwin {

namespace {

template <class Window>
wintext::WindowMaker MakerOf() {
  return [](TWindowsObject* frame, ct_DocBase* doc, int16_t kind, uint32_t mask, ct_TxtRows* text,
            bool global) -> ct_WinSet* {
    // A global request gets a ct_WinSet, which needs the kind and mask; Window's constructor takes
    // neither.
    if (global) return new ct_WinSet(frame, text, kind, doc, mask);
    return new Window(frame, text, doc);
  };
}

}  // namespace

void InstallTranslationWindows() {
  wintext::WinFactory& factory = wintext::GetWinFactory();
  factory.RegisterMaker(wintext::kSrc, MakerOf<ct_WinSrc>());
  factory.RegisterMaker(wintext::kDst, MakerOf<ct_WinDst>());
  factory.RegisterMaker(wintext::kDic, MakerOf<ct_WinDic>());
  factory.RegisterMaker(wintext::kRem, MakerOf<ct_WinRem>());
}

}  // namespace transwin
