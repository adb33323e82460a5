// The white-space comparison of the formatting-code check: the run of
// blanks, tabs and line feeds at the start (or the end) of the source copy
// must equal that of the target copy, byte for byte. CR is no white space
// here. Correcting makes the target copy's run the source's; the window
// that owns the target text applies the same change to the text.
#pragma once

#include "kelbrin/bin/policy.h"
#include "kelbrin/str.h"

struct ct_SpaceRuns {
  using Text = gStr<Bn_Bl, unsigned>;
  static constexpr char kWhite[] = " \t\n";

  // The runs of both copies: leading ones with before set, else trailing.
  static ct_SpaceRuns Of(const Text& source, const Text& target, int before);
  bool Equal() const { return co_Source.CompTo(co_Target, 1) == 0; }
  // Replaces the target copy's run by the source's.
  void Correct(Text& target, int before) const;

  Text co_Source{};  // the source copy's run
  Text co_Target{};  // the target copy's run
};
