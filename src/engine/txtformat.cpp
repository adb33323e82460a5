// Reading and writing the segments of a text in the layout of its file.
#include "engine/txtformat.h"

#include <new>

#include "engine/segmarker.h"
#include "engine/txtedit.h"
#include "kelbrin/bin/binstore.h"
#include "kelbrin/except.h"

namespace {

bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }

// A line is read in pieces of at most this many stream bytes, dropped CRs
// counted: a line of the longest legal length with its CR and LF fits one
// piece, and a line that is too long is refused without reading it whole.
constexpr int32_t kLinePiece = engine::kMaxSegChars + 1;

void CheckRead(ct_TextStream& stream) {
  if (stream.GetStatus() == 0) RaiseError(engine::kFileReadError);
}

// Look moves past carriage returns and may load the next window, which can
// fail: a failed stream must stop the reader before it touches the stream
// again.
char CheckedLook(ct_TextStream& stream) {
  const char c = stream.Look();
  CheckRead(stream);
  return c;
}

}  // namespace

int16_t ct_TxtEdit::ReadSegment(ct_TextStream& stream, Text& out) {
  if (stream.Eos()) {
    out.Assign("");
    return 0;
  }
  if (!u_Segmented) {
    stream.Read(out, kLinePiece, engine::kTextEnd);
    CheckRead(stream);
    // Runs of CRs may use a piece up before the line ends: go on while the
    // line can still be legal.
    Text more;
    while (!stream.DelimFound() && !stream.Eos() && out.GetLen() <= engine::kMaxSegChars - 1u) {
      stream.Read(more, kLinePiece, engine::kTextEnd);
      CheckRead(stream);
      out.Append(more);
    }
    if (out.GetLen() > engine::kMaxSegChars - 1u) RaiseError(engine::kFileTooLarge);
    if (!stream.DelimFound()) return 0;
    out.Append(engine::kTextEnd);
    return 1;
  }
  const char opener = u_CtrlMode ? engine::kCtrlMarkerOpen : engine::kMarkerOpen;
  const char closer = u_CtrlMode ? engine::kCtrlMarkerClose : engine::kMarkerClose;
  stream.Read(out, engine::kMaxSegChars - 1, opener);
  CheckRead(stream);
  if (!stream.DelimFound()) return 0;
  if (IsDecimalDigit(CheckedLook(stream))) return ReadMarkerRest(stream, out, opener, closer);
  out.Append(opener);
  Text tmp;
  // An opener without a digit behind it is text: read on to the next one.
  while (!IsDecimalDigit(CheckedLook(stream))) {
    stream.Read(tmp, engine::kMarkerChunk, opener);
    CheckRead(stream);
    if (tmp.GetLen() + out.GetLen() > engine::kMaxSegChars) RaiseError(engine::kFileTooLarge);
    out.Append(tmp);
    if (!stream.DelimFound()) return 0;
    out.Append(opener);
  }
  stream.Read(tmp, engine::kMarkerChunk, closer);
  CheckRead(stream);
  out.Append(tmp);
  if (out.GetLen() > engine::kMaxSegChars - 1u) RaiseError(engine::kFileTooLarge);
  if (!stream.DelimFound()) return 0;
  out.Append(closer);
  return 1;
}

// The same steps as ReadSegment's: the marker's rest up to the closer, the
// length checked with the opener and the rest counted, the closer added when
// it was found.
int16_t ct_TxtEdit::ReadMarkerRest(ct_TextStream& stream, Text& out, char opener, char closer) {
  stream.Read(o_ReadPiece, engine::kMarkerChunk, closer);
  CheckRead(stream);
  if (out.GetLen() + 1u + o_ReadPiece.GetLen() > engine::kMaxSegChars - 1u) {
    out.Append(opener);
    out.Append(o_ReadPiece);
    RaiseError(engine::kFileTooLarge);
  }
  const bool closed = stream.DelimFound();
  s_ReadTail.assign(1, opener);
  s_ReadTail.append(o_ReadPiece.GetStr(), o_ReadPiece.GetLen());
  if (closed) s_ReadTail += closer;
  out.Append(s_ReadTail.data(), static_cast<unsigned>(s_ReadTail.size()));
  return closed ? 1 : 0;
}

