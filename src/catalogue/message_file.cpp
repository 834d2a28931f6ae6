// Reading a message file: the bytes come from a source (a plain file, an enciphered file
// deciphered as it is read, or a block in memory) in chunks, and one pass over them finds the
// lines and hands each to the record parser in the file's encoding.
//
// Invariants of a LineStream:
// - data[start, filled) is the line not yet ended, moved to the front before every read, and
//   data has room for a chunk behind it and for one unit more, so every line handed on is
//   followed by a unit that the parser may overwrite;
// - a line is handed on once its end (a CR, an LF or the text's NUL) has been read, or at the
//   end of the source; a record cut by a chunk boundary is therefore whole when it is parsed;
// - this is the one place where a message file's text is cut into lines and the lines counted:
//   the library's report and vrmsg check (through a LineObserver) both take their numbers here.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catalogue/catalogue.h"
#include "catalogue/file_cipher.h"
#include "catalogue/message_parse.h"
#include "catalogue/platform.h"
#include "catalogue/rc4.h"
#include "catalogue/record_format.h"
#include "catalogue/wipe.h"

namespace vr {

namespace {

struct ByteSource {
    std::FILE* file = nullptr;
    const unsigned char* memory = nullptr;
    std::size_t memorySize = 0;
    std::size_t memoryAt = 0;
    bool enciphered = false;
    bool failed = false;  // a read error: the load is given up
    std::size_t bytesRead = 0;  // by the parse, for the load report
    uint8_t key[16] = {};
    Rc4State rc4 = {};
};

// An absent or empty path opens nothing.
std::FILE* OpenMessageFile(const char16_t* path)
{
    return path && *path ? platform::OpenForReading(path) : nullptr;
}

// The key of an enciphered source; false when the pass phrase gives none.
bool PrepareCipher(ByteSource& source, const char16_t* passPhrase, bool enciphered)
{
    source.enciphered = enciphered;
    if (enciphered && !FileKeyOf(passPhrase, source.key))
        return false;
    if (enciphered)
        Rc4Schedule(source.rc4, source.key, sizeof source.key);
    return true;
}

bool OpenFileSource(ByteSource& source, const char16_t* path, const char16_t* passPhrase, bool enciphered)
{
    if (!PrepareCipher(source, passPhrase, enciphered))
        return false;
    source.file = OpenMessageFile(path);
    return source.file != nullptr;
}

void CloseSource(ByteSource& source)
{
    if (source.file)
        std::fclose(source.file);
    source.file = nullptr;
    WipeBytes(source.key, sizeof source.key);
    Rc4Wipe(source.rc4);
}

// Up to max bytes, fewer only at the end of the source (0 there).
std::size_t ReadBytes(ByteSource& source, unsigned char* out, std::size_t max)
{
    std::size_t got = 0;
    if (source.file) {
        got = std::fread(out, 1, max, source.file);
        source.failed |= got < max && std::ferror(source.file);
    } else if (source.memory) {
        got = source.memorySize - source.memoryAt < max ? source.memorySize - source.memoryAt : max;
        if (got)
            std::memcpy(out, source.memory + source.memoryAt, got);
        source.memoryAt += got;
    }
    if (source.enciphered)
        Rc4Apply(source.rc4, out, got);
    source.bytesRead += got;
    return got;
}

// The bytes behind a text that a NUL ended still count as read, as a whole-file read reads them.
void CountRest(ByteSource& source)
{
    source.enciphered = false;  // nothing of the rest is looked at
    unsigned char rest[4096];
    while (ReadBytes(source, rest, sizeof rest) == sizeof rest) {
    }
}

bool Rewind(ByteSource& source)
{
    source.memoryAt = 0;
    source.bytesRead = 0;
    if (source.enciphered)
        Rc4Schedule(source.rc4, source.key, sizeof source.key);
    return !source.file || std::fseek(source.file, 0, SEEK_SET) == 0;
}

// Up to max units. A UTF-16LE text of an odd number of bytes ends with a unit whose high byte
// is zero, as the zero bytes behind a whole-file block would give it.
std::size_t ReadUnits(ByteSource& source, unsigned char* out, std::size_t max)
{
    return ReadBytes(source, out, max);
}

std::size_t ReadUnits(ByteSource& source, char16_t* out, std::size_t max)
{
    auto* bytes = reinterpret_cast<unsigned char*>(out);
    std::size_t got = ReadBytes(source, bytes, max * 2);
    if (got % 2)
        bytes[got++] = 0;
    for (std::size_t k = 0; k < got / 2; ++k)  // little-endian whatever the machine
        out[k] = char16_t(bytes[2 * k] | bytes[2 * k + 1] << 8);
    return got / 2;
}

bool ContainsMarker(const unsigned char* bytes, std::size_t count, const char* marker, std::size_t length)
{
    for (const unsigned char* p = bytes; count - std::size_t(p - bytes) >= length; ++p) {
        p = static_cast<const unsigned char*>(std::memchr(p, '#', count - std::size_t(p - bytes) - length + 1));
        if (!p)
            return false;
        if (std::memcmp(p, marker, length) == 0)
            return true;
    }
    return false;
}

// The bytes before the first zero byte.
std::size_t BytesBeforeZero(const unsigned char* bytes, std::size_t count)
{
    const void* zero = std::memchr(bytes, 0, count);
    return zero ? std::size_t(static_cast<const unsigned char*>(zero) - bytes) : count;
}

enum class Encoding { Utf8, Utf16LE, Unreadable };

// UTF-8 when "#define U0" comes before the first zero byte. Usually the first chunk tells; the
// last bytes of each chunk are kept in front of the next, so a marker cut in two is found.
Encoding FindEncoding(ByteSource& source, std::size_t chunkBytes)
{
    auto* window = static_cast<unsigned char*>(std::malloc(Utf8MarkerLength + chunkBytes));
    if (!window)
        return Encoding::Unreadable;
    Encoding found = Encoding::Utf16LE;
    std::size_t kept = 0;
    while (std::size_t got = ReadBytes(source, window + kept, chunkBytes)) {
        std::size_t limit = kept + BytesBeforeZero(window + kept, got);
        if (ContainsMarker(window, limit, Utf8Marker, Utf8MarkerLength)) {
            found = Encoding::Utf8;
            break;
        }
        if (limit < kept + got)
            break;
        kept = limit < Utf8MarkerLength - 1 ? limit : Utf8MarkerLength - 1;
        std::memmove(window, window + limit - kept, kept);
    }
    std::free(window);
    return source.failed ? Encoding::Unreadable : found;
}

template <class Unit>
struct LineStream {
    Unit* data = nullptr;
    std::size_t capacity = 0;
    std::size_t start = 0;
    std::size_t filled = 0;
    Unit last = 0;  // the unit before data[0], once a chunk has been moved out
    bool atTextStart = true;  // no line handed on yet: a byte-order mark may lead the next
    ~LineStream() { std::free(data); }
};

template <class Unit>
bool MakeRoom(LineStream<Unit>& stream, std::size_t chunkUnits)
{
    std::size_t pending = stream.filled - stream.start;
    if (stream.filled)
        stream.last = stream.data[stream.filled - 1];
    if (pending)
        std::memmove(stream.data, stream.data + stream.start, pending * sizeof(Unit));
    stream.start = 0;
    stream.filled = pending;
    std::size_t needed = pending + chunkUnits + 1;
    if (needed <= stream.capacity)
        return true;
    if (needed < stream.capacity * 2)
        needed = stream.capacity * 2;
    if (needed > SIZE_MAX / sizeof(Unit))
        return false;
    auto* grown = static_cast<Unit*>(std::realloc(stream.data, needed * sizeof(Unit)));
    if (!grown)
        return false;
    stream.data = grown;
    stream.capacity = needed;
    return true;
}

void ParseLine(LoadBuilder& builder, unsigned char* line, std::size_t n) { ParseUtf8Line(builder, line, n); }
void ParseLine(LoadBuilder& builder, char16_t* line, std::size_t n) { ParseUtf16Line(builder, line, n); }

// The line at the text's start loses its byte-order mark; empty lines are not parsed.
template <class Unit>
void HandOn(LineStream<Unit>& stream, LoadBuilder& builder, Unit* line, std::size_t n)
{
    if (stream.atTextStart) {
        stream.atTextStart = false;
        std::size_t mark = ByteOrderMarkLength(line, n);
        builder.byteOrderMark = mark > 0;
        line += mark;
        n -= mark;
    }
    if (n > 0)
        ParseLine(builder, line, n);
}

// CR LF, LF and a lone CR each end one line, as an editor numbers them.
template <class Unit>
bool EndsLine(const LineStream<Unit>& stream, std::size_t i)
{
    Unit before = i > 0 ? stream.data[i - 1] : stream.last;
    return stream.data[i] == u'\r' || before != u'\r';
}

// Hands on every line ended in data[from, filled); true once the text's NUL was met.
template <class Unit>
bool SplitLines(LineStream<Unit>& stream, std::size_t from, LoadBuilder& builder)
{
    for (std::size_t i = from; i < stream.filled && !builder.failed; ++i) {
        Unit unit = stream.data[i];
        if (unit > u'\r' || (unit != 0 && unit != u'\r' && unit != u'\n'))
            continue;
        HandOn(stream, builder, stream.data + stream.start, i - stream.start);
        stream.data[i] = unit;  // the parser may have overwritten it, and a CR must stay one
        if (unit == 0)
            return true;
        builder.lineNumber += EndsLine(stream, i) ? 1 : 0;
        stream.start = i + 1;
    }
    return false;
}

// One pass: a CR/LF run ends a line, a NUL ends the text, and the source's end ends the last
// line as a NUL would.
template <class Unit>
void ParseStream(ByteSource& source, LoadBuilder& builder, std::size_t chunkBytes)
{
    const std::size_t chunkUnits = chunkBytes / sizeof(Unit) ? chunkBytes / sizeof(Unit) : 1;
    LineStream<Unit> stream;
    while (!builder.failed && !source.failed) {
        if (!MakeRoom(stream, chunkUnits)) {
            builder.failed = true;
            return;
        }
        std::size_t from = stream.filled;
        std::size_t got = ReadUnits(source, stream.data + from, chunkUnits);
        stream.filled += got;
        if (got == 0) {
            HandOn(stream, builder, stream.data + stream.start, stream.filled - stream.start);
            return;
        }
        if (SplitLines(stream, from, builder))
            return;
    }
}

void FillReport(const LoadBuilder& builder, bool utf16, LoadReport& report)
{
    report.examined = true;
    report.utf16 = utf16;
    report.byteOrderMark = builder.byteOrderMark;
    report.records = builder.records;
    report.recordsKept = builder.catalogue.messages.Count();
    report.languages = builder.catalogue.languages.Count();
    report.linesPassedOver = builder.linesPassedOver;
    report.firstPassedOverLine = builder.firstPassedOverLine;
}

// Builds a catalogue aside from the source and, once it is complete, swaps it in. The MessageMap
// keeps the bucket count of the catalogue it replaces.
bool BuildCatalogue(Catalogue& catalogue, LanguageId currentLanguage, ByteSource& source, std::size_t chunkBytes,
                    LoadReport& report, const LineObserver* observer)
{
    if (chunkBytes == 0)
        chunkBytes = 1;
    Encoding encoding = FindEncoding(source, chunkBytes);
    if (encoding == Encoding::Unreadable || !Rewind(source))
        return false;
    Catalogue fresh;
    fresh.messages.SetBucketCount(catalogue.messages.bucketCount, false);
    fresh.fileIsUtf8 = encoding == Encoding::Utf8;
    LoadBuilder builder(fresh, currentLanguage);
    builder.observer = observer;
    if (encoding == Encoding::Utf8)
        ParseStream<unsigned char>(source, builder, chunkBytes);
    else
        ParseStream<char16_t>(source, builder, chunkBytes);
    CountRest(source);
    report.bytesRead = source.bytesRead;
    if (builder.failed || source.failed)
        return false;
    FillReport(builder, encoding == Encoding::Utf16LE, report);
    IndexSeal(fresh.index);
    IndexSeal(fresh.pluralIndex);
    fresh.language = fresh.languages.Find(currentLanguage) ? currentLanguage : 0;
    SwapCatalogues(catalogue, fresh);
    return true;
}

bool ReadMessageFile(Catalogue& catalogue, LanguageId currentLanguage, const char16_t* path,
                     const char16_t* passPhrase, bool enciphered, std::size_t chunkBytes, LoadReport& report,
                     const LineObserver* observer = nullptr)
{
    ByteSource source;
    report.enciphered = enciphered;
    bool opened = OpenFileSource(source, path, passPhrase, enciphered);
    report.opened = source.file != nullptr;
    bool built = opened && BuildCatalogue(catalogue, currentLanguage, source, chunkBytes, report, observer);
    CloseSource(source);
    return built;
}

// Plain when PlainMarker stands in the first PlainMarkerReach bytes before any zero byte, or
// when there are none (record_format.h).
bool LooksPlain(const unsigned char* bytes, std::size_t size)
{
    std::size_t reach = size < PlainMarkerReach ? size : PlainMarkerReach;
    return size == 0 || ContainsMarker(bytes, BytesBeforeZero(bytes, reach), PlainMarker, PlainMarkerLength);
}

// An unreadable file counts as enciphered: reading it again fails just the same.
bool LooksPlain(std::FILE* file)
{
    auto* peek = static_cast<unsigned char*>(std::malloc(PlainMarkerReach));
    if (!peek)
        return false;
    std::size_t got = std::fread(peek, 1, PlainMarkerReach, file);
    bool plain = got == 0 ? !std::ferror(file) : LooksPlain(peek, got);
    std::free(peek);
    return plain;
}

// The block's bytes up to its first zero code unit: as far as either encoding's text can reach.
std::size_t BlockTextBytes(const unsigned char* block)
{
    std::size_t n = 0;
    while (block[n] || block[n + 1])
        n += 2;
    return n;
}

} // namespace

bool ParseMessageText(Catalogue& catalogue, LanguageId currentLanguage, unsigned char* block, LoadReport* report,
                      std::size_t chunkBytes)
{
    if (!block)
        return false;
    ByteSource source;
    source.memory = block;
    source.memorySize = BlockTextBytes(block);
    LoadReport unused;
    bool built = BuildCatalogue(catalogue, currentLanguage, source, chunkBytes, report ? *report : unused, nullptr);
    std::free(block);
    return built;
}

bool ReadPlainMessageFile(Catalogue& catalogue, LanguageId currentLanguage, const char16_t* path,
                          std::size_t chunkBytes)
{
    LoadReport unused;
    return ReadMessageFile(catalogue, currentLanguage, path, nullptr, false, chunkBytes, unused);
}

bool ReadEncipheredMessageFile(Catalogue& catalogue, LanguageId currentLanguage, const char16_t* path,
                               const char16_t* passPhrase, std::size_t chunkBytes)
{
    LoadReport unused;
    return ReadMessageFile(catalogue, currentLanguage, path, passPhrase, true, chunkBytes, unused);
}

bool LoadMessageFile(Catalogue& catalogue, LanguageId currentLanguage, const char16_t* path,
                     const char16_t* passPhrase, LoadReport* report, std::size_t chunkBytes,
                     const LineObserver* observer)
{
    LoadReport unused;
    LoadReport& filled = report ? *report : unused;
    filled = LoadReport();
    std::FILE* file = OpenMessageFile(path);
    if (!file)
        return false;
    bool plain = LooksPlain(file);
    std::fclose(file);
    return ReadMessageFile(catalogue, currentLanguage, path, passPhrase, !plain, chunkBytes, filled, observer);
}

// The bytes stay where they are: the source reads them in chunks as it would read a file.
bool LoadMessageBytes(Catalogue& catalogue, LanguageId currentLanguage, const unsigned char* bytes, std::size_t size,
                      const char16_t* passPhrase, LoadReport* report, std::size_t chunkBytes)
{
    LoadReport unused;
    LoadReport& filled = report ? *report : unused;
    filled = LoadReport();
    if (!bytes)
        return false;
    filled.opened = true;
    ByteSource source;
    source.memory = bytes;
    source.memorySize = size;
    filled.enciphered = !LooksPlain(bytes, size);
    bool built = PrepareCipher(source, passPhrase, filled.enciphered) &&
                 BuildCatalogue(catalogue, currentLanguage, source, chunkBytes, filled, nullptr);
    CloseSource(source);
    return built;
}

} // namespace vr
