// Prints what a PO file gives a message catalogue: the entries that are translated, not fuzzy
// and not obsolete, with the header, sorted, in one canonical form. The oracle script compares
// this listing of a file with the listing of what GNU gettext's msgfmt and msgunfmt make of it.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "po_check.h"
#include "po_reader.h"
#include "po_writer.h"

using namespace vr::po;

static std::string Listing(const Entry& e)
{
    std::string out = e.context ? QuotedLines("msgctxt", *e.context, "") : "";
    out += QuotedLines("msgid", e.source, "");
    if (e.sourcePlural)
        out += QuotedLines("msgid_plural", *e.sourcePlural, "");
    for (size_t i = 0; i < e.translations.size(); ++i)
        out += QuotedLines(e.sourcePlural ? "msgstr[" + std::to_string(i) + "]" : "msgstr", e.translations[i], "");
    return out;
}

// msgfmt drops POT-Creation-Date from the header it writes (every one of them, when msgcat
// has joined headers), so the listing leaves it out too.
static std::string WithoutCreationDate(std::string header)
{
    for (size_t at = 0; (at = header.find("POT-Creation-Date:", at)) != std::string::npos;) {
        if (at > 0 && header[at - 1] != '\n') {
            ++at;
            continue;
        }
        size_t end = header.find('\n', at);
        header.erase(at, end == std::string::npos ? std::string::npos : end + 1 - at);
    }
    return header;
}

// With --rewrite, the file as our writer writes its entries.
static int Rewrite(const std::vector<Entry>& entries)
{
    std::fputs(WritePo(entries).c_str(), stdout);
    return 0;
}

// With --template, a template of the file's texts under the header our writer gives templates.
static int Template(const std::vector<Entry>& entries)
{
    std::vector<Entry> out = {MakeHeader({})};
    for (const Entry& e : entries) {
        if (IsHeader(e) || e.obsolete)
            continue;
        Entry t = e;
        t.flags.clear();
        t.translations.assign(e.sourcePlural ? 2 : 1, "");
        out.push_back(t);
    }
    std::fputs(WritePo(out).c_str(), stdout);
    return 0;
}

// With --check, the findings of msgfmt --check's checks instead; exit status 1 on an error.
static int Check(const char* path, const std::vector<Entry>& entries)
{
    int errors = 0;
    for (const Diagnostic& d : CheckEntries(entries)) {
        std::fprintf(stderr, "%s:%d: %s: %s\n", path, d.line, d.error ? "error" : "warning", d.what.c_str());
        errors += d.error;
    }
    return errors ? 1 : 0;
}

int main(int argc, char** argv)
{
    std::string mode = argc == 3 ? argv[1] : "";
    if (argc != 2 && mode != "--check" && mode != "--rewrite" && mode != "--template")
        return std::fprintf(stderr, "usage: po_listing [--check | --rewrite | --template] FILE.po\n"), 2;
    const char* path = argv[argc - 1];
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    ReadResult read = ReadPo(s.str());
    if (read.error.error)
        return std::fprintf(stderr, "%s:%d: %s\n", path, read.error.line, read.error.what.c_str()), 1;
    if (mode == "--check")
        return Check(path, read.entries);
    if (mode == "--rewrite")
        return Rewrite(read.entries);
    if (mode == "--template")
        return Template(read.entries);
    std::vector<std::string> listings;
    for (const Entry& e : read.entries)
        if (IsTranslated(e))
            listings.push_back(Listing(e));
        else if (IsHeader(e) && !e.translations.empty() && !e.translations[0].empty()) {
            Entry header = e;
            header.translations[0] = WithoutCreationDate(header.translations[0]);
            listings.push_back(Listing(header));
        }
    std::sort(listings.begin(), listings.end());
    for (const std::string& l : listings)
        std::fputs((l + "\n").c_str(), stdout);
    return 0;
}
