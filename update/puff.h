// A decoder for raw DEFLATE data (RFC 1951). It needs no window: references copy from the output itself.
#pragma once

#include <cstddef>
#include <cstdint>

enum PuffStatus {
  kPuffInputExhausted = 2,
  kPuffOutputFull = 1,
  kPuffDone = 0,
  kPuffBadBlockType = -1,
  kPuffBadStoredLength = -2,
  kPuffTooManyCodes = -3,
  kPuffBadCodeLengthCode = -4,
  kPuffNothingToRepeat = -5,
  kPuffRepeatTooLong = -6,
  kPuffBadLiteralCode = -7,
  kPuffBadDistanceCode = -8,
  kPuffBadSymbol = -9,
  kPuffDistanceTooFar = -10,
};

// Without an output it only counts. Unless input or room ran out, the sizes become those produced and consumed.
PuffStatus puff(uint8_t* output, size_t& output_size, const uint8_t* input, size_t& input_size);
