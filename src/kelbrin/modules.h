// Module names of the precondition checks. The error code a user reads off
// the internal-error box is derived from these (see assert.h), so each string
// is part of the system's behaviour: the extension gives the kind letter
// (C code module, H header module whose checks run inline in its callers).
#pragma once

namespace kb::mod {

inline constexpr char StrC[] = "..\\UTIL/STR.CPP";
inline constexpr char StrH[] = "..\\UTIL/STR.H";
inline constexpr char StrProt[] = "..\\UTIL/STRPROT.CPP";
inline constexpr char StrManip[] = "..\\UTIL/STRMANIP.CPP";
inline constexpr char CharStr[] = "..\\UTIL\\CHARSTR.CPP";
inline constexpr char RegExpr[] = "..\\UTIL\\REGEXPR.CPP";
inline constexpr char Subst[] = "..\\UTIL\\SUBST.CPP";
inline constexpr char StrEd[] = "..\\UTIL\\STRED.CPP";
inline constexpr char Except[] = "..\\UTIL\\EXCEPT.CPP";
inline constexpr char FileName[] = "..\\UTIL\\FILENAME.CPP";
inline constexpr char BinFile[] = "..\\UTIL\\BINFILE.CPP";
inline constexpr char TextFile[] = "..\\UTIL\\TEXTFILE.CPP";
inline constexpr char SStream[] = "..\\UTIL\\SSTREAM.CPP";
inline constexpr char BStream[] = "..\\UTIL\\BSTREAM.CPP";
inline constexpr char Dir[] = "..\\UTIL\\DIR.CPP";
inline constexpr char DirScan[] = "..\\UTIL\\DIRSCAN.CPP";
inline constexpr char DirTree[] = "..\\UTIL\\DIRTREE.CPP";
inline constexpr char BinStore[] = "..\\UTIL\\BIN\\BINSTORE.CPP";
inline constexpr char BinDefsH[] = "..\\UTIL/BIN/DEFS.H";
inline constexpr char BlkStore[] = "..\\UTIL/BLKSTORE.CPP";
inline constexpr char DListC[] = "..\\COLL/DLIST.CPP";
inline constexpr char DListH[] = "..\\COLL/DLIST.H";
inline constexpr char DListNodH[] = "..\\COLL/DLISTNOD.H";
inline constexpr char PgArrayC[] = "..\\COLL/PGARRAY.CPP";
inline constexpr char PgArrayBsC[] = "..\\COLL\\PGARRAY.CPP";  // the compare-item instance
inline constexpr char PgArrayH[] = "..\\COLL/PGARRAY.H";
inline constexpr char ArrayC[] = "..\\COLL/ARRAY.CPP";
inline constexpr char ArrayBsC[] = "..\\COLL\\ARRAY.CPP";  // macro, autotext, hot-key, font arrays
inline constexpr char ArrayH[] = "..\\COLL/ARRAY.H";
inline constexpr char CompColl[] = "..\\COLL/COMPCOLL.CPP";
inline constexpr char PageSto[] = "..\\UTIL/PAGESTO.CPP";
inline constexpr char BTreeC[] = "..\\COLL/BTREE.CPP";
inline constexpr char BTreeH[] = "..\\COLL/BTREE.H";
inline constexpr char BTreeNodH[] = "..\\COLL/BTREENOD.H";
inline constexpr char Row[] = "..\\MISC\\ROW.CPP";
// The link to the terminology program.
inline constexpr char TermLink[] = "..\\DICT\\TERMLINK.CPP";
// The associative compare's own conversation with it.
inline constexpr char VeskDict[] = "..\\VESKCMP\\VESKDICT.CPP";
inline constexpr char TextMark[] = "..\\EDITOR\\TEXTMARK.CPP";
inline constexpr char Undo[] = "..\\EDITOR\\UNDO.CPP";
inline constexpr char UpdList[] = "..\\EDITOR\\UPDLIST.CPP";
inline constexpr char TxtBase[] = "..\\EDITOR\\TXTBASE.CPP";
inline constexpr char TxtCtrlH[] = "..\\EDITOR\\TXTCTRL.H";
inline constexpr char TxtEdit[] = "..\\EDITOR\\TXTEDIT.CPP";
inline constexpr char TxtFile[] = "..\\EDITOR\\TXTFILE.CPP";
inline constexpr char TxtStrm[] = "..\\EDITOR\\TXTSTRM.CPP";
inline constexpr char TxtRows[] = "..\\EDITOR\\TXTROWS.CPP";

// Views, view positions and the cursor.
inline constexpr char Views[] = "..\\EDITOR\\VIEWS.CPP";
inline constexpr char ViewTPH[] = "..\\EDITOR\\VIEWTP.H";
inline constexpr char ViewTP[] = "..\\EDITOR\\VIEWTP.CPP";
inline constexpr char ViewPos[] = "..\\EDITOR\\VIEWPOS.CPP";
inline constexpr char ViewSeg[] = "..\\EDITOR\\VIEWSEG.CPP";
inline constexpr char Cursor[] = "..\\EDITOR\\CURSOR.CPP";
inline constexpr char WinAutoT[] = "WINAUTOT.CPP";  // the AutoText dialog

// The alignment. No lines are documented for these modules' checks; each
// check keeps the fixed line it was given here.
inline constexpr char AlignCount[] = "..\\ALIGN\\COUNT.CPP";
inline constexpr char AlignTable[] = "..\\ALIGN\\TABLE.CPP";
inline constexpr char AlignSignatur[] = "..\\ALIGN\\SIGNATUR.CPP";
inline constexpr char AlignSegment[] = "..\\ALIGN\\SEGMENT.CPP";
inline constexpr char AlignLingAnal[] = "..\\ALIGN\\LINGANAL.CPP";
inline constexpr char AlignDicts[] = "..\\ALIGN\\DICTS.CPP";
inline constexpr char AlignRun[] = "..\\ALIGN\\ALIGN.CPP";
inline constexpr char AlignAccess[] = "..\\ALIGN\\ACCESS.CPP";
// The options dialog: these two name their module without an extension.
inline constexpr char AlignDlg[] = "..\\ALIGN\\ALGNDLG";
inline constexpr char AlignCoeff[] = "..\\ALIGN\\COEFF";

// The find, replace and fold options of the text windows.
inline constexpr char SrchRepl[] = "..\\EDITOR\\SRCHREPL.CPP";
inline constexpr char SrchReplH[] = "..\\EDITOR\\SRCHREPL.H";

// The text windows.
inline constexpr char WinText[] = "..\\EDITOR\\WINTEXT.CPP";
inline constexpr char WinTextH[] = "..\\EDITOR\\WINTEXT.H";
inline constexpr char WinText1[] = "..\\EDITOR\\WINTEXT1.CPP";
inline constexpr char WinText2[] = "..\\EDITOR\\WINTEXT2.CPP";
inline constexpr char WinText3[] = "..\\EDITOR\\WINTEXT3.CPP";
inline constexpr char WinSync[] = "..\\EDITOR\\WINSYNC.CPP";
inline constexpr char WinRem[] = "..\\EDITOR\\WINREM.CPP";

}  // namespace kb::mod
