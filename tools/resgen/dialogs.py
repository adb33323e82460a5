"""Dialog templates: one layout per dialog, its texts in three languages.

Positions and sizes are dialog units; every layout is made for the longest
of its three languages."""

from emit import T

POPUP = "WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME"
PAGE = "WS_CHILD"
FONT = (8, "MS Sans Serif")

OK = T("&OK", "&OK", "&OK")
CANCEL = T("&Abbrechen", "&Cancel", "&Annuler")
HELP = T("&Hilfe", "&Help", "A&ide")
NAME = T("&Name:", "&Name:", "&Nom :")

TAB = "WS_TABSTOP"
GROUPTAB = "WS_GROUP | WS_TABSTOP"
DEFBUTTON = "BS_DEFPUSHBUTTON | WS_TABSTOP"
PUSH = "BS_PUSHBUTTON | WS_TABSTOP"
CHECK = "BS_AUTOCHECKBOX | WS_TABSTOP"
RADIO = "BS_AUTORADIOBUTTON"
FIRSTRADIO = "BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP"
GROUPBOX = "BS_GROUPBOX"
EDIT = "WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP"
DROPDOWN = "CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_TABSTOP"
DROPLIST = "CBS_DROPDOWNLIST | WS_TABSTOP"
LABEL = ""
HIDDEN = " | ~WS_VISIBLE"


class Dialog:
    def __init__(self, number, caption, rect, controls, style=POPUP, cls=None, every_language=False):
        self.number, self.caption, self.rect, self.controls = number, caption, rect, controls
        self.style, self.cls, self.every_language = style, cls, every_language


def c(ident, cls, text, x, y, w, h, style=""):
    return (ident, cls, text, x, y, w, h, style)


def buttons_right(x, y, width, entries):
    """A column of push buttons, 17 units apart; the first with its own style."""
    out = []
    for i, (ident, text, style) in enumerate(entries):
        out.append(c(ident, "button", text, x, y + 17 * i, width, 14, style))
    return out


# ---- text windows -----------------------------------------------------------

SRC = T("Src", "Src", "Src")
DST = T("Dst", "Dst", "Dst")

FIND = Dialog(1010, T("Suchen", "Find", "Rechercher"), (20, 20, 364, 138), [
    c(-1, "static", T("&Suchen nach:", "&Find What:", "&Rechercher :"), 6, 8, 70, 8),
    c(101, "combobox", "", 80, 6, 156, 72, DROPDOWN),
    c(130, "button", SRC, 242, 7, 28, 10, FIRSTRADIO + HIDDEN),
    c(131, "button", DST, 272, 7, 28, 10, RADIO + HIDDEN),
    c(120, "static", T("Ersetzen &durch:", "Replace &With:", "Remplacer &par :"), 6, 24, 70, 8, "~WS_VISIBLE"),
    c(102, "combobox", "", 80, 22, 156, 72, DROPDOWN + HIDDEN),
    c(-1, "button", T("Optio&nen", "Optio&ns", "Optio&ns"), 6, 40, 140, 62, GROUPBOX),
    c(121, "button", T("Groß-/Kleinschreibung", "Match Case ", "Respecter la casse"), 12, 51, 128, 10, CHECK),
    c(122, "button", T("Reguläre Ausdrücke", "Regular Expressions", "Expressions régulières"), 12, 63, 128, 10, CHECK),
    c(103, "button", T("Nur ganze Wörter", "Whole Words Only", "Mots entiers seulement"), 12, 75, 128, 10, CHECK),
    c(104, "button", T("Bestätigen", "Confirm", "Confirmer"), 12, 87, 128, 10, CHECK + HIDDEN),
    c(-1, "button", T("&Richtung", "&Direction", "&Direction"), 152, 40, 148, 26, GROUPBOX),
    c(110, "button", T("Abwärts", "Down", "Vers le bas"), 158, 51, 66, 10, FIRSTRADIO),
    c(111, "button", T("Aufwärts", "Up", "Vers le haut"), 226, 51, 70, 10, RADIO),
    c(-1, "button", T("Beginnen &bei", "&Start At", "Dé&but"), 152, 70, 148, 38, GROUPBOX),
    c(112, "button", T("Schreibmarke", "From Cursor", "Depuis le curseur"), 158, 81, 136, 10, FIRSTRADIO),
    c(113, "button", T("Anfang / Ende", "From Start / End", "Depuis le début / la fin"), 158, 93, 136, 10, RADIO),
    c(-1, "button", T("B&ereich", "&Range", "É&tendue"), 6, 106, 140, 26, GROUPBOX),
    c(114, "button", T("Ganzer Text", "Whole Text", "Texte entier"), 12, 117, 62, 10, FIRSTRADIO),
    c(115, "button", T("Markierung", "Marked Text", "Texte marqué"), 76, 117, 66, 10, RADIO),
] + buttons_right(308, 6, 50, [(1, OK, DEFBUTTON), (2, CANCEL, PUSH), (998, HELP, PUSH)]))

