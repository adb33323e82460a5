# Writes resources/dusmora_records.resources (run from anywhere; it writes
# into the tree it lies in): the outside library's own
# dialogs and texts in German (+0), English (+1000) and French (+2000).
L = ['de', 'en', 'fr']
BASE = {'de': 0, 'en': 1000, 'fr': 2000}

def t(de, en, fr):
    return {'de': de, 'en': en, 'fr': fr}

STRINGS = {
    30000: t("Die Minutenzahl muss zwischen 1 und 999 liegen.",
             "The number of minutes must lie between 1 and 999.",
             "Le nombre de minutes doit être compris entre 1 et 999."),
    30001: t("Die Schriftgröße muss zwischen 4 und 200 Punkten liegen.",
             "The font size must lie between 4 and 200 points.",
             "La taille de police doit être comprise entre 4 et 200 points."),
    30002: t("Ein Anzeigezeichen ist ein Code zwischen 1 und 255.",
             "A display character is a code between 1 and 255.",
             "Un caractère d'affichage est un code compris entre 1 et 255."),
    30003: t("Ein Projektname hat 1 bis 9 Zeichen, ohne / und ohne Leerzeichen am Rand.",
             "A project name has 1 to 9 characters, without / and without blanks at its ends.",
             "Un nom de projet compte de 1 à 9 caractères, sans / ni espace aux extrémités."),
    30004: t("Ein Sprachcode besteht aus drei Buchstaben.",
             "A language code consists of three letters.",
             "Un code de langue se compose de trois lettres."),
    30005: t("Profil", "Profile", "Profil"),
    30006: t("Projekt", "Project", "Projet"),
    30007: t("Der Name einer Schrift hat höchstens 31 Zeichen.",
             "A font name has at most 31 characters.",
             "Un nom de police compte au plus 31 caractères."),
    30008: t("Codeseiten", "Code Pages", "Pages de codes"),
    30009: t("eigene Farbe", "own colour", "couleur propre"),
}
COLOUR_NAMES = [
    t("Schwarz", "Black", "Noir"), t("Dunkelrot", "Maroon", "Bordeaux"), t("Grün", "Green", "Vert"),
    t("Oliv", "Olive", "Olive"), t("Marineblau", "Navy", "Bleu marine"), t("Violett", "Purple", "Violet"),
    t("Blaugrün", "Teal", "Sarcelle"), t("Grau", "Grey", "Gris"), t("Silber", "Silver", "Argent"),
    t("Rot", "Red", "Rouge"), t("Hellgrün", "Lime", "Vert clair"), t("Gelb", "Yellow", "Jaune"),
    t("Blau", "Blue", "Bleu"), t("Magenta", "Fuchsia", "Fuchsia"), t("Cyan", "Aqua", "Cyan"),
    t("Weiß", "White", "Blanc"),
]
for i, name in enumerate(COLOUR_NAMES):
    STRINGS[30020 + i] = name

PAGE_BUTTONS = [
    (201, t("&Sprache", "&Language", "&Langue")),
    (202, t("&Netz", "&Network", "&Réseau")),
    (203, t("&Allgemein", "&General", "&Général")),
]
OKCANCEL = [(1, t("OK", "OK", "OK"), "BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP"),
            (2, t("Abbrechen", "Cancel", "Annuler"), "WS_TABSTOP")]

def page(id_, caption, body, width=240, height=170):
    lines = [f"[dialog {id_}]", f"rect 8 8 {width} {height}",
             "style WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME",
             f"caption {caption}"]
    x = 6
    for cid, label in PAGE_BUTTONS:
        lines.append(f'control {cid} button {{{cid}}} {x} 6 56 14 WS_TABSTOP')
        x += 60
    lines += body
    lines.append(f'control 1 button {{ok}} {width - 116} {height - 20} 52 14 BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP')
    lines.append(f'control 2 button {{cancel}} {width - 58} {height - 20} 52 14 WS_TABSTOP')
    return lines

