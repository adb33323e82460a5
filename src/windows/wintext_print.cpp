// Printing a text: the view's texts, or a range of them, word by word onto
// the pages of the chosen printer, each page headed by the file's path and
// its number, in the glyphs and fonts of the screen.
#include <algorithm>
#include <string>

#include "app/commands.h"
#include "app/messages.h"
#include "app/shell_dialogs.h"
#include "app/startup.h"
#include "engine/fonttable.h"
#include "engine/txtrows.h"
#include "kelbrin/assert.h"
#include "kelbrin/charstr.h"
#include "kelbrin/modules.h"
#include "platform/dusmora/printer.h"
#include "platform/dusmora/scripts.h"
#include "platform/owl/application.h"
#include "platform/owl/module.h"
#include "windows/displaychar.h"
#include "windows/print_support.h"
#include "windows/wintext.h"

namespace {

// One job of PrintText: the walk over one text's visible characters, cut
// into words that are put on the page's lines.
class TextJob {
 public:
  TextJob(ct_WinText& window, HDC dc) : r_Window(window), h_Dc(dc) {
    u_PageW = static_cast<uint16_t>(GetDeviceCaps(dc, HORZRES));
    u_PageH = static_cast<uint16_t>(GetDeviceCaps(dc, VERTRES));
  }

  // Prints text from `from` up to (not including) `to`; false once the
  // user cancelled.
  bool PrintPart(ct_TxtRows& text, ct_TextPos from, ct_TextPos to, uint16_t& page) {
    p_Text = &text;
    s_Header = text.o_Name.GetStr();
    h_Main = printing::PrinterFont(text.i_MainFont, h_Dc);
    h_Alt = printing::PrinterFont(text.i_AltFont, h_Dc);
    const printing::FontMetrics main = printing::MetricsOf(h_Dc, h_Main);
    const printing::FontMetrics alt = printing::MetricsOf(h_Dc, h_Alt);
    u_LineH = std::max(main.LineHeight(), alt.LineHeight());
    u_Descent = std::max(main.u_Descent, alt.u_Descent);

    text.SetPos(from, 1);
    to_ = to;
    GetPrinter().SetDocName(text.o_Name.GetFullName().GetStr());
    r_Window.PrintLine(&u_Y, &page, &h_Dc, s_Header);
    pu_Page = &page;
    l_X = 0;
    b_Alt = AltAtStream();
    while (Before() && GetPrinter().Continue() == 0) PrintWord();
    return GetPrinter().Continue() == 0;
  }

 private:
  // The stream stands before the end of the part.
  bool Before() const { return p_Text->u_EndFlag == 0 && p_Text->GetPos() < to_; }

  uint8_t ByteAt(ct_TextPos p) const {
    if (p.u_Seg < 1 || p.u_Seg > p_Text->GetSegCount()) return 0;
    const ct_Row& row = p_Text->o_Rows[p.u_Seg];
    return p.i_Col >= 0 && p.i_Col < row.GetLen() ? static_cast<uint8_t>(row.GetText()[p.i_Col]) : 0;
  }
  uint8_t ByteAtStream() const { return ByteAt(p_Text->GetPos()); }
  // The character at the stream follows a 0x1C: it is printed in the
  // alternate font.
  bool AltAtStream() const {
    const ct_TextPos p = p_Text->GetPos();
    return p.i_Col >= 1 && ByteAt({p.u_Seg, static_cast<int16_t>(p.i_Col - 1)}) == 0x1C;
  }

  // Room in the run buffer for n more bytes.
  bool Fits(std::size_t n) const { return u_Len + n <= wintext::kRunBufferSize; }
  void Put(uint8_t b) { r_Window.ac_RunBuffer[u_Len++] = static_cast<char>(b); }
  void PutGlyph(uint8_t c) { Put(DisplayCharMap[c]); }

