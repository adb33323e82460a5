// How far a long search of a text window has come, in the frame's status
// bar, and the user's way to stop it: Escape pressed while it runs.
#pragma once

#include <cstdint>
#include <string>

#include "engine/views.h"
#include "windows/searchwalk.h"

namespace wintext {

class ShownSearchProgress : public ct_SearchProgress {
 public:
  explicit ShownSearchProgress(const ct_Views& view);
  ~ShownSearchProgress() override;
  ShownSearchProgress(const ShownSearchProgress&) = delete;
  ShownSearchProgress& operator=(const ShownSearchProgress&) = delete;

  // Shows the share of the view's segments walked, lets the progress
  // display's timer through and answers false once Escape was pressed.
  bool Walked(uint32_t segments) override;
  void Stop();

 private:
  uint32_t u_Total = 0;
  uint16_t u_Percent = 0;
  bool b_Shown = false;
  std::string s_Format{};
};

}  // namespace wintext
