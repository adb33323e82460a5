/*
 * Compares two dictionary entries, first by count, then string by string up to the first
 * difference.
 */
#include "align/term.h"

#include <cstring>

int16_t ct_Term::operator==(const ct_Term& other) const {
  if (i_Count != other.i_Count) return 0;
  const int used = i_Count < kMaxTerms ? i_Count : kMaxTerms;
  for (int i = 0; i < used; ++i)
    if (std::strcmp(co_Terms[i].GetStr(), other.co_Terms[i].GetStr()) != 0) return 0;
  return 1;
}
