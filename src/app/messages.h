// The program's message numbers, fixed once for every part of the program:
// the private window messages (UM_), the messages of the terminology link
// (TLM_), the window kinds and the set masks with which windows join a
// document's group. Menu commands are in commands.h.
//
// What every program message and editor command answers: 1 when the request
// was carried out, 0 when it was not possible. A posted message numbered
// strictly between 0x1400 and 0x7F00 that answers 0 makes the main loop
// beep; a sent one never does. wParam 13 marks a message the program sent
// to itself (an automatic save, a forwarded request): the answer then asks
// no questions, tells no partner window and leaves the activation alone.
// A text that travels with a message lies in ExchangeText, never in lParam.
#pragma once

#include <cstdint>

#include "platform/win/types.h"

// The number range in which a posted message answering 0 beeps (both ends
// excluded).
inline constexpr UINT kBeepRangeLow = 0x1400;
inline constexpr UINT kBeepRangeHigh = 0x7F00;
// The program's own messages and the editor commands among them.
inline constexpr UINT kProgramMessagesFirst = 0x1400;
inline constexpr UINT kProgramMessagesLast = 0x17FF;
inline constexpr UINT kEditorCommandsFirst = 0x1600;
inline constexpr UINT kEditorCommandsLast = 0x17B5;
// wParam of a message the program sent to itself.
inline constexpr WPARAM kSelfSent = 13;

// Notices of the outside library after a change of the profile, the project or
// the working directory, sent through the window registry.
inline constexpr UINT UM_LANGUAGECHANGED = 0x0400;
inline constexpr UINT UM_RELOADNET = 0x0404;
inline constexpr UINT UM_SETTINGSCHANGED = 0x0408;
inline constexpr UINT UM_FONTSCHANGED = 0x0409;
inline constexpr UINT UM_PROJECTCHANGED = 0x040C;
inline constexpr UINT UM_IGNOREDNOTICE = 0x0410;
inline constexpr UINT UM_WORKDIRCHANGED = 0x0418;

// Shell and window-set messages.
inline constexpr UINT UM_CURSORMOVED = 0x1401;
inline constexpr UINT UM_SHUTDOWN = 0x1402;
inline constexpr UINT UM_CLOSEDOC = 0x1404;
inline constexpr UINT UM_REDRAW = 0x1405;
inline constexpr UINT UM_QUERYCOMMANDSTATE = 0x1406;
inline constexpr UINT UM_OPENPAIR = 0x1410;
inline constexpr UINT UM_SAVE = 0x1411;
inline constexpr UINT UM_SAVEAS = 0x1412;
inline constexpr UINT UM_ISMODIFIED = 0x1414;
inline constexpr UINT UM_CLOSEKEY = 0x1415;
inline constexpr UINT UM_EXITKEY = 0x1416;
inline constexpr UINT UM_COMMANDSTATE = 0x1420;
inline constexpr UINT UM_SELECTIONSTATE = 0x1421;
inline constexpr UINT UM_SELECTARRANGEMENT = 0x1430;
inline constexpr UINT UM_APPLYARRANGEMENT = 0x1431;
inline constexpr UINT UM_RECALCCLIENT = 0x1432;
inline constexpr UINT UM_CHOOSEPROJECT = 0x1440;

// Synchronisation and segment messages of the language-pair windows.
inline constexpr UINT UM_SYNCGOTO = 0x1501;
inline constexpr UINT UM_SYNCPARTNER = 0x1502;
inline constexpr UINT UM_ALIGNSTARTED = 0x1505;
inline constexpr UINT UM_ALIGNSTOPPED = 0x1506;
inline constexpr UINT UM_ISSEGMENTTRANSLATED = 0x1508;
inline constexpr UINT UM_SAVEBOOKMARKS = 0x1510;
inline constexpr UINT UM_SHOWPOSITION = 0x1512;

