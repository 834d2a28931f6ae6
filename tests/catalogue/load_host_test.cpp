// A host process loads a message file through the DLL: VrInit with a path, a pass phrase and
// a start language, then the translation, the count, the report and the enumeration. VrInit
// acts once per process, so each program of this source runs one form of file, chosen when it
// is built: LOAD_FORM 1 plain UTF-8, 2 enciphered UTF-8 under the host's pass phrase, 3
// enciphered UTF-16LE under the library's default pass phrase.
#include <windows.h>

#include <doctest.h>

#include <algorithm>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

#include "catalogue/crc_table.h"
#include "catalogue/message_writer.h"
#include "catalogue/utf8.h"
#include "support/host_support.h"
#include "vrRTLu.h"

using namespace vr;

static const CrcTable& table = KeyCrcTable;

static uint32_t BucketOf(const std::u16string& source)
{
    return (uint32_t(StringKeyOf(table, source.c_str())) >> 4) % MessageBucketCount;
}

// A source text whose key falls into the same bucket as the given one's.
static std::u16string BucketMate(const std::u16string& of)
{
    for (int n = 0;; ++n) {
        std::string number = std::to_string(n);
        std::u16string candidate = u"Bucket mate " + std::u16string(number.begin(), number.end());
        if (BucketOf(candidate) == BucketOf(of))
            return candidate;
    }
}

static std::vector<MessageRecord> Records()
{
    return {
        {0x0409, u"abc", u"xyz"},
        {0x0407, u"abc", u"\u00E4bc"},
        {0x0409, u"&File", u"&File \\ \"quoted\"\r\n\u20AC"},
        {0x0409, BucketMate(u"abc"), u"mate"},
        {0x0409, u"Open", u"first"},
        {0x040C, u"Open", u"Ouvrir"},
        {0x0409, u"Open", u"second"},  // the later text, in the first record's place
        {0x0409, u"empty", u""},
    };
}

struct Expected { uint32_t crc, length; std::u16string text; };

// The enumeration order: buckets ascending, in a bucket the latest key first.
static std::vector<Expected> EnumerationOrder(const std::vector<MessageRecord>& records)
{
    std::map<uint32_t, std::vector<Expected>> buckets;
    for (const MessageRecord& record : records) {
        if (record.language != 0x0409)
            continue;
        StringKey key = StringKeyOf(table, record.source.c_str());
        std::vector<Expected>& chain = buckets[BucketOf(record.source)];
        auto same = std::find_if(chain.begin(), chain.end(), [&](const Expected& e) {
            return e.crc == uint32_t(key) && e.length == key >> 32;
        });
        if (same != chain.end())
            same->text = record.translation;
        else
            chain.insert(chain.begin(), {uint32_t(key), uint32_t(key >> 32), record.translation});
    }
    std::vector<Expected> order;
    for (auto& bucket : buckets)
        order.insert(order.end(), bucket.second.begin(), bucket.second.end());
    return order;
}

// A record of UTF-8 forms whose text is malformed: a byte that never starts a sequence, a lead
// byte without its continuation, a sequence cut short. No writer makes one; the DLL converts it
// with the platform's decoder, which gives U+FFFD for each.
static const MessageRecord Malformed{0x0409, u"malformed", u"\uFFFD\uFFFD\uFFFD"};

static std::string MalformedLine()
{
    std::optional<std::u16string> line = RecordLine(table, {Malformed.language, Malformed.source, u"@"});
    std::string bytes;
    AppendUtf8(bytes, *line + u"\r\n");
    return bytes.replace(bytes.find('@'), 1, "\xFF\xC3\xE2\x82");
}

// The records the file gives: those written, and the malformed one in UTF-8 forms.
static std::vector<MessageRecord> Loaded(std::vector<MessageRecord> records)
{
    if (LOAD_FORM != 3)
        records.push_back(Malformed);
    return records;
}

static std::string FileBytes(const std::vector<MessageRecord>& records)
{
    if (LOAD_FORM == 3)
        return vrtest::EncipheredMessageFile(records, u"OpenQuill", TextEncoding::Utf16LE);
    const std::string utf8 = vrtest::MessageFileBytes(records) + MalformedLine();
    return LOAD_FORM == 2 ? EncipherMessageFile(utf8, u"Host phrase") : utf8;
}

TEST_CASE("a host loads its message file through the DLL")
{
    const std::vector<MessageRecord> records = Records();
    const std::string bytes = FileBytes(records);
    REQUIRE_FALSE(bytes.empty());
    vrtest::ScratchFile file(vrtest::TempDirectory() + vrtest::Unique(L"load_" + std::to_wstring(LOAD_FORM) + L".vr"),
                             bytes);
    REQUIRE(file.written);
    const wchar_t* phrase = LOAD_FORM == 2 ? L"Host phrase" : nullptr;
    VrInit(file.path.c_str(), phrase, 0x0409, nullptr, NoHook | NoStringRedirect, nullptr, nullptr);

    CHECK(VrGetCurrentLang() == 0x0409);
    CHECK(std::wstring(VrGetStr(L"abc")) == L"xyz");
    CHECK(std::wstring(VrGetStr(L"Open")) == L"second");
    CHECK(std::wstring(VrGetStr(L"empty")).empty());
    if (LOAD_FORM != 3)
        CHECK(vrtest::Utf8(VrGetStr(L"malformed")) == vrtest::Utf8(vrtest::AsWide(Malformed.translation)));
    const wchar_t* untranslated = L"not in the file";
    CHECK(VrGetStr(untranslated) == untranslated);

    wchar_t report[141] = {};
    int isUtf8 = -1;
    VrDebug(report, &isUtf8);
    CAPTURE(std::string(report, report + wcslen(report)));
    CHECK(isUtf8 == (LOAD_FORM == 3 ? 0 : 1));
    CHECK((wcsstr(report, L"MsgFile type: UTF8") != nullptr) == (LOAD_FORM != 3));
    CHECK(VrGetLangCount() == 3);

    const std::vector<Expected> order = EnumerationOrder(Loaded(records));
    REQUIRE(VrGetMessageCount() == int(order.size()));
    MessagePosition position = VrGetFirstMessage();
    for (const Expected& expected : order) {
        REQUIRE(position != 0);
        uint32_t words[2] = {};
        const wchar_t* text = nullptr;
        VrGetNextMessage(&position, reinterpret_cast<unsigned long long*>(words), &text);
        CHECK(words[0] == expected.crc);
        CHECK(words[1] == expected.length);
        REQUIRE(text);
        CHECK(std::wstring(text) == vrtest::AsWide(expected.text));
    }
    CHECK(position == 0);
}
