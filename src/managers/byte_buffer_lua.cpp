// Script access to message buffers. Scripts make a buffer empty to write a message and
// hand it to NetworkManager:SendMessage, or over a received payload to read it. Byte
// strings travel as Lua strings. Misuse (reading a write buffer, writing a read buffer,
// reading past the end, using a closed buffer) raises a Lua error.
#include <memory>
#include <string_view>
#include <vector>

#include "lua/bridge/binding_registry.h"
#include "lua/bridge/lua_class.h"
#include "managers/byte_buffer.h"

HOST_LUA_BINDING(ByteBuffer, luab::kBindHost) {
  using host::ByteBuffer;
  luab::Class<ByteBuffer>(L, "ByteBuffer")
      .Static("New", [] { return std::make_shared<ByteBuffer>(); })
      .Static("New", [](std::vector<uint8_t> data) { return std::make_shared<ByteBuffer>(std::move(data)); })
      .Method("WriteByte", &ByteBuffer::WriteByte)
      .Method("WriteShort", &ByteBuffer::WriteShort)
      .Method("WriteInt", &ByteBuffer::WriteInt)
      .Method("WriteLong", &ByteBuffer::WriteLong)
      .Method("WriteFloat", &ByteBuffer::WriteFloat)
      .Method("WriteDouble", &ByteBuffer::WriteDouble)
      .Method("WriteString", [](ByteBuffer& b, std::string_view v) { b.WriteString(v); })
      .Method("WriteBytes", [](ByteBuffer& b, std::string_view v) { b.WriteBuffer(v); })
      .Method("WriteBuffer", [](ByteBuffer& b, std::string_view v) { b.WriteBuffer(v); })
      .Method("ReadByte", &ByteBuffer::ReadByte)
      .Method("ReadShort", &ByteBuffer::ReadShort)
      .Method("ReadInt", &ByteBuffer::ReadInt)
      .Method("ReadLong", &ByteBuffer::ReadLong)
      .Method("ReadFloat", &ByteBuffer::ReadFloat)
      .Method("ReadDouble", &ByteBuffer::ReadDouble)
      .Method("ReadString", &ByteBuffer::ReadString)
      .Method("ReadBytes", &ByteBuffer::ReadBytes)
      .Method("ReadBuffer", [](ByteBuffer& b) { return b.ReadBytes(); })
      .Method("ToBytes", &ByteBuffer::ToBytes)
      .Method("Flush", &ByteBuffer::Flush)
      .Method("Close", &ByteBuffer::Close);
}
