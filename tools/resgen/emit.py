"""Writing our resource text format from Python tables.

Texts are written as UTF-8 between double quotes; the escapes are those the
resource parser reads (backslash, quote, tab, line feed).
"""

LANGS = (("de", 0), ("en", 1000), ("fr", 2000))


def quote(text):
    out = text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t").replace("\n", "\\n")
    return '"' + out + '"'


def header(source):
    return ("; Written by tools/resgen/%s from its tables: change the texts there and run it again.\n"
            % source)


class T:
    """One text in the three interface languages."""

    def __init__(self, de, en, fr):
        self.de, self.en, self.fr = de, en, fr

    def get(self, lang):
        return getattr(self, lang)


def text_of(value, lang):
    return value.get(lang) if isinstance(value, T) else value