  // Assembles one word in the run buffer and puts it on the page.
  void PrintWord() {
    u_Len = 0;
    int state = 0;  // 0 the word goes on, 1 it ends, 2 it ends the line
    const int16_t script = b_Alt ? p_Text->i_AltScript : p_Text->i_MainScript;
    while (state == 0) {
      const uint8_t c = ByteAtStream();
      // A word that filled the buffer is printed as it stands.
      if (!Fits(4)) break;
      if (script > 0) {
        if (IsDBCSLeadByte(static_cast<char>(c), script)) {
          Put(c);
          const ct_TextPos p = p_Text->GetPos();
          Put(ByteAt({p.u_Seg, static_cast<int16_t>(p.i_Col + 1)}));
          p_Text->Next(1);  // onto the trail byte; the step below passes it
          state = 1;
        } else if (c == 30 || c == 31 || c == 16 || c == 17) {
          const uint8_t* g = DbcsDelimiterGlyph(script, c);
          Put(g[0]);
          Put(g[1]);
        } else {
          PutGlyph(c);
        }
      } else if (script == -1 || script == -10) {
        if (c == 30 || c == 31) {
          PutGlyph(c == 30 ? '<' : '>');
          PutGlyph(c == 30 ? '<' : '>');
        } else if (c == 16 || c == 17) {
          PutGlyph(c == 16 ? '>' : '<');
        } else {
          PutGlyph(c);
          if (c != '\n') PutMarksAfter(script);
        }
      } else {
        PutGlyph(c);
      }
      if (c == '\n') state = 2;
      else if ((c == ' ' || c == '\t') && state == 0) state = 1;
      p_Text->Next(1);
      if (!Before() && state == 0) state = 1;
      if (state == 0 && AltAtStream() != b_Alt) state = 1;
    }
    Output(state == 2);
  }

  // The combining marks that follow the character at the stream, each
  // appended; the stream ends on the last of them.
  void PutMarksAfter(int16_t script) {
    for (;;) {
      p_Text->Next(1);
      if (!Before()) break;
      const uint8_t m = ByteAtStream();
      const bool mark = script == -1 ? GetBreakScript().IsMark(m) != 0 : GetMarkScript().IsMark(m) != 0;
      if (!mark || !Fits(1)) break;
      PutGlyph(m);
    }
    p_Text->Prev();
  }

  void NewLine() {
    l_X = 0;
    u_Y = static_cast<uint16_t>(u_Y + u_LineH);
    if (u_Y >= u_PageH - u_Descent) r_Window.PrintLine(&u_Y, pu_Page, &h_Dc, s_Header);
    MoveTo(h_Dc, 0, u_Y);
  }

  void Output(bool endsLine) {
    SelectObject(h_Dc, b_Alt ? h_Alt : h_Main);
    const int32_t w = LOWORD(GetTextExtent(h_Dc, r_Window.ac_RunBuffer, static_cast<int>(u_Len)));
    if (l_X + w > u_PageW && l_X > 0) {
      NewLine();
      SelectObject(h_Dc, b_Alt ? h_Alt : h_Main);  // the page start selected the header's font
    }
    TextOut(h_Dc, 0, 0, r_Window.ac_RunBuffer, static_cast<int>(u_Len));
    l_X += w;
    b_Alt = AltAtStream();
    // A line feed ends its line also when its word was moved to a new one.
    if (endsLine) NewLine();
  }

  ct_WinText& r_Window;
  HDC h_Dc = 0;
  ct_TxtRows* p_Text = nullptr;
  ct_TextPos to_{};
  std::string s_Header{};
  HFONT h_Main = 0;
  HFONT h_Alt = 0;
  bool b_Alt = false;
  uint16_t u_PageW = 0;
  uint16_t u_PageH = 0;
  uint16_t u_LineH = 0;
  uint16_t u_Descent = 0;
  uint16_t u_Y = 0;
  int32_t l_X = 0;
  uint16_t* pu_Page = nullptr;
  std::size_t u_Len = 0;
};

}  // namespace

int16_t ct_WinText::PrintText(const ct_ViewTP& start, const ct_ViewTP& end) {
  const ct_PrintSettings& settings = *GetPrintSettings();
  return printing::RunPrintJob(GetModule() != nullptr ? GetModule()->hInstance : 0, Parent != nullptr ? Parent->HWindow : 0, HWindow,
                               CursorText()->o_Name.GetFullName().GetStr(), [&](HDC dc) {
    TextJob job(*this, dc);
    uint16_t page = 0;
    for (uint16_t part = start.u_Part;;) {
      if (settings.u_PageNumberingPerFile != 0 && page > 0) page = 1;
      ct_TxtRows& text = *o_View.GetText(part);
      const ct_TextPos from = part == start.u_Part ? start.GetTextPos() : ct_TextPos{1, 0};
      const bool last = part == end.u_Part;
      const ct_TextPos to = last ? end.GetTextPos() : printing::LastCharOf(text);
      if (!job.PrintPart(text, from, to, page) || last) break;
      part = o_View.Next(part);
      // The end lies in a later text of the view.
      KB_REQUIRE(part != 0, kb::mod::WinText2, 1028);
    }
  });
}

