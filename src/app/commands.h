// The menu and accelerator commands. A command with identifier n arrives as
// WM_COMMAND n and is keyed as CM_FIRST + n in the response tables; it goes
// to the focused window first and up through its parents to the frame, and
// one that nobody on the way answers has no effect. 24335-24337 are the MDI
// frame's own (CM_ARRANGEICONS, CM_TILECHILDREN, CM_CASCADECHILDREN).
#pragma once

#include <cstdint>

#include "platform/win/types.h"

// File.
inline constexpr WORD CM_OPENPAIR = 251;
inline constexpr WORD CM_OPENTEXT = 252;
inline constexpr WORD CM_CLOSEDOC = 253;
inline constexpr WORD CM_CLOSEALL = 254;
inline constexpr WORD CM_SAVE = 255;
inline constexpr WORD CM_SAVEAS = 256;
inline constexpr WORD CM_SAVEALL = 257;
inline constexpr WORD CM_PRINT = 258;
inline constexpr WORD CM_PRINTSETUP = 259;
inline constexpr WORD CM_QUIT = 260;
inline constexpr WORD CM_RECENTFILE = 261;  // entries 1-9: 261-269
inline constexpr WORD CM_RECENTFILE_LAST = 269;

// Edit.
inline constexpr WORD CM_UNDO = 301;
inline constexpr WORD CM_REDO = 302;
inline constexpr WORD CM_CUT = 303;
inline constexpr WORD CM_COPY = 304;
inline constexpr WORD CM_PASTE = 305;
inline constexpr WORD CM_FIND = 306;
inline constexpr WORD CM_FINDNEXT = 307;
inline constexpr WORD CM_REPLACE = 308;
inline constexpr WORD CM_GOTO = 309;
inline constexpr WORD CM_DELETEUPDATEMARK = 310;
inline constexpr WORD CM_TRANSLATETERM = 311;
inline constexpr WORD CM_TERMFROMDICT = 312;
inline constexpr WORD CM_SEGMENTTRANSLATED = 313;
inline constexpr WORD CM_ALLTRANSLATED = 314;
inline constexpr WORD CM_RAPIDENTRY = 315;
inline constexpr WORD CM_REFERENCELOOKUP = 316;
inline constexpr WORD CM_ACCEPTALLTERMS = 317;
inline constexpr WORD CM_MARKEDTERMSTODICT = 318;
inline constexpr WORD CM_BOOKMARK = 319;
inline constexpr WORD CM_AUTOTEXT = 320;

// Delete and segment editing.
inline constexpr WORD CM_DELETETOSEGSTART = 351;
inline constexpr WORD CM_DELETETOSEGEND = 352;
inline constexpr WORD CM_DELETETAG = 353;
inline constexpr WORD CM_DELETETONEXTTAG = 355;
inline constexpr WORD CM_DELETEALIGNEDSEGMENT = 356;

// Cursor.
inline constexpr WORD CM_SEGMENTSTART = 401;
inline constexpr WORD CM_SEGMENTEND = 402;
inline constexpr WORD CM_NEXTSEGMENT = 403;
inline constexpr WORD CM_PREVSEGMENT = 404;
inline constexpr WORD CM_NEXTUNTRANSLATED = 405;
inline constexpr WORD CM_PREVUNTRANSLATED = 406;
inline constexpr WORD CM_NEXTPARTIAL = 407;
inline constexpr WORD CM_PREVPARTIAL = 408;
inline constexpr WORD CM_NEXTTRANSLATABLE = 409;
inline constexpr WORD CM_PREVTRANSLATABLE = 410;

// View.
inline constexpr WORD CM_FOLDSEGMENTS = 451;
inline constexpr WORD CM_REMOVEFOLDING = 452;
inline constexpr WORD CM_FOLDATTRIBUTES = 453;
inline constexpr WORD CM_SYNCHRONIZE = 454;
inline constexpr WORD CM_SEARCHDICT = 455;
inline constexpr WORD CM_LINEBREAK = 456;
inline constexpr WORD CM_TAGPROTECTION = 457;
inline constexpr WORD CM_READONLY = 458;
inline constexpr WORD CM_MARKACTIVESEGMENT = 459;
inline constexpr WORD CM_SEGMENTCOLORS = 460;
inline constexpr WORD CM_SHORTDICTENTRIES = 461;
inline constexpr WORD CM_SEGMENTPERLINE = 462;
inline constexpr WORD CM_SHOWWINDOWTITLE = 463;

// Options.
inline constexpr WORD CM_DICTIONARY = 501;
inline constexpr WORD CM_PROJECT = 502;
inline constexpr WORD CM_PROFILE = 503;
inline constexpr WORD CM_WORDCOUNT = 504;
inline constexpr WORD CM_RECORDMACRO = 505;
inline constexpr WORD CM_MACRO = 506;
inline constexpr WORD CM_WORKDIR = 507;
inline constexpr WORD CM_STOPRECORDING = 508;
inline constexpr WORD CM_TERMCHECK = 509;
inline constexpr WORD CM_CREATETERMINOLOGY = 510;
inline constexpr WORD CM_FORMATOPTIONS = 511;
inline constexpr WORD CM_CODEPAGES = 512;
inline constexpr WORD CM_RECOUNTSEGMENTS = 513;
inline constexpr WORD CM_NETSETTINGS = 514;
inline constexpr WORD CM_SPELLCHECK = 515;
inline constexpr WORD CM_FORMATCHECK = 517;
inline constexpr WORD CM_SETTINGSDIALOG72 = 518;
inline constexpr WORD CM_ALIGNSTART = 520;
inline constexpr WORD CM_ALIGNNEXT = 521;
inline constexpr WORD CM_ALIGNOPTIONS = 522;
// The alignment to the end without questions (scripts, no menu item).
inline constexpr WORD CM_ALIGNUNATTENDED = 523;
inline constexpr WORD CM_INSERTEXTRACT = 524;