FOLD = Dialog(1020, T("Segmente falten", "Fold Segments", "Replier les segments"), (20, 20, 336, 180), [
    c(190, "static", T("&Erster Ausdruck:", "F&irst Expression:", "&Première expression :"), 6, 8, 80, 8),
    c(101, "combobox", "", 90, 6, 174, 72, DROPDOWN),
    c(130, "button", SRC, 268, 7, 28, 10, FIRSTRADIO + HIDDEN),
    c(131, "button", DST, 298, 7, 28, 10, RADIO + HIDDEN),
    c(191, "static", T("&Zweiter Ausdruck:", "&Second Expression:", "&Deuxième expression :"), 6, 24, 80, 8),
    c(102, "combobox", "", 90, 22, 174, 72, DROPDOWN),
    c(132, "button", SRC, 268, 23, 28, 10, FIRSTRADIO + HIDDEN),
    c(133, "button", DST, 298, 23, 28, 10, RADIO + HIDDEN),
    c(-1, "button", T("Falt&kriterien", "Folding &Criteria", "&Critères de repliement"), 6, 40, 200, 62, GROUPBOX),
    c(106, "button", T("Segmente ohne Ausdruck anzeigen", "Display Segments Without Expression",
                       "Afficher les segments sans expression"), 12, 51, 190, 10, FIRSTRADIO),
    c(107, "button", T("Segmente mit Ausdruck anzeigen", "Display Segments With Expression",
                       "Afficher les segments avec expression"), 12, 63, 190, 10, RADIO),
    c(108, "button", T("Segmente zwischen beiden Ausdrücken", "Segments Between Both Expressions",
                       "Segments entre les deux expressions"), 12, 75, 190, 10, RADIO),
    c(109, "button", T("Segmente außerhalb beider Ausdrücke", "Segments Outside Both Expressions",
                       "Segments hors des deux expressions"), 12, 87, 190, 10, RADIO),
    c(-1, "button", T("&Faltung", "&Folding", "&Repliement"), 6, 106, 200, 38, GROUPBOX),
    c(111, "button", T("Vorherige Faltung wiederholen", "Repeat Previous Folding", "Répéter le repliement précédent"),
      12, 117, 190, 10, FIRSTRADIO),
    c(112, "button", T("Vorherige Faltung aufheben", "Undo Previous Folding", "Annuler le repliement précédent"),
      12, 129, 190, 10, RADIO),
    c(-1, "button", T("O&ptionen", "Optio&ns", "Optio&ns"), 212, 40, 118, 50, GROUPBOX),
    c(121, "button", T("Groß-/Kleinschreibung", "Match Case ", "Respecter la casse"), 218, 51, 108, 10, CHECK),
    c(122, "button", T("Reguläre Ausdrücke", "Regular Expressions", "Expressions régulières"), 218, 63, 108, 10, CHECK),
    c(123, "button", T("Nur ganze Wörter", "Whole Words Only", "Mots entiers seulement"), 218, 75, 108, 10, CHECK),
    c(-1, "button", T("Falt&bereich", "Folding &Range", "É&tendue"), 212, 94, 118, 38, GROUPBOX),
    c(116, "button", T("Ganzer Text", "Whole Text", "Texte entier"), 218, 105, 108, 10, FIRSTRADIO),
    c(117, "button", T("Markierter Text", "Marked Text", "Texte marqué"), 218, 117, 108, 10, RADIO),
    c(-1, "button", T("Umgebung", "Range", "Voisinage"), 212, 136, 118, 38, GROUPBOX),
    c(-1, "static", T("Segmente &darüber", "Segments &Above", "Segments au-dess&us"), 218, 148, 82, 8),
    c(126, "edit", "", 302, 146, 22, 12, EDIT),
    c(-1, "static", T("Segmente da&runter", "Segments &Below", "Segments &en dessous"), 218, 161, 82, 8),
    c(127, "edit", "", 302, 159, 22, 12, EDIT),
    c(1, "button", OK, 6, 156, 56, 14, DEFBUTTON),
    c(2, "button", CANCEL, 68, 156, 56, 14, PUSH),
    c(998, "button", HELP, 130, 156, 56, 14, PUSH),
])

