/*
 * Tests the fixed-width field reads and writes on a byte image in big and little byte order. It
 * also covers the range checks that refuse a field running past the image, and device text fields
 * converted between UTF-8 and single device bytes. Last come the ImageWriter and ImageReader
 * wrappers, which keep the first failure they meet.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <vector>

#include "exchange/ImageFields.h"

namespace zel {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ImageFields, ReadsEachWidthInBothOrders) {
    const Bytes image = {0x12, 0x34, 0x56, 0x78, 0xFE};
    EXPECT_EQ(ReadU8(image, 4), 0xFE);
    EXPECT_EQ(ReadI8(image, 4), -2);
    EXPECT_EQ(ReadU16(image, 0, ByteOrder::Big), 0x1234);
    EXPECT_EQ(ReadU16(image, 0, ByteOrder::Little), 0x3412);
    // Offset 3 takes the last two bytes, 0x78 and 0xFE, so a field may end exactly at the end of
    // the image.
    EXPECT_EQ(ReadU16(image, 3, ByteOrder::Big), 0x78FE);
    EXPECT_EQ(ReadI16(image, 3, ByteOrder::Little), static_cast<std::int16_t>(0xFE78));
    EXPECT_EQ(ReadU32(image, 0, ByteOrder::Big), 0x12345678u);
    // Little order reverses bytes 1 to 4 (0x34, 0x56, 0x78, 0xFE) into 0xFE785634.
    EXPECT_EQ(ReadU32(image, 1, ByteOrder::Little), 0xFE785634u);
    EXPECT_EQ(ReadI32(image, 1, ByteOrder::Little), static_cast<std::int32_t>(0xFE785634u));
}

TEST(ImageFields, WritesEachWidthInBothOrders) {
    Bytes image(6, 0);
    ASSERT_TRUE(WriteU16(image, 0, 0x1234, ByteOrder::Big));
    ASSERT_TRUE(WriteI16(image, 2, -2, ByteOrder::Little));
    EXPECT_EQ(image, (Bytes{0x12, 0x34, 0xFE, 0xFF, 0, 0}));
    // 93559 is 0x00016D77. Written big-endian at offset 1, it overwrites bytes 1 to 4, including
    // the first byte of the -2 written before.
    ASSERT_TRUE(WriteU32(image, 1, 93559, ByteOrder::Big));
    EXPECT_EQ(image, (Bytes{0x12, 0x00, 0x01, 0x6D, 0x77, 0}));
    ASSERT_TRUE(WriteI32(image, 2, -1, ByteOrder::Little));
    EXPECT_EQ(image, (Bytes{0x12, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}));
}

TEST(ImageFields, FloatsRoundTripInBothOrders) {
    for (ByteOrder order : {ByteOrder::Big, ByteOrder::Little}) {
        Bytes image(4, 0);
        ASSERT_TRUE(WriteF32(image, 0, 1.5f, order));
        // 1.5f is 0x3FC00000.
        EXPECT_EQ(image,
                  order == ByteOrder::Big ? (Bytes{0x3F, 0xC0, 0, 0}) : (Bytes{0, 0, 0xC0, 0x3F}));
        EXPECT_EQ(ReadF32(image, 0, order), 1.5f);
    }
}

TEST(ImageFields, OutOfRangeIsRefusedAndNothingChanges) {
    Bytes image = {1, 2, 3};
    const Bytes before = image;
    // With offsets near the size_t maximum, offset plus width would wrap around to a small number;
    // those calls must still be refused.
    const std::size_t huge = std::numeric_limits<std::size_t>::max();
    EXPECT_FALSE(ReadU8(image, 3));
    EXPECT_FALSE(ReadU16(image, 2, ByteOrder::Big));
    EXPECT_FALSE(ReadU32(image, 0, ByteOrder::Big));
    EXPECT_FALSE(ReadU16(image, huge, ByteOrder::Big));
    EXPECT_FALSE(ReadDeviceText(image, 1, 3));
    EXPECT_FALSE(ReadDeviceText(image, huge, 2));
    EXPECT_FALSE(WriteU8(image, 3, 9));
    EXPECT_FALSE(WriteU16(image, 2, 0xFFFF, ByteOrder::Little));
    EXPECT_FALSE(WriteU32(image, huge - 1, 1, ByteOrder::Little));
    EXPECT_FALSE(WriteDeviceText(image, 1, 3, "x"));
    EXPECT_FALSE(FillBytes(image, 2, 2, 0));
    EXPECT_FALSE(FillBytes(image, huge, 2, 0));
    // None of the refused calls above changed a byte.
    EXPECT_EQ(image, before);
    // A zero-length field at the very end is in range. The empty read still tests true, so success
    // is reported apart from the text itself.
    EXPECT_TRUE(FillBytes(image, 3, 0, 0));
    EXPECT_TRUE(ReadDeviceText(image, 3, 0));
}

TEST(ImageFields, OverlappingRecordsReadTheSameBytesInEitherOrder) {
    // Two 16-bit fields share byte 1: reading one never disturbs the other.
    const Bytes image = {0x01, 0x02, 0x03};
    EXPECT_EQ(ReadU16(image, 0, ByteOrder::Big), 0x0102);
    EXPECT_EQ(ReadU16(image, 1, ByteOrder::Big), 0x0203);
    EXPECT_EQ(ReadU16(image, 0, ByteOrder::Big), 0x0102);
    EXPECT_EQ(image, (Bytes{0x01, 0x02, 0x03}));
}

// Each field starts as 0xFF so that any byte the writer leaves unset shows up. The expected bytes
// show the text cut to width - 1 device bytes and zero-filled to the full width.
TEST(DeviceText, WidthAndCodePage) {
    struct Case {
        const char* utf8;
        std::size_t width;
        Bytes field;
    } cases[] = {
        {"abc", 5, {'a', 'b', 'c', 0, 0}},
        {"abcd", 5, {'a', 'b', 'c', 'd', 0}},    // w - 1 characters, one zero at the end
        {"abcdef", 5, {'a', 'b', 'c', 'd', 0}},  // cut to w - 1
        {"\xC2\xB0"
         "C",
         3,
         {0xB0, 'C', 0}},  // "°C" is two device bytes
        {"\xE2\x82\xAC"
         "1",
         2,
         {0x80, 0}},  // euro sign, cut after it
        {"m\xC2\xB3/h", 6, {'m', 0xB3, '/', 'h', 0, 0}},
        {"\xC3\xA4\xC3\xB6\xC3\xBC", 3, {0xE4, 0xF6, 0}},  // never inside a UTF-8 sequence
        {"", 4, {0, 0, 0, 0}},
        {"x", 1, {0}},
    };
    for (const auto& c : cases) {
        Bytes image(c.width, 0xFF);
        ASSERT_TRUE(WriteDeviceText(image, 0, c.width, c.utf8)) << c.utf8;
        EXPECT_EQ(image, c.field) << c.utf8;
    }
}

TEST(DeviceText, ReadStopsAtZeroOrFieldEnd) {
    const Bytes image = {'a', 'b', 0, 'z', 0xB0, 'C', 'D', 'E', 0x80};
    EXPECT_EQ(ReadDeviceText(image, 0, 4), "ab");
    EXPECT_EQ(ReadDeviceText(image, 3, 2), "z\xC2\xB0");  // no zero: the whole field
    EXPECT_EQ(ReadDeviceText(image, 4, 3),
              "\xC2\xB0"
              "CD");
    EXPECT_EQ(ReadDeviceText(image, 8, 1), "\xE2\x82\xAC");
    // Offset 2 holds a zero, so the field reads as empty.
    EXPECT_EQ(ReadDeviceText(image, 2, 3), "");
}

TEST(DeviceText, RoundTripThroughTheImage) {
    Bytes image(16, 0xFF);
    ASSERT_TRUE(WriteDeviceText(image, 2, 6,
                                "\xC2\xB0"
                                "C/min"));
    // The text needs six device bytes, but a width of 6 keeps one byte for the closing zero, so
    // its last character is lost.
    EXPECT_EQ(ReadDeviceText(image, 2, 6),
              "\xC2\xB0"
              "C/mi");
    // Bytes 0 and 8 lie just outside the field (offsets 2 to 7) and keep their 0xFF.
    EXPECT_EQ(image[0], 0xFF);
    EXPECT_EQ(image[8], 0xFF);
}

TEST(ImageReaderWriter, StickyFailure) {
    Bytes image(8, 0);
    ImageWriter w(image, ByteOrder::Big);
    w.U16(0, 0x0102);
    w.I8(2, -1);
    w.Text(3, 4, "hey!");
    EXPECT_TRUE(w.Ok());
    w.U32(6, 7);  // does not fit
    EXPECT_FALSE(w.Ok());
    w.U8(7, 9);  // still written, still failed
    EXPECT_FALSE(w.Ok());
    // Text(3, 4, "hey!") wrote "hey" and a zero. The refused U32 at 6 left bytes 6 and 7 alone,
    // and the later U8 still set byte 7 to 9.
    EXPECT_EQ(image, (Bytes{1, 2, 0xFF, 'h', 'e', 'y', 0, 9}));

    ImageReader r(image, ByteOrder::Little);
    // The reader uses little order, so the bytes 1, 2 written big-endian read back as 0x0201.
    EXPECT_EQ(r.U16(0), 0x0201);
    EXPECT_EQ(r.I8(2), -1);
    EXPECT_EQ(r.Text(3, 4), "hey");
    EXPECT_TRUE(r.Ok());
    // A U32 at 5 needs bytes 5 to 8 of an 8-byte image. The reader returns 0 and stays failed from
    // then on.
    EXPECT_EQ(r.U32(5), 0u);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(r.Text(6, 4), "");
}

}  // namespace
}  // namespace zel
