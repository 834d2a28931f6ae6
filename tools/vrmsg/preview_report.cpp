// Invariant: every text from a program or a message file goes into the report through Html or
// Json, which escape all that the format gives a meaning; nothing else is written unescaped.
#include "preview.h"

#include <cctype>
#include <cstdio>

#include "catalogue/utf8.h"

namespace vr::preview {

namespace {

std::string Utf8(const std::u16string& text)
{
    std::string out;
    AppendUtf8(out, text);  // a lone surrogate ends the text: a report need not carry it
    return out;
}

std::string Html(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : c == '"' ? "&quot;" : std::string(1, c);
    return out;
}

std::string Json(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\')
            out += '\\', out += char(c);
        else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else
            out += char(c);
    }
    return out + "\"";
}

std::string Number(int n) { return std::to_string(n); }

std::string Overlay(const Finding& f, size_t index)
{
    const Box& b = f.box;
    return "<a class=\"box " + f.kind + "\" href=\"#" + Html(std::to_string(index)) + "\" title=\"" + Html(f.kind) +
           ": " + Html(f.detail) + "\" style=\"left:" + Number(b.left) + "px;top:" + Number(b.top) +
           "px;width:" + Number(b.right - b.left) + "px;height:" + Number(b.bottom - b.top) + "px\"></a>";
}

std::string FindingItem(const Finding& f, const std::string& id)
{
    std::string texts = "<q>" + Html(Utf8(f.source)) + "</q>";
    if (f.shown != f.source)
        texts += " &rarr; <q>" + Html(Utf8(f.shown)) + "</q>";
    return "<li id=\"" + Html(id) + "\"><b class=\"" + f.kind + "\">" + Html(f.kind) + "</b> " + Html(f.control) +
           ": " + texts + "<br><small>" + Html(f.detail) + "</small></li>\n";
}

std::string Figure(const Picture& p, size_t& next)
{
    std::string out = "<figure><figcaption>" + Html(p.language == "source" ? "source (" + p.resourceLanguage + ")"
                                                                            : p.language) + "</figcaption>\n";
    if (p.file.empty())
        return out + "<p class=\"error\">" + Html(p.error) + "</p></figure>\n";
    out += "<div class=\"shot\" style=\"width:" + Number(p.width) + "px;height:" + Number(p.height) + "px\"><img src=\"" +
           Html(p.file) + "\" alt=\"\">";
    size_t first = next;
    for (const Finding& f : p.findings)
        if (f.hasBox)
            out += Overlay(f, next++);
        else
            ++next;
    out += "</div>\n<ol start=\"" + Number(int(first + 1)) + "\">\n";
    for (size_t i = 0; i < p.findings.size(); ++i)
        out += FindingItem(p.findings[i], std::to_string(first + i));
    return out + "</ol></figure>\n";
}

const char Style[] =
    "<style>body{font-family:sans-serif;background:#f4f4f4}section{background:#fff;margin:1em 0;padding:.5em}"
    ".row{display:flex;flex-wrap:wrap;gap:1.5em;align-items:flex-start}figure{margin:0;max-width:40em}"
    ".shot{position:relative;border:1px solid #ccc}.shot img{position:absolute;left:0;top:0}"
    ".box{position:absolute;box-sizing:border-box;border:2px solid}.clipped{border-color:#d00;color:#d00}"
    ".overlap{border-color:#e80;color:#e80}.mnemonic{border-color:#06c;color:#06c}"
    ".untranslated{border-color:#a0a;color:#a0a}ol{font-size:90%}.error{color:#d00}</style>\n";

} // namespace

std::string PictureFileName(const Picture& p)
{
    std::string name = p.module + "-" + p.resource + "-" + p.language;
    for (char& c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'))
            c = c == ':' ? '-' : '_';
    return name + ".png";
}

std::string ReportHtml(const std::vector<Picture>& pictures)
{
    std::string out = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>vrmsg preview</title>\n";
    out += Style;
    out += "</head><body>\n<h1>vrmsg preview</h1>\n";
    size_t next = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        bool first = i == 0 || pictures[i - 1].module != p.module || pictures[i - 1].resource != p.resource;
        if (first)
            out += std::string(i ? "</div></section>\n" : "") + "<section><h2>" + Html(p.module + " " + p.resource) +
                   "</h2><div class=\"row\">\n";
        out += Figure(p, next);
    }
    return out + (pictures.empty() ? "<p>No dialogs or menus.</p>\n" : "</div></section>\n") + "</body></html>\n";
}

std::string ReportJson(const std::vector<Picture>& pictures)
{
    std::string out = "{\"pictures\": [";
    for (size_t i = 0; i < pictures.size(); ++i) {
        const Picture& p = pictures[i];
        out += std::string(i ? "," : "") + "\n {\"module\": " + Json(p.module) + ", \"resource\": " + Json(p.resource) +
               ", \"language\": " + Json(p.language) + ", \"resource_language\": " + Json(p.resourceLanguage) +
               ", \"file\": " + Json(p.file) + ", \"width\": " + Number(p.width) + ", \"height\": " + Number(p.height) +
               ", \"error\": " + Json(p.error) + ", \"findings\": [";
        for (size_t k = 0; k < p.findings.size(); ++k) {
            const Finding& f = p.findings[k];
            out += std::string(k ? "," : "") + "\n  {\"kind\": " + Json(f.kind) + ", \"control\": " + Json(f.control) +
                   ", \"source\": " + Json(Utf8(f.source)) + ", \"shown\": " + Json(Utf8(f.shown)) +
                   ", \"detail\": " + Json(f.detail) + ", \"needs\": " + Number(f.needs) + ", \"has\": " +
                   Number(f.has);
            if (f.hasBox)
                out += ", \"box\": [" + Number(f.box.left) + ", " + Number(f.box.top) + ", " + Number(f.box.right) +
                       ", " + Number(f.box.bottom) + "]";
            out += "}";
        }
        out += "]}";
    }
    return out + "\n]}\n";
}

} // namespace vr::preview
