// The page store instance the library exports: 18-byte units over the
// 32-bit buddy-store policy.
#include "coll/pagesto.h"

template class kb::coll::PageStore<18, BnlBl, uint32_t, 16>;
template class gPgS<18, BnlBl, uint32_t>;
