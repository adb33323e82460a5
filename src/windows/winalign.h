// A text window as one side of an alignment run: the run's access calls go
// to the window's segment-access members.
#pragma once

#include <string>

#include "align/access.h"
#include "windows/wintext.h"

class ct_WinTextAccess : public ct_AlignAccess {
 public:
  // The window must outlive this object.
  explicit ct_WinTextAccess(ct_WinText& window) : r_Window(window) {}

  uint16_t CurrentSegmentNumber() const override { return r_Window.CurrentSegmentNumber(); }
  uint16_t SelectedSegmentNumbers(uint16_t* out, uint16_t max) const override {
    return r_Window.SelectedSegmentNumbers(out, max);
  }
  uint16_t SegmentCount() const override { return r_Window.SegmentCount(); }
  const char* SegmentRecord(uint16_t n) override { return r_Window.SegmentRecord(n); }
  const char* SegmentText(uint16_t n) override { return r_Window.SegmentText(n); }
  void SelectSegments(uint16_t a, uint16_t b) override { r_Window.SelectSegments(a, b); }
  void JoinSegmentAt(uint16_t n) override { r_Window.JoinSegmentAt(n); }
  void SplitSegmentAt(uint16_t n) override { r_Window.SplitSegmentAt(n); }
  void DeleteSegment(uint16_t n) override { r_Window.DeleteSegment(n); }
  void MoveSegment(uint16_t a, uint16_t b) override { r_Window.MoveSegment(a, b); }
  std::string TextFileExtension() const override { return r_Window.TextFileExtension(); }

 private:
  ct_WinText& r_Window;
};