// Editor commands: every key binding and most menu commands of a text window
// become one of these.
inline constexpr UINT UM_TYPECHAR = 0x1600;
inline constexpr UINT UM_CURSORLEFT = 0x1601;
inline constexpr UINT UM_CURSORRIGHT = 0x1602;
inline constexpr UINT UM_CURSORUP = 0x1603;
inline constexpr UINT UM_CURSORDOWN = 0x1604;
inline constexpr UINT UM_TEXTSTART = 0x1605;
inline constexpr UINT UM_TEXTEND = 0x1606;
inline constexpr UINT UM_WINDOWTOP = 0x1607;
inline constexpr UINT UM_WINDOWBOTTOM = 0x1608;
inline constexpr UINT UM_PAGEUP = 0x1609;
inline constexpr UINT UM_PAGEDOWN = 0x160A;
inline constexpr UINT UM_WORDLEFT = 0x160B;
inline constexpr UINT UM_WORDEND = 0x160C;
inline constexpr UINT UM_LINESTART = 0x160D;
inline constexpr UINT UM_LINEEND = 0x160E;
inline constexpr UINT UM_SEGMENTSTART = 0x160F;
inline constexpr UINT UM_SEGMENTEND = 0x1610;
inline constexpr UINT UM_SCROLLUP = 0x1611;
inline constexpr UINT UM_SCROLLDOWN = 0x1612;
inline constexpr UINT UM_GOTOBLOCKSTART = 0x1617;
inline constexpr UINT UM_GOTOBLOCKEND = 0x1618;
inline constexpr UINT UM_LINESTARTTEXT = 0x161A;
inline constexpr UINT UM_LINEENDTEXT = 0x161B;
inline constexpr UINT UM_SEGMENTSTARTTEXT = 0x161C;
inline constexpr UINT UM_SEGMENTENDTEXT = 0x161D;
inline constexpr UINT UM_WORDRIGHT = 0x161F;
inline constexpr UINT UM_GOTOROW = 0x1620;
inline constexpr UINT UM_GOTOSEGMENT = 0x1621;
inline constexpr UINT UM_GOTODIALOG = 0x1622;
inline constexpr UINT UM_GETSEGMENT = 0x1623;
inline constexpr UINT UM_GETENDSEGMENT = 0x1624;
inline constexpr UINT UM_SETBOOKMARK = 0x1630;
inline constexpr UINT UM_BOOKMARKDIALOG = 0x1631;
inline constexpr UINT UM_GOTOBOOKMARK = 0x1632;
inline constexpr UINT UM_SETBOOKMARKKEY = 0x1633;
inline constexpr UINT UM_GOTOBOOKMARKKEY = 0x1634;
inline constexpr UINT UM_BACKSPACE = 0x1641;
inline constexpr UINT UM_DELETECHAR = 0x1642;
inline constexpr UINT UM_DELETEWORD = 0x1643;
inline constexpr UINT UM_DELETELINE = 0x1644;
inline constexpr UINT UM_DELETEWORDLEFT = 0x1645;
inline constexpr UINT UM_DELETEWORDRIGHT = 0x1646;
inline constexpr UINT UM_DELETETOLINESTART = 0x1647;
inline constexpr UINT UM_DELETETOLINEEND = 0x1648;
inline constexpr UINT UM_DELETETOSEGMENTSTART = 0x1649;
inline constexpr UINT UM_DELETETOSEGMENTEND = 0x164A;
inline constexpr UINT UM_DELETETOPREVTAG = 0x164B;
inline constexpr UINT UM_DELETETONEXTTAG = 0x164C;
inline constexpr UINT UM_DELETEFORWARD = 0x164E;
inline constexpr UINT UM_DELETEBACKWARD = 0x164F;
inline constexpr UINT UM_ANCHORBLOCK = 0x1650;
inline constexpr UINT UM_EXTENDBLOCK = 0x1651;
inline constexpr UINT UM_EXTENDBLOCKRIGHT = 0x1652;
inline constexpr UINT UM_DELETEBLOCK = 0x1653;
inline constexpr UINT UM_CUT = 0x1654;
inline constexpr UINT UM_INSERTCLIPBOARD = 0x1655;
inline constexpr UINT UM_COPY = 0x1656;
inline constexpr UINT UM_MOVEBLOCK = 0x1657;
inline constexpr UINT UM_CLEARBLOCK = 0x1658;
inline constexpr UINT UM_STARTMARKING = 0x1659;
inline constexpr UINT UM_STOPMARKING = 0x165A;
inline constexpr UINT UM_PASTE = 0x165B;
inline constexpr UINT UM_ISBLOCKUNPROTECTED = 0x165C;
inline constexpr UINT UM_COPYBLOCK = 0x165D;
inline constexpr UINT UM_MARKWORD = 0x165E;
inline constexpr UINT UM_MARKLINE = 0x165F;
inline constexpr UINT UM_DELETESELECTION = 0x1660;
inline constexpr UINT UM_FINDDIALOG = 0x1671;
inline constexpr UINT UM_FINDNEXT = 0x1672;
inline constexpr UINT UM_FINDMARK = 0x1673;
inline constexpr UINT UM_FINDNEXTMARK = 0x1674;
inline constexpr UINT UM_FINDPREVIOUS = 0x1675;
inline constexpr UINT UM_FINDPREVIOUSMARK = 0x1676;
inline constexpr UINT UM_REPLACEDIALOG = 0x1678;
inline constexpr UINT UM_TAKEDICTWORD = 0x1680;
inline constexpr UINT UM_TAKEDICTWORDCHAR = 0x1681;
inline constexpr UINT UM_INSERTDICTWORD = 0x1682;
inline constexpr UINT UM_RAPIDENTRY = 0x1683;
inline constexpr UINT UM_DICTLOOKUP = 0x1685;
inline constexpr UINT UM_UNDO = 0x1690;
inline constexpr UINT UM_REDO = 0x1691;
inline constexpr UINT UM_RECORDMACRO = 0x16A0;
inline constexpr UINT UM_PLAYMACRO = 0x16A1;
inline constexpr UINT UM_RECORDINGSTOPPED = 0x16A2;
inline constexpr UINT UM_AUTOTEXTDIALOG = 0x16A3;
inline constexpr UINT UM_EXPANDAUTOTEXT = 0x16A4;
inline constexpr UINT UM_NEXTPAIR = 0x16B0;
inline constexpr UINT UM_PREVPAIR = 0x16B1;
inline constexpr UINT UM_TOGGLEOVERWRITE = 0x16F0;
inline constexpr UINT UM_PRINT = 0x16F5;
inline constexpr UINT UM_SPELLCHECK = 0x16F7;

