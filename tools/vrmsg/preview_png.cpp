// PNG through the platform's imaging component (WIC), encoded into memory so that the file is
// then written whole, through a temporary file, as every file of vrmsg is.
#include <objbase.h>
#include <wincodec.h>

#include "preview_win32.h"

namespace vr::preview {

namespace {

template <class T>
struct Held {
    T* p = nullptr;
    ~Held()
    {
        if (p)
            p->Release();
    }
};

// Rows of 24-bit BGR, each padded to four bytes: the format every PNG encoder takes.
std::vector<BYTE> BgrRows(const Bitmap& picture, UINT& stride)
{
    stride = UINT(picture.width * 3 + 3) & ~3u;
    std::vector<BYTE> rows(size_t(stride) * picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            uint32_t p = picture.pixels[size_t(y) * picture.width + x];
            BYTE* at = &rows[size_t(y) * stride + x * 3];
            at[0] = BYTE(p), at[1] = BYTE(p >> 8), at[2] = BYTE(p >> 16);
        }
    return rows;
}

bool Failed(HRESULT hr, const char* what, std::string& error)
{
    if (SUCCEEDED(hr))
        return false;
    char code[16];
    wsprintfA(code, "%08lX", static_cast<unsigned long>(hr));
    error = std::string("the imaging component failed to ") + what + " (" + code + ")";
    return true;
}

bool Encode(IWICImagingFactory* factory, IStream* stream, const Bitmap& picture, std::string& error)
{
    Held<IWICBitmapEncoder> encoder;
    Held<IWICBitmapFrameEncode> frame;
    if (Failed(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder.p), "make a PNG encoder", error) ||
        Failed(encoder.p->Initialize(stream, WICBitmapEncoderNoCache), "start the PNG", error) ||
        Failed(encoder.p->CreateNewFrame(&frame.p, nullptr), "add a frame", error) ||
        Failed(frame.p->Initialize(nullptr), "start the frame", error) ||
        Failed(frame.p->SetSize(UINT(picture.width), UINT(picture.height)), "size the frame", error))
        return false;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (Failed(frame.p->SetPixelFormat(&format), "set the pixel format", error))
        return false;
    if (format != GUID_WICPixelFormat24bppBGR)
        return error = "the PNG encoder does not take 24-bit pixels", false;
    UINT stride = 0;
    std::vector<BYTE> rows = BgrRows(picture, stride);
    return !Failed(frame.p->WritePixels(UINT(picture.height), stride, UINT(rows.size()), rows.data()), "write the pixels",
                   error) &&
           !Failed(frame.p->Commit(), "end the frame", error) && !Failed(encoder.p->Commit(), "end the PNG", error);
}

bool StreamBytes(IStream* stream, std::string& bytes, std::string& error)
{
    HGLOBAL memory = nullptr;
    if (Failed(GetHGlobalFromStream(stream, &memory), "reach the encoded bytes", error))
        return false;
    STATSTG stat = {};
    if (Failed(stream->Stat(&stat, STATFLAG_NONAME), "measure the encoded bytes", error))
        return false;
    const char* data = static_cast<const char*>(GlobalLock(memory));
    if (!data)
        return error = "the encoded bytes cannot be read", false;
    bytes.assign(data, size_t(stat.cbSize.QuadPart));
    GlobalUnlock(memory);
    return true;
}

} // namespace

bool EncodePng(const Bitmap& picture, std::string& bytes, std::string& error)
{
    static HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)started;  // S_FALSE when COM was already started: either way it is usable
    Held<IWICImagingFactory> factory;
    Held<IStream> stream;
    if (Failed(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(&factory.p)), "start", error) ||
        Failed(CreateStreamOnHGlobal(nullptr, TRUE, &stream.p), "make a memory stream", error))
        return false;
    return Encode(factory.p, stream.p, picture, error) && StreamBytes(stream.p, bytes, error);
}

} // namespace vr::preview
