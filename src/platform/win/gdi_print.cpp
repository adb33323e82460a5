// Print jobs: a printer DC writes its pages into one PDF file.
#include <cstring>

#include "platform/win/gdi_objects.h"

using namespace gdi_internal;

namespace {

// PDF sizes are in points, 72 to the inch, and the page size here is counted in dots of 1/300
// inch: 2400 dots become 576 points.
constexpr double kPointsPerDot = 72.0 / 300.0;

PrintJob* JobOf(HDC h) {
  DcObj* dc = Dc(h);
  return dc && dc->kind == DcKind::Printer ? dc->job.get() : nullptr;
}

}  // namespace

int StartDoc(HDC h, const DOCINFO* info) {
  DcObj* dc = Dc(h);
  PrintJob* job = JobOf(h);
  if (!job || job->inDoc) return SP_ERROR;
  // A path given here stays in the job after the document ends, so a later StartDoc without an
  // output name writes to the same path again.
  if (info && info->lpszOutput) job->path = info->lpszOutput;
  if (job->path.empty()) return SP_ERROR;
  job->pdf = render::PdfDocument::Create(job->path, dc->visible.Width() * kPointsPerDot,
                                         dc->visible.Height() * kPointsPerDot);
  if (!job->pdf) return SP_ERROR;
  // Set only once the PDF exists: EndPage, EndDoc and AbortDoc check inDoc and then use job->pdf
  // without a test of its own.
  job->inDoc = true;
  job->pageDrawn = false;
  job->pagesEnded = 0;
  return 1;
}

int StartPage(HDC h) {
  PrintJob* job = JobOf(h);
  return job && job->inDoc ? 1 : SP_ERROR;
}

int EndPage(HDC h) {
  PrintJob* job = JobOf(h);
  if (!job || !job->inDoc) return SP_ERROR;
  job->pdf->ShowPage();
  job->pageDrawn = false;
  ++job->pagesEnded;
  return 1;
}

int EndDoc(HDC h) {
  PrintJob* job = JobOf(h);
  if (!job || !job->inDoc) return SP_ERROR;
  // A document in which no page was ended still gets one, blank if need be; two ended pages with
  // nothing drawn since stay two.
  if (job->pageDrawn || job->pagesEnded == 0) EndPage(h);  // a last page not ended yet
  const bool ok = job->pdf->Finish();
  job->pdf.reset();
  job->inDoc = false;
  return ok ? 1 : SP_ERROR;
}

int AbortDoc(HDC h) {
  PrintJob* job = JobOf(h);
  if (!job || !job->inDoc) return SP_ERROR;
  job->pdf->Abort();
  job->pdf.reset();
  job->inDoc = false;
  return 1;
}

int Escape(HDC h, int code, int count, LPCSTR in, void*) {
  switch (code) {
    case STARTDOC: {
      DOCINFO info;
      // The text counts up to its NUL or to count bytes, whichever comes first. The string must
      // outlive the StartDoc call, since info only points into it.
      std::string name = in && count > 0 ? std::string(in, strnlen(in, static_cast<size_t>(count))) : "";
      info.lpszDocName = name.c_str();
      return StartDoc(h, &info) > 0 ? 1 : SP_ERROR;
    }
    case NEWFRAME: return EndPage(h);
    case ENDDOC: return EndDoc(h);
    case ABORTDOC: return AbortDoc(h);
    default: return 0;
  }
}