// Traffic between the windows of a language pair and the terminology functions;
// 0x1790-0x1794 ask a text window for a text, which it leaves in ExchangeText.
inline constexpr UINT UM_SEARCHCONTINUE = 0x1700;
inline constexpr UINT UM_MARKTERM = 0x1701;
inline constexpr UINT UM_RESETVIEW = 0x1710;
inline constexpr UINT UM_DICTTRANSLATION = 0x1711;
inline constexpr UINT UM_SEARCHRESTART = 0x1720;
inline constexpr UINT UM_SEARCHRESTARTATCURSOR = 0x1721;
inline constexpr UINT UM_TRANSFERTERM = 0x1730;
inline constexpr UINT UM_CHECKTERM = 0x1731;
inline constexpr UINT UM_CREATETERMINOLOGY = 0x1732;
inline constexpr UINT UM_ADDTERMPAIR = 0x1733;
inline constexpr UINT UM_SYNCSOURCE = 0x1734;
inline constexpr UINT UM_SCROLLDICTUP = 0x1781;
inline constexpr UINT UM_SCROLLDICTDOWN = 0x1782;
inline constexpr UINT UM_SCROLLSOURCEUP = 0x1783;
inline constexpr UINT UM_SCROLLSOURCEDOWN = 0x1784;
inline constexpr UINT UM_GETTEXTATPOS = 0x1790;
inline constexpr UINT UM_GETTEXTRANGE = 0x1791;
inline constexpr UINT UM_GETSEGMENTTEXT = 0x1792;
inline constexpr UINT UM_GETWORDATCURSOR = 0x1793;
inline constexpr UINT UM_GETBLOCKTEXT = 0x1794;
inline constexpr UINT UM_REFERENCEPROPOSAL = 0x17A0;
inline constexpr UINT UM_ALIGNSTART = 0x17B0;
inline constexpr UINT UM_ALIGNNEXT = 0x17B1;
inline constexpr UINT UM_PUBLISHWINDOW = 0x17B2;
inline constexpr UINT UM_ALIGNRUNNING = 0x17B3;
inline constexpr UINT UM_NOTEBOOKREFERENCE = 0x17B4;
inline constexpr UINT UM_REPLACESEGMENT = 0x17B5;

// Status texts for the frame.
inline constexpr UINT UM_SHAREDSTATUSTEXT = 0x1800;
inline constexpr UINT UM_CLEARSTATUSTEXT = 0x1801;
inline constexpr UINT UM_REFLOWPROGRESS = 0x1802;

