// Invariant: each picture is made, measured, painted and written with its dialog or menu still
// alive, and the dialog is destroyed before the next is made; a picture that cannot be made
// carries the reason and the run goes on. A template reaches the platform only after our own
// reader has walked it whole within its bytes. The report is written once, after every picture.
#include <cstdio>
#include <map>
#include <set>

#include "catalogue/string_key.h"
#include "message_file_view.h"
#include "preview_run.h"
#include "preview_win32.h"
#include "qa_checks.h"

namespace vr::preview {

namespace {

using msg::Diagnose;

constexpr uint16_t TypeMenu = 4, TypeDialog = 5, SourcePreferred = 0x0409;

struct Request {
    std::string output, messages;
    std::vector<std::string> modules;
    std::u16string passPhrase;
    std::set<uint16_t> languages;  // empty: every one
    bool resourceLanguages = false, markProcessed = false, strict = false;
};

struct ModuleFile {
    std::string path, name;
    std::string bytes;
    pe::Module pe;
    const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(bytes.data()); }
};

// One dialog or menu: its resources in every language, and the one that is the source.
struct Group {
    std::vector<const pe::Resource*> all;
    const pe::Resource* source = nullptr;
};

struct Session {
    Request request;
    std::vector<Picture> pictures;
    std::map<std::string, std::map<std::string, int>> counts;  // language -> kind -> findings
    int errors = 0;
};

bool ParseLanguages(const std::string& list, std::set<uint16_t>& out, std::string& why)
{
    size_t start = 0;
    while (start <= list.size()) {
        size_t comma = std::min(list.find(',', start), list.size());
        std::string digits = list.substr(start, comma - start);
        char* end = nullptr;
        unsigned long id = std::strtoul(digits.c_str(), &end, 16);
        if (digits.empty() || *end || id == 0 || id > 0xFFFF)
            return why = "--lang takes language identifiers of four hexadecimal digits, such as 0407,040C; '" +
                         digits + "' is none", false;
        out.insert(uint16_t(id));
        start = comma + 1;
    }
    return true;
}

int ReadRequest(msg::ParsedArguments& parsed, Request& r, std::string& why)
{
    auto& o = parsed.options;
    r.output = o["--output"];
    r.messages = o["--messages"];
    r.modules = parsed.operands;
    r.resourceLanguages = o.count("--resource-languages") > 0;
    r.markProcessed = o.count("--mark-processed") > 0;
    r.strict = o.count("--strict") > 0;
    if (r.output.empty() || r.modules.empty())
        return why = "an output folder (-o DIR) and at least one module are needed", 2;
    if (r.resourceLanguages == !r.messages.empty())
        return why = "give either a message file (--messages FILE.vr) or --resource-languages", 2;
    if (o.count("--lang") && !ParseLanguages(o["--lang"], r.languages, why))
        return 2;
    if (o.count("--pass-phrase-file") && !msg::ReadPassPhrase(o["--pass-phrase-file"], r.passPhrase, why))
        return why = o["--pass-phrase-file"] + ": error: " + why, 1;
    return 0;
}

bool ReadModuleFile(const std::string& path, ModuleFile& m)
{
    size_t slash = path.find_last_of("/\\");
    m.path = path;
    m.name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!msg::ReadWholeFile(path, m.bytes))
        return Diagnose(path, 0, "error", msg::CannotRead()), false;
    m.pe = pe::ReadModule(m.Data(), m.bytes.size());
    if (!m.pe.error.empty())
        return Diagnose(path, 0, "error", m.pe.error), false;
    return true;
}

bool IsNeutral(uint16_t language) { return (language & 0x3FF) == 0; }

const pe::Resource* SourceOf(const std::vector<const pe::Resource*>& all)
{
    for (const pe::Resource* r : all)
        if (r->language == SourcePreferred)
            return r;
    for (const pe::Resource* r : all)
        if (IsNeutral(r->language))
            return r;
    return all.front();
}

std::string Label(const pe::Resource& r) { return pe::TypeName(r.type) + ":" + pe::NameText(r.name); }

// The dialogs, then the menus, each in the directory's order.
std::vector<Group> GroupsOf(const ModuleFile& m)
{
    std::vector<Group> groups;
    for (uint16_t type : {TypeDialog, TypeMenu}) {
        std::map<std::string, size_t> byName;
        for (const pe::Resource& r : m.pe.resources) {
            if (!r.type.name.empty() || r.type.id != type)
                continue;
            auto [at, added] = byName.emplace(Label(r), groups.size());
            if (added)
                groups.emplace_back();
            groups[at->second].all.push_back(&r);
        }
    }
    for (Group& g : groups)
        g.source = SourceOf(g.all);
    return groups;
}

// What one picture is made of: the resource, the texts' language, and how they are had.
struct Making {
    const ModuleFile* module;
    const pe::Resource* resource;
    std::string language;          // "0407" or "source"
    const Translate* translate;    // null: the resource's own texts
    const std::vector<ShownText>* sourceTexts;  // with translate null and compared: whose texts they translate
    bool compared;
    bool sameIsUntranslated = true;  // for the resource's own texts: one the same as its source's counts
};

