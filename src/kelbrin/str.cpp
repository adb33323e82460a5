// The string instance of the library: every member of gStr<Bn_Bl, unsigned>
// is generated here and exported to the program.
#include "kelbrin/str.h"

#include "kelbrin/str_edit.h"
#include "kelbrin/str_query.h"
#include "kelbrin/str_shape.h"

template class gStr<Bn_Bl, unsigned>;

void StringDummy() { gStr<Bn_Bl, unsigned> empty; }
