// The start-up picture: shown centred on the screen while the program
// starts, hidden when the main window is ready. Without a picture nothing
// shows.
#pragma once

#include "platform/dusmora/bitmap.h"
#include "platform/win/types.h"

class ct_Splash {
 public:
  ~ct_Splash() { Hide(); }

  // The picture Show puts on the screen.
  ct_Bitmap o_Picture{};

  // A window of the picture's size (scaled down, keeping its shape, to fit
  // the screen), drawn at once.
  void Show();
  void Hide();
  HWND GetWindow() const { return h_Window; }

 private:
  HWND h_Window = 0;
};

ct_Splash& GetSplash();
