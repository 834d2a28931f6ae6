#include "cli.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <sys/stat.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace vr::msg {

static const Option* Find(const std::vector<Option>& known, const std::string& name)
{
    for (const Option& o : known)
        if (name == o.name)
            return &o;
    return nullptr;
}

bool ParseArguments(const Arguments& args, const std::vector<Option>& known, ParsedArguments& parsed,
                    std::string& why)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            parsed.operands.insert(parsed.operands.end(), args.begin() + long(i) + 1, args.end());
            break;
        }
        if (arg == "--help" || arg == "-h") {
            parsed.help = true;
            continue;
        }
        if (arg.size() < 2 || arg[0] != '-') {
            parsed.operands.push_back(arg);
            continue;
        }
        size_t eq = arg.find('=');
        std::string name = arg.substr(0, eq);
        const Option* option = Find(known, name);
        if (!option)
            return why = "unknown option '" + name + "'", false;
        if (!option->takesValue && eq != std::string::npos)
            return why = "option '" + name + "' takes no value", false;
        if (option->takesValue && eq == std::string::npos && i + 1 >= args.size())
            return why = "option '" + name + "' needs a value", false;
        std::string& value = parsed.options[option->longName ? option->longName : name];
        value = !option->takesValue ? "" : eq != std::string::npos ? arg.substr(eq + 1) : args[++i];
    }
    return true;
}

int UsageError(const char* command, const std::string& why)
{
    std::fprintf(stderr, "vrmsg %s: %s\nTry 'vrmsg %s --help' for more information.\n", command, why.c_str(),
                 command);
    return 2;
}

void Diagnose(const std::string& file, int line, const char* kind, const std::string& what)
{
    if (line > 0)
        std::fprintf(stderr, "%s:%d: %s: %s\n", file.c_str(), line, kind, what.c_str());
    else
        std::fprintf(stderr, "%s: %s: %s\n", file.c_str(), kind, what.c_str());
}

#ifdef _WIN32
// Paths travel as UTF-8 inside the tool; Windows opens files by UTF-16 names, and the narrow
// calls would go through the ANSI code page, which cannot name every file.
static std::wstring WidePath(const std::string& path)
{
    int length = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    std::wstring wide(size_t(length > 0 ? length : 1), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, &wide[0], length);
    wide.resize(wide.size() - 1);
    return wide;
}

// Windows refuses to open a directory as a file with "Permission denied"; its own name is clearer.
std::FILE* OpenFile(const std::string& path, const char* mode)
{
    std::FILE* file = _wfopen(WidePath(path).c_str(), WidePath(mode).c_str());
    DWORD attributes = file ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(WidePath(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        errno = EISDIR;
    return file;
}

static bool RemoveFile(const std::string& path) { return DeleteFileW(WidePath(path).c_str()) != 0; }

bool MakeFolder(const std::string& path)
{
    DWORD attributes = GetFileAttributesW(WidePath(path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES)
        return attributes & FILE_ATTRIBUTE_DIRECTORY;
    return CreateDirectoryW(WidePath(path).c_str(), nullptr) != 0;
}

// The C library's rename does not replace an existing file on Windows; MoveFileEx does, and
// its failure is told in errno's terms, as the C library's is.
static bool RenameOver(const std::string& from, const std::string& to)
{
    if (MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(), MOVEFILE_REPLACE_EXISTING))
        return true;
    DWORD error = GetLastError();
    errno = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ? EACCES
            : error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND ? ENOENT
                                                                             : EIO;
    return false;
}
#else
std::FILE* OpenFile(const std::string& path, const char* mode) { return std::fopen(path.c_str(), mode); }

static bool RemoveFile(const std::string& path) { return std::remove(path.c_str()) == 0; }

bool MakeFolder(const std::string& path)
{
    struct stat info;
    if (stat(path.c_str(), &info) == 0)
        return S_ISDIR(info.st_mode);
    return mkdir(path.c_str(), 0777) == 0;
}

static bool RenameOver(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}
#endif

// Why the last ReadWholeFile or WriteFileReplacing failed, taken from errno where it failed:
// closing or removing a file afterwards may change errno.
static std::string lastFileError;

static bool FileFailed(int error)
{
    lastFileError = error == EINVAL ? "not a regular file" : error ? std::strerror(error) : "input/output error";
    return false;
}

std::string CannotRead() { return "cannot read the file: " + lastFileError; }

std::string CannotWrite() { return "cannot write the file: " + lastFileError; }

// Only a regular file has a size to read: the C library opens a directory too on POSIX
// systems, and its position at the end is no size.
static bool RegularFile(std::FILE* in, int& error)
{
    struct stat status;
    if (fstat(fileno(in), &status) != 0)
        return error = errno, false;
    if (S_ISDIR(status.st_mode))
        return error = EISDIR, false;
    return S_ISREG(status.st_mode) || (error = EINVAL, false);
}

// The file's bytes in one piece; false when they do not fit in memory.
static bool ReadBytes(std::FILE* in, std::string& bytes, int& error)
{
    long size = std::fseek(in, 0, SEEK_END) == 0 ? std::ftell(in) : -1;
    if (size < 0 || std::fseek(in, 0, SEEK_SET) != 0)
        return error = errno, false;
    try {
        bytes.assign(size_t(size), '\0');
    } catch (const std::bad_alloc&) {
        return error = ENOMEM, false;
    } catch (const std::length_error&) {
        return error = ENOMEM, false;
    }
    error = 0;
    return std::fread(&bytes[0], 1, bytes.size(), in) == bytes.size() || (error = errno, false);
}

// Read in one piece into a string of the file's size: a stream that grows as it reads would
// hold the text about twice over at its peak.
bool ReadWholeFile(const std::string& path, std::string& bytes)
{
    errno = 0;
    std::FILE* in = OpenFile(path, "rb");
    if (!in)
        return FileFailed(errno);
    int error = 0;
    bool read = RegularFile(in, error) && ReadBytes(in, bytes, error);
    std::fclose(in);
    return read || FileFailed(error);
}

bool WriteFileReplacing(const std::string& path, const std::string& bytes)
{
    std::string temporary = path + ".tmp-vrmsg";
    errno = 0;
    std::FILE* out = OpenFile(temporary, "wb");
    if (!out)
        return FileFailed(errno);
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    written = std::fclose(out) == 0 && written;
    if (written && RenameOver(temporary, path))
        return true;
    int error = errno;
    RemoveFile(temporary);
    return FileFailed(error);
}

std::string Counted(size_t count, const std::string& noun)
{
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

bool ReadPassPhrase(const std::string& path, std::u16string& passPhrase, std::string& why)
{
    std::string text;
    if (!ReadWholeFile(path, text))
        return why = CannotRead(), false;
    text = text.substr(0, text.find_first_of("\r\n"));
    passPhrase.clear();
    why = "its first line is no pass phrase of at most 259 printable ASCII characters";
    for (unsigned char c : text) {
        if (c < 0x20 || c > 0x7E)
            return false;
        passPhrase += char16_t(c);
    }
    return passPhrase.size() <= 259;
}

} // namespace vr::msg
