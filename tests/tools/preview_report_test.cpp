// The report of vrmsg preview: program texts reach index.html and findings.json escaped, so
// that no text of a program or translation can break either file.
#include <doctest.h>

#include "preview.h"

using vr::preview::Finding;
using vr::preview::Picture;

namespace {

Picture Sample()
{
    Picture p;
    p.module = "app.exe", p.resource = "DIALOG:101", p.language = "0407", p.resourceLanguage = "0409";
    p.file = vr::preview::PictureFileName(p);
    p.width = 200, p.height = 100;
    Finding f;
    f.kind = "clipped", f.control = "1002", f.detail = "needs 85 pixels, has 65";
    f.source = u"<b>\"Save\" & \\go\"\n";
    f.shown = u"</ol><script>\u00DC";
    f.needs = 85, f.has = 65, f.hasBox = true, f.box = {1, 2, 3, 4};
    p.findings.push_back(f);
    return p;
}

} // namespace

TEST_CASE("texts are escaped in the HTML report")
{
    std::string html = vr::preview::ReportHtml({Sample()});
    CHECK(html.find("<script>") == std::string::npos);
    CHECK(html.find("&lt;/ol&gt;&lt;script&gt;\xC3\x9C") != std::string::npos);
    CHECK(html.find("&lt;b&gt;&quot;Save&quot; &amp; \\go&quot;") != std::string::npos);
    CHECK(html.find("left:1px;top:2px;width:2px;height:2px") != std::string::npos);
}

TEST_CASE("texts are escaped in the JSON report, numbers and boxes as numbers")
{
    std::string json = vr::preview::ReportJson({Sample()});
    CHECK(json.find(R"("source": "<b>\"Save\" & \\go\"\u000a")") != std::string::npos);
    CHECK(json.find(R"("needs": 85, "has": 65, "box": [1, 2, 3, 4])") != std::string::npos);
    CHECK(json.find(R"("file": "app.exe-DIALOG-101-0407.png")") != std::string::npos);
}

TEST_CASE("a picture's file name holds no character a file system or a URL would read")
{
    Picture p;
    p.module = "my app/x.exe", p.resource = "DIALOG:ABOUT\"BOX", p.language = "source";
    CHECK(vr::preview::PictureFileName(p) == "my_app_x.exe-DIALOG-ABOUT_BOX-source.png");
}