// Window: the windows of a pair, the global views and the arrangements.
inline constexpr WORD CM_SOURCEWINDOW = 551;
inline constexpr WORD CM_TARGETWINDOW = 552;
inline constexpr WORD CM_DICTWINDOW = 553;
inline constexpr WORD CM_NOTEBOOKWINDOW = 554;
inline constexpr WORD CM_GLOBALTEXT = 555;
inline constexpr WORD CM_GLOBALPAIRS = 556;
inline constexpr WORD CM_NETWINDOW = 557;
inline constexpr WORD CM_ARRANGEMENT = 601;  // arrangements 1-5: 601-605
inline constexpr WORD CM_ARRANGEMENT_LAST = 605;

// Help and the module dialog.
inline constexpr WORD CM_HELPINDEX = 651;
inline constexpr WORD CM_HELPONHELP = 652;
inline constexpr WORD CM_ABOUT = 653;
inline constexpr WORD CM_MODULEDIALOG = 660;

// Switching between documents.
inline constexpr WORD CM_NEXTPAIR = 24345;
inline constexpr WORD CM_PREVPAIR = 24346;
inline constexpr WORD CM_NEXTTEXT = 24347;
inline constexpr WORD CM_PREVTEXT = 24348;
inline constexpr WORD CM_FIRSTPAIR = 24349;
inline constexpr WORD CM_FIRSTTEXT = 24350;
inline constexpr WORD CM_LISTPAIRS = 24351;
inline constexpr WORD CM_LISTTEXTS = 24352;
// The frame's two menus: the full one while a language pair or a text is
// open, the short one otherwise; each plus the interface-language base.
inline constexpr WORD kMenuFull = 1200;
inline constexpr WORD kMenuShort = 1210;
inline constexpr WORD kAcceleratorTable = 1;  // found by the name "Corvane"
inline constexpr char kAcceleratorName[] = "Corvane";
// The Window menu's place in the menu bar, where the MDI frame lists its
// windows.
inline constexpr int kWindowMenuPosition = 5;
// The strings of the record-macro item (505 "&Record Macro...", while a
// recording runs 508 "Stop Macro &Recording").
inline constexpr WORD kStrRecordMacro = 21;
inline constexpr WORD kStrStopRecording = 22;

namespace app {

// The frame's menu for the state and the interface-language base.
constexpr WORD FrameMenuId(bool documentOpen, int16_t uiBase) {
  return static_cast<WORD>((documentOpen ? kMenuFull : kMenuShort) + uiBase);
}

// The help line of a menu item is the string of its identifier; for a popup
// it is the string of its first item's identifier minus 1 (the File popup
// shows string 250). Separators, menu-bar breaks and the system menu have
// none: 0.
constexpr WORD MenuHelpStringId(WORD command, int16_t uiBase) {
  return command == 0 ? 0 : static_cast<WORD>(command + uiBase);
}
constexpr WORD PopupHelpStringId(WORD firstItem, int16_t uiBase) {
  return firstItem == 0 ? 0 : static_cast<WORD>(firstItem - 1 + uiBase);
}

// The record-macro item: which identifier and string it carries.
struct MacroMenuItem {
  WORD command = CM_RECORDMACRO;
  WORD string = kStrRecordMacro;
};
constexpr MacroMenuItem RecordMacroItem(bool recording, int16_t uiBase) {
  return recording ? MacroMenuItem{CM_STOPRECORDING, static_cast<WORD>(kStrStopRecording + uiBase)}
                   : MacroMenuItem{CM_RECORDMACRO, static_cast<WORD>(kStrRecordMacro + uiBase)};
}

// The frame's accelerators in table order. The Window menu's texts name
// Alt+F5 beside "previous text" and Alt+F6 beside "next text" (and so for
// F7 and F8), while the keys run the opposite commands: both stay so,
// because users learnt the keys, not the labels.
struct Accelerator {
  BYTE vk = 0;
  BYTE modifiers = 0;  // kAccelShift | kAccelCtrl | kAccelAlt
  WORD command = 0;
};
inline constexpr BYTE kAccelShift = 1;
inline constexpr BYTE kAccelCtrl = 2;
inline constexpr BYTE kAccelAlt = 4;
inline constexpr int kAcceleratorCount = 30;
extern const Accelerator kFrameAccelerators[kAcceleratorCount];

// Commands without a menu item that still arrive as WM_COMMAND (by a key,
// or sent by the program itself) and are routed like menu commands.
inline constexpr WORD kCommandsWithoutMenuItem[] = {CM_REFERENCELOOKUP, CM_DELETEALIGNEDSEGMENT,
                                                    CM_MODULEDIALOG,    CM_SETTINGSDIALOG72,
                                                    CM_WORKDIR,         CM_FIRSTPAIR,
                                                    CM_FIRSTTEXT,       CM_ALIGNUNATTENDED};

// The program messages that text windows pass on to the frame, with
// wParam 0 and lParam 0.
extern const UINT kForwardedToFrame[7];
bool IsForwardedToFrame(UINT message);

// Program messages that the frame answers as one of its commands.
struct FrameAlias {
  UINT message = 0;
  WORD command = 0;
};
extern const FrameAlias kFrameAliases[7];
// The command the message stands for, 0 for none.
WORD FrameCommandOf(UINT message);

}  // namespace app