DISPLAY = T("Attribute anzeigen", "Display Attributes", "Afficher les attributs")
FIRST_ONLY = T("Nur erstes Zeichen", "First Character Only", "Premier caractère seulement")
NO_DISPLAY = T("Attribute nicht anzeigen", "Don't Display Attributes", "Ne pas afficher les attributs")

FOLD_ATTR = Dialog(1030, T("Faltattribute", "Fold Attributes", "Attributs de repliement"), (20, 20, 232, 106), [
    c(-1, "button", T("&Tags", "&TAGs", "&Balises"), 6, 4, 160, 46, GROUPBOX),
    c(110, "button", DISPLAY, 12, 15, 148, 10, FIRSTRADIO),
    c(111, "button", FIRST_ONLY, 12, 27, 148, 10, RADIO),
    c(112, "button", NO_DISPLAY, 12, 39, 148, 10, RADIO),
    c(-1, "button", T("&Segmentgrenzen", "&Segment Limits", "&Limites de segment"), 6, 54, 160, 46, GROUPBOX),
    c(115, "button", DISPLAY, 12, 65, 148, 10, FIRSTRADIO),
    c(116, "button", FIRST_ONLY, 12, 77, 148, 10, RADIO),
    c(117, "button", NO_DISPLAY, 12, 89, 148, 10, RADIO),
] + buttons_right(174, 6, 52, [(1, OK, DEFBUTTON), (2, CANCEL, PUSH), (998, HELP, PUSH)]))

CONFIRM = Dialog(1040, T("Ersetzen bestätigen", "Confirm Replace", "Confirmer le remplacement"), (20, 20, 290, 76), [
    c(-1, "static", "#32514", 8, 8, 20, 20, "SS_ICON"),
    c(101, "static", "", 36, 6, 246, 16, "SS_NOPREFIX"),
    c(102, "edit", "", 36, 24, 246, 12, EDIT),
    c(103, "static", "", 36, 40, 246, 8, "SS_NOPREFIX"),
    c(800, "button", T("&Ja", "&Yes", "&Oui"), 36, 56, 58, 14, DEFBUTTON),
    c(801, "button", T("&Nein", "&No", "&Non"), 98, 56, 58, 14, PUSH),
    c(802, "button", T("A&lle", "&All", "&Tout"), 160, 56, 58, 14, PUSH),
    c(803, "button", CANCEL, 222, 56, 58, 14, PUSH),
])

