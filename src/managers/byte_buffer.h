// A message payload that scripts build and read. Integers are little-endian, floating-point
// numbers big-endian, strings a 2-byte little-endian byte count and the UTF-8 bytes.
//
// A buffer made empty is in write mode and appends; a buffer made over bytes is in read
// mode over exactly those bytes. Reading a write-mode buffer, writing a read-mode one,
// using a closed one or reading past the end throws (the binding turns it into a Lua error).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "managers/util.h"

namespace host {

class ByteBuffer {
 public:
  ByteBuffer() = default;
  explicit ByteBuffer(std::vector<uint8_t> data) : mData(std::move(data)), mMode(Mode::Read) {}
  explicit ByteBuffer(std::span<const uint8_t> data) : ByteBuffer(std::vector<uint8_t>(data.begin(), data.end())) {}

  void WriteByte(uint8_t v);
  void WriteShort(uint16_t v);
  void WriteInt(int32_t v);
  void WriteLong(int64_t v);
  void WriteFloat(float v);
  void WriteDouble(double v);
  // Throws std::length_error for a text of more than 65,535 bytes: its count would not fit.
  void WriteString(std::string_view v);
  void WriteBytes(std::span<const uint8_t> v);
  void WriteBuffer(const LuaBytes& v) { WriteBytes(v.bytes); }
  void WriteBuffer(std::string_view v);

  uint8_t ReadByte();
  uint16_t ReadShort();
  int32_t ReadInt();
  int64_t ReadLong();
  float ReadFloat();
  double ReadDouble();
  std::string ReadString();
  // Every byte from the read position to the end.
  std::vector<uint8_t> ReadBytes();
  LuaBytes ReadBuffer() { return LuaBytes{ReadBytes()}; }

  // A copy of the whole buffer, whatever has been read.
  std::vector<uint8_t> ToBytes() const;
  void Flush() const;
  // Drops the content; any later use throws.
  void Close();

  bool readable() const { return mMode == Mode::Read; }
  bool writable() const { return mMode == Mode::Write; }
  bool closed() const { return mMode == Mode::Closed; }
  std::size_t size() const { return mData.size(); }
  std::size_t position() const { return mPosition; }

 private:
  enum class Mode { Write, Read, Closed };

  void Append(const void* bytes, std::size_t n);
  void AppendBigEndian(const void* bytes, std::size_t n);
  const uint8_t* Take(std::size_t n);
  void RequireOpen() const;

  std::vector<uint8_t> mData;
  std::size_t mPosition = 0;
  Mode mMode = Mode::Write;
};

}  // namespace host