bool LooksUntranslated(const ShownText& t) { return qa::LooksUntranslated(t.source, t.shown); }

std::vector<ShownText> TextsOf(HWND dialog, const Making& k, bool markProcessed)
{
    std::vector<ShownText> texts = k.translate ? ShowTranslated(dialog, *k.translate, markProcessed) : ReadShown(dialog);
    if (k.sourceTexts)
        PairSources(texts, *k.sourceTexts);
    for (ShownText& t : texts)
        t.untranslated = k.compared && (k.translate ? t.untranslated : k.sameIsUntranslated && LooksUntranslated(t));
    return texts;
}

bool Save(Session& run, Picture& p, const Bitmap& bitmap)
{
    std::string png;
    if (!EncodePng(bitmap, png, p.error))
        return false;
    p.file = PictureFileName(p);
    p.width = bitmap.width, p.height = bitmap.height;
    if (msg::WriteFileReplacing(run.request.output + "/" + p.file, png))
        return true;
    p.error = p.file + ": " + msg::CannotWrite();
    Diagnose(run.request.output + "/" + p.file, 0, "error", msg::CannotWrite());
    ++run.errors;
    p.file.clear();
    return false;
}

Picture Start(const Making& k)
{
    Picture p;
    p.module = k.module->name;
    p.resource = Label(*k.resource);
    p.language = k.language;
    p.resourceLanguage = pe::LanguageText(k.resource->language);
    return p;
}

// texts, when given, gets the dialog's texts (for the languages that translate them).
Picture DialogPicture(Session& run, const Making& k, std::vector<ShownText>* texts = nullptr)
{
    Picture p = Start(k);
    DialogTemplate d{k.module->Data() + k.resource->offset, k.resource->size, k.resource->rva, {}};
    if (!pe::ReadDialogLayout(*k.resource, k.module->Data(), d.layout, p.error))
        return p;
    HWND dialog = CreateHiddenDialog(d, p.error);
    if (!dialog)
        return p;
    std::vector<ShownText> shown = TextsOf(dialog, k, run.request.markProcessed);
    p.findings = MeasureDialog(dialog, shown, k.compared);
    Bitmap bitmap;
    if (PaintDialog(dialog, bitmap))
        Save(run, p, bitmap);
    else
        p.error = "the dialog cannot be painted";
    DestroyHiddenDialog(dialog);
    if (texts)
        *texts = std::move(shown);
    return p;
}

std::vector<ShownText> TextsOfLines(const std::vector<MenuLine>& lines)
{
    std::vector<ShownText> texts;
    for (const MenuLine& l : lines)
        texts.push_back(l.text);
    return texts;
}

// The platform reads a menu template without bounds: ours reads it first, within its bytes.
bool MenuTemplateIsWhole(const Making& k, std::string& error)
{
    pe::Module one;
    one.resources = {*k.resource};
    error = pe::ReadResourceTexts(one, k.module->Data()).error;
    return error.empty();
}

Picture MenuPicture(Session& run, const Making& k, std::vector<MenuLine>* keep = nullptr)
{
    Picture p = Start(k);
    std::vector<MenuLine> lines;
    if (!MenuTemplateIsWhole(k, p.error) || !ReadMenuLines(k.module->Data() + k.resource->offset, k.resource->size, k.translate, lines, p.error))
        return p;
    if (k.sourceTexts)
        PairMenuSources(lines, *k.sourceTexts);
    for (MenuLine& l : lines)
        l.text.untranslated =
            k.compared && (k.translate ? l.text.untranslated : k.sameIsUntranslated && LooksUntranslated(l.text));
    Bitmap bitmap;
    std::vector<Box> boxes;
    if (!DrawMenu(lines, bitmap, boxes))
        return p.error = "the menu cannot be drawn", p;
    p.findings = MenuFindings(lines, boxes, k.compared);
    Save(run, p, bitmap);
    if (keep)
        *keep = std::move(lines);
    return p;
}

void Add(Session& run, Picture p)
{
    for (const Finding& f : p.findings)
        ++run.counts[p.language][f.kind];
    run.pictures.push_back(std::move(p));
}

// A resource language of no country (0007) is wanted when a language of it is (0407).
bool Wanted(const Request& r, uint16_t language)
{
    if (r.languages.empty() || r.languages.count(language))
        return true;
    for (uint16_t wanted : r.languages)
        if (language < 0x0400 && (wanted & 0x3FF) == language)
            return true;
    return false;
}

bool IsDialog(const pe::Resource& r) { return r.type.id == TypeDialog; }