MESSAGE = Dialog(1045, "Corvane", (20, 20, 240, 56), [
    c(-1, "static", "#32515", 8, 8, 20, 20, "SS_ICON"),
    c(101, "static", "", 34, 8, 198, 20, "SS_CENTER | SS_NOPREFIX"),
    c(1, "button", "&OK", 95, 36, 50, 14, DEFBUTTON),
], every_language=True)

VALUE = T("&Wert:", "&Value:", "&Valeur :")

GOTO = Dialog(1050, T("Gehe zu", "Go To", "Atteindre"), (20, 20, 186, 96), [
    c(-1, "static", VALUE, 8, 10, 44, 8),
    c(103, "edit", "", 54, 8, 62, 12, EDIT),
] + buttons_right(124, 6, 56, [(110, T("&Segment", "&Segment", "&Segment"), DEFBUTTON),
                               (111, T("&Zeile", "&Line", "&Ligne"), PUSH),
                               (112, T("&Lesezeichen", "&Bookmark", "Si&gnet"), PUSH),
                               (2, CANCEL, PUSH), (998, HELP, PUSH)]))

BOOKMARK = Dialog(1400, T("Lesezeichen einfügen", "Insert Bookmark", "Insérer un signet"), (20, 20, 186, 62), [
    c(-1, "static", VALUE, 8, 10, 44, 8),
    c(103, "edit", "", 54, 8, 62, 12, EDIT),
] + buttons_right(124, 6, 56, [(1, OK, DEFBUTTON), (2, CANCEL, PUSH), (998, HELP, PUSH)]))

WINDOWS = [FIND, FOLD, FOLD_ATTR, CONFIRM, MESSAGE, GOTO, BOOKMARK]

# ---- shell ------------------------------------------------------------------

COLUMNS = [T("Nicht übersetzt", "Not translated", "Non traduits"),
           T("Teilweise", "Partially", "Partiellement"),
           T("Vollständig", "Completely", "Entièrement"),
           T("Gesamt", "Total", "Total")]
ROWS = [(110, T("Zeichen ohne Tags", "Characters without tags", "Caractères sans balises")),
        (114, T("Wörter ohne Tags", "Words without tags", "Mots sans balises")),
        (120, T("Zeichen mit Tags", "Characters with tags", "Caractères avec balises")),
        (124, T("Wörter mit Tags", "Words with tags", "Mots avec balises"))]


def word_count_controls():
    out = [c(-1, "static", text, 104 + 60 * i, 8, 56, 8, "SS_RIGHT") for i, text in enumerate(COLUMNS)]
    for row, (first, label) in enumerate(ROWS):
        y = 24 + 14 * row
        out.append(c(-1, "static", label, 6, y, 96, 8))
        out += [c(first + i, "static", "0", 104 + 60 * i, y, 56, 8, "SS_RIGHT") for i in range(4)]
    out.append(c(-1, "static", "", 6, 82, 338, 1, "SS_GRAYRECT"))
    out.append(c(102, "button", T("&Speichern", "&Save", "&Enregistrer"), 232, 88, 54, 14, PUSH))
    out.append(c(2, "button", CANCEL, 290, 88, 54, 14, DEFBUTTON))
    return out


WORD_COUNT = Dialog(1060, T("Wortzählung", "Word Count", "Comptage des mots"), (20, 20, 350, 108),
                    word_count_controls())

ABOUT = Dialog(1070, T("Über CORVANE", "About CORVANE", "À propos de CORVANE"), (20, 20, 220, 112), [
    c(101, "button", "", 8, 8, 64, 64, "BS_OWNERDRAW"),
    c(-1, "static", T("CORVANE für Windows", "CORVANE for Windows", "CORVANE pour Windows"), 80, 10, 132, 8),
    c(-1, "static", "Version 2.6", 80, 22, 132, 8),
    c(-1, "static", T("Translation-Memory-Editor für Sprachpaare.", "Translation memory editor for language pairs.",
                      "Éditeur de mémoire de traduction pour paires de langues."), 80, 36, 132, 16),
    c(-1, "static", T("Mit Dank an die Autoren der freien Bibliotheken, auf denen er aufbaut.",
                      "With thanks to the authors of the free libraries it is built on.",
                      "Avec nos remerciements aux auteurs des bibliothèques libres sur lesquelles il repose."),
      80, 56, 132, 24),
    c(1, "button", OK, 85, 90, 50, 14, DEFBUTTON),
], cls="Corvane_About")

