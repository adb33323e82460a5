// The value operations the library exports: over the two lists of untyped
// pointers.
#include "coll/compcoll.h"

template class gCoC<kb::coll::VoidPtrList>;
template class gCoC<kb::coll::VoidPtrListBl>;