void ct_WinText::PrintLine(uint16_t* y, uint16_t* page, HDC* dc, const std::string& header) {
  *y = 0;
  if (*page > 0)
    GetPrinter().Escape(*dc, NEWFRAME, 0, nullptr, nullptr);
  else
    *page = 1;
  const std::string number = std::to_string(*page);
  ++*page;
  SelectObject(*dc, printing::PrinterFont(1, *dc));
  TEXTMETRIC tm;
  if (GetTextMetrics(*dc, &tm)) *y = static_cast<uint16_t>(2 * (tm.tmHeight + tm.tmExternalLeading) + tm.tmAscent);
  SetTextAlign(*dc, TA_RIGHT);
  TextOut(*dc, GetDeviceCaps(*dc, HORZRES), 0, number.c_str(), static_cast<int>(number.size()));
  SetTextAlign(*dc, TA_LEFT | TA_TOP);
  TextOut(*dc, 0, 0, header.c_str(), static_cast<int>(header.size()));
  SetTextAlign(*dc, TA_BASELINE | TA_UPDATECP);
  MoveTo(*dc, 0, *y);
}

void ct_WinText::PrintRequest(TMessage& msg) {
  ct_ViewTP start(o_View);
  start.SetPart(o_View.First());
  start.SetPos({1, 0});
  ct_ViewTP end(o_View);
  end.SetPart(o_View.Last());
  end.SetPos(printing::LastCharOf(*o_View.GetText(end.u_Part)));
  msg.Result = PrintText(start, end);
}

void ct_WinText::CMPrint(TMessage& msg) {
  ct_PrintSettings& settings = *GetPrintSettings();
  const bool block = o_Block.u_State == engine::kSelRange && o_Block.o_Anchor != o_Block.o_End;
  if (block)
    settings.u_Range = 1;
  else if (settings.u_Range == 1)
    settings.u_Range = 0;
  uint16_t isTarget = GetWinType() == wintext::kDst ? 1 : 0;
  // The application runs the dialog and deletes it.
  auto* dialog = new ct_PrintDialog(this, &settings, &GetPrinter(), block ? 1 : 0, &isTarget,
                                    o_View.First() != o_View.Last() ? 1 : 0);
  if (GetApplication() == nullptr || GetApplication()->ExecDialog(dialog) != 1) {
    msg.Result = 0;
    return;
  }
  ct_ViewTP start(o_View);
  ct_ViewTP end(o_View);
  if (settings.u_Range == 1) {
    const bool anchorFirst = o_Block.o_Anchor <= o_Block.o_End;
    start.Assign(anchorFirst ? o_Block.o_Anchor : o_Block.o_End);
    end.Assign(anchorFirst ? o_Block.o_End : o_Block.o_Anchor);
  } else if (settings.u_Range == 2) {
    ct_TxtRows& text = *CursorText();
    const uint16_t count = text.GetSegCount();
    start.SetPart(o_Cursor.u_Part);
    start.SetPos({std::min(settings.u_From, count), 0});
    end.SetPart(o_Cursor.u_Part);
    end.SetPos(settings.u_To < count ? ct_TextPos{static_cast<uint16_t>(settings.u_To + 1), 0}
                                     : ct_TextPos{count, 0});
  } else {
    start.SetPart(o_View.First());
    start.SetPos({1, 0});
    end.SetPart(o_View.Last());
    end.SetPos(printing::LastCharOf(*o_View.GetText(end.u_Part)));
  }
  if (GetWinType() == wintext::kDst && settings.u_SegmentPairs != 0)
    msg.Result = Print(start, end);
  else
    msg.Result = PrintText(start, end);
  start.ReleaseMark();
  end.ReleaseMark();
}

void ct_WinText::AddPrintResponses(std::vector<TResponseEntry>& list) {
  list.insert(list.end(), {
      Response(CM_FIRST + CM_PRINT, &ct_WinText::CMPrint),
      Response(WM_FIRST + UM_PRINT, &ct_WinText::PrintRequest),
  });
}

// Only window-set windows print pairs.
int16_t ct_WinText::Print(const ct_ViewTP&, const ct_ViewTP&) {
  KB_REQUIRE(false, kb::mod::WinTextH, 139);
  return 0;
}