SHIFT = T("Umschalt +", "Shift +", "Maj +")
CTRL = T("Strg +", "Ctrl +", "Ctrl +")
HOTKEY = T("&Taste:", "Hot &key:", "&Touche :")


def hot_key_row(y):
    return [c(-1, "static", HOTKEY, 6, y + 2, 44, 8),
            c(102, "button", SHIFT, 52, y + 2, 50, 10, CHECK),
            c(103, "button", CTRL, 104, y + 2, 36, 10, CHECK),
            c(104, "combobox", "", 142, y, 34, 90, DROPDOWN)]


RECORD_MACRO = Dialog(1080, T("Makro aufzeichnen", "Record Macro", "Enregistrer une macro"), (20, 20, 240, 62), [
    c(-1, "static", NAME, 6, 8, 44, 8),
    c(101, "edit", "", 52, 6, 124, 12, EDIT),
] + hot_key_row(22) + buttons_right(184, 6, 50, [(1, OK, DEFBUTTON), (2, CANCEL, PUSH), (998, HELP, PUSH)]))

MACRO_LIST = Dialog(1090, T("Makros", "Macros", "Macros"), (20, 20, 256, 112), [
    c(-1, "static", NAME, 6, 8, 44, 8),
    c(110, "combobox", "", 52, 6, 124, 90, DROPDOWN),
] + hot_key_row(22) + buttons_right(184, 6, 66, [
    (205, T("&Makro ausführen", "Run &Macro", "Exécuter la &macro"), PUSH),
    (200, T("&Bearbeiten...", "&Edit...", "Modi&fier..."), PUSH),
    (201, T("&Löschen", "De&lete", "&Supprimer"), PUSH),
    (1, OK, DEFBUTTON), (2, CANCEL, PUSH), (998, HELP, PUSH)]))

MACRO_EDIT = Dialog(1095, T("Makro bearbeiten", "Edit Macro", "Modifier la macro"), (20, 20, 240, 124), [
    c(101, "edit", "", 6, 6, 228, 90, "WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP"),
    c(1, "button", OK, 66, 104, 52, 14, DEFBUTTON),
    c(2, "button", CANCEL, 124, 104, 52, 14, PUSH),
    c(998, "button", HELP, 182, 104, 52, 14, PUSH),
])

PRINT = Dialog(1100, T("Drucken", "Print", "Imprimer"), (20, 20, 262, 110), [
    c(-1, "static", T("Drucker:", "Printer:", "Imprimante :"), 6, 8, 46, 8),
    c(120, "static", "", 54, 8, 140, 8, "SS_LEFTNOWORDWRAP | SS_NOPREFIX"),
    c(-1, "button", T("Druckbereich", "Print Range", "Étendue"), 6, 22, 188, 50, GROUPBOX),
    c(111, "button", T("Al&les", "&All", "&Tout"), 12, 33, 80, 10, FIRSTRADIO),
    c(112, "button", T("&Markierter Text", "&Marked Text", "Texte &marqué"), 12, 45, 80, 10, RADIO),
    c(113, "button", T("&Segmente", "&Segments", "&Segments"), 12, 57, 56, 10, RADIO),
    c(-1, "static", T("&von", "f&rom", "&de"), 70, 58, 16, 8, "SS_RIGHT"),
    c(116, "edit", "", 88, 56, 34, 12, EDIT),
    c(-1, "static", T("b&is", "&to", "&à"), 124, 58, 16, 8, "SS_RIGHT"),
    c(117, "edit", "", 142, 56, 34, 12, EDIT),
    c(101, "button", T("Segmentpaare", "Segment Pairs", "Paires de segments"), 6, 78, 188, 10, CHECK),
    c(102, "button", T("Seitennummerierung je Datei", "Page Numbering per File", "Numérotation des pages par fichier"),
      6, 90, 188, 10, CHECK),
] + buttons_right(202, 6, 54, [(1, OK, DEFBUTTON), (2, CANCEL, PUSH),
                               (130, T("Einrichten...", "Setup...", "Configurer..."), PUSH), (998, HELP, PUSH)]))


