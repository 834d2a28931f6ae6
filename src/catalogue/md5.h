// MD5 (RFC 1321), for the file key of enciphered message files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vr {

struct Md5State {
    uint32_t chain[4];
    uint64_t bitCount;
    uint8_t block[64];
};

void Md5Init(Md5State& md5);
void Md5Update(Md5State& md5, const void* bytes, std::size_t count);
// The digest in the RFC's byte order; the state is wiped afterwards.
void Md5Final(Md5State& md5, uint8_t digest[16]);

} // namespace vr
