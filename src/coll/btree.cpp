// The tree instance the library exports: string keys in the page store,
// with the store resized to its nodes.
#include "coll/btree.h"

template class kb::coll::PageStore<sizeof(gBTN<gStr<Bn_Bl, unsigned>, gPgS<18, BnlBl, uint32_t>, uint32_t>),
                                   BnlBl, uint32_t, 16>;
template class gBTr<gStr<Bn_Bl, unsigned>, gPgS<18, BnlBl, uint32_t>, uint32_t>;
