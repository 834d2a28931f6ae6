#include "catalogue/crc_table.h"
#include "template_texts.h"

#include <set>

#include "cli.h"
#include "po_convert.h"
#include "po_reader.h"

namespace vr::msg {

static void AddText(Template& t, std::set<std::string>& seen, const std::string& text, const po::Entry& e, bool plural)
{
    static const CrcTable& table = KeyCrcTable;
    std::u16string wide;
    if (!seen.insert(text).second || !po::Utf8ToUtf16String(text, wide))
        return;
    t.byKey.emplace(StringKeyOf(table, wide.c_str()), t.texts.size());
    t.texts.push_back({text, &e, plural});
}

bool ReadTemplate(const std::string& path, Template& source)
{
    std::string bytes;
    if (!ReadWholeFile(path, bytes))
        return Diagnose(path, 0, "error", CannotRead()), false;
    po::ReadResult read = po::ReadPo(bytes);
    if (read.error.error)
        return Diagnose(path, read.error.line, "error", read.error.what), false;
    source.entries = std::move(read.entries);
    std::set<std::string> seen;
    for (const po::Entry& e : source.entries) {
        if (e.obsolete || po::IsHeader(e))
            continue;
        AddText(source, seen, e.source, e, false);
        if (e.sourcePlural)
            AddText(source, seen, *e.sourcePlural, e, true);
    }
    return true;
}

} // namespace vr::msg
