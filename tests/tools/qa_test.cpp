// The text checks of vrmsg (qa_checks.h): each check against the texts it must warn of and
// those it must let pass, as a table; every row prints what it got.
#include <doctest.h>

#include <string>

#include "qa_checks.h"

namespace {

struct Row {
    const char16_t* source;
    const char16_t* translation;
    const char* check;  // the one check that warns, or nullptr for none
};

const Row Rows[] = {
    {u"&Open...\tCtrl+O", u"\u00D6&ffnen...\tStrg+O", nullptr},
    {u"&Open...\tCtrl+O", u"\u00D6&ffnen...", "accelerator"},
    {u"&Save\tCtrl+S", u"&Speichern\tStrg+Umschalt+S", "accelerator"},
    {u"&Save\tCtrl+S", u"&Speichern\tStrg+P", "accelerator"},
    {u"Zoom\tCtrl++", u"Vergr\u00F6\u00DFern\tStrg++", nullptr},
    {u"&Open...\tCtrl+O", u"\u00D6&ffnen\tStrg+O", "ellipsis"},
    {u"&Open\u2026", u"\u00D6&ffnen...", nullptr},
    {u"&Open", u"\u00D6&ffnen\u2026", "ellipsis"},
    {u"Name:", u"Nom\u00A0:", nullptr},
    {u"Name:", u"Name", "punctuation"},
    {u"Name", u"Name:", "punctuation"},
    {u"Done.", u"Fertig!", "punctuation"},
    {u"Save?", u"\u4FDD\u5B58\uFF1F", nullptr},
    {u"&File(&F):", u"\u30D5\u30A1\u30A4\u30EB(&F):", nullptr},
    {u" padded", u"gepolstert", "blanks"},
    {u"line\n", u"Zeile", "blanks"},
    {u"a b", u"ein  b", "doubled-blanks"},
    {u"(default)", u"(Vorgabe", "brackets"},
    {u"Open (read only)", u"\u00D6ffnen [schreibgesch\u00FCtzt]", nullptr},
    {u"Say \"hi\"", u"Sag \"hallo", "quotes"},
    {u"Say \"hi\"", u"Sag \u00BBhallo\u00AB", nullptr},
    {u"&Print", u"Drucken", "mnemonic"},
    {u"Print", u"&Drucken", "mnemonic"},
    {u"Tom && Jerry", u"Tom && Jerry", nullptr},
    {u"Show the hidden files", u"Show the hidden files", "identical"},
    {u"OK", u"OK", nullptr},
    {u"Untranslated", u"Untranslated", nullptr},
};

} // namespace

TEST_CASE("every check warns of what it is for and of nothing else")
{
    vr::qa::Selection all;
    for (const Row& row : Rows) {
        std::vector<vr::qa::Warning> warnings = vr::qa::CheckTranslation(row.source, row.translation, all);
        std::string got;
        for (const vr::qa::Warning& w : warnings)
            got += std::string(got.empty() ? "" : ",") + w.check;
        INFO("row: " << std::string(row.source, row.source + std::char_traits<char16_t>::length(row.source)).c_str());
        CHECK(got == (row.check ? row.check : ""));
    }
}

TEST_CASE("a check turned off by name warns of nothing; an unknown name is refused")
{
    vr::qa::Selection selection;
    std::string why;
    REQUIRE(vr::qa::ParseOff("ellipsis,brackets", selection, why));
    CHECK(vr::qa::CheckTranslation(u"&Open...", u"\u00D6&ffnen", selection).empty());
    CHECK(vr::qa::CheckTranslation(u"(a)", u"(a", selection).empty());
    CHECK(vr::qa::CheckTranslation(u"&Open", u"\u00D6ffnen", selection).size() == 1);
    vr::qa::Selection other;
    CHECK_FALSE(vr::qa::ParseOff("ellipsis,nonsense", other, why));
    CHECK(why.find("'nonsense' is no check") != std::string::npos);
}

TEST_CASE("the mnemonic of a text is the character after its first single ampersand")
{
    CHECK(vr::qa::MnemonicOf(u"&File") == u'F');
    CHECK(vr::qa::MnemonicOf(u"Save &as") == u'a');
    CHECK(vr::qa::MnemonicOf(u"Tom && &Jerry") == u'J');
    CHECK(vr::qa::MnemonicOf(u"Tom && Jerry") == 0);
    CHECK(vr::qa::MnemonicOf(u"trailing &") == 0);
    CHECK(vr::qa::MnemonicOf(u"") == 0);
}
