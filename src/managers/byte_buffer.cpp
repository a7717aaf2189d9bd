/*
 * Implements the payload buffer on one byte vector and a read position. Writes end in Append and
 * reads go through Take, and these two enforce the mode and the bounds. Integers are converted to
 * little-endian on the way, while floating-point bytes are reversed on little-endian machines.
 */
#include "managers/byte_buffer.h"

#include <cstring>
#include <limits>
#include <stdexcept>

#include "managers/converter.h"

namespace host {

namespace {

// p needs no alignment, since the bytes are copied out, but sizeof(T) bytes must be readable
// there; Take has checked that for the callers.
template <class T>
T LoadLittle(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return Converter::GetLittleEndian(v);
}

}  // namespace

void ByteBuffer::RequireOpen() const {
  if (mMode == Mode::Closed) throw std::logic_error("ByteBuffer is closed");
}

void ByteBuffer::Append(const void* bytes, std::size_t n) {
  RequireOpen();
  if (mMode != Mode::Write) throw std::logic_error("ByteBuffer is in read mode");
  const auto* p = static_cast<const uint8_t*>(bytes);
  mData.insert(mData.end(), p, p + n);
}

// n may be at most 8, the size of the local array. 1.0f lies in little-endian memory as 00 00 80
// 3F and is written as 3F 80 00 00.
void ByteBuffer::AppendBigEndian(const void* bytes, std::size_t n) {
  uint8_t reversed[8];
  const auto* p = static_cast<const uint8_t*>(bytes);
  for (std::size_t i = 0; i < n; ++i)
    reversed[i] = std::endian::native == std::endian::little ? p[n - 1 - i] : p[i];
  Append(reversed, n);
}

// The position moves only after the checks, so a failed read consumes nothing. The pointer stays
// valid until Close, because a read-mode buffer never grows.
const uint8_t* ByteBuffer::Take(std::size_t n) {
  RequireOpen();
  if (mMode != Mode::Read) throw std::logic_error("ByteBuffer is in write mode");
  if (mData.size() - mPosition < n) throw std::out_of_range("ByteBuffer: read past the end");
  const uint8_t* p = mData.data() + mPosition;
  mPosition += n;
  return p;
}

void ByteBuffer::WriteByte(uint8_t v) { Append(&v, 1); }

void ByteBuffer::WriteShort(uint16_t v) {
  v = Converter::GetLittleEndian(v);
  Append(&v, sizeof v);
}

void ByteBuffer::WriteInt(int32_t v) {
  v = Converter::GetLittleEndian(v);
  Append(&v, sizeof v);
}

void ByteBuffer::WriteLong(int64_t v) {
  // Two's complement, low word first.
  uint64_t u = static_cast<uint64_t>(v);
  uint8_t bytes[8];
  // Shifting gives the same bytes on any machine: 258 becomes 02 01 and six zero bytes.
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(u >> (8 * i));
  Append(bytes, sizeof bytes);
}

void ByteBuffer::WriteFloat(float v) { AppendBigEndian(&v, sizeof v); }

void ByteBuffer::WriteDouble(double v) { AppendBigEndian(&v, sizeof v); }

void ByteBuffer::WriteString(std::string_view v) {
  // Checked before the count is written, so a refused text leaves the buffer unchanged. "ab" is
  // stored as 02 00 61 62.
  if (v.size() > std::numeric_limits<uint16_t>::max())
    throw std::length_error("ByteBuffer.WriteString: " + std::to_string(v.size()) +
                            " bytes do not fit a 2-byte count (at most 65535)");
  RequireOpen();
  if (mMode != Mode::Write) throw std::logic_error("ByteBuffer is in read mode");
  WriteShort(static_cast<uint16_t>(v.size()));
  Append(v.data(), v.size());
}

void ByteBuffer::WriteBytes(std::span<const uint8_t> v) { Append(v.data(), v.size()); }

void ByteBuffer::WriteBuffer(std::string_view v) { Append(v.data(), v.size()); }

uint8_t ByteBuffer::ReadByte() { return *Take(1); }

uint16_t ByteBuffer::ReadShort() { return LoadLittle<uint16_t>(Take(2)); }

int32_t ByteBuffer::ReadInt() { return LoadLittle<int32_t>(Take(4)); }

int64_t ByteBuffer::ReadLong() {
  const uint8_t* p = Take(8);
  uint64_t u = 0;
  // Starts at p[7], the highest byte, and shifts it up as the lower ones follow.
  for (int i = 7; i >= 0; --i) u = (u << 8) | p[i];
  return static_cast<int64_t>(u);
}

float ByteBuffer::ReadFloat() {
  const uint8_t* p = Take(4);
  uint8_t native[4];
  for (int i = 0; i < 4; ++i) native[i] = std::endian::native == std::endian::little ? p[3 - i] : p[i];
  float v;
  std::memcpy(&v, native, sizeof v);
  return v;
}

double ByteBuffer::ReadDouble() {
  const uint8_t* p = Take(8);
  uint8_t native[8];
  for (int i = 0; i < 8; ++i) native[i] = std::endian::native == std::endian::little ? p[7 - i] : p[i];
  double v;
  std::memcpy(&v, native, sizeof v);
  return v;
}

std::string ByteBuffer::ReadString() {
  std::size_t start = mPosition;
  uint16_t count = ReadShort();
  if (mData.size() - mPosition < count) {
    mPosition = start;  // a bad count leaves the buffer where it was
    throw std::out_of_range("ByteBuffer.ReadString: count " + std::to_string(count) + " runs past the end");
  }
  const uint8_t* p = Take(count);
  return std::string(reinterpret_cast<const char*>(p), count);
}

std::vector<uint8_t> ByteBuffer::ReadBytes() {
  // At the end of the data n is 0 and the result is empty. In write mode Take still throws.
  std::size_t n = mData.size() - std::min(mPosition, mData.size());
  const uint8_t* p = Take(n);
  return std::vector<uint8_t>(p, p + n);
}

std::vector<uint8_t> ByteBuffer::ToBytes() const {
  RequireOpen();
  return mData;
}

// Has nothing to push out, as writes go straight into mData; it only rejects a closed buffer.
void ByteBuffer::Flush() const { RequireOpen(); }

// May be called again on a closed buffer without throwing.
void ByteBuffer::Close() {
  mMode = Mode::Closed;
  mData.clear();
  mData.shrink_to_fit();
  mPosition = 0;
}

}  // namespace host