def select_dialog(number, caption):
    return Dialog(number, caption, (20, 20, 230, 94), [
        c(101, "listbox", "", 6, 6, 164, 82, "LBS_NOTIFY | WS_VSCROLL | WS_HSCROLL | WS_BORDER | WS_TABSTOP"),
    ] + buttons_right(176, 6, 48, [(1, OK, DEFBUTTON), (2, CANCEL, PUSH)]))


SELECT_PAIR = select_dialog(1150, T("Sprachpaar wählen", "Select Language Pair", "Choisir une paire de langues"))
SELECT_TEXT = select_dialog(1155, T("Text wählen", "Select Text", "Choisir un texte"))

AUTOTEXT = Dialog(1600, T("AutoText", "AutoText", "Texte automatique"), (20, 20, 312, 122), [
    c(-1, "static", NAME, 6, 6, 110, 8),
    c(111, "edit", "", 6, 16, 114, 12, EDIT),
    c(110, "listbox", "", 6, 32, 114, 84, "LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP"),
    c(-1, "static", T("Text:", "Text:", "Texte :"), 126, 6, 120, 8),
    c(200, "static", "", 126, 16, 120, 100, "WS_BORDER | SS_NOPREFIX"),
] + buttons_right(252, 6, 54, [(205, T("&Einfügen", "&Insert", "&Insérer"), DEFBUTTON), (2, CANCEL, PUSH),
                               (201, T("&Löschen", "&Delete", "&Supprimer"), PUSH),
                               (206, T("&Hinzufügen", "&Add", "A&jouter"), PUSH),
                               (998, T("H&ilfe", "&Help", "Ai&de"), PUSH)]))

SHELL = [WORD_COUNT, ABOUT, RECORD_MACRO, MACRO_LIST, MACRO_EDIT, PRINT, SELECT_PAIR, SELECT_TEXT, AUTOTEXT]

# ---- translation windows -------------------------------------------------------

FORMAT_CHECK = Dialog(1500, T("Prüfoptionen", "Check-Options", "Options de contrôle"), (20, 20, 318, 110), [
    c(-1, "static", T("Was soll geprüft werden?", "What should be checked?", "Que faut-il contrôler ?"), 6, 6, 240, 8),
    c(111, "button", T("Tags", "Tags", "Balises"), 12, 20, 110, 10, CHECK + " | WS_DISABLED"),
    c(110, "button", T("Zahlen", "Numbers", "Nombres"), 12, 32, 110, 10, CHECK),
    c(100, "button", T("Leerraum vor dem Text", "Space before Text", "Espace avant le texte"), 12, 44, 110, 10, CHECK),
    c(101, "button", T("Leerraum nach dem Text", "Space after Text", "Espace après le texte"), 12, 56, 110, 10, CHECK),
    c(102, "button", T("Autokorrektur", "Auto-Correction", "Correction automatique"), 128, 20, 118, 10, CHECK),
    c(121, "button", T("Rechtschreibung", "Spelling", "Orthographe"), 128, 32, 118, 10, CHECK),
    c(120, "button", T("Terminologie", "Terminology", "Terminologie"), 128, 44, 118, 10, CHECK),
    c(130, "button", T("Ab Schreibmarke", "From Cursor Position", "À partir du curseur"), 128, 56, 118, 10, CHECK),
    c(215, "static", T("Dezimaltrennzeichen ändern:", "Change Decimal Delimiters:", "Séparateur décimal :"),
      6, 74, 128, 8),
    c(115, "combobox", "", 136, 72, 110, 80, DROPLIST),
    c(216, "static", T("Tausendertrennzeichen ändern:", "Change Thousands-Separator:", "Séparateur de milliers :"),
      6, 90, 128, 8),
    c(116, "combobox", "", 136, 88, 110, 80, DROPLIST),
] + buttons_right(256, 6, 56, [(1, T("Starten", "Start", "Démarrer"), PUSH), (10, OK, DEFBUTTON),
                               (2, CANCEL, PUSH), (998, HELP, PUSH)]))