def q(s):
    return '"' + s.replace('\\', '\\\\').replace('"', '\\"') + '"'

DIALOGS = []

# Profile, page L: interface language, screen font, display characters, keyboard.
DIALOGS.append((30000, t("Profil: Sprache und Anzeige", "Profile: Language and Display", "Profil : langue et affichage"), [
    ('control -1 static {}  6 28 80 8', t("&Oberflächensprache:", "Interface &language:", "&Langue de l'interface :")),
    ('control 101 combobox "" 90 26 80 60 CBS_DROPDOWNLIST | WS_TABSTOP', None),
    ('control -1 static {} 172 28 34 8', t("Profil:", "Profile:", "Profil :")),
    ('control 102 static "" 206 28 28 8', None),
    ('control 110 button {} 6 42 228 30 BS_GROUPBOX', t("Bildschirmschrift", "Screen font", "Police d'écran")),
    ('control -1 static {} 12 55 30 8', t("&Name:", "&Face:", "&Nom :")),
    ('control 103 edit "" 44 53 110 12 WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL', None),
    ('control -1 static {} 160 55 34 8', t("&Größe:", "&Size:", "&Taille :")),
    ('control 104 edit "" 196 53 30 12 WS_BORDER | WS_TABSTOP', None),
    ('control 111 button {} 6 76 228 30 BS_GROUPBOX', t("Anzeigezeichen (Code)", "Display characters (code)", "Caractères d'affichage (code)")),
    ('control -1 static {} 12 89 34 8', t("&Leerz.:", "&Blank:", "&Espace :")),
    ('control 105 edit "" 46 87 24 12 WS_BORDER | WS_TABSTOP', None),
    ('control -1 static {} 80 89 46 8', t("&Zeilenende:", "Line &feed:", "&Fin de ligne :")),
    ('control 106 edit "" 128 87 24 12 WS_BORDER | WS_TABSTOP', None),
    ('control -1 static {} 162 89 30 8', t("&Tab:", "&Tab:", "&Tab. :")),
    ('control 107 edit "" 196 87 24 12 WS_BORDER | WS_TABSTOP', None),
    ('control 112 button {} 6 110 228 34 BS_GROUPBOX', t("Tastaturbelegung", "Keyboard", "Clavier")),
    ('control 121 button {} 12 122 66 10 BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP', t("Stan&dard", "Stan&dard", "Stan&dard")),
    ('control 122 button {} 84 122 66 10 BS_AUTORADIOBUTTON', t("Modus &1", "Mode &1", "Mode &1")),
    ('control 123 button {} 156 122 66 10 BS_AUTORADIOBUTTON', t("Modus &2", "Mode &2", "Mode &2")),
]))

# Profile, page A: the network and the compare.
DIALOGS.append((30010, t("Profil: Netz und Vergleich", "Profile: Network and Compare", "Profil : réseau et comparaison"), [
    ('control 113 button {} 6 28 228 74 BS_GROUPBOX', t("Referenzen", "References", "Références")),
    ('control 131 button {} 12 42 216 10 BS_AUTOCHECKBOX | WS_TABSTOP',
     t("&Termini vor einem Vergleich markieren", "&Mark terms before a compare", "&Marquer les termes avant une comparaison")),
    ('control 132 button {} 12 58 216 10 BS_AUTOCHECKBOX | WS_TABSTOP',
     t("Netztreffer nur aus ü&bersetzten Segmenten", "Network hits from &translated segments only",
       "Résultats du réseau des segments &traduits seulement")),
    ('control 133 button {} 12 74 216 10 BS_AUTOCHECKBOX | WS_TABSTOP',
     t("Nach \"Segment übersetzt\" das nächste Segment &nachschlagen",
       "&Look up the next segment after Segment Translated",
       "&Rechercher le segment suivant après Segment traduit")),
]))

