#include <doctest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/file_cipher.h"
#include "catalogue/md5.h"
#include "catalogue/rc4.h"

using namespace vr;

static std::string Hex(const uint8_t* bytes, std::size_t count)
{
    std::string out;
    char two[3];
    for (std::size_t n = 0; n < count; ++n) {
        std::snprintf(two, sizeof two, "%02x", bytes[n]);
        out += two;
    }
    return out;
}

static std::string Md5Hex(const std::string& text, std::size_t pieces)
{
    Md5State md5;
    Md5Init(md5);
    std::size_t step = pieces ? text.size() / pieces + 1 : text.size();
    for (std::size_t at = 0; at < text.size(); at += step)
        Md5Update(md5, text.data() + at, std::min(step, text.size() - at));
    uint8_t digest[16];
    Md5Final(md5, digest);
    return Hex(digest, 16);
}

TEST_CASE("MD5: the test suite of RFC 1321, whole and in pieces")
{
    struct Case { std::string text, digest; };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.text);
        for (std::size_t pieces : {0, 1, 3, 7}) {
            CAPTURE(pieces);
            CHECK(Md5Hex(c.text, pieces) == c.digest);
        }
    }
}

TEST_CASE("the file key is the digest of the pass phrase's bytes")
{
    uint8_t key[16];
    REQUIRE(FileKeyOf(u"abc", key));
    CHECK(Hex(key, 16) == "900150983cd24fb0d6963f7d28e17f72");
    REQUIRE(FileKeyOf(u"", key));
    CHECK(Hex(key, 16) == "d41d8cd98f00b204e9800998ecf8427e");
    REQUIRE(FileKeyOf(nullptr, key));
    CHECK(Hex(key, 16) == "d41d8cd98f00b204e9800998ecf8427e");
}

// Keystream bytes at offsets, from RFC 6229.
TEST_CASE("RC4: keystreams of RFC 6229")
{
    struct Case { std::vector<uint8_t> key; std::size_t offset; std::string stream; };
    const std::vector<uint8_t> key40 = {1, 2, 3, 4, 5};
    const std::vector<uint8_t> key128 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const Case cases[] = {
        {key40, 0, "b2396305f03dc027ccc3524a0a1118a8"},
        {key40, 16, "6982944f18fc82d589c403a47a0d0919"},
        {key40, 240, "28cb1132c96ce286421dcaadb8b69eae"},
        {key40, 1520, "3294f744d8f9790507e70f62e5bbceea"},
        {key40, 4096, "ff25b58995996707e51fbdf08b34d875"},
        {key128, 0, "9ac7cc9a609d1ef7b2932899cde41b97"},
        {key128, 16, "5248c4959014126a6e8a84f11d1a9e1c"},
        {key128, 240, "065902e4b620f6cc36c8589f66432f2b"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.key.size());
        CAPTURE(c.offset);
        Rc4State rc4;
        Rc4Schedule(rc4, c.key.data(), c.key.size());
        std::vector<uint8_t> skipped(c.offset);
        Rc4Apply(rc4, skipped.data(), skipped.size());
        uint8_t stream[16] = {};
        Rc4Apply(rc4, stream, 3);  // calls of odd lengths: the indices carry over
        Rc4Apply(rc4, stream + 3, 13);
        CHECK(Hex(stream, 16) == c.stream);
    }
}

TEST_CASE("RC4: one run or many short ones give the same keystream")
{
    const uint8_t key[16] = {9, 8, 7};
    std::vector<uint8_t> whole(1000), pieces(1000);
    Rc4State rc4;
    Rc4Schedule(rc4, key, 16);
    Rc4Apply(rc4, whole.data(), whole.size());
    Rc4Schedule(rc4, key, 16);
    for (std::size_t at = 0, step = 1; at < pieces.size(); at += step, step = step % 7 + 1)
        Rc4Apply(rc4, pieces.data() + at, std::min(step, pieces.size() - at));
    CHECK(Hex(whole.data(), whole.size()) == Hex(pieces.data(), pieces.size()));
}

TEST_CASE("deciphering leaves a wiped cipher state")
{
    uint8_t key[16];
    REQUIRE(FileKeyOf(u"OpenQuill", key));
    std::string text = "#define U0409_003352441C2 \"xyz\"";
    Rc4State rc4;
    DecipherWithKey(rc4, key, reinterpret_cast<uint8_t*>(&text[0]), text.size());
    CHECK(text != "#define U0409_003352441C2 \"xyz\"");
    int nonZero = rc4.i + rc4.j;
    for (uint8_t byte : rc4.permutation)
        nonZero += byte != 0;
    CHECK(nonZero == 0);
    Rc4State again;
    DecipherWithKey(again, key, reinterpret_cast<uint8_t*>(&text[0]), text.size());
    CHECK(text == "#define U0409_003352441C2 \"xyz\"");
}
