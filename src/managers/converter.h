// Byte-order helpers. GetBigEndian reverses the bytes on a little-endian machine,
// GetLittleEndian on a big-endian one, swapByteOrder always.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

namespace host {

// The argument's type picks the overload and so the number of bytes swapped. On a given machine
// each conversion undoes itself, so the same call serves for writing and for reading.
class Converter {
 public:
  static int16_t GetBigEndian(int16_t value) { return ToBig(value); }
  // On a little-endian machine 0x1234 becomes 0x3412, whose bytes lie in memory as 12 34.
  static uint16_t GetBigEndian(uint16_t value) { return ToBig(value); }
  static int32_t GetBigEndian(int32_t value) { return ToBig(value); }
  static uint32_t GetBigEndian(uint32_t value) { return ToBig(value); }
  static int64_t GetBigEndian(int64_t value) { return ToBig(value); }
  // The result is the reordered bytes held in a float, meant for storing and not for arithmetic.
  static float GetBigEndian(float value) { return ToBig(value); }
  static double GetBigEndian(double value) { return ToBig(value); }

  // int64_t has no overload here; ByteBuffer orders its 64-bit integers by shifting.
  static int32_t GetLittleEndian(int32_t value) { return ToLittle(value); }
  static uint32_t GetLittleEndian(uint32_t value) { return ToLittle(value); }
  static uint16_t GetLittleEndian(uint16_t value) { return ToLittle(value); }
  static double GetLittleEndian(double value) { return ToLittle(value); }

  static int32_t swapByteOrder(int32_t value) { return Reverse(value); }
  static int64_t swapByteOrder(int64_t value) { return Reverse(value); }
  static uint16_t swapByteOrder(uint16_t value) { return Reverse(value); }
  static uint32_t swapByteOrder(uint32_t value) { return Reverse(value); }
  static double swapByteOrder(double value) { return Reverse(value); }

 private:
  template <class T>
  static T Reverse(T value) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    // Swaps from both ends inward: 01 02 03 04 takes two swaps to become 04 03 02 01.
    for (size_t i = 0; i < sizeof(T) / 2; ++i) {
      unsigned char t = bytes[i];
      bytes[i] = bytes[sizeof(T) - 1 - i];
      bytes[sizeof(T) - 1 - i] = t;
    }
    T out;
    std::memcpy(&out, bytes, sizeof(T));
    return out;
  }
  template <class T>
  static T ToBig(T value) {
    return std::endian::native == std::endian::little ? Reverse(value) : value;
  }
  template <class T>
  static T ToLittle(T value) {
    return std::endian::native == std::endian::big ? Reverse(value) : value;
  }
};

}  // namespace host
