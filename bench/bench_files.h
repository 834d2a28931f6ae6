// Message files for the benchmarks: UI-like texts of a few scripts (one-, two- and three-byte
// UTF-8), 30 languages, written record by record so that files of any size can be made.
#pragma once

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "catalogue/crc_table.h"
#include "catalogue/message_writer.h"
#include "catalogue/utf8.h"

namespace bench {

using vr::LanguageId;

inline const std::vector<std::vector<std::u16string>>& Vocabularies()
{
    static const std::vector<std::vector<std::u16string>> words = {
        {u"File", u"Open", u"Save", u"as", u"the", u"document", u"Settings", u"Cancel", u"Apply",
         u"recent", u"files", u"%s", u"&Edit", u"Print", u"preview", u"window", u"Help", u"about"},
        {u"Datei", u"\u00D6ffnen", u"Speichern", u"unter", u"Einstellungen", u"Abbrechen",
         u"\u00DCbernehmen", u"zuletzt", u"ge\u00F6ffnet", u"Fenster", u"Hilfe", u"&Bearbeiten"},
        {u"\u0424\u0430\u0439\u043B", u"\u041E\u0442\u043A\u0440\u044B\u0442\u044C",
         u"\u0421\u043E\u0445\u0440\u0430\u043D\u0438\u0442\u044C", u"\u041E\u043A\u043D\u043E",
         u"\u0421\u043F\u0440\u0430\u0432\u043A\u0430", u"\u041F\u0430\u0440\u0430\u043C\u0435\u0442\u0440\u044B"},
        {u"\u6587\u4EF6", u"\u6253\u5F00", u"\u4FDD\u5B58", u"\u8BBE\u7F6E", u"\u53D6\u6D88",
         u"\u7A97\u53E3", u"\u5E2E\u52A9", u"\u6700\u8FD1"},
    };
    return words;
}

// A UI text of `length` characters; about one in eight holds something the writer escapes.
inline std::u16string UiText(std::mt19937& random, const std::vector<std::u16string>& words, std::size_t length)
{
    std::u16string text;
    while (text.size() < length)
        text += words[random() % words.size()] + u" ";
    text.resize(length);
    switch (random() % 24) {
    case 0: text += u"\r\n(line two)"; break;
    case 1: text += u" \"quoted\""; break;
    case 2: text += u" C:\\path\\name"; break;
    default: break;
    }
    return text;
}

inline LanguageId BenchLanguage(int index) { return LanguageId(0x0401 + index); }

// The source texts: 5 to 80 characters (one in ten exactly 200), each ending in its number, so
// that all are distinct.
inline std::vector<std::u16string> SourceTexts(int messageCount)
{
    std::mt19937 random(42);
    std::vector<std::u16string> sources;
    for (int n = 0; n < messageCount; ++n) {
        std::string digits = " #" + std::to_string(n);
        std::u16string number(digits.begin(), digits.end());
        std::u16string text = UiText(random, Vocabularies()[0], 5 + random() % 76);
        if (n % 10 == 9)
            text = UiText(random, Vocabularies()[0], 200).substr(0, 200 - number.size());
        sources.push_back(text + number);
    }
    return sources;
}

struct BenchFile {
    std::size_t bytes = 0;
    std::vector<std::size_t> textBytes;  // per language: its texts in UTF-16 with their NULs
    bool written = false;
};

// Writes a plain UTF-8 file of messageCount messages in each of languageCount languages,
// language after language, one record at a time.
inline BenchFile WriteBenchFile(const std::wstring& path, int messageCount, int languageCount,
                                const std::vector<std::u16string>& sources)
{
    BenchFile file;
    std::FILE* out = _wfopen(path.c_str(), L"wb");
    if (!out)
        return file;
    static const vr::CrcTable& table = vr::KeyCrcTable;
    std::mt19937 random(7);
    std::string line;
    for (int l = 0; l < languageCount; ++l) {
        const std::vector<std::u16string>& words = Vocabularies()[l % Vocabularies().size()];
        std::size_t textBytes = 0;
        for (int n = 0; n < messageCount; ++n) {
            vr::MessageRecord record{BenchLanguage(l), sources[n], UiText(random, words, 5 + random() % 76)};
            textBytes += (record.translation.size() + 1) * 2;
            line.clear();
            vr::AppendUtf8(line, vr::RecordLine(table, record).value());
            line += "\r\n";
            std::fwrite(line.data(), 1, line.size(), out);
            file.bytes += line.size();
        }
        file.textBytes.push_back(textBytes);
    }
    file.written = std::fclose(out) == 0;
    return file;
}

} // namespace bench
