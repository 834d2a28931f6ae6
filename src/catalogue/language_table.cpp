// The table lists every language Windows gives an identifier; within a primary language the
// entry for SUBLANG_DEFAULT comes first, so that a bare language code finds it.
#include "catalogue/language_table.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace vr {

namespace {

const Language Languages[] = {
    {0x0436, "af-ZA", "Afrikaans (South Africa)"},
    {0x041C, "sq-AL", "Albanian (Albania)"},
    {0x0484, "gsw-FR", "Alsatian (France)"},
    {0x045E, "am-ET", "Amharic (Ethiopia)"},
    {0x0401, "ar-SA", "Arabic (Saudi Arabia)"},
    {0x0801, "ar-IQ", "Arabic (Iraq)"},
    {0x0C01, "ar-EG", "Arabic (Egypt)"},
    {0x1001, "ar-LY", "Arabic (Libya)"},
    {0x1401, "ar-DZ", "Arabic (Algeria)"},
    {0x1801, "ar-MA", "Arabic (Morocco)"},
    {0x1C01, "ar-TN", "Arabic (Tunisia)"},
    {0x2001, "ar-OM", "Arabic (Oman)"},
    {0x2401, "ar-YE", "Arabic (Yemen)"},
    {0x2801, "ar-SY", "Arabic (Syria)"},
    {0x2C01, "ar-JO", "Arabic (Jordan)"},
    {0x3001, "ar-LB", "Arabic (Lebanon)"},
    {0x3401, "ar-KW", "Arabic (Kuwait)"},
    {0x3801, "ar-AE", "Arabic (United Arab Emirates)"},
    {0x3C01, "ar-BH", "Arabic (Bahrain)"},
    {0x4001, "ar-QA", "Arabic (Qatar)"},
    {0x042B, "hy-AM", "Armenian (Armenia)"},
    {0x044D, "as-IN", "Assamese (India)"},
    {0x042C, "az-Latn-AZ", "Azerbaijani (Latin, Azerbaijan)"},
    {0x082C, "az-Cyrl-AZ", "Azerbaijani (Cyrillic, Azerbaijan)"},
    {0x0445, "bn-IN", "Bangla (India)"},
    {0x0845, "bn-BD", "Bangla (Bangladesh)"},
    {0x046D, "ba-RU", "Bashkir (Russia)"},
    {0x042D, "eu-ES", "Basque (Basque)"},
    {0x0423, "be-BY", "Belarusian (Belarus)"},
    {0x141A, "bs-Latn-BA", "Bosnian (Latin, Bosnia and Herzegovina)"},
    {0x201A, "bs-Cyrl-BA", "Bosnian (Cyrillic, Bosnia and Herzegovina)"},
    {0x047E, "br-FR", "Breton (France)"},
    {0x0402, "bg-BG", "Bulgarian (Bulgaria)"},
    {0x0455, "my-MM", "Burmese (Myanmar)"},
    {0x0403, "ca-ES", "Catalan (Catalan)"},
    {0x0803, "ca-ES-valencia", "Valencian (Spain)"},
    {0x0492, "ku-Arab-IQ", "Central Kurdish (Iraq)"},
    {0x045C, "chr-Cher-US", "Cherokee (Cherokee)"},
    {0x0804, "zh-CN", "Chinese (Simplified, China)"},
    {0x0404, "zh-TW", "Chinese (Traditional, Taiwan)"},
    {0x0C04, "zh-HK", "Chinese (Traditional, Hong Kong SAR)"},
    {0x1004, "zh-SG", "Chinese (Simplified, Singapore)"},
    {0x1404, "zh-MO", "Chinese (Traditional, Macao SAR)"},
    {0x0483, "co-FR", "Corsican (France)"},
    {0x041A, "hr-HR", "Croatian (Croatia)"},
    {0x101A, "hr-BA", "Croatian (Latin, Bosnia and Herzegovina)"},
    {0x0405, "cs-CZ", "Czech (Czech Republic)"},
    {0x0406, "da-DK", "Danish (Denmark)"},
    {0x048C, "prs-AF", "Dari (Afghanistan)"},
    {0x0465, "dv-MV", "Divehi (Maldives)"},
    {0x0413, "nl-NL", "Dutch (Netherlands)"},
    {0x0813, "nl-BE", "Dutch (Belgium)"},
    {0x0409, "en-US", "English (United States)"},
    {0x0809, "en-GB", "English (United Kingdom)"},
    {0x0C09, "en-AU", "English (Australia)"},
    {0x1009, "en-CA", "English (Canada)"},
    {0x1409, "en-NZ", "English (New Zealand)"},
    {0x1809, "en-IE", "English (Ireland)"},
    {0x1C09, "en-ZA", "English (South Africa)"},
    {0x2009, "en-JM", "English (Jamaica)"},
    {0x2409, "en-029", "English (Caribbean)"},
    {0x2809, "en-BZ", "English (Belize)"},
    {0x2C09, "en-TT", "English (Trinidad and Tobago)"},
    {0x3009, "en-ZW", "English (Zimbabwe)"},
    {0x3409, "en-PH", "English (Philippines)"},
    {0x4009, "en-IN", "English (India)"},
    {0x4409, "en-MY", "English (Malaysia)"},
    {0x4809, "en-SG", "English (Singapore)"},
    {0x0425, "et-EE", "Estonian (Estonia)"},
    {0x0438, "fo-FO", "Faroese (Faroe Islands)"},
    {0x0464, "fil-PH", "Filipino (Philippines)"},
    {0x040B, "fi-FI", "Finnish (Finland)"},
    {0x040C, "fr-FR", "French (France)"},
    {0x080C, "fr-BE", "French (Belgium)"},
    {0x0C0C, "fr-CA", "French (Canada)"},
    {0x100C, "fr-CH", "French (Switzerland)"},
    {0x140C, "fr-LU", "French (Luxembourg)"},
    {0x180C, "fr-MC", "French (Monaco)"},
    {0x0462, "fy-NL", "Frisian (Netherlands)"},
    {0x0467, "ff-NG", "Fulah (Nigeria)"},
    {0x0867, "ff-Latn-SN", "Fulah (Latin, Senegal)"},
    {0x0456, "gl-ES", "Galician (Galician)"},
    {0x0437, "ka-GE", "Georgian (Georgia)"},
    {0x0407, "de-DE", "German (Germany)"},
    {0x0807, "de-CH", "German (Switzerland)"},
    {0x0C07, "de-AT", "German (Austria)"},
    {0x1007, "de-LU", "German (Luxembourg)"},
    {0x1407, "de-LI", "German (Liechtenstein)"},
    {0x0408, "el-GR", "Greek (Greece)"},
    {0x046F, "kl-GL", "Greenlandic (Greenland)"},
    {0x0474, "gn-PY", "Guarani (Paraguay)"},
    {0x0447, "gu-IN", "Gujarati (India)"},
    {0x0468, "ha-Latn-NG", "Hausa (Latin, Nigeria)"},
    {0x0475, "haw-US", "Hawaiian (United States)"},
    {0x040D, "he-IL", "Hebrew (Israel)"},
    {0x0439, "hi-IN", "Hindi (India)"},
    {0x040E, "hu-HU", "Hungarian (Hungary)"},
    {0x040F, "is-IS", "Icelandic (Iceland)"},
    {0x0470, "ig-NG", "Igbo (Nigeria)"},
    {0x0421, "id-ID", "Indonesian (Indonesia)"},
    {0x045D, "iu-Cans-CA", "Inuktitut (Syllabics, Canada)"},
    {0x085D, "iu-Latn-CA", "Inuktitut (Latin, Canada)"},
    {0x083C, "ga-IE", "Irish (Ireland)"},
    {0x0434, "xh-ZA", "isiXhosa (South Africa)"},
    {0x0435, "zu-ZA", "isiZulu (South Africa)"},
    {0x0410, "it-IT", "Italian (Italy)"},
    {0x0810, "it-CH", "Italian (Switzerland)"},
    {0x0411, "ja-JP", "Japanese (Japan)"},
    {0x044B, "kn-IN", "Kannada (India)"},
    {0x0460, "ks-Arab", "Kashmiri (Perso-Arabic)"},
    {0x043F, "kk-KZ", "Kazakh (Kazakhstan)"},
    {0x0453, "km-KH", "Khmer (Cambodia)"},
    {0x0486, "quc-Latn-GT", "K'iche' (Guatemala)"},
    {0x0487, "rw-RW", "Kinyarwanda (Rwanda)"},
    {0x0441, "sw-KE", "Kiswahili (Kenya)"},
    {0x0457, "kok-IN", "Konkani (India)"},
    {0x0412, "ko-KR", "Korean (Korea)"},
    {0x0440, "ky-KG", "Kyrgyz (Kyrgyzstan)"},
    {0x0454, "lo-LA", "Lao (Lao P.D.R.)"},
    {0x0476, "la-VA", "Latin (Vatican City)"},
    {0x0426, "lv-LV", "Latvian (Latvia)"},
    {0x0427, "lt-LT", "Lithuanian (Lithuania)"},
    {0x082E, "dsb-DE", "Lower Sorbian (Germany)"},
    {0x046E, "lb-LU", "Luxembourgish (Luxembourg)"},
    {0x042F, "mk-MK", "Macedonian (North Macedonia)"},
    {0x043E, "ms-MY", "Malay (Malaysia)"},
    {0x083E, "ms-BN", "Malay (Brunei Darussalam)"},
    {0x044C, "ml-IN", "Malayalam (India)"},
    {0x043A, "mt-MT", "Maltese (Malta)"},
    {0x0458, "mni-IN", "Manipuri (India)"},
    {0x0481, "mi-NZ", "Maori (New Zealand)"},
    {0x047A, "arn-CL", "Mapudungun (Chile)"},
    {0x044E, "mr-IN", "Marathi (India)"},
    {0x047C, "moh-CA", "Mohawk (Mohawk)"},
    {0x0450, "mn-MN", "Mongolian (Cyrillic, Mongolia)"},
    {0x0850, "mn-Mong-CN", "Mongolian (Traditional Mongolian, China)"},
    {0x0C50, "mn-Mong-MN", "Mongolian (Traditional Mongolian, Mongolia)"},
    {0x0461, "ne-NP", "Nepali (Nepal)"},
    {0x0861, "ne-IN", "Nepali (India)"},
    {0x0414, "nb-NO", "Norwegian, Bokmål (Norway)"},
    {0x0814, "nn-NO", "Norwegian, Nynorsk (Norway)"},
    {0x0482, "oc-FR", "Occitan (France)"},
    {0x0448, "or-IN", "Odia (India)"},
    {0x0472, "om-ET", "Oromo (Ethiopia)"},
    {0x0463, "ps-AF", "Pashto (Afghanistan)"},
    {0x0429, "fa-IR", "Persian (Iran)"},
    {0x0415, "pl-PL", "Polish (Poland)"},
    {0x0416, "pt-BR", "Portuguese (Brazil)"},
    {0x0816, "pt-PT", "Portuguese (Portugal)"},
    // Windows' languages for pseudo-translations: accented, East Asian and mirrored.
    {0x05FE, "qps-ploca", "Pseudo (Pseudo Asia)"},
    {0x0501, "qps-ploc", "Pseudo (Pseudo Locale)"},
    {0x09FF, "qps-plocm", "Pseudo (Pseudo Mirrored)"},
    {0x0446, "pa-IN", "Punjabi (India)"},
    {0x0846, "pa-Arab-PK", "Punjabi (Islamic Republic of Pakistan)"},
    {0x046B, "quz-BO", "Quechua (Bolivia)"},
    {0x086B, "quz-EC", "Quechua (Ecuador)"},
    {0x0C6B, "quz-PE", "Quechua (Peru)"},
    {0x0418, "ro-RO", "Romanian (Romania)"},
    {0x0818, "ro-MD", "Romanian (Moldova)"},
    {0x0417, "rm-CH", "Romansh (Switzerland)"},
    {0x0419, "ru-RU", "Russian (Russia)"},
    {0x0819, "ru-MD", "Russian (Moldova)"},
    {0x0485, "sah-RU", "Sakha (Russia)"},
    {0x243B, "smn-FI", "Sami, Inari (Finland)"},
    {0x103B, "smj-NO", "Sami, Lule (Norway)"},
    {0x143B, "smj-SE", "Sami, Lule (Sweden)"},
    {0x043B, "se-NO", "Sami, Northern (Norway)"},
    {0x083B, "se-SE", "Sami, Northern (Sweden)"},
    {0x0C3B, "se-FI", "Sami, Northern (Finland)"},
    {0x203B, "sms-FI", "Sami, Skolt (Finland)"},
    {0x183B, "sma-NO", "Sami, Southern (Norway)"},
    {0x1C3B, "sma-SE", "Sami, Southern (Sweden)"},
    {0x044F, "sa-IN", "Sanskrit (India)"},
    {0x0491, "gd-GB", "Scottish Gaelic (United Kingdom)"},
    {0x281A, "sr-Cyrl-RS", "Serbian (Cyrillic, Serbia)"},
    {0x241A, "sr-Latn-RS", "Serbian (Latin, Serbia)"},
    {0x0C1A, "sr-Cyrl-CS", "Serbian (Cyrillic, Serbia and Montenegro (Former))"},
    {0x081A, "sr-Latn-CS", "Serbian (Latin, Serbia and Montenegro (Former))"},
    {0x1C1A, "sr-Cyrl-BA", "Serbian (Cyrillic, Bosnia and Herzegovina)"},
    {0x181A, "sr-Latn-BA", "Serbian (Latin, Bosnia and Herzegovina)"},
    {0x301A, "sr-Cyrl-ME", "Serbian (Cyrillic, Montenegro)"},
    {0x2C1A, "sr-Latn-ME", "Serbian (Latin, Montenegro)"},
    {0x046C, "nso-ZA", "Sesotho sa Leboa (South Africa)"},
    {0x0430, "st-ZA", "Sesotho (South Africa)"},
    {0x0432, "tn-ZA", "Setswana (South Africa)"},
    {0x0832, "tn-BW", "Setswana (Botswana)"},
    {0x0459, "sd-Deva-IN", "Sindhi (Devanagari, India)"},
    {0x0859, "sd-Arab-PK", "Sindhi (Islamic Republic of Pakistan)"},
    {0x045B, "si-LK", "Sinhala (Sri Lanka)"},
    {0x041B, "sk-SK", "Slovak (Slovakia)"},
    {0x0424, "sl-SI", "Slovenian (Slovenia)"},
    {0x0477, "so-SO", "Somali (Somalia)"},
    {0x0C0A, "es-ES", "Spanish (Spain, International Sort)"},
    {0x040A, "es-ES_tradnl", "Spanish (Spain, Traditional Sort)"},
    {0x080A, "es-MX", "Spanish (Mexico)"},
    {0x100A, "es-GT", "Spanish (Guatemala)"},
    {0x140A, "es-CR", "Spanish (Costa Rica)"},
    {0x180A, "es-PA", "Spanish (Panama)"},
    {0x1C0A, "es-DO", "Spanish (Dominican Republic)"},
    {0x200A, "es-VE", "Spanish (Venezuela)"},
    {0x240A, "es-CO", "Spanish (Colombia)"},
    {0x280A, "es-PE", "Spanish (Peru)"},
    {0x2C0A, "es-AR", "Spanish (Argentina)"},
    {0x300A, "es-EC", "Spanish (Ecuador)"},
    {0x340A, "es-CL", "Spanish (Chile)"},
    {0x380A, "es-UY", "Spanish (Uruguay)"},
    {0x3C0A, "es-PY", "Spanish (Paraguay)"},
    {0x400A, "es-BO", "Spanish (Bolivia)"},
    {0x440A, "es-SV", "Spanish (El Salvador)"},
    {0x480A, "es-HN", "Spanish (Honduras)"},
    {0x4C0A, "es-NI", "Spanish (Nicaragua)"},
    {0x500A, "es-PR", "Spanish (Puerto Rico)"},
    {0x540A, "es-US", "Spanish (United States)"},
    {0x580A, "es-419", "Spanish (Latin America)"},
    {0x041D, "sv-SE", "Swedish (Sweden)"},
    {0x081D, "sv-FI", "Swedish (Finland)"},
    {0x045A, "syr-SY", "Syriac (Syria)"},
    {0x0428, "tg-Cyrl-TJ", "Tajik (Cyrillic, Tajikistan)"},
    {0x085F, "tzm-Latn-DZ", "Tamazight (Latin, Algeria)"},
    {0x0449, "ta-IN", "Tamil (India)"},
    {0x0849, "ta-LK", "Tamil (Sri Lanka)"},
    {0x0444, "tt-RU", "Tatar (Russia)"},
    {0x044A, "te-IN", "Telugu (India)"},
    {0x041E, "th-TH", "Thai (Thailand)"},
    {0x0451, "bo-CN", "Tibetan (China)"},
    {0x0473, "ti-ET", "Tigrinya (Ethiopia)"},
    {0x0873, "ti-ER", "Tigrinya (Eritrea)"},
    {0x041F, "tr-TR", "Turkish (Turkey)"},
    {0x0442, "tk-TM", "Turkmen (Turkmenistan)"},
    {0x0422, "uk-UA", "Ukrainian (Ukraine)"},
    {0x042E, "hsb-DE", "Upper Sorbian (Germany)"},
    {0x0420, "ur-PK", "Urdu (Islamic Republic of Pakistan)"},
    {0x0820, "ur-IN", "Urdu (India)"},
    {0x0480, "ug-CN", "Uyghur (China)"},
    {0x0443, "uz-Latn-UZ", "Uzbek (Latin, Uzbekistan)"},
    {0x0843, "uz-Cyrl-UZ", "Uzbek (Cyrillic, Uzbekistan)"},
    {0x042A, "vi-VN", "Vietnamese (Vietnam)"},
    {0x0452, "cy-GB", "Welsh (United Kingdom)"},
    {0x0488, "wo-SN", "Wolof (Senegal)"},
    {0x0478, "ii-CN", "Yi (China)"},
    {0x046A, "yo-NG", "Yoruba (Nigeria)"},
};

std::string Lower(std::string s)
{
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Upper(std::string s)
{
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A gettext variant names a script: @latin, @cyrillic, or the script's own code (@Cans).
std::string ScriptOfVariant(const std::string& variant)
{
    std::string v = Lower(variant);
    return v == "latin" ? "latn" : v == "cyrillic" ? "cyrl" : v;
}

std::vector<std::string> Split(const std::string& tag)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i <= tag.size(); ++i)
        if (i == tag.size() || tag[i] == '-') {
            parts.push_back(tag.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

bool IsScript(const std::string& part) { return part.size() == 4 && std::isalpha(static_cast<unsigned char>(part[0])); }

struct TagParts {
    std::string language, script, region;
};

TagParts PartsOf(const std::string& windowsTag)
{
    std::vector<std::string> parts = Split(Lower(windowsTag));
    TagParts t{parts[0], "", ""};
    size_t next = 1;
    if (next < parts.size() && IsScript(parts[next]))
        t.script = parts[next++];
    if (next < parts.size())
        t.region = parts[next];
    return t;
}

// A bare language matches its first entry; a region or script, when given, must match, except
// that a script the entry leaves unnamed is its language's usual one.
bool Matches(const TagParts& want, const Language& l)
{
    TagParts have = PartsOf(l.tag);
    if (want.language != have.language)
        return false;
    if (!want.region.empty() && want.region != have.region.substr(0, have.region.find('_')))
        return false;
    return want.script.empty() || want.script == have.script;
}

} // namespace

const Language* LanguageOfTag(const std::string& gettextTag)
{
    std::string tag = gettextTag.substr(0, gettextTag.find('.'));  // de_DE.UTF-8
    size_t at = tag.find('@');
    TagParts want;
    if (at != std::string::npos) {
        want.script = ScriptOfVariant(tag.substr(at + 1));
        tag = tag.substr(0, at);
    }
    for (char& c : tag)
        if (c == '_')
            c = '-';
    TagParts given = PartsOf(tag);
    want.language = given.language;
    want.region = given.region;
    if (want.script.empty())
        want.script = given.script;
    if (want.language.empty())
        return nullptr;
    for (const Language& l : Languages)
        if (Matches(want, l))
            return &l;
    return nullptr;
}

const Language* LanguageOfId(uint16_t id)
{
    for (const Language& l : Languages)
        if (l.id == id)
            return &l;
    return nullptr;
}

const Language* LanguageOfDigits(const std::string& digits, std::string& why)
{
    bool hex = digits.size() == 4;
    for (char c : digits)
        hex = hex && std::isxdigit(static_cast<unsigned char>(c));
    const Language* language = hex ? LanguageOfId(uint16_t(std::stoul(digits, nullptr, 16))) : nullptr;
    if (!hex)
        why = "'" + digits + "' is not a Windows language identifier: give four hexadecimal digits, such as 0407";
    else if (!language)
        why = "'" + digits + "' names no language that Windows knows";
    return language;
}

std::string GettextTag(const Language& language)
{
    TagParts t = PartsOf(language.tag);
    std::string tag = t.language;
    if (!t.region.empty())
        tag += "_" + Upper(t.region.substr(0, t.region.find('_')));
    if (!t.script.empty())
        tag += t.script == "latn" ? "@latin" : t.script == "cyrl" ? "@cyrillic" : "@" + t.script;
    return tag;
}


bool ParseLanguageSetting(const std::string& text, uint16_t& id)
{
    bool prefixed = text.compare(0, 2, "0x") == 0 || text.compare(0, 2, "0X") == 0;
    std::string digits = prefixed ? text.substr(2) : text;
    if (text == "0" || (digits.size() == 4 && digits.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos)) {
        id = static_cast<uint16_t>(std::strtoul(digits.c_str(), nullptr, 16));
        return true;
    }
    const Language* language = LanguageOfTag(text);
    if (language)
        id = language->id;
    return language != nullptr;
}

} // namespace vr
