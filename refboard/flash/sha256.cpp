/*
 * Computes a SHA-256 digest of a message held in memory, in a single call and without shared
 * state. Whole 64-byte blocks are compressed straight from the message. What is left goes into a
 * local buffer with the padding and the bit length, which makes one or two more blocks, and the
 * eight state words are then written out as bytes.
 */
#include "refboard/flash/sha256.h"

#include <algorithm>
#include <bit>

namespace refboard {
namespace {

constexpr size_t kBlockSize = 64;
using State = std::array<uint32_t, 8>;

// The fractions of the first primes' square roots and cube roots.
constexpr State kInitialState = {0x6A09E667, 0xBB67AE85, 0x3C6EF372, 0xA54FF53A,
                                 0x510E527F, 0x9B05688C, 0x1F83D9AB, 0x5BE0CD19};
constexpr uint32_t kRoundConstants[64] = {
    0x428A2F98, 0x71374491, 0xB5C0FBCF, 0xE9B5DBA5, 0x3956C25B, 0x59F111F1, 0x923F82A4, 0xAB1C5ED5,
    0xD807AA98, 0x12835B01, 0x243185BE, 0x550C7DC3, 0x72BE5D74, 0x80DEB1FE, 0x9BDC06A7, 0xC19BF174,
    0xE49B69C1, 0xEFBE4786, 0x0FC19DC6, 0x240CA1CC, 0x2DE92C6F, 0x4A7484AA, 0x5CB0A9DC, 0x76F988DA,
    0x983E5152, 0xA831C66D, 0xB00327C8, 0xBF597FC7, 0xC6E00BF3, 0xD5A79147, 0x06CA6351, 0x14292967,
    0x27B70A85, 0x2E1B2138, 0x4D2C6DFC, 0x53380D13, 0x650A7354, 0x766A0ABB, 0x81C2C92E, 0x92722C85,
    0xA2BFE8A1, 0xA81A664B, 0xC24B8B70, 0xC76C51A3, 0xD192E819, 0xD6990624, 0xF40E3585, 0x106AA070,
    0x19A4C116, 0x1E376C08, 0x2748774C, 0x34B0BCB5, 0x391C0CB3, 0x4ED8AA4A, 0x5B9CCA4F, 0x682E6FF3,
    0x748F82EE, 0x78A5636F, 0x84C87814, 0x8CC70208, 0x90BEFFFA, 0xA4506CEB, 0xBEF9A3F7, 0xC67178F2};

// Reads exactly 64 bytes from the block and updates the state in place.
void Compress(State& state, const uint8_t* block) {
  using std::rotr;
  uint32_t w[64];
  for (size_t i = 0; i < 16; ++i, block += 4)
    w[i] = uint32_t{block[0]} << 24 | block[1] << 16 | block[2] << 8 | block[3];
  for (size_t i = 16; i < 64; ++i) {
    // The shift binds tighter than the XOR, so the last term of each group is a plain shift, not a
    // rotation.
    w[i] = w[i - 16] + (rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ w[i - 15] >> 3) + w[i - 7] +
           (rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ w[i - 2] >> 10);
  }
  State next = state;
  for (size_t i = 0; i < 64; ++i) {
    // The binding is a copy, so assigning the new state below still uses the old values.
    const auto [a, b, c, d, e, f, g, h] = next;
    const uint32_t first =
        h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRoundConstants[i] + w[i];
    const uint32_t second = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    next = {first + second, a, b, c, d + first, e, f, g};
  }
  // Adding to the previous state, instead of replacing it, chains the blocks together.
  for (size_t i = 0; i < state.size(); ++i) state[i] += next[i];
}

}  // namespace

Sha256Digest Sha256(ByteSpan message) {
  // Taken before the loop, which shrinks the message to its remainder.
  const uint64_t bits = message.size() * 8;
  State state = kInitialState;
  for (; message.size() >= kBlockSize; message = message.subspan(kBlockSize)) Compress(state, message.data());

  uint8_t tail[2 * kBlockSize] = {};
  *std::copy(message.begin(), message.end(), tail) = 0x80;
  // The 0x80 byte and eight length bytes must fit after the remainder: 55 bytes make exactly 64
  // and one block, 56 make 65 and need two.
  const size_t length = message.size() + 1 + sizeof bits <= kBlockSize ? kBlockSize : 2 * kBlockSize;
  // The length ends the last block, lowest byte last: a 3-byte message has 24 bits, so tail[63] is
  // 0x18.
  for (size_t i = 0; i < sizeof bits; ++i) tail[length - 1 - i] = static_cast<uint8_t>(bits >> 8 * i);
  for (size_t offset = 0; offset < length; offset += kBlockSize) Compress(state, tail + offset);

  Sha256Digest digest;
  // Highest byte of each word first: byte 5 is state[1] shifted right by 16.
  for (size_t i = 0; i < digest.size(); ++i) digest[i] = static_cast<uint8_t>(state[i / 4] >> (24 - i % 4 * 8));
  return digest;
}

}  // namespace refboard