// Frame-internal.
inline constexpr UINT UM_PROGRESSTICK = 0x4000;
inline constexpr UINT UM_UPDATETITLE = 0x4001;
inline constexpr UINT UM_LAYOUT = 0x4002;
// The terminology link. To the terminology program, in the search
// conversation:
inline constexpr UINT TLM_SETCLIENT = 0x4400;
inline constexpr UINT TLM_SEARCHNEXT = 0x4401;  // also back to the client
inline constexpr UINT TLM_SEGMENT = 0x4403;     // also back to the compare link
inline constexpr UINT TLM_CONNECTED = 0x4405;
inline constexpr UINT TLM_CLOSING = 0x4406;
inline constexpr UINT TLM_SHOWTERM = 0x4407;
inline constexpr UINT TLM_NEWENTRY = 0x4408;
inline constexpr UINT TLM_ADDPAIR = 0x4409;
inline constexpr UINT TLM_LOOKUP = 0x440B;
inline constexpr UINT TLM_RESUME = 0x440C;  // also back to the frame
inline constexpr UINT TLM_CLOSED = 0x440E;
inline constexpr UINT TLM_ALTERNATIVE = 0x4412;
inline constexpr UINT TLM_MARKING = 0x4415;
inline constexpr UINT TLM_OPTION = 0x4416;
inline constexpr UINT TLM_BUSY = 0x4417;
inline constexpr UINT TLM_SPELLREQUEST = 0x4475;
inline constexpr UINT TLM_SPELLRELEASE = 0x4476;
// In the import conversation:
inline constexpr UINT TLM_IMPORTBEGIN = 0x4450;
inline constexpr UINT TLM_IMPORTFILE = 0x4451;  // also the answer to the dialog
inline constexpr UINT TLM_IMPORTEND = 0x4452;
inline constexpr UINT TLM_ENTRYBEGIN = 0x4453;
inline constexpr UINT TLM_ENTRYEND = 0x4454;
inline constexpr UINT TLM_ENTRYHEAD = 0x4455;
inline constexpr UINT TLM_ENTRYTERM = 0x4456;
// From the terminology program to the editor:
inline constexpr UINT TLM_SEGRESULT = 0x4402;
inline constexpr UINT TLM_LINKCLOSED = 0x4404;
inline constexpr UINT TLM_STOP = 0x440D;
inline constexpr UINT TLM_TERMCHOSEN = 0x4413;
inline constexpr UINT TLM_IMPORTCANCEL = 0x4457;
inline constexpr UINT TLM_IMPORTDONE = 0x4458;
inline constexpr UINT TLM_SPELLGRANT = 0x4477;
// From the link to the editor's own previous client:
inline constexpr UINT TLM_CLIENTLOST = 0x440F;
inline constexpr UINT kLinkMessagesFirst = 0x4400;
inline constexpr UINT kLinkMessagesLast = 0x4477;

// Window kinds, as a text window's GetWinType answers them; the arrangement
// and placement records of the profile are indexed by them.
enum WinKind : int16_t { Src = 0, Dst = 1, Dic = 2, Rem = 3, Vesk = 4, Txt = 5 };
inline constexpr int kWinKinds = 6;

// Set masks: a window joins its document's group with the mask of its kind,
// and a group send reaches the members whose mask shares a bit with the one
// sent (-1 every member).
inline constexpr uint32_t kSetMaskSrc = 0x10000;
inline constexpr uint32_t kSetMaskDst = 0x20000;
inline constexpr uint32_t kSetMaskDic = 0x40000;
inline constexpr uint32_t kSetMaskRem = 0x80000;
inline constexpr uint32_t kSetMaskVesk = 0x100000;
inline constexpr uint32_t kSetMaskAll = 0xFFFFFFFFu;
// A single text shares the target's mask: what a pair sends its target, a
// single text answers too.
constexpr uint32_t SetMaskOfKind(int16_t kind) {
  return kind == Txt ? kSetMaskDst : (kind >= Src && kind < Txt ? 0x10000u << kind : 0u);
}

// Masks of the process-wide window registry.
inline constexpr uint32_t kRegistryMaskFrame = 0x3F;
inline constexpr uint32_t kRegistryMaskTextWindow = 4;