# Profile, page H: saving and the frame's bars.
DIALOGS.append((30020, t("Profil: Allgemein", "Profile: General", "Profil : général"), [
    ('control 114 button {} 6 28 228 30 BS_GROUPBOX', t("Sichern", "Saving", "Enregistrement")),
    ('control 141 button {} 12 41 100 10 BS_AUTOCHECKBOX | WS_TABSTOP',
     t("&Automatisch alle", "&Autosave every", "&Enregistrer toutes les")),
    ('control 142 edit "" 116 39 28 12 WS_BORDER | WS_TABSTOP', None),
    ('control -1 static {} 150 41 50 8', t("Minuten", "minutes", "minutes")),
    ('control 115 button {} 6 62 228 52 BS_GROUPBOX', t("Fenster", "Window", "Fenêtre")),
    ('control 143 button {} 12 74 100 10 BS_AUTOCHECKBOX | WS_TABSTOP', t("&Werkzeugleiste", "&Tool bar", "&Barre d'outils")),
    ('control 144 button {} 12 86 100 10 BS_AUTOCHECKBOX | WS_TABSTOP', t("&Statuszeile", "&Status bar", "Barre d'&état")),
    ('control 145 button {} 12 98 216 10 BS_AUTOCHECKBOX | WS_TABSTOP',
     t("Zum &letzten Segment zurückkehren", "&Return to the last segment", "&Revenir au dernier segment")),
    ('control 116 button {} 6 118 228 46 BS_GROUPBOX', t("Farben der Texte", "Colours of the texts", "Couleurs des textes")),
    ('control -1 static {} 12 132 44 8', t("&Hintergrund:", "&Background:", "&Fond :")),
    ('control 151 combobox "" 58 130 56 80 CBS_DROPDOWNLIST | WS_TABSTOP', None),
    ('control -1 static {} 122 132 44 8', t("Te&xt:", "Te&xt:", "Te&xte :")),
    ('control 152 combobox "" 170 130 56 80 CBS_DROPDOWNLIST | WS_TABSTOP', None),
    ('control -1 static {} 12 148 44 8', t("Ta&gs:", "Ta&gs:", "&Balises :")),
    ('control 153 combobox "" 58 146 56 80 CBS_DROPDOWNLIST | WS_TABSTOP', None),
    ('control -1 static {} 122 148 44 8', t("B&lock:", "B&lock:", "B&loc :")),
    ('control 154 combobox "" 170 146 56 80 CBS_DROPDOWNLIST | WS_TABSTOP', None),
]))

def body_lines(rows):
    out = []
    for fmt, text in rows:
        if text is None:
            out.append((fmt, None))
        else:
            out.append((fmt, text))
    return out

def emit_dialog(id_, caption, rows, lang, extra_head=True, width=240, height=190, buttons=True):
    lines = [f"[dialog {id_ + BASE[lang]}]", f"rect 8 8 {width} {height}",
             "style WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME",
             f"caption {q(caption[lang])}"]
    if extra_head:
        x = 6
        for cid, label in PAGE_BUTTONS:
            lines.append(f'control {cid} button {q(label[lang])} {x} 6 56 14 WS_TABSTOP')
            x += 60
    for fmt, text in rows:
        lines.append(fmt.format(q(text[lang])) if text is not None else fmt)
    if buttons:
        lines.append(f'control 1 button "OK" {width - 116} {height - 20} 52 14 BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP')
        lines.append(f'control 2 button {q(OKCANCEL[1][1][lang])} {width - 58} {height - 20} 52 14 WS_TABSTOP')
    return lines

