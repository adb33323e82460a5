// Connects the window layer to a presenter: the real clock, the presenter's
// input events as our input, and the screen presented whenever the program
// waits for input.
#pragma once

#include "platform/present/presenter.h"
#include "platform/win/types.h"

namespace win {

// Reads input from present::Active(). The code page converts input-method
// strings (UTF-8) into the bytes the program works in. While attached, an
// internal error also shows its box on the screen.
void AttachPresenter(int codePage = 1252);
void DetachPresenter();

// One presenter event turned into our input (what the attached presenter's
// events go through; tests use it directly).
void InjectPresenterEvent(const present::Event& event, int codePage = 1252);

// The code page input-method strings are converted into while an input
// method serves a text of another code page (a double-byte one); 0 goes back
// to the code page the events are given with.
void SetImeCodePage(int codePage);
int ImeCodePage();

}  // namespace win