TERM_LIST = "LBS_SORT | LBS_EXTENDEDSEL | LBS_NOTIFY | LBS_WANTKEYBOARDINPUT | WS_VSCROLL | WS_BORDER | WS_TABSTOP"
DELETE = T("Löschen", "Delete", "Supprimer")

CREATE_TERMS = Dialog(1170, T("Terminologie erstellen", "Create Terminology", "Créer la terminologie"),
                      (20, 20, 322, 184), [
    c(-1, "static", T("Allgemeine Begriffe", "Common Terms", "Termes courants"), 6, 6, 124, 8),
    c(110, "listbox", "", 6, 16, 118, 122, TERM_LIST),
    c(121, "button", T("Verschieben ->", "Move ->", "Déplacer ->"), 129, 52, 64, 14, PUSH),
    c(120, "button", T("<- Verschieben", "<- Move", "<- Déplacer"), 129, 72, 64, 14, PUSH),
    c(-1, "static", T("Fachterminologie", "Special Terminology", "Terminologie spécialisée"), 198, 6, 118, 8),
    c(111, "listbox", "", 198, 16, 118, 122, TERM_LIST),
    c(130, "button", DELETE, 6, 142, 56, 14, PUSH),
    c(131, "button", DELETE, 198, 142, 56, 14, PUSH),
    c(-1, "static", "", 6, 160, 310, 1, "SS_GRAYRECT"),
    c(1, "button", OK, 144, 164, 54, 14, DEFBUTTON),
    c(2, "button", CANCEL, 203, 164, 54, 14, PUSH),
    c(998, "button", HELP, 262, 164, 54, 14, PUSH),
])

TRANSLATION = [FORMAT_CHECK, CREATE_TERMS]

# ---- alignment ----------------------------------------------------------------

SAVE = T("&Speichern", "&Save", "&Enregistrer")

ALIGN = Dialog(1700, T("Ausrichtung", "Alignment", "Alignement"), (20, 20, 348, 206), [])

