#include "plural_table.h"

#include <cstring>

namespace vr::msg {

namespace {

const char OneForm[] = "nplurals=1; plural=0;";
const char Germanic[] = "nplurals=2; plural=(n != 1);";
const char Romanic[] = "nplurals=2; plural=(n > 1);";
const char EastSlavic[] =
    "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);";
const char WestSlavic[] = "nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;";

struct Rule {
    const char* language;  // as the Language header begins: "de", or "pt_BR" before "pt"
    const char* forms;
};

const Rule Rules[] = {
    {"ja", OneForm}, {"ko", OneForm}, {"vi", OneForm},
    {"en", Germanic}, {"de", Germanic}, {"nl", Germanic}, {"sv", Germanic}, {"da", Germanic},
    {"nb", Germanic}, {"nn", Germanic}, {"no", Germanic}, {"fo", Germanic}, {"es", Germanic},
    {"pt_BR", Romanic}, {"pt", Germanic}, {"it", Germanic}, {"bg", Germanic}, {"el", Germanic},
    {"fi", Germanic}, {"et", Germanic}, {"he", Germanic}, {"eo", Germanic}, {"hu", Germanic},
    {"tr", Germanic}, {"fr", Romanic},
    {"lv", "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n != 0 ? 1 : 2);"},
    {"ga", "nplurals=3; plural=n==1 ? 0 : n==2 ? 1 : 2;"},
    {"ro", "nplurals=3; plural=n==1 ? 0 : (n==0 || (n%100 > 0 && n%100 < 20)) ? 1 : 2;"},
    {"lt", "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && (n%100<10 || n%100>=20) ? 1 : 2);"},
    {"ru", EastSlavic}, {"uk", EastSlavic}, {"be", EastSlavic}, {"sr", EastSlavic}, {"hr", EastSlavic},
    {"cs", WestSlavic}, {"sk", WestSlavic},
    {"pl", "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);"},
    {"sl", "nplurals=4; plural=(n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3);"},
    // Not in msginit's table: as the languages' own catalogues give them.
    {"zh", OneForm}, {"th", OneForm}, {"id", OneForm}, {"ms", OneForm}, {"lo", OneForm}, {"my", OneForm},
    {"km", OneForm},
    {"ar", "nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5;"},
};

// Whether the tag ("pt_BR", "sr_RS@latin") begins with the rule's language as a whole part.
bool Begins(const std::string& tag, const char* language)
{
    size_t n = std::strlen(language);
    return tag.compare(0, n, language) == 0 && (tag.size() == n || tag[n] == '_' || tag[n] == '@');
}

} // namespace

const char* PluralFormsOf(const Language& language)
{
    std::string tag = GettextTag(language);
    for (const Rule& rule : Rules)
        if (Begins(tag, rule.language))
            return rule.forms;
    return Germanic;
}

} // namespace vr::msg
