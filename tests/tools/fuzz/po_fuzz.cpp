// Arbitrary bytes as a PO file through the reader, msgfmt's checks and the making of records:
// none may crash or read outside the text; and what the reader takes, the writer writes so
// that the reader takes the same entries again.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "po_check.h"
#include "po_convert.h"
#include "po_reader.h"
#include "po_writer.h"

using namespace vr::po;

static bool Same(const Entry& a, const Entry& b)
{
    return a.translatorComments == b.translatorComments && a.extractedComments == b.extractedComments &&
           a.references == b.references && a.flags == b.flags && a.context == b.context && a.source == b.source &&
           a.sourcePlural == b.sourcePlural && a.translations == b.translations && a.obsolete == b.obsolete;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    ReadResult read = ReadPo(text);
    CheckEntries(read.entries);
    ReadResult again = ReadPo(WritePo(read.entries));
    if (again.error.error || again.entries.size() != read.entries.size())
        std::abort();
    for (std::size_t i = 0; i < read.entries.size(); ++i)
        if (!Same(read.entries[i], again.entries[i]))
            std::abort();
    std::vector<SourcedRecord> records;
    std::vector<vr::po::Diagnostic> findings;
    TakeRecords(read.entries, 0x0407, "fuzz.po", records, findings);
    std::vector<std::string> errors;
    CheckKeys(records, errors);
    return 0;
}
