#!/usr/bin/env python3
"""A PO file of the sample in a language from the system's own catalogues (.mo files under
/usr/share/locale): each text of the template whose words some catalogue translates, as a
toolkit writes them (a mnemonic "_File" for "&File", a label without its "..." or ":"), gets
that translation, with the template's mnemonic, ending and accelerator put back; the rest stay
untranslated. The first catalogue in name order that has a text gives it.

    python3 samples/po/from-system-catalogues.py ar samples/po/vrsample.pot > samples/po/ar.po
"""
import gettext
import glob
import re
import sys


def catalogue_texts(language):
    """Every singular source text of the language's catalogues, context removed, with its
    translation and the catalogue's name."""
    texts = {}
    for path in sorted(glob.glob(f"/usr/share/locale/{language}/LC_MESSAGES/*.mo")):
        try:
            with open(path, "rb") as mo:
                catalogue = gettext.GNUTranslations(mo)._catalog
        except (OSError, UnicodeDecodeError, ValueError):  # not a catalogue Python can read
            continue
        for key, text in catalogue.items():
            if isinstance(key, tuple):  # a plural entry: its singular form only
                key, text = key[0], text if key[1] == 0 else None
            if not isinstance(key, str) or not key or not text:
                continue
            texts.setdefault(key.split("\x04")[-1], (text, path.rsplit("/", 1)[-1]))
    return texts


def template_texts(path):
    """The template's msgid texts, unescaped, in order."""
    entries = re.findall(r'^msgid "(.*)"$', open(path, encoding="utf-8").read(), re.M)
    return [text.encode("latin-1", "backslashreplace").decode("unicode_escape") for text in entries if text]


def parts(source):
    """The text without accelerator, ending and mnemonic, and what it had of each."""
    label, tab, accelerator = source.partition("\t")
    ending = next((end for end in ("...", ":") if label.endswith(end)), "")
    plain = label[: len(label) - len(ending)]
    return plain.replace("&", ""), "&" in plain, ending, tab + accelerator


def lookup(source, texts):
    plain, _, _, _ = parts(source)
    for form in (source, source.replace("&", "_"), parts(source)[0], "_" + plain, plain.capitalize(), "_" + plain.capitalize()):
        if form in texts:
            return texts[form]
    return None


def rebuilt(source, translation):
    _, mnemonic, ending, accelerator = parts(source)
    if mnemonic:
        translation = translation.replace("_", "&", 1) if "_" in translation else "&" + translation
    else:
        translation = translation.replace("_", "")
    if ending and not translation.endswith(ending):
        translation += ending
    return translation + accelerator


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\t", "\\t").replace("\n", "\\n") + '"'


def main():
    language, template = sys.argv[1], sys.argv[2]
    texts = catalogue_texts(language)
    print(f"# Texts of the Field Notes sample host in language {language}, taken from the system's own")
    print("# catalogues by samples/po/from-system-catalogues.py; untranslated where none has the text.")
    print('msgid ""\nmsgstr ""\n"Language: ' + language + '\\n"\n"Content-Type: text/plain; charset=UTF-8\\n"')
    for source in template_texts(template):
        found = lookup(source, texts)
        if not found:
            continue
        print(f"\n#. from {found[1]}\nmsgid {quoted(source)}\nmsgstr {quoted(rebuilt(source, found[0]))}")


if __name__ == "__main__":
    main()