PROJECT = (30100, t("Projekt", "Project", "Projet"), [
    ('control -1 static {} 6 8 70 8', t("&Projekt:", "&Project:", "&Projet :")),
    ('control 101 combobox "" 80 6 90 80 CBS_DROPDOWN | WS_TABSTOP', None),
    ('control -1 static {} 6 26 70 8', t("&Ausgangssprache:", "&Source language:", "Langue &source :")),
    ('control 102 edit "" 80 24 30 12 WS_BORDER | WS_TABSTOP', None),
    ('control -1 static {} 118 26 72 8', t("&Zielsprache:", "&Target language:", "Langue &cible :")),
    ('control 103 edit "" 194 24 30 12 WS_BORDER | WS_TABSTOP', None),
    ('control -1 static {} 6 44 70 8', t("Datei&format:", "File &format:", "&Format :")),
    ('control 104 combobox "" 80 42 90 80 CBS_DROPDOWN | WS_TABSTOP', None),
    ('control -1 static {} 6 62 70 8', t("A&rbeitsverzeichnis:", "&Working directory:", "&Répertoire de travail :")),
    ('control 105 edit "" 80 60 150 12 WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL', None),
    ('control -1 static {} 6 80 70 8', t("&Netzdatei:", "&Network file:", "Fichier &réseau :")),
    ('control 106 edit "" 80 78 150 12 WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL', None),
])

CHARSET = (30200, t("Codeseiten", "Code Pages", "Pages de codes"), [
    ('control -1 static {} 6 6 150 8', t("&Codeseiten und ihre Sprachen:", "&Code pages and their languages:", "&Pages de codes et leurs langues :")),
    ('control 101 listbox "" 6 16 228 70 WS_BORDER | WS_VSCROLL | LBS_NOTIFY | WS_TABSTOP', None),
    ('control -1 static {} 6 92 90 8', t("Zeichensatz:", "Character set:", "Jeu de caractères :")),
    ('control 103 static "" 100 92 40 8', None),
    ('control -1 static {} 6 108 90 8', t("&Schrift dieser Codeseite:", "&Font of this code page:", "&Police de cette page :")),
    ('control 102 edit "" 100 106 134 12 WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL', None),
])

INFO = (30250, t("Programminformation", "Program Information", "Informations sur le programme"), [
    ('control -1 static {} 6 8 104 8', t("Programm:", "Program:", "Programme :")),
    ('control 101 static "" 112 8 182 8', None),
    ('control -1 static {} 6 22 104 8', t("Programmverzeichnis:", "Program directory:", "Répertoire du programme :")),
    ('control 102 static "" 112 22 182 8', None),
    ('control -1 static {} 6 36 104 8', t("Profildatei:", "Profile file:", "Fichier de profil :")),
    ('control 103 static "" 112 36 182 8', None),
    ('control -1 static {} 6 50 104 8', t("Projektdatei:", "Project file:", "Fichier de projet :")),
    ('control 104 static "" 112 50 182 8', None),
    ('control -1 static {} 6 64 104 8', t("Sprache:", "Language:", "Langue :")),
    ('control 105 static "" 112 64 182 8', None),
])

out = ["; The outside library's own dialogs and texts: the profile pages, the",
       "; project, code-page and program-information dialogs. German numbers;",
       "; English +1000, French +2000.", ""]
out.append("[strings]")
for lang in L:
    for n, texts in STRINGS.items():
        out.append(f"{n + BASE[lang]} {q(texts[lang])}")
out.append("")
for id_, caption, rows in DIALOGS:
    for lang in L:
        out += emit_dialog(id_, caption, rows, lang)
        out.append("")
for (id_, caption, rows), size in ((PROJECT, (240, 116)), (CHARSET, (240, 144))):
    for lang in L:
        out += emit_dialog(id_, caption, rows, lang, extra_head=False, width=size[0], height=size[1])
        out.append("")
for lang in L:
    lines = emit_dialog(INFO[0], INFO[1], INFO[2], lang, extra_head=False, width=300, height=100, buttons=False)
    lines.append('control 1 button "OK" 242 80 52 14 BS_DEFPUSHBUTTON | WS_TABSTOP')
    out += lines
    out.append("")
import os
open(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'resources', 'dusmora_records.resources'), 'w', encoding='utf-8').write("\n".join(out))