// The module's own translations: every other resource language against the source's texts.
void PreviewResourceLanguages(Session& run, const ModuleFile& m, const Group& g)
{
    Making source{&m, g.source, "source", nullptr, nullptr, false};
    std::vector<ShownText> sourceTexts;
    std::vector<MenuLine> sourceLines;
    if (IsDialog(*g.source))
        Add(run, DialogPicture(run, source, &sourceTexts));
    else
        Add(run, MenuPicture(run, source, &sourceLines)), sourceTexts = TextsOfLines(sourceLines);
    for (const pe::Resource* r : g.all) {
        if (r == g.source || !Wanted(run.request, r->language))
            continue;
        // Texts the same as the source's are likely untranslated, unless the language is the source's own.
        bool other = (r->language & 0x3FF) != (g.source->language & 0x3FF);
        Making k{&m, r, pe::LanguageText(r->language), nullptr, &sourceTexts, true, other};
        Add(run, IsDialog(*r) ? DialogPicture(run, k) : MenuPicture(run, k));
    }
}

struct Catalogues {
    std::map<uint16_t, Translate> byLanguage;
};

void PreviewMessages(Session& run, const ModuleFile& m, const Group& g, const Catalogues& c)
{
    Translate same = [](const char16_t* text) { return text; };
    Making source{&m, g.source, "source", &same, nullptr, false};
    Add(run, IsDialog(*g.source) ? DialogPicture(run, source) : MenuPicture(run, source));
    for (const auto& [language, translate] : c.byLanguage) {
        if (language == g.source->language)
            continue;  // the program's own language, shown as the source
        Making k{&m, g.source, pe::LanguageText(language), &translate, nullptr, true};
        Add(run, IsDialog(*g.source) ? DialogPicture(run, k) : MenuPicture(run, k));
    }
}

bool LoadCatalogues(Session& run, msg::FileView& view, Catalogues& c)
{
    std::string why;
    if (!msg::ViewMessageFile(run.request.messages, run.request.passPhrase, view, why))
        return Diagnose(run.request.messages, 0, "error", why), false;
    if (view.texts.empty())
        return Diagnose(run.request.messages, 0, "error", "the library would load no language from this file"), false;
    static const CrcTable table = MakeCrcTable();
    for (const auto& [language, texts] : view.texts)
        if (Wanted(run.request, language))
            c.byLanguage[language] = [&texts = texts](const char16_t* text) {
                auto at = texts.find(StringKeyOf(table, text));
                return at == texts.end() ? text : at->second.c_str();
            };
    return true;
}

void PrintCounts(const Session& run)
{
    size_t total = 0;
    for (const Picture& p : run.pictures)
        total += p.findings.size();
    std::printf("vrmsg preview: %s, %s; %s/index.html\n", msg::Counted(run.pictures.size(), "picture").c_str(),
                msg::Counted(total, "finding").c_str(), run.request.output.c_str());
    for (const auto& [language, kinds] : run.counts) {
        std::string line;
        int sum = 0;
        for (const auto& [kind, count] : kinds)
            line += (line.empty() ? "" : ", ") + kind + " " + std::to_string(count), sum += count;
        std::printf("  %s: %s (%s)\n", language.c_str(), msg::Counted(size_t(sum), "finding").c_str(), line.c_str());
    }
}

bool WriteReport(Session& run)
{
    std::string html = run.request.output + "/index.html", json = run.request.output + "/findings.json";
    if (!msg::WriteFileReplacing(html, ReportHtml(run.pictures)))
        return Diagnose(html, 0, "error", msg::CannotWrite()), false;
    if (!msg::WriteFileReplacing(json, ReportJson(run.pictures)))
        return Diagnose(json, 0, "error", msg::CannotWrite()), false;
    return true;
}

bool HasFindings(const Session& run)
{
    for (const Picture& p : run.pictures)
        if (!p.findings.empty())
            return true;
    return false;
}

} // namespace

int Run(msg::ParsedArguments& parsed)
{
    Session run;
    std::string why;
    if (int status = ReadRequest(parsed, run.request, why))
        return status == 2 ? msg::UsageError("preview", why) : (std::fprintf(stderr, "%s\n", why.c_str()), status);
    std::vector<ModuleFile> modules(run.request.modules.size());
    for (size_t i = 0; i < modules.size(); ++i)
        if (!ReadModuleFile(run.request.modules[i], modules[i]))
            return 1;
    msg::FileView view;
    Catalogues catalogues;
    if (!run.request.resourceLanguages && !LoadCatalogues(run, view, catalogues))
        return 1;
    if (!msg::MakeFolder(run.request.output))
        return Diagnose(run.request.output, 0, "error", "cannot make the folder"), 1;
    for (const ModuleFile& m : modules)
        for (const Group& g : GroupsOf(m))
            run.request.resourceLanguages ? PreviewResourceLanguages(run, m, g) : PreviewMessages(run, m, g, catalogues);
    if (!WriteReport(run) || run.errors)
        return 1;
    PrintCounts(run);
    return run.request.strict && HasFindings(run) ? 1 : 0;
}

} // namespace vr::preview
