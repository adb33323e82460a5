/*
 * Runs one print job on a Cairo PDF surface. The caller draws through Context(), ends each page
 * with ShowPage(), then calls Finish() to keep the file or Abort() to delete it. Both go through
 * Close(), which nulls the pointers, so later ShowPage() and Finish() calls do nothing.
 */
#include "platform/render/pdf.h"

#include <cairo-pdf.h>

#include <cstdio>

namespace render {

std::unique_ptr<PdfDocument> PdfDocument::Create(const std::string& path, double widthPt, double heightPt) {
  cairo_surface_t* s = cairo_pdf_surface_create(path.c_str(), widthPt, heightPt);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    // Cairo reports failure through an error surface, not null.
    cairo_surface_destroy(s);
    return nullptr;
  }
  std::unique_ptr<PdfDocument> doc(new PdfDocument);
  doc->s_Path = path;
  doc->p_Surface = s;
  doc->p_Cr = cairo_create(s);
  return doc;
}

PdfDocument::~PdfDocument() { Close(); }

void PdfDocument::ShowPage() {
  if (!p_Cr) return;
  cairo_show_page(p_Cr);
  ++i_Pages;
}

void PdfDocument::Close() {
  if (p_Cr) cairo_destroy(p_Cr);
  p_Cr = nullptr;
  if (p_Surface) {
    cairo_surface_finish(p_Surface);
    cairo_surface_destroy(p_Surface);
  }
  p_Surface = nullptr;
}

bool PdfDocument::Finish() {
  if (!p_Surface) return false;
  // Finishing first forces the output out, so write errors show in the status read next.
  cairo_surface_finish(p_Surface);
  const bool ok = cairo_surface_status(p_Surface) == CAIRO_STATUS_SUCCESS;
  Close();
  return ok;
}

void PdfDocument::Abort() {
  Close();
  std::remove(s_Path.c_str());
}

}  // namespace render