OPTIONS_PAGE = Dialog(1701, "", (0, 0, 340, 184), [
    c(-1, "button", T("Bestätigung", "Confirmation", "Confirmation"), 6, 4, 264, 78, GROUPBOX),
    c(-1, "static", "", 12, 44, 252, 1, "SS_GRAYRECT"),
    c(-1, "button", T("Suche und Statistik", "Search and statistics", "Recherche et statistiques"),
      6, 86, 264, 74, GROUPBOX),
    c(136, "button", T("Alle Schritte bestätigen", "Confirm all steps", "Confirmer toutes les étapes"),
      12, 16, 250, 10, FIRSTRADIO),
    c(135, "button", T("Bestätigen bei Wahrscheinlichkeit unter", "Confirm if probability is less than",
                       "Confirmer si la probabilité est inférieure à"), 12, 28, 190, 10, RADIO),
    c(130, "edit", "", 204, 27, 28, 12, EDIT),
    c(-1, "static", "%", 236, 29, 10, 8),
    c(131, "button", T("\"Segmente verbinden\" bestätigen", "Confirm \"Join Segments\"",
                       "Confirmer « Fusionner les segments »"), 12, 52, 250, 10, CHECK),
    c(132, "button", T("\"Segmente löschen/verschieben\" bestätigen", "Confirm \"Delete/Move Segments\"",
                       "Confirmer « Supprimer/déplacer les segments »"), 12, 64, 250, 10, CHECK),
    c(133, "button", T("Wörter im internen Wörterbuch suchen", "Search words in internal dictionary",
                       "Rechercher les mots dans le dictionnaire interne"), 12, 98, 250, 10, CHECK),
    c(134, "button", T("\"Segmente verschieben\" erlauben", "Enable \"Move Segments\"",
                       "Autoriser « Déplacer les segments »"), 12, 122, 250, 10, CHECK),
    c(137, "button", T("Byte-/Wortstatistik erweitern", "Expand byte/word count statistics",
                       "Enrichir les statistiques d'octets et de mots"), 12, 134, 250, 10, CHECK),
    c(138, "button", T("Byte-/Wortstatistik verwenden", "Use byte/word count statistics",
                       "Utiliser les statistiques d'octets et de mots"), 12, 146, 250, 10, CHECK),
    c(139, "button", T("Wörter im Vandelix-Wörterbuch suchen", "Search words in Vandelix dictionary",
                       "Rechercher les mots dans le dictionnaire Vandelix"), 12, 110, 250, 10, CHECK),
] + buttons_right(278, 6, 56, [(811, SAVE, PUSH), (1, OK, DEFBUTTON), (2, CANCEL, PUSH), (998, HELP, PUSH)]),
    style=PAGE)

COEFFS = [
    (219, 218, T("Schriftinformation", "Font information", "Informations de police")),
    (214, 201, T("Symbole", "Symbols", "Symboles")),
    (212, 213, T("Seitenumbrüche", "Page breaks", "Sauts de page")),
    (210, 211, T("Felder", "Fields", "Champs")),
    (208, 209, T("Textmarken", "Bookmarks", "Signets")),
    (206, 207, T("Datum/Uhrzeit", "Date/time", "Date/heure")),
    (204, 205, T("Zeilenumbrüche", "Line breaks", "Sauts de ligne")),
    (202, 203, T("Tabulatoren", "Tabs", "Tabulations")),
    (224, 200, T("Unveränderte Wörter", "Unchanged words", "Mots inchangés")),
    (223, 215, T("Wortübersetzungen", "Word translations", "Traductions de mots")),
    (222, 216, T("Wortanzahl", "Word count", "Nombre de mots")),
    (221, 217, T("Byteanzahl", "Byte count", "Nombre d'octets")),
]


def coefficient_controls():
    out = [c(-1, "button", T("Tag-Koeffizienten", "Tag coefficients", "Coefficients des balises"),
             6, 4, 264, 110, GROUPBOX),
           c(-1, "button", T("Weitere Koeffizienten", "Other coefficients", "Autres coefficients"),
             6, 118, 264, 62, GROUPBOX)]
    for i, (bar, label, caption) in enumerate(COEFFS):
        y = 16 + 12 * i if i < 8 else 130 + 12 * (i - 8)
        out += [c(-1, "static", caption, 12, y, 94, 8),
                c(label, "static", "0", 108, y, 20, 8, "SS_RIGHT"),
                c(-1, "static", "%", 130, y, 8, 8),
                c(bar, "scrollbar", "", 140, y - 1, 124, 10, "SBS_HORZ | WS_TABSTOP")]
    return out + buttons_right(278, 6, 56, [(811, SAVE, PUSH), (220, T("Standard", "Default", "Par défaut"), PUSH),
                                            (1, OK, DEFBUTTON), (2, CANCEL, PUSH), (998, HELP, PUSH)])


COEFF_PAGE = Dialog(1702, "", (0, 0, 340, 184), coefficient_controls(), style=PAGE)

ALIGNMENT = [ALIGN, OPTIONS_PAGE, COEFF_PAGE]
