/*
 * Hands out one process-wide text block, allocating it again when its handle is missing, freed or
 * too small.
 */
#include "platform/dusmora/statusblock.h"

#include "platform/win/kernel_global.h"

ct_StatusBlock& GetStatusBlock() {
  static ct_StatusBlock block;
  if (block.h_Text == 0 || GlobalSize(block.h_Text) < kStatusBlockSize) {
    block.h_Text = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, kStatusBlockSize);
    block.pc_Text = nullptr;
  }
  return block;
}
