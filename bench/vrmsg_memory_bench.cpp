// How much memory vrmsg build needs for a very long translation: the peak resident size of a
// build of one PO file whose msgstr is MEGABYTES long, less that of a build of a one-entry
// file (the program's own size, the baseline of the same run), as a multiple of the msgstr.
//   vrmsg_memory_bench VRMSG [MEGABYTES]
// Run it on a build without sanitizers, whose shadow memory would be counted too.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

static const char Header[] =
    "msgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

static bool WritePo(const std::string& path, size_t bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fputs(Header, f);
    std::fputs("msgid \"long\"\nmsgstr \"", f);
    // Plain letters with some UTF-8 and an escape now and then, as a real text has.
    std::string piece = "Lorem ipsum dolor sit amet, \xC3\xA4\xC3\xB6\xC3\xBC consectetur \\t adipiscing elit ";
    for (size_t written = 0; written < bytes; written += piece.size())
        std::fwrite(piece.data(), 1, piece.size(), f);
    std::fputs("\"\n", f);
    return std::fclose(f) == 0;
}

// The peak resident size of vrmsg build on a PO file, in kilobytes; -1 on failure.
static long PeakOfBuild(const char* vrmsg, const std::string& po, const std::string& out)
{
    pid_t child = fork();
    if (child == 0) {
        execl(vrmsg, vrmsg, "build", "-o", out.c_str(), po.c_str(), (char*)nullptr);
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

int main(int argc, char** argv)
{
    if (argc < 2)
        return std::fprintf(stderr, "usage: vrmsg_memory_bench VRMSG [MEGABYTES]\n"), 2;
    size_t megabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 100;
    char dir[] = "/tmp/vrmsg_bench.XXXXXX";
    if (!mkdtemp(dir))
        return 1;
    std::string small = std::string(dir) + "/small.po", big = std::string(dir) + "/big.po";
    std::string out = std::string(dir) + "/out.vr";
    if (!WritePo(small, 1) || !WritePo(big, megabytes << 20))
        return std::fprintf(stderr, "cannot write the PO files in %s\n", dir), 1;
    long baseline = PeakOfBuild(argv[1], small, out), peak = PeakOfBuild(argv[1], big, out);
    std::remove(small.c_str());
    std::remove(big.c_str());
    std::remove(out.c_str());
    rmdir(dir);
    if (baseline < 0 || peak < 0)
        return std::fprintf(stderr, "vrmsg build failed\n"), 1;
    double ratio = double(peak - baseline) / double(megabytes << 10);
    std::printf("baseline, a one-entry file: %.1f MB peak\n", baseline / 1024.0);
    std::printf("a %zu MB msgstr: %.1f MB peak, %.2f times the msgstr beyond the baseline\n", megabytes,
                peak / 1024.0, ratio);
    return 0;
}
