// The GDI part of our Win16 stand-in: device contexts of the screen, of
// windows, of memory bitmaps and of the printer; fonts and measuring; text
// output placed glyph by glyph at the width table's advances; brushes, pens,
// fills, lines, bit blocks, ScrollDC, rectangular clipping; bitmap files; and
// print jobs written as PDF. Every handle is checked on use: a stale or
// foreign handle makes the call fail and changes nothing.
#pragma once

#include "platform/win/gdi_constants.h"
#include "platform/win/types.h"

// The logical font: 50 bytes as the interface lays it out.
struct LOGFONT {
  int16_t lfHeight = 0;       // < 0: character (em) height; > 0: cell height
  int16_t lfWidth = 0;
  int16_t lfEscapement = 0;
  int16_t lfOrientation = 0;
  int16_t lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};
};
static_assert(sizeof(LOGFONT) == 50);

struct TEXTMETRIC {
  int16_t tmHeight = 0;
  int16_t tmAscent = 0;
  int16_t tmDescent = 0;
  int16_t tmInternalLeading = 0;
  int16_t tmExternalLeading = 0;
  int16_t tmAveCharWidth = 0;
  int16_t tmMaxCharWidth = 0;
  int16_t tmWeight = 0;
  BYTE tmItalic = 0;
  BYTE tmUnderlined = 0;
  BYTE tmStruckOut = 0;
  BYTE tmFirstChar = 0;
  BYTE tmLastChar = 0;
  BYTE tmDefaultChar = 0;
  BYTE tmBreakChar = 0;
  BYTE tmPitchAndFamily = 0;
  BYTE tmCharSet = 0;
  int16_t tmOverhang = 0;
  int16_t tmDigitizedAspectX = 0;
  int16_t tmDigitizedAspectY = 0;
};

struct BITMAP {
  int16_t bmType = 0;
  int16_t bmWidth = 0;
  int16_t bmHeight = 0;
  int16_t bmWidthBytes = 0;
  BYTE bmPlanes = 0;
  BYTE bmBitsPixel = 0;
  void* bmBits = nullptr;
};

struct DOCINFO {
  int16_t cbSize = sizeof(DOCINFO);
  LPCSTR lpszDocName = nullptr;
  LPCSTR lpszOutput = nullptr;  // the PDF file; null keeps the one CreateDC named
};

// What a printer DC is made with (CreateDC's last argument): the paper.
inline constexpr int16_t DMPAPER_LETTER = 1;
inline constexpr int16_t DMPAPER_A4 = 9;
struct DEVMODE {
  int16_t dmPaperSize = DMPAPER_A4;
};

// ---- device contexts ----
// CreateDC("DISPLAY", ...) gives a screen DC; any other driver a printer DC
// whose pages go to the PDF file `output`, on the paper of `initData` (a
// DEVMODE; null: A4).
HDC CreateDC(LPCSTR driver, LPCSTR device, LPCSTR output, const void* initData);
HDC CreateCompatibleDC(HDC dc);  // a memory DC with a 1 x 1 bitmap selected
BOOL DeleteDC(HDC dc);
HDC GetDC(HWND hwnd);            // 0: the whole screen
int ReleaseDC(HWND hwnd, HDC dc);
int GetDeviceCaps(HDC dc, int index);
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int saved);  // saved < 0: relative to the last save

// ---- objects ----
HGDIOBJ GetStockObject(int index);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);  // fonts, brushes, pens, bitmaps; regions clip
BOOL DeleteObject(HGDIOBJ object);
int GetObject(HGDIOBJ object, int size, void* out);
HBRUSH CreateSolidBrush(COLORREF colour);
HPEN CreatePen(int style, int width, COLORREF colour);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                 BYTE pitchAndFamily, LPCSTR face);
HFONT CreateFontIndirect(const LOGFONT* font);

// ---- attributes ----
COLORREF SetTextColor(HDC dc, COLORREF colour);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
UINT SetTextAlign(HDC dc, UINT flags);
UINT GetTextAlign(HDC dc);
DWORD MoveTo(HDC dc, int x, int y);  // returns the previous position MAKELONG(x, y)
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
DWORD GetCurrentPosition(HDC dc);

// ---- measuring ----
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
BOOL GetCharWidth(HDC dc, UINT first, UINT last, int16_t* widths);
BOOL GetCharWidth(HDC dc, UINT first, UINT last, int* widths);
DWORD GetTextExtent(HDC dc, LPCSTR text, int count);  // LOWORD width, HIWORD height
BOOL GetTextExtentPoint(HDC dc, LPCSTR text, int count, SIZE* size);
int GetTextFace(HDC dc, int size, LPSTR face);
// a * b / c in 32 bits, rounded half away from zero; -1 for c == 0 or overflow.
int MulDiv(int a, int b, int c);

// ---- text output ----
BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count);
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int* dx);

// ---- fills, lines, bit blocks ----
// `brush` may also be a system colour index + 1 (class backgrounds), in its default colour.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
void InvertRect(HDC dc, const RECT* rect);
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL LineTo(HDC dc, int x, int y);  // the end point itself is not drawn
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
// As BitBlt, scaling the source rectangle to the target one: each target
// pixel takes the source pixel under its centre. Mirroring is not offered.
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int srcWidth,
                int srcHeight, DWORD rop);
COLORREF GetPixel(HDC dc, int x, int y);  // 0xFFFFFFFF outside the clip or the surface
COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
// Moves the pixels of `scroll` by (dx, dy), changing only pixels inside `clip`
// (null: everywhere); returns the uncovered part in `update` (bounding box) and
// in the region `updateRgn` when given.
BOOL ScrollDC(HDC dc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN updateRgn, RECT* update);

// ---- clipping (rectangles) ----
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
int GetRgnBox(HRGN region, RECT* box);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int SelectClipRgn(HDC dc, HRGN region);  // 0: no clipping beyond the DC's own area
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int GetClipBox(HDC dc, RECT* box);

// ---- bitmaps ----
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// The bitmap file `name` (".bmp" added when missing) from the program directory.
HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);

// ---- printing ----
int StartDoc(HDC dc, const DOCINFO* info);
int StartPage(HDC dc);
int EndPage(HDC dc);
int EndDoc(HDC dc);
int AbortDoc(HDC dc);
// STARTDOC (in: the document name), NEWFRAME, ENDDOC, ABORTDOC; others give 0.
int Escape(HDC dc, int code, int count, LPCSTR in, void* out);
