// A print job written as a PDF file: one Cairo PDF surface, pages in order.
#pragma once

#include <cairo.h>

#include <memory>
#include <string>

namespace render {

class PdfDocument {
 public:
  // Page size in points (1/72 inch); null when the file cannot be made.
  static std::unique_ptr<PdfDocument> Create(const std::string& path, double widthPt, double heightPt);
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  cairo_t* Context() const { return p_Cr; }
  void ShowPage();     // ends the current page and starts the next
  bool Finish();       // writes the file; true when Cairo reported no error
  void Abort();        // stops and removes the file
  int PagesShown() const { return i_Pages; }

 private:
  PdfDocument() = default;
  void Close();
  std::string s_Path{};
  cairo_surface_t* p_Surface = nullptr;
  cairo_t* p_Cr = nullptr;
  int i_Pages = 0;
};

}  // namespace render
