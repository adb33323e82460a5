#include "kelbrin/bin/binstore.h"

#include <cstdlib>

BnSto co_BnSto;

void* BnSto::Alloc(size_t size) { return size ? std::calloc(1, size) : nullptr; }

void* BnSto::Realloc(void* block, size_t size) {
  if (!size) {
    std::free(block);
    return nullptr;
  }
  return std::realloc(block, size);
}

void BnSto::Free(void* block) { std::free(block); }
