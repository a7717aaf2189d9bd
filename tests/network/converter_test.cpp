/*
 * Checks the byte-order conversions of Converter and the way HostHelper attaches an address family
 * to a host name and takes it off again. The two parts share no state; the second also reads the
 * captured log.
 */
#include "managers/converter.h"

#include <gtest/gtest.h>

#include <bit>

#include "managers/host_helper.h"
#include "support/log_capture.h"

namespace host {
namespace {

// On a big-endian machine GetBigEndian would have nothing to reverse and the literals below would
// be wrong, so the build stops there instead.
static_assert(std::endian::native == std::endian::little, "the expectations below are for a little-endian machine");

TEST(Converter, BigEndianReversesOnThisMachineLittleEndianDoesNot) {
  EXPECT_EQ(Converter::GetBigEndian(uint16_t{0x1234}), 0x3412);
  EXPECT_EQ(Converter::GetBigEndian(int16_t{0x0102}), 0x0201);
  EXPECT_EQ(Converter::GetBigEndian(uint32_t{0x01020304}), 0x04030201u);
  EXPECT_EQ(Converter::GetBigEndian(int32_t{1}), 0x01000000);
  EXPECT_EQ(Converter::GetBigEndian(int64_t{1}), int64_t{1} << 56);
  // Floating-point results are compared as bits, since a reversed value is no meaningful number:
  // 1.0f is 0x3F800000 and becomes 0x0000803F.
  EXPECT_EQ(std::bit_cast<uint32_t>(Converter::GetBigEndian(1.0f)), 0x0000803Fu);
  EXPECT_EQ(std::bit_cast<uint64_t>(Converter::GetBigEndian(1.0)), 0x000000000000F03Full);

  EXPECT_EQ(Converter::GetLittleEndian(uint16_t{0x1234}), 0x1234);
  EXPECT_EQ(Converter::GetLittleEndian(int32_t{-5}), -5);
  EXPECT_EQ(Converter::GetLittleEndian(uint32_t{7}), 7u);
  EXPECT_EQ(Converter::GetLittleEndian(2.5), 2.5);

  EXPECT_EQ(Converter::swapByteOrder(uint16_t{0xAABB}), 0xBBAA);
  EXPECT_EQ(Converter::swapByteOrder(uint32_t{0x11223344}), 0x44332211u);
  EXPECT_EQ(Converter::swapByteOrder(int32_t{0x11223344}), 0x44332211);
  EXPECT_EQ(Converter::swapByteOrder(int64_t{0x0102030405060708}), 0x0807060504030201);
  // Swapping twice must give back the same value, sign and fraction included.
  EXPECT_EQ(Converter::swapByteOrder(Converter::swapByteOrder(-1.75)), -1.75);
}

TEST(HostHelper, TagsAndSplitsTheAddressFamily) {
  testing_support::LogCapture log;
  EXPECT_EQ(HostHelper::GetIPAddress("game.example"), "game.example&&ipv4");

  struct Case {
    std::string text;
    std::string host;
    engine::AddressFamily family;
  };
  // The text before the first "&&" is the host and the piece after it selects the family; a third
  // piece is ignored. A missing tag means IPv4, and so does "IPV6", because the tag is matched
  // with its case.
  for (const Case& c : std::vector<Case>{
           {"game.example&&ipv4", "game.example", engine::AddressFamily::IPv4},
           {"::1&&ipv6", "::1", engine::AddressFamily::IPv6},
           {"a&&ipv6&&extra", "a", engine::AddressFamily::IPv6},
           {"plain", "plain", engine::AddressFamily::IPv4},
           {"b&&IPV6", "b", engine::AddressFamily::IPv4},
       }) {
    SCOPED_TRACE(c.text);
    HostHelper::Address a = HostHelper::ConvertIPAddress(c.text);
    EXPECT_EQ(a.host, c.host);
    EXPECT_EQ(a.family, c.family);
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "Convert Address Host:" + c.text));
  }
}

}  // namespace
}  // namespace host