void ct_TxtEdit::ReadStep(ct_TextStream& stream, Text& segment, uint16_t mark) {
  const int16_t complete = ReadSegment(stream, segment);
  // Only carriage returns were left: nothing to insert, and inserting
  // nothing would parse the mark's segment again, giving it attributes
  // that the same text read without those bytes lacks.
  if (complete == 0 && segment.GetLen() == 0) return;
  const ct_TextPos at = o_Marks[mark];
  const auto length = static_cast<uint16_t>(segment.GetLen());
  try {
    if (complete == 1 && at.i_Col == 0) {
      InsertRow(static_cast<uint16_t>(at.u_Seg - 1), segment.GetStr(), length);
    } else {
      if (segment.GetLen() + o_Rows[at.u_Seg].GetLen() > engine::kMaxSegChars) RaiseError(engine::kFileTooLarge);
      // A refused insertion would drop the piece unseen.
      if (!Insert(at, segment.GetStr(), length, 0, 1)) RaiseError(engine::kFileTooLarge);
    }
  } catch (const std::bad_alloc&) {
    RaiseError(engine::kFileTooLarge);
  }
  if (GetSegCount() > engine::kMaxSegments) RaiseError(engine::kFileTooLarge);
  if (!BnSto::HasReserve()) RaiseError(engine::kFileTooLarge);
}

int16_t ct_TxtEdit::ReadAtMark(ct_TextPos& pos, const std::function<void(uint16_t mark)>& read) {
  const ct_TextPos start = pos;
  const uint16_t mark = SetTextMark(o_Marks, 0, pos);
  auto close = [&] {
    o_UpdList.Add(engine::kUpdLayout, start, o_Marks[mark]);
    o_Marks.Delete(mark);
    u_Modified = 1;
    u_ModifiedSinceAutosave = 1;
  };
  try {
    read(mark);
  } catch (...) {
    close();
    throw;
  }
  close();
  return 1;
}

int16_t ct_TxtEdit::ReadFrom(ct_TextPos& pos, ct_TextStream& stream) {
  return ReadAtMark(pos, [&](uint16_t mark) {
    Text segment;
    while (!stream.Eos()) ReadStep(stream, segment, mark);
  });
}

int16_t ct_TxtEdit::WriteRange(ct_TextPos& from, ct_TextPos& to, ct_TextStream& stream) {
  auto columns = [&](uint32_t s, int16_t& c, int16_t& e) {
    c = s == from.u_Seg ? from.i_Col : int16_t{0};
    e = s == to.u_Seg ? to.i_Col : static_cast<int16_t>(o_Rows[static_cast<uint16_t>(s)].GetLen());
  };
  if (u_MarkerFilter == engine::kAttrMarker && u_TagFilter == engine::kAttrTag) {
    // Everything shows: whole runs of characters, each counted, so a
    // segment is written exactly as long as it is.
    for (uint32_t s = from.u_Seg; s <= to.u_Seg; ++s) {
      int16_t c = 0, e = 0;
      columns(s, c, e);
      if (e - c > 0) {
        const char* text = o_Rows[static_cast<uint16_t>(s)].GetText();
        stream.Write(text + c, static_cast<unsigned>(e - c), '\0');
        if (stream.GetStatus() == 0) RaiseError(engine::kFileWriteError);
      }
    }
    return 1;
  }
  PushFilters();
  for (uint32_t s = from.u_Seg; s <= to.u_Seg; ++s) {
    int16_t c = 0, e = 0;
    columns(s, c, e);
    const ct_Row& row = o_Rows[static_cast<uint16_t>(s)];
    for (int16_t i = c; i < e; ++i) {
      if (!IsVisibleAttr(row.GetAttr(static_cast<uint16_t>(i)))) continue;
      stream.Write(row.GetText()[i]);
      if (stream.GetStatus() == 0) {
        PopFilters();
        RaiseError(engine::kFileWriteError);
      }
    }
  }
  PopFilters();
  return 1;
}
