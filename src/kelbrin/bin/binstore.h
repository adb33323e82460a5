// The buddy store: the program's general-purpose heap.
#pragma once

#include <cstddef>

class BnSto {
 public:
  void* Alloc(size_t size);
  void* Realloc(void* block, size_t size);
  void Free(void* block);
};

extern BnSto co_BnSto;
