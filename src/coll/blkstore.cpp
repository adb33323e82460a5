// The block store instance the library exports: 12-byte slots over the
// unit-list store.
#include "coll/blkstore.h"

template class gBlS<12, UL_Bl, unsigned short>;
